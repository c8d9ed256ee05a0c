#include "report/block_comparison.h"

#include "report/report_lines.h"

namespace blockcalc {

ComparisonRow CompareBlock(const EstimateInput& in) {
  const CalculationReport report = RunCalculation(in);
  ComparisonRow row;
  if (report.Fault) {
    row.Fault = std::string(ComparisonFaultText(report.Fault->kind()));
    return row;
  }
  // The report is the one source of these texts: each value is cut from its line.
  for (std::size_t c = 0; c < kComparisonColumns.size(); ++c) {
    const ComparisonColumn& column = kComparisonColumns[c];
    for (const std::string& line : report.Lines) {
      const std::string_view text(line);
      if (text.starts_with(column.Label) && text.ends_with(column.Unit)) {
        row.Values[c] = std::string(text.substr(
            column.Label.size(), text.size() - column.Label.size() - column.Unit.size()));
        break;
      }
    }
  }
  return row;
}

}  // namespace blockcalc
