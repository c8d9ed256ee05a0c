#include "fuzz/report_checker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace blockcalc::fuzz {

namespace {

constexpr std::string_view kCyrillicX = "\xD1\x85";  // U+0445, between the block dimensions

// The texts rows 19 and 20 must show for each list item: the thickness in blocks as read,
// the joint in metres.
constexpr std::string_view kWallThicknessTexts[] = {"0.5", "1", "1.5", "2", "2.5"};
constexpr std::string_view kMortarTexts[] = {"0.002", "0.005", "0.007", "0.01", "0.015", "0.02"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

enum class RowKind { Blank, Fixed, Rounded, BlockSize };

struct Row {
  RowKind kind;
  std::string_view label;
  std::string_view unit;
  int digit = 0;      // Rounded: the power of ten the value was rounded at
  std::string fixed;  // Fixed: the exact number text
  bool zeroWithTotalWallArea = false;
};

struct Skeleton {
  std::vector<Row> rows;
  // Line counts at which a fault in computing can leave the report: after the building rows,
  // after each count group, and after the net wall area (a fault in the masonry).
  std::vector<std::size_t> envelopeStops;
  std::size_t masonryStop = 0;
};

Row Rounded(std::string_view label, int digit, std::string_view unit, bool zeroWithTotal = false) {
  return {RowKind::Rounded, label, unit, digit, {}, zeroWithTotal};
}
Row Fixed(std::string_view label, std::string text, std::string_view unit) {
  return {RowKind::Fixed, label, unit, 0, std::move(text)};
}
Row Blank() {
  return {RowKind::Blank, {}, {}, 0, {}};
}

void AddGroup(Skeleton& s, std::int32_t count, bool useTotal, std::string_view countLabel,
              std::string_view pieceLabel, std::string_view totalLabel) {
  if (count > 0) {
    if (!useTotal) {
      s.rows.push_back(Fixed(countLabel, std::to_string(count), " шт"));
      s.rows.push_back(Rounded(pieceLabel, -2, " м2"));
    }
    s.rows.push_back(Rounded(totalLabel, -2, " м2"));
    s.rows.push_back(Blank());
  }
  s.envelopeStops.push_back(s.rows.size());
}

Skeleton CompleteReport(const EstimateInput& in, int wallItem, int mortarItem) {
  Skeleton s;
  s.rows.reserve(39);
  s.rows.push_back(Rounded("Периметр ограждающих конструкций: ", -2, " м", true));
  s.rows.push_back(Rounded("Площадь стен: ", -2, " м2", true));
  s.rows.push_back(Blank());
  s.envelopeStops.push_back(s.rows.size());
  AddGroup(s, in.GableCount, in.UseTotalGableArea,
           "Фронтоны: ", "Площадь фронтона: ", "Общая площадь фронтонов: ");
  AddGroup(s, in.WindowCount, in.UseTotalWindowArea,
           "Окна: ", "Площадь окна: ", "Общая площадь окон: ");
  AddGroup(s, in.DoorCount, in.UseTotalDoorArea,
           "Двери: ", "Площадь двери: ", "Общая площадь дверей: ");
  s.rows.push_back(Rounded("Общая площадь стен: ", -2, " м2"));
  s.rows.push_back(Blank());
  s.masonryStop = s.rows.size();
  s.rows.push_back({RowKind::BlockSize, "Размер блока: ", " м", 0, {}});
  s.rows.push_back(Fixed("Толщина стен: ", std::string(kWallThicknessTexts[wallItem]), " бл."));
  s.rows.push_back(
      Fixed("Толщина раствора в кладке: ", std::string(kMortarTexts[mortarItem]), " м"));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded("Общее количество блоков: ", 0, " шт"));
  s.rows.push_back(Rounded("Общий вес блоков: ", -3, " кг"));
  s.rows.push_back(Rounded("Общий объем блоков: ", -3, " м3"));
  s.rows.push_back(Rounded("Количество блоков в 1 м3: ", 0, " шт"));
  s.rows.push_back(Rounded("Вес 1 м3 блоков: ", -3, " кг"));
  s.rows.push_back(Rounded("Общая цена блоков: ", -2, " р"));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded("Общее количество раствора: ", -3, " м3"));
  s.rows.push_back(Rounded("Общий вес раствора: ", -3, " кг"));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded("Общий вес: ", -3, " кг"));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded("Толщина стены: ", -2, " мм"));
  s.rows.push_back(Rounded("Количество рядов с учетом швов: ", 0, " шт", true));
  s.rows.push_back(Rounded("Количество кладочной сетки: ", -2, " м", true));
  s.rows.push_back(Rounded("Оптимальная высота стен: ", 0, " мм", true));
  s.rows.push_back(Rounded("Нагрузка на фундамент от стен: ", -3, " кг/см2", true));
  s.rows.push_back(Blank());
  return s;
}

