#include "report/report_lines.h"

#include <string_view>

#include "engine/extended.h"
#include "engine/numbers.h"

namespace blockcalc {

namespace {

constexpr std::int8_t kThousandths = -3;
constexpr std::int8_t kHundredths = -2;
constexpr std::int8_t kUnits = 0;

class LineWriter {
 public:
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}

  void Blank() { lines_.emplace_back(); }
  // A copy of the value is rounded for the line; the quantity itself stays as it is.
  void Rounded(std::string_view label, double value, std::int8_t digit, std::string_view unit) {
    Line(label, FormatNumber(RoundToDigit(value, digit)), unit);
  }
  void Plain(std::string_view label, double value, std::string_view unit) {
    Line(label, FormatNumber(value), unit);
  }
  void Line(std::string_view label, const std::string& number, std::string_view unit) {
    std::string line(label);
    line += number;
    line += unit;
    lines_.push_back(std::move(line));
  }

 private:
  std::vector<std::string>& lines_;
};

bool Reached(const EstimateOutcome& o, EstimateStage stage) {
  return static_cast<int>(o.Completed) >= static_cast<int>(stage);
}

// One count group: the count and the area of one piece unless a total was typed, then the
// total in force. Nothing at all for a count of 0 or less.
void WriteCountGroup(LineWriter& w, std::int32_t count, bool useTotal, double pieceArea,
                     double totalArea, std::string_view countLabel, std::string_view pieceLabel,
                     std::string_view totalLabel) {
  if (count <= 0) return;
  if (!useTotal) {
    w.Plain(countLabel, static_cast<double>(count), " шт");
    w.Rounded(pieceLabel, pieceArea, kHundredths, " м2");
  }
  w.Rounded(totalLabel, totalArea, kHundredths, " м2");
  w.Blank();
}

void WriteLines(const EstimateInput& in, const EstimateOutcome& o, LineWriter& w) {
  const EstimateResult& r = o.Result;
  w.Rounded("Периметр ограждающих конструкций: ", r.Perimeter, kHundredths, " м");
  w.Rounded("Площадь стен: ", r.WallArea, kHundredths, " м2");
  w.Blank();
  if (!Reached(o, EstimateStage::Gables)) return;
  WriteCountGroup(w, in.GableCount, in.UseTotalGableArea, r.GableArea, r.GablesArea,
                  "Фронтоны: ", "Площадь фронтона: ", "Общая площадь фронтонов: ");
  if (!Reached(o, EstimateStage::Windows)) return;
  WriteCountGroup(w, in.WindowCount, in.UseTotalWindowArea, r.WindowArea, r.WindowsArea,
                  "Окна: ", "Площадь окна: ", "Общая площадь окон: ");
  if (!Reached(o, EstimateStage::Doors)) return;
  WriteCountGroup(w, in.DoorCount, in.UseTotalDoorArea, r.DoorArea, r.DoorsArea,
                  "Двери: ", "Площадь двери: ", "Общая площадь дверей: ");
  if (!Reached(o, EstimateStage::NetWallArea)) return;
  w.Rounded("Общая площадь стен: ", r.NetWallArea, kHundredths, " м2");
  w.Blank();
  if (!Reached(o, EstimateStage::Masonry)) return;

  // "х" between the dimensions is the Cyrillic letter, as the users write it.
  w.Line("Размер блока: ",
         FormatNumber(r.BlockLength) + "х" + FormatNumber(r.BlockWidth) + "х" +
             FormatNumber(r.BlockHeight),
         " м");
  w.Plain("Толщина стен: ", in.WallThicknessBlocks, " бл.");
  w.Plain("Толщина раствора в кладке: ", r.MortarThickness, " м");
  w.Blank();
  w.Rounded("Общее количество блоков: ", r.BlockCount, kUnits, " шт");
  w.Rounded("Общий вес блоков: ", r.BlocksWeight, kThousandths, " кг");
  w.Rounded("Общий объем блоков: ", r.BlocksVolume, kThousandths, " м3");
  w.Rounded("Количество блоков в 1 м3: ", r.BlocksPerCubicMetre, kUnits, " шт");
  w.Rounded("Вес 1 м3 блоков: ", r.CubicMetreWeight, kThousandths, " кг");
  w.Rounded("Общая цена блоков: ", r.BlocksPrice, kHundredths, " р");
  w.Blank();
  w.Rounded("Общее количество раствора: ", r.MortarVolume, kThousandths, " м3");
  w.Rounded("Общий вес раствора: ", r.MortarWeight, kThousandths, " кг");
  w.Blank();
  w.Rounded("Общий вес: ", r.TotalWeight, kThousandths, " кг");
  w.Blank();
  w.Rounded("Толщина стены: ", r.WallThicknessMm, kHundredths, " мм");
  w.Rounded("Количество рядов с учетом швов: ", r.RowCount, kUnits, " шт");
  w.Rounded("Количество кладочной сетки: ", r.MeshLength, kHundredths, " м");
  w.Rounded("Оптимальная высота стен: ", r.OptimalWallHeight, kUnits, " мм");
  w.Rounded("Нагрузка на фундамент от стен: ", r.FoundationLoad, kThousandths, " кг/см2");
  w.Blank();
}

}  // namespace

CalculationReport BuildReport(const EstimateInput& in, const EstimateOutcome& outcome) {
  CalculationReport report;
  report.Fault = outcome.Fault;
  if (outcome.Completed == EstimateStage::Nothing) return report;  // the old report stays
  report.Cleared = true;
  LineWriter writer(report.Lines);
  try {
    WriteLines(in, outcome, writer);
  } catch (const FloatFault& fault) {
    // Rounding for a line faulted before the computation got any further.
    report.Fault = fault;
  }
  return report;
}

CalculationReport RunCalculation(const EstimateInput& in) {
  return BuildReport(in, ComputeEstimate(in));
}

}  // namespace blockcalc
