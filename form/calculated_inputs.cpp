#include "form/calculated_inputs.h"

#include "estimate_file/estimate_file.h"

namespace blockcalc {

bool CalculatedInputs::Outdated(const FormValues& now) const {
  if (!values_) return false;
  FormValues calculated = *values_;
  calculated.BlockPrices = now.BlockPrices;
  // The order sheet's settings change the sheet, which follows them at once, never the report.
  calculated.Order = now.Order;
  return !(calculated == now);
}

std::vector<std::string> CalculatedInputs::Described(const FormValues& now) const {
  return DescribeInputs(values_ ? *values_ : now);
}

}  // namespace blockcalc
