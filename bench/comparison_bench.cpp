// One full recompute of "Сравнение блоков": the twelve estimates with their report lines, the
// rows' values taken from them, the table sorting them again and the window's sort proxy
// following its order, as every change of a field in the window does.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "desktop/block_comparison.h"
#include "engine/numbers.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

// The own block picked, so all twelve rows are there; sorted by the blocks' weight.
void BM_RecomputeComparison(benchmark::State& state) {
  BlockComparisonModel model;
  BlockComparisonSort sorted;
  sorted.setSourceModel(&model);
  sorted.setDynamicSortFilter(false);
  QObject::connect(&model, &BlockComparisonModel::orderChanged, &sorted,
                   &BlockComparisonSort::FollowTable);
  sorted.sort(BlockComparisonModel::kFirstValueColumn + 2, Qt::AscendingOrder);
  EstimateInput in = fixtures::StartValues();
  double height = 3;
  for (auto _ : state) {
    // A new corner height each time, as typing gives.
    height = height == 3 ? 3.1 : 3;
    in.CornerHeight = height;
    model.Recompute(in, 0, QStringLiteral("0"));
    benchmark::DoNotOptimize(sorted.index(0, 0).data());
  }
}
BENCHMARK(BM_RecomputeComparison);

}  // namespace
}  // namespace blockcalc

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