// What is wrong with a line as the row it stands for, or empty.
std::string CheckLine(const Row& row, std::string_view line, bool useTotalWallArea) {
  if (row.kind == RowKind::Blank) return line.empty() ? "" : "expected an empty line";
  if (!line.starts_with(row.label)) return "expected the label «" + std::string(row.label) + "»";
  if (!line.ends_with(row.unit) || line.size() < row.label.size() + row.unit.size()) {
    return "expected the unit «" + std::string(row.unit) + "»";
  }
  const std::string_view number =
      line.substr(row.label.size(), line.size() - row.label.size() - row.unit.size());
  switch (row.kind) {
    case RowKind::Fixed:
      return number == row.fixed ? "" : "expected «" + row.fixed + "»";
    case RowKind::BlockSize: {
      std::string_view rest = number;
      for (int i = 0; i < 3; ++i) {
        const std::size_t x = i < 2 ? rest.find(kCyrillicX) : rest.size();
        if (x == std::string_view::npos) return "expected three sizes joined by «х»";
        // An infinite width can reach this unrounded line before rounding a later row
        // faults; FormatNumber then writes the word, as the original's formatting did.
        const std::string_view size = rest.substr(0, x);
        if (!GeneralNumberShape(size) && size != "INF" && size != "-INF") {
          return "a block size is not a number";
        }
        rest = i < 2 ? rest.substr(x + kCyrillicX.size()) : std::string_view();
      }
      return "";
    }
    case RowKind::Rounded: {
      const auto shape = GeneralNumberShape(number);
      if (!shape) return "not a number in the general format";
      if (!shape->scientific && shape->decimals > -row.digit) {
        return "more decimals than the rounding leaves";
      }
      if (useTotalWallArea && row.zeroWithTotalWallArea && number != "0") {
        return "must be 0 with a total wall area";
      }
      return "";
    }
    case RowKind::Blank:
      break;
  }
  return "";
}

// The fault, if any, that the perimeter and the wall area meet, worked out in plain long
// double arithmetic by the rules: a NaN made from non-NaN operands is invalid, an infinity
// made from finite operands or a finite value too large for a double is an overflow.
std::optional<FloatFaultKind> FaultBeforeClearing(const EstimateInput& in) {
  std::optional<FloatFaultKind> fault;
  const auto op = [&](long double r, long double a, long double b) {
    if (fault) return r;
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) {
      fault = FloatFaultKind::InvalidOperation;
    } else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
      fault = FloatFaultKind::Overflow;
    }
    return r;
  };
  const auto store = [&](long double v) {
    const auto d = static_cast<double>(v);
    if (!fault && std::isinf(d) && std::isfinite(v)) fault = FloatFaultKind::Overflow;
    return d;
  };
  const long double w = in.BuildingWidth;
  const long double l = in.BuildingLength;
  const long double sum = op(w + l, w, l);
  const double perimeter = store(op(sum * 2, sum, 2));
  const long double p = perimeter;
  const long double h = in.CornerHeight;
  store(op(p * h, p, h));
  return fault;
}

bool Contains(const std::vector<std::size_t>& v, std::size_t x) {
  for (std::size_t e : v) {
    if (e == x) return true;
  }
  return false;
}

}  // namespace

