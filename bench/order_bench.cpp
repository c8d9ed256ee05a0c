// "Что купить": the order sheet of the typical house (10 × 8 × 3 m, two gables, six windows,
// two doors, 600*300*300 (D500) on glue), from its report, with and without prices; then the
// same with the estimate and its report first, and the sheet's texts.

#include <benchmark/benchmark.h>

#include "engine/numbers.h"
#include "order/order_sheet.h"
#include "report/report_lines.h"

namespace blockcalc {
namespace {

EstimateInput TypicalHouse() {
  EstimateInput in;
  in.BuildingLength = ParseDecimal("10");
  in.BuildingWidth = ParseDecimal("8");
  in.CornerHeight = ParseDecimal("3");
  in.GableCount = 2;
  in.GableWidth = ParseDecimal("8");
  in.GableHeight = ParseDecimal("2,5");
  in.WindowCount = 6;
  in.WindowWidth = ParseDecimal("1.15");
  in.WindowHeight = ParseDecimal("1.90");
  in.DoorCount = 2;
  in.DoorWidth = ParseDecimal("0.8");
  in.DoorHeight = ParseDecimal("2");
  in.WallThicknessBlocks = ParseDecimal("0,5");
  in.MortarThicknessMm = ParseDecimal("5");
  in.BlockLengthMm = ParseDecimal("600");
  in.BlockWidthMm = ParseDecimal("300");
  in.BlockHeightMm = ParseDecimal("300");
  in.BlockWeightKg = ParseDecimal("26");
  in.MeshIntervalIndex = 5;
  return in;
}

OrderSettings WithPrices() {
  OrderSettings s = OrderSettings::Defaults();
  s.SetItem(OrderSetting::BlockPriceUnit, kPricePerCubicMetre);
  s.SetText(OrderSetting::BlockPrice, "4 500");
  s.SetText(OrderSetting::PalletDeposit, "250");
  s.SetText(OrderSetting::BagPrice, "450");
  s.SetText(OrderSetting::MeshRollPrice, "1 200");
  s.SetText(OrderSetting::LintelPrice, "1 250");
  s.SetText(OrderSetting::TripPrice, "9 000");
  return s;
}

// The sheet alone, from a report the front end already has.
void BM_Sheet(benchmark::State& state) {
  const EstimateInput in = TypicalHouse();
  const ReportData report = CalculateReportData(in);
  const OrderSettings settings = state.range(0) ? WithPrices() : OrderSettings::Defaults();
  for (auto _ : state) benchmark::DoNotOptimize(MakeOrderSheet(in, report, settings));
}
BENCHMARK(BM_Sheet)->ArgName("prices")->Arg(0)->Arg(1);

// The estimate, its report and its sheet, as a change of a field makes them.
void BM_EstimateReportAndSheet(benchmark::State& state) {
  const EstimateInput in = TypicalHouse();
  const OrderSettings settings = WithPrices();
  for (auto _ : state) benchmark::DoNotOptimize(CalculateOrderSheet(in, settings));
}
BENCHMARK(BM_EstimateReportAndSheet);

// Reading every setting as typed.
void BM_ReadSettings(benchmark::State& state) {
  const OrderSettings settings = WithPrices();
  for (auto _ : state) benchmark::DoNotOptimize(ReadSettings(settings));
}
BENCHMARK(BM_ReadSettings);

// What leaves the sheet: the printed lines and the CSV.
void BM_SheetTexts(benchmark::State& state) {
  const OrderSheet sheet = CalculateOrderSheet(TypicalHouse(), WithPrices());
  for (auto _ : state) {
    benchmark::DoNotOptimize(OrderSheetPrintLines(sheet));
    benchmark::DoNotOptimize(OrderSheetCsv(sheet));
  }
}
BENCHMARK(BM_SheetTexts);

}  // namespace
}  // namespace blockcalc
