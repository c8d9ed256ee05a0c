#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/estimate.h"
#include "engine/float_fault.h"

namespace blockcalc {

// A value of the comparison: which report line it comes from, its unit, and its column's
// heading.
struct ComparisonColumn {
  std::string_view Label;    // the report line's label, "Общий вес: "
  std::string_view Unit;     // the line's unit, " кг"
  std::string_view Heading;  // "\n" where a narrow column breaks it
};

// The values the report gives for one block, in the comparison's order.
inline constexpr std::array<ComparisonColumn, 11> kComparisonColumns{{
    {"Толщина стены: ", " мм", "Толщина\nстены, мм"},
    {"Общее количество блоков: ", " шт", "Блоков,\nшт"},
    {"Общий вес блоков: ", " кг", "Вес\nблоков, кг"},
    {"Общий объем блоков: ", " м3", "Объём\nблоков, м3"},
    {"Общая цена блоков: ", " р", "Стоимость\nблоков, р"},
    {"Общее количество раствора: ", " м3", "Раствор,\nм3"},
    {"Общий вес раствора: ", " кг", "Вес\nраствора, кг"},
    {"Общий вес: ", " кг", "Общий\nвес, кг"},
    {"Количество рядов с учетом швов: ", " шт", "Рядов,\nшт"},
    {"Количество кладочной сетки: ", " м", "Кладочная\nсетка, м"},
    {"Нагрузка на фундамент от стен: ", " кг/см2", "Нагрузка на\nфундамент,\nкг/см2"},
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
// calculated, its values read from the report lines it writes.
ComparisonRow CompareBlock(const EstimateInput& in);

}  // namespace blockcalc