std::optional<NumberShape> GeneralNumberShape(std::string_view text) {
  std::string_view s = text;
  const bool negative = s.starts_with('-');
  if (negative) s.remove_prefix(1);
  if (s == "0") {
    if (negative) return std::nullopt;  // a zero is written without a sign
    return NumberShape{};
  }
  const std::size_t e = s.find('E');
  if (e != std::string_view::npos) {
    // d[.ddd]E[-]x, for exponents outside the fixed range only.
    const std::string_view mantissa = s.substr(0, e);
    std::string_view exponent = s.substr(e + 1);
    if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return std::nullopt;
    if (mantissa.size() > 1) {
      const std::string_view fraction = mantissa.substr(2);
      if (mantissa[1] != '.' || fraction.empty() || !AllDigits(fraction) ||
          fraction.back() == '0' || fraction.size() > 14) {
        return std::nullopt;
      }
    }
    const bool negativeExponent = exponent.starts_with('-');
    if (negativeExponent) exponent.remove_prefix(1);
    if (exponent.empty() || exponent.size() > 4 || !AllDigits(exponent) || exponent[0] == '0') {
      return std::nullopt;
    }
    const int x = std::atoi(std::string(exponent).c_str()) * (negativeExponent ? -1 : 1);
    if (x >= -4 && x <= 14) return std::nullopt;
    return NumberShape{true, 0};
  }
  const std::size_t point = s.find('.');
  const std::string_view whole = s.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
  if (point != std::string_view::npos &&
      (fraction.empty() || !AllDigits(fraction) || fraction.back() == '0')) {
    return std::nullopt;
  }
  if (whole.empty() || !AllDigits(whole)) return std::nullopt;
  if (whole == "0") {
    // 0.0001 to 0.999...: at most three zeros before the first significant digit.
    const std::size_t first = fraction.find_first_not_of('0');
    if (first == std::string_view::npos || first > 3 || fraction.size() - first > 15) {
      return std::nullopt;
    }
  } else if (whole[0] == '0' || whole.size() + fraction.size() > 15) {
    return std::nullopt;
  }
  return NumberShape{false, static_cast<int>(fraction.size())};
}

std::string CheckReport(const EstimateInput& in, int wallItem, int mortarItem,
                        const CalculationReport& report) {
  const std::optional<FloatFaultKind> early = FaultBeforeClearing(in);
  if (early) {
    if (report.cleared) return "cleared although the perimeter or the wall area faults";
    if (!report.lines.empty()) return "lines without clearing";
    if (!report.fault || report.fault->kind() != *early) return "not the fault expected";
    return "";
  }
  if (!report.cleared) return "not cleared although nothing faults before clearing";

  const Skeleton s = CompleteReport(in, wallItem, mortarItem);
  const auto& lines = report.lines;
  if (lines.size() > s.rows.size()) return "more lines than the complete report has";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string wrong = CheckLine(s.rows[i], lines[i], in.UseTotalWallArea);
    if (!wrong.empty()) return "line " + std::to_string(i + 1) + ": " + wrong;
  }
  const std::size_t k = lines.size();
  if (k == s.rows.size()) {
    if (k < 27 || k > 39) return "a complete report of " + std::to_string(k) + " lines";
    if (lines[s.masonryStop].find("INF") != std::string::npos) {
      return "an infinite block size in a complete report";
    }
    return report.fault ? "a fault with a complete report" : "";
  }
  if (!report.fault) return "cut short without a fault";
  // A fault in rounding comes just before its row and is always an invalid operation; a
  // fault in computing stops at a stage's end, and the envelope divides nothing.
  const FloatFaultKind kind = report.fault->kind();
  const bool rounding =
      s.rows[k].kind == RowKind::Rounded && kind == FloatFaultKind::InvalidOperation;
  const bool envelope = Contains(s.envelopeStops, k) && kind != FloatFaultKind::DivisionByZero;
  const bool masonry = k == s.masonryStop;
  if (!rounding && !envelope && !masonry) {
    return "cut after line " + std::to_string(k) + " with \"" +
           std::string(FloatFaultMessage(kind)) + "\", where no fault can stop it";
  }
  return "";
}

