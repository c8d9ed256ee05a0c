#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/estimate.h"
#include "engine/float_fault.h"
#include "report/report_lines.h"

namespace blockcalc {

// A value of the comparison: the report line it is taken from, and its column's heading.
struct ComparisonColumn {
  ReportItem Item;
  // The line's label and unit, as the report writes them (its own words, kReportItems): what
  // stands around the value in the report's text.
  std::string_view Label;
  std::string_view Unit;
  std::string_view Heading;  // "\n" where a narrow column breaks it
};

constexpr ComparisonColumn ColumnOf(ReportItem item, std::string_view heading) {
  return {item, WordsOf(item).Label, WordsOf(item).Unit, heading};
}

// The values the report gives for one block, in the comparison's order.
inline constexpr std::array<ComparisonColumn, 11> kComparisonColumns{{
    ColumnOf(ReportItem::WallThicknessMm, "Толщина\nстены, мм"),
    ColumnOf(ReportItem::BlockCount, "Блоков,\nшт"),
    ColumnOf(ReportItem::BlocksWeight, "Вес\nблоков, кг"),
    ColumnOf(ReportItem::BlocksVolume, "Объём\nблоков, м3"),
    ColumnOf(ReportItem::BlocksPrice, "Стоимость\nблоков, р"),
    ColumnOf(ReportItem::MortarVolume, "Раствор,\nм3"),
    ColumnOf(ReportItem::MortarWeight, "Вес\nраствора, кг"),
    ColumnOf(ReportItem::TotalWeight, "Общий\nвес, кг"),
    ColumnOf(ReportItem::RowCount, "Рядов,\nшт"),
    ColumnOf(ReportItem::MeshLength, "Кладочная\nсетка, м"),
    ColumnOf(ReportItem::FoundationLoad, "Нагрузка на\nфундамент,\nкг/см2"),
}};

// The comparison's own words for a fault that stops a calculation. The error box of the
// calculation keeps its English texts; the table, its CSV and its PDF are ours, in Russian.
constexpr std::string_view ComparisonFaultText(FloatFaultKind kind) {
  switch (kind) {
    case FloatFaultKind::InvalidOperation:
      return "Недопустимая операция";
    case FloatFaultKind::DivisionByZero:
      return "Деление на ноль";
    case FloatFaultKind::Overflow:
      return "Переполнение при вычислении";
  }
  return {};
}

// One block's row: the values exactly as its report writes them ("3189.2"), or the text of
// the fault that stopped its calculation (ComparisonFaultText).
struct ComparisonRow {
  std::array<std::string, kComparisonColumns.size()> Values;
  std::optional<std::string> Fault;
};

// The row of the block that `in` describes: the calculation the window makes when it is
// calculated, each value taken from its item's report line.
ComparisonRow CompareBlock(const EstimateInput& in);

}  // namespace blockcalc
