// The report checker linked with the number oracles and nothing of the engine or the report: this
// program links only while the checker calls none of the code it judges. It is built, not run.

#include "tests/support/report_checker.h"

int main() {
  const blockcalc::EstimateInput in;
  return static_cast<int>(blockcalc::checker::CheckReport(in, 0, 0, {}).size() +
                          blockcalc::checker::CheckReportData(in, 0, 0, {}).size());
}