void SelfCheckReportChecker() {
  EstimateInput start;
  start.BuildingLength = 7;
  start.BuildingWidth = 8;
  start.CornerHeight = 3;
  start.WallThicknessBlocks = 0.5;
  start.MortarThicknessMm = 10;
  start.BlockLengthMm = 600;
  start.BlockWidthMm = 100;
  start.BlockHeightMm = 300;
  start.BlockWeightKg = 6.7;
  start.MeshIntervalIndex = 5;
  const CalculationReport good{true,
                               {"Периметр ограждающих конструкций: 30 м",
                                "Площадь стен: 90 м2",
                                "",
                                "Общая площадь стен: 90 м2",
                                "",
                                "Размер блока: 0.6х0.1х0.3 м",
                                "Толщина стен: 0.5 бл.",
                                "Толщина раствора в кладке: 0.01 м",
                                "",
                                "Общее количество блоков: 476 шт",
                                "Общий вес блоков: 3189.2 кг",
                                "Общий объем блоков: 8.568 м3",
                                "Количество блоков в 1 м3: 56 шт",
                                "Вес 1 м3 блоков: 375.2 кг",
                                "Общая цена блоков: 0 р",
                                "",
                                "Общее количество раствора: 0.428 м3",
                                "Общий вес раствора: 813.96 кг",
                                "",
                                "Общий вес: 4003.16 кг",
                                "",
                                "Толщина стены: 100 мм",
                                "Количество рядов с учетом швов: 10 шт",
                                "Количество кладочной сетки: 48.39 м",
                                "Оптимальная высота стен: 3000 мм",
                                "Нагрузка на фундамент от стен: 0.133 кг/см2",
                                ""},
                               std::nullopt};
  const int wall = 0;
  const int mortar = 3;
  bool ok = CheckReport(start, wall, mortar, good).empty();

  const auto rejects = [&](const CalculationReport& bad) {
    return !CheckReport(start, wall, mortar, bad).empty();
  };
  const auto withLine = [&](std::size_t i, std::string text) {
    CalculationReport r = good;
    r.lines[i] = std::move(text);
    return r;
  };
  const auto cutAt = [&](std::size_t k, std::optional<FloatFaultKind> kind) {
    CalculationReport r = good;
    r.lines.resize(k);
    if (kind) r.fault = FloatFault(*kind);
    return r;
  };
  ok = ok && rejects(withLine(1, "Площадь стен: 90.0 м2"));
  ok = ok && rejects(withLine(1, "Площадь стен: 90  м2"));
  ok = ok && rejects(withLine(1, "Площадь стен: 9E1 м2"));
  ok = ok && rejects(withLine(14, "Общая цена блоков: -0 р"));
  ok = ok && rejects(withLine(22, "Количество рядов с учетом швов: 9.68 шт"));
  ok = ok && rejects(withLine(16, "Общее количество раствора: 0.4284 м3"));
  ok = ok && rejects(withLine(5, "Размер блока: 0.6x0.1x0.3 м"));
  ok = ok && rejects(withLine(5, "Размер блока: 0.6х0.1 м"));
  ok = ok && rejects(withLine(6, "Толщина стен: 0,5 бл."));
  ok = ok && rejects(withLine(25, "Нагрузка на фундамент от стен: INF кг/см2"));
  ok = ok && rejects(withLine(25, "Нагрузка на фундамент от стен: 1.33E-1 кг/см2"));
  ok = ok && rejects(withLine(24, "Оптимальная высота стен: 3000000000000000 мм"));
  ok = ok && rejects(withLine(4, "x"));
  ok = ok && rejects(withLine(5, "Размер блока: 0.6хINFх0.3 м"));  // yet nothing faulted
  CalculationReport infinite = withLine(5, "Размер блока: 0.6хINFх0.3 м");
  infinite.lines.resize(11);  // rounding the blocks' volume faults
  infinite.fault = FloatFault(FloatFaultKind::InvalidOperation);
  ok = ok && !rejects(infinite);
  ok = ok && rejects(cutAt(26, std::nullopt));                      // a row missing
  ok = ok && rejects(cutAt(7, FloatFaultKind::InvalidOperation));   // before a plain row
  ok = ok && rejects(cutAt(3, FloatFaultKind::DivisionByZero));     // no division yet
  ok = ok && rejects(cutAt(27, FloatFaultKind::Overflow));          // complete, faulted
  ok = ok && !rejects(cutAt(5, FloatFaultKind::DivisionByZero));    // masonry faulted
  ok = ok && !rejects(cutAt(9, FloatFaultKind::InvalidOperation));  // rounding row 22
  ok = ok && rejects(cutAt(9, FloatFaultKind::Overflow));           // rounding overflows?
  CalculationReport untouched;
  untouched.fault = FloatFault(FloatFaultKind::Overflow);
  ok = ok && rejects(untouched);  // nothing faults before clearing with these inputs
  if (!ok) {
    std::fputs("the report checker accepts a wrong report or rejects a right one\n", stderr);
    std::abort();
  }
}

}  // namespace blockcalc::fuzz
