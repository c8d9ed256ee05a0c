#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estimate_file/form_values.h"

namespace blockcalc {

// Under "Результаты расчёта" on paper where there are no results to print.
inline constexpr std::string_view kNotCalculated = "Расчёт по этим данным не выполнялся.";

// The inputs a shown result was computed from: the report, and whatever else a calculation
// shows. Whatever prints or saves a result describes these inputs beside it, never the fields
// as they are now, so that paper never puts one estimate's inputs above another's results; and
// a view can say that the fields are no longer what the result was computed from.
class CalculatedInputs {
 public:
  // A calculation wrote its result from `values`.
  void Record(const FormValues& values) { values_ = values; }
  // The result is gone (a new estimate).
  void Clear() { values_.reset(); }
  bool HasResult() const { return values_.has_value(); }

  // Whether the inputs `now` differ from those of the result: any input but the prices typed
  // in the comparison and the order sheet's settings, which no result of the form reads (the
  // sheet is made again from the result as they change). An input typed and typed back is no
  // difference. False without a result.
  bool Outdated(const FormValues& now) const;

  // The inputs to describe beside the result, in lines as DescribeInputs() writes them: the
  // result's; without a result, `now`, which are then all that paper can honestly say.
  std::vector<std::string> Described(const FormValues& now) const;

 private:
  std::optional<FormValues> values_;
};

}  // namespace blockcalc
