// One whole estimate as the window runs it: the field texts read, the quantities computed,
// the report lines written.

#include <benchmark/benchmark.h>

#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "report/block_comparison.h"
#include "report/report_lines.h"

namespace blockcalc {
namespace {

EstimateInput ReadStartTexts() {
  EstimateInput in;
  in.BuildingLength = ParseDecimal("7");
  in.BuildingWidth = ParseDecimal("8");
  in.CornerHeight = ParseDecimal("3");
  in.TotalWallArea = ParseDecimal("0");
  in.GableCount = ParseWholeNumber("0").value_or(0);
  in.GableWidth = ParseDecimal("0");
  in.GableHeight = ParseDecimal("0");
  in.TotalGableArea = ParseDecimal("0");
  in.WindowCount = ParseWholeNumber("0").value_or(0);
  in.WindowHeight = ParseDecimal("0");
  in.WindowWidth = ParseDecimal("0");
  in.TotalWindowArea = ParseDecimal("0");
  in.DoorCount = ParseWholeNumber("0").value_or(0);
  in.DoorHeight = ParseDecimal("0");
  in.DoorWidth = ParseDecimal("0");
  in.TotalDoorArea = ParseDecimal("0");
  in.WallThicknessBlocks = ParseDecimal("0,5");
  in.MortarThicknessMm = ParseDecimal("10");
  in.BlockLengthMm = ParseDecimal("600");
  in.BlockWidthMm = ParseDecimal("100");
  in.BlockHeightMm = ParseDecimal("300");
  in.BlockWeightKg = ParseDecimal("6.7");
  in.BlockPrice = ParseDecimal("0");
  in.MeshIntervalIndex = 5;
  return in;
}

void BM_WholeEstimate(benchmark::State& state) {
  for (auto _ : state) {
    CalculationReport report = RunCalculation(ReadStartTexts());
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_WholeEstimate);

void BM_ReadFields(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadStartTexts());
}
BENCHMARK(BM_ReadFields);

void BM_Compute(benchmark::State& state) {
  const EstimateInput in = ReadStartTexts();
  for (auto _ : state) benchmark::DoNotOptimize(ComputeEstimate(in));
}
BENCHMARK(BM_Compute);

void BM_ReportLines(benchmark::State& state) {
  const EstimateInput in = ReadStartTexts();
  const EstimateOutcome outcome = ComputeEstimate(in);
  for (auto _ : state) benchmark::DoNotOptimize(BuildReport(in, outcome));
}
BENCHMARK(BM_ReportLines);

// The engine's share of one full recompute of "Сравнение блоков": the catalogue's blocks and
// the user's own, each an estimate with its report lines made into a row. Without Qt, so it
// runs on either backend; comparison_bench measures the whole recompute in the window.
void BM_ComparisonRows(benchmark::State& state) {
  const EstimateInput in = ReadStartTexts();
  for (auto _ : state) {
    for (const BlockType& block : BlockCatalogue) {
      EstimateInput blockInput = in;
      blockInput.BlockLengthMm = ParseDecimal(block.Length);
      blockInput.BlockWidthMm = ParseDecimal(block.Width);
      blockInput.BlockHeightMm = ParseDecimal(block.Height);
      blockInput.BlockWeightKg = ParseDecimal(block.Weight);
      blockInput.BlockPrice = ParseDecimal(block.Price);
      benchmark::DoNotOptimize(CompareBlock(blockInput));
    }
    benchmark::DoNotOptimize(CompareBlock(in));
  }
}
BENCHMARK(BM_ComparisonRows);

}  // namespace
}  // namespace blockcalc
