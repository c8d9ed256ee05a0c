#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/estimate.h"
#include "engine/float_fault.h"

namespace blockcalc {

// The report's lines as data: each line a label, a value as written and a unit, or a line of
// text alone; the text the report box, the printout and the PDFs show is rendered from them in
// one place (ReportLine::Text). Nothing here needs more than the standard library, so the same
// lines can be bound to a web page.

// Every line of the report that writes a value, named for the quantity it writes, in the order
// the report writes them.
enum class ReportItem : std::uint8_t {
  Perimeter,
  WallArea,
  GableCount,
  GableArea,
  GablesArea,
  WindowCount,
  WindowArea,
  WindowsArea,
  DoorCount,
  DoorArea,
  DoorsArea,
  NetWallArea,
  BlockSize,  // the three dimensions in metres, "0.6х0.1х0.3"
  WallThicknessBlocks,
  MortarThickness,
  BlockCount,
  BlocksWeight,
  BlocksVolume,
  BlocksPerCubicMetre,
  CubicMetreWeight,
  BlocksPrice,
  MortarVolume,
  MortarWeight,
  TotalWeight,
  WallThicknessMm,
  RowCount,
  MeshLength,
  OptimalWallHeight,
  FoundationLoad,
};

// The words around an item's value exactly as the report writes them: the label ends with a
// colon and a blank, the unit begins with a blank.
struct ReportItemWords {
  ReportItem Item;
  std::string_view Label;  // "Общий вес: "
  std::string_view Unit;   // " кг"
};

// The one copy of the report's labels and units, an item's at its place.
inline constexpr std::array<ReportItemWords, 29> kReportItems{{
    {ReportItem::Perimeter, "Периметр ограждающих конструкций: ", " м"},
    {ReportItem::WallArea, "Площадь стен: ", " м2"},
    {ReportItem::GableCount, "Фронтоны: ", " шт"},
    {ReportItem::GableArea, "Площадь фронтона: ", " м2"},
    {ReportItem::GablesArea, "Общая площадь фронтонов: ", " м2"},
    {ReportItem::WindowCount, "Окна: ", " шт"},
    {ReportItem::WindowArea, "Площадь окна: ", " м2"},
    {ReportItem::WindowsArea, "Общая площадь окон: ", " м2"},
    {ReportItem::DoorCount, "Двери: ", " шт"},
    {ReportItem::DoorArea, "Площадь двери: ", " м2"},
    {ReportItem::DoorsArea, "Общая площадь дверей: ", " м2"},
    {ReportItem::NetWallArea, "Общая площадь стен: ", " м2"},
    {ReportItem::BlockSize, "Размер блока: ", " м"},
    {ReportItem::WallThicknessBlocks, "Толщина стен: ", " бл."},
    {ReportItem::MortarThickness, "Толщина раствора в кладке: ", " м"},
    {ReportItem::BlockCount, "Общее количество блоков: ", " шт"},
    {ReportItem::BlocksWeight, "Общий вес блоков: ", " кг"},
    {ReportItem::BlocksVolume, "Общий объем блоков: ", " м3"},
    {ReportItem::BlocksPerCubicMetre, "Количество блоков в 1 м3: ", " шт"},
    {ReportItem::CubicMetreWeight, "Вес 1 м3 блоков: ", " кг"},
    {ReportItem::BlocksPrice, "Общая цена блоков: ", " р"},
    {ReportItem::MortarVolume, "Общее количество раствора: ", " м3"},
    {ReportItem::MortarWeight, "Общий вес раствора: ", " кг"},
    {ReportItem::TotalWeight, "Общий вес: ", " кг"},
    {ReportItem::WallThicknessMm, "Толщина стены: ", " мм"},
    {ReportItem::RowCount, "Количество рядов с учетом швов: ", " шт"},
    {ReportItem::MeshLength, "Количество кладочной сетки: ", " м"},
    {ReportItem::OptimalWallHeight, "Оптимальная высота стен: ", " мм"},
    {ReportItem::FoundationLoad, "Нагрузка на фундамент от стен: ", " кг/см2"},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kReportItems.size(); ++i) {
        if (static_cast<std::size_t>(kReportItems[i].Item) != i) return false;
      }
      return true;
    }(),
    "every item's words stand at the item's place");

constexpr const ReportItemWords& WordsOf(ReportItem item) {
  return kReportItems[static_cast<std::size_t>(item)];
}

// One line of the report: an item's value between the item's label and unit, or a line of text
// alone (the empty line between groups, or a heading). Label() + Value() + Unit() is the line.
class ReportLine {
 public:
  // A line of text alone; "" is an empty line.
  static ReportLine Plain(std::string text) { return {std::nullopt, std::move(text)}; }
  // An item's line with its value as written, "3189.2".
  static ReportLine Valued(ReportItem item, std::string value) { return {item, std::move(value)}; }

  // Which line it is; nothing for a line of text alone.
  std::optional<ReportItem> Item() const { return item_; }
  bool HasValue() const { return item_.has_value(); }
  // The words before the value, "Общий вес блоков: "; all of a plain line's text.
  std::string_view Label() const { return item_ ? WordsOf(*item_).Label : text_; }
  // The value exactly as the report writes it, "3189.2"; empty on a plain line.
  std::string_view Value() const { return item_ ? std::string_view(text_) : std::string_view(); }
  // The words after the value, " кг"; empty on a plain line.
  std::string_view Unit() const { return item_ ? WordsOf(*item_).Unit : std::string_view(); }
  // The line as the report box, the printout and the PDFs show it, UTF-8.
  std::string Text() const;

  friend bool operator==(const ReportLine&, const ReportLine&) = default;

 private:
  ReportLine(std::optional<ReportItem> item, std::string text)
      : item_(item), text_(std::move(text)) {}

  std::optional<ReportItem> item_;
  std::string text_;  // the value, or all of a plain line
};

// What one calculation does to the report box, as data. A fault before the perimeter and the
// wall area are stored leaves the box alone (Cleared is false); otherwise the box is emptied and
// `Lines` appended, one paragraph each.
struct ReportData {
  bool Cleared = false;
  std::vector<ReportLine> Lines;
  std::optional<FloatFault> Fault;

  // The line of an item, or null where this report does not write it.
  const ReportLine* Find(ReportItem item) const;
};

// The same as text: each line as the box shows it, UTF-8.
struct CalculationReport {
  bool Cleared = false;
  std::vector<std::string> Lines;
  std::optional<FloatFault> Fault;
};

// The report lines of a computed estimate, in the order the calculation writes them: a
// group's lines follow its quantities, so a fault keeps exactly the lines before it. Rounding
// a value for its line can fault too.
ReportData BuildReportData(const EstimateInput& in, const EstimateOutcome& outcome);

// One whole calculation: the estimate and its lines.
ReportData CalculateReportData(const EstimateInput& in);

// The report's text: every line rendered.
CalculationReport RenderReport(const ReportData& data);

// BuildReportData and CalculateReportData, rendered.
CalculationReport BuildReport(const EstimateInput& in, const EstimateOutcome& outcome);
CalculationReport RunCalculation(const EstimateInput& in);

}  // namespace blockcalc
