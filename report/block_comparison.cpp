#include "report/block_comparison.h"

namespace blockcalc {

ComparisonRow CompareBlock(const EstimateInput& in) {
  const ReportData report = CalculateReportData(in);
  ComparisonRow row;
  if (report.Fault) {
    row.Fault = std::string(ComparisonFaultText(report.Fault->kind()));
    return row;
  }
  // The report is the one source of these texts: each value is its line's, as written.
  for (std::size_t c = 0; c < kComparisonColumns.size(); ++c) {
    if (const ReportLine* line = report.Find(kComparisonColumns[c].Item)) {
      row.Values[c] = line->Value();
    }
  }
  return row;
}

}  // namespace blockcalc
