#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "engine/float_fault.h"

namespace blockcalc {

// What one calculation does to the report box. A fault before the perimeter and the wall
// area are stored leaves the box alone (Cleared is false); otherwise the box is emptied and
// `Lines` appended, UTF-8, one paragraph each.
struct CalculationReport {
  bool Cleared = false;
  std::vector<std::string> Lines;
  std::optional<FloatFault> Fault;
};

// The report lines of a computed estimate, in the order the calculation writes them: a
// group's lines follow its quantities, so a fault keeps exactly the lines before it. Rounding
// a value for its line can fault too.
CalculationReport BuildReport(const EstimateInput& in, const EstimateOutcome& outcome);

// One whole calculation: the estimate and its lines.
CalculationReport RunCalculation(const EstimateInput& in);

}  // namespace blockcalc
