// One whole estimate as the window runs it: the field texts read, the quantities computed,
// the report lines written.

#include <benchmark/benchmark.h>

#include "comparison/comparison_table.h"
#include "form/estimate_form.h"
#include "report/report_lines.h"

namespace blockcalc {
namespace {

// The form as the window and the page open with it: its texts are the start values.
const EstimateForm& StartForm() {
  static const EstimateForm form;
  return form;
}

void BM_WholeEstimate(benchmark::State& state) {
  for (auto _ : state) {
    CalculationReport report = RunCalculation(StartForm().ReadInput());
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_WholeEstimate);

void BM_ReadFields(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StartForm().ReadInput());
}
BENCHMARK(BM_ReadFields);

void BM_Compute(benchmark::State& state) {
  const EstimateInput in = StartForm().ReadInput();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeEstimate(in));
}
BENCHMARK(BM_Compute);

void BM_ReportLines(benchmark::State& state) {
  const EstimateInput in = StartForm().ReadInput();
  const EstimateOutcome outcome = ComputeEstimate(in);
  for (auto _ : state) benchmark::DoNotOptimize(BuildReport(in, outcome));
}
BENCHMARK(BM_ReportLines);

// One full recompute of "Сравнение блоков" without a window, as the window and the page make
// it on every change of an input: the catalogue's blocks and the form's own, each an estimate
// with its report lines made into a row, then sorted. Without Qt, so it runs on either
// backend; comparison_bench measures the whole recompute in the window.
void BM_ComparisonTable(benchmark::State& state) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  const EstimateInput in = StartForm().ReadInput();
  const int item = StartForm().Item(Field::ComboBox_Brick);
  const std::string& price = StartForm().Text(Field::Edit_BrickPrice);
  for (auto _ : state) {
    table.Recompute(in, item, price);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_ComparisonTable);

}  // namespace
}  // namespace blockcalc
