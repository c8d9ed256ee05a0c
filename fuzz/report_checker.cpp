#include "fuzz/report_checker.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/number_oracles.h"
#include "tests/support/start_report.h"
#include "tests/support/start_values.h"

namespace blockcalc::fuzz {

namespace {

constexpr std::string_view kCyrillicX = "\xD1\x85";  // U+0445, between the block dimensions

// What the wall-thickness and mortar lines show for each list item: the thickness in blocks
// as read, the joint in metres.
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
  // Rounded rows of the wall envelope: the quantity, worked out here independently.
  std::optional<double> value;
};

Row Rounded(std::string_view label, int digit, std::string_view unit,
            std::optional<double> value = std::nullopt, bool zeroWithTotal = false) {
  return {RowKind::Rounded, label, unit, digit, {}, zeroWithTotal, value};
}
Row Fixed(std::string_view label, std::string text, std::string_view unit) {
  return {RowKind::Fixed, label, unit, 0, std::move(text), false, std::nullopt};
}
Row Blank() {
  return {RowKind::Blank, {}, {}, 0, {}, false, std::nullopt};
}

// Plain long double arithmetic that notes the first fault by the rules: a NaN made from
// non-NaN operands is invalid, an infinity made from finite operands is an overflow, and so is
// a finite value too large for the double it is stored in.
class FaultWatch {
 public:
  long double Op(long double r, long double a, long double b) {
    if (!fault && std::isnan(r) && !std::isnan(a) && !std::isnan(b)) {
      fault = FloatFaultKind::InvalidOperation;
    } else if (!fault && std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
      fault = FloatFaultKind::Overflow;
    }
    return r;
  }
  double Store(long double v) {
    const auto d = static_cast<double>(v);
    if (!fault && std::isinf(d) && std::isfinite(v)) fault = FloatFaultKind::Overflow;
    return d;
  }
  std::optional<FloatFaultKind> fault;
};

// The wall envelope computed from its formulas, stage by stage, up to the first fault.
struct Envelope {
  double perimeter = 0, wallArea = 0;
  double pieceArea[3] = {}, totalArea[3] = {};  // gables, windows, doors
  double net = 0;
  int stages = 0;  // completed: 1 building, 2 gables, 3 windows, 4 doors, 5 net wall area
  std::optional<FloatFaultKind> fault;
};

Envelope ComputeEnvelope(const EstimateInput& in) {
  Envelope e;
  FaultWatch w;
  const auto add = [&](long double a, long double b) { return w.Op(a + b, a, b); };
  const auto sub = [&](long double a, long double b) { return w.Op(a - b, a, b); };
  const auto mul = [&](long double a, long double b) { return w.Op(a * b, a, b); };

  e.perimeter = w.Store(mul(add(in.BuildingWidth, in.BuildingLength), 2));
  e.wallArea = w.Store(mul(e.perimeter, in.CornerHeight));
  if (in.UseTotalWallArea) e.perimeter = e.wallArea = 0;
  if ((e.fault = w.fault)) return e;
  e.stages = 1;

  const std::int32_t counts[3] = {in.GableCount, in.WindowCount, in.DoorCount};
  const bool useTotals[3] = {in.UseTotalGableArea, in.UseTotalWindowArea, in.UseTotalDoorArea};
  const double totals[3] = {in.TotalGableArea, in.TotalWindowArea, in.TotalDoorArea};
  const double seconds[3] = {in.GableHeight, in.WindowWidth, in.DoorWidth};
  for (int g = 0; g < 3; ++g) {
    // A gable is a triangle: half its width times its height.
    const long double first =
        g == 0 ? mul(0.5L, in.GableWidth) : (g == 1 ? in.WindowHeight : in.DoorHeight);
    e.pieceArea[g] = w.Store(mul(first, seconds[g]));
    e.totalArea[g] = w.Store(mul(e.pieceArea[g], static_cast<double>(counts[g])));
    if (counts[g] > 0 && useTotals[g]) e.totalArea[g] = totals[g];
    if ((e.fault = w.fault)) return e;
    e.stages = 2 + g;
  }

  e.net = in.UseTotalWallArea
              ? w.Store(sub(sub(in.TotalWallArea, e.totalArea[1]), e.totalArea[2]))
              : w.Store(sub(sub(add(e.wallArea, e.totalArea[0]), e.totalArea[1]), e.totalArea[2]));
  if ((e.fault = w.fault)) return e;
  e.stages = 5;
  return e;
}

// Half away from zero at 10^digit, in extended precision, with the factor formed by repeated
// squaring; nothing where the value cannot be rounded (NaN, or 2^63 and beyond once scaled).
std::optional<long double> RoundedCopy(long double v, int digit) {
  long double factor = 1;
  long double base = 10;
  for (int bits = digit < 0 ? -digit : digit; bits != 0; bits >>= 1) {
    if (bits & 1) factor *= base;
    base *= base;
  }
  if (digit < 0) factor = 1 / factor;
  if (std::isnan(v)) return std::nullopt;
  const long double q = v >= 0 ? v / factor + 0.5L : v / factor - 0.5L;
  if (!(std::fabs(q) < 0x1p63L)) return std::nullopt;
  return static_cast<long double>(static_cast<std::int64_t>(q)) * factor;
}

struct Skeleton {
  std::vector<Row> rows;
  // Where the envelope's fault stops the report (after the lines of the stages before it).
  std::optional<std::size_t> envelopeStop;
  std::size_t masonryStop = 0;  // after the net wall area: a fault in the masonry
};

void AddGroup(Skeleton& s, const Envelope& e, int g, std::int32_t count, bool useTotal,
              std::string_view countLabel, std::string_view pieceLabel,
              std::string_view totalLabel) {
  if (e.stages < 2 + g) {
    if (!s.envelopeStop) s.envelopeStop = s.rows.size();
    return;
  }
  if (count > 0) {
    if (!useTotal) {
      s.rows.push_back(Fixed(countLabel, std::to_string(count), " шт"));
      s.rows.push_back(Rounded(pieceLabel, -2, " м2", e.pieceArea[g]));
    }
    s.rows.push_back(Rounded(totalLabel, -2, " м2", e.totalArea[g]));
    s.rows.push_back(Blank());
  }
}

Skeleton CompleteReport(const EstimateInput& in, const Envelope& e, int wallItem, int mortarItem) {
  Skeleton s;
  s.rows.reserve(39);
  s.rows.push_back(Rounded("Периметр ограждающих конструкций: ", -2, " м", e.perimeter, true));
  s.rows.push_back(Rounded("Площадь стен: ", -2, " м2", e.wallArea, true));
  s.rows.push_back(Blank());
  AddGroup(s, e, 0, in.GableCount, in.UseTotalGableArea,
           "Фронтоны: ", "Площадь фронтона: ", "Общая площадь фронтонов: ");
  AddGroup(s, e, 1, in.WindowCount, in.UseTotalWindowArea,
           "Окна: ", "Площадь окна: ", "Общая площадь окон: ");
  AddGroup(s, e, 2, in.DoorCount, in.UseTotalDoorArea,
           "Двери: ", "Площадь двери: ", "Общая площадь дверей: ");
  if (s.envelopeStop) return s;
  if (e.stages < 5) {
    s.envelopeStop = s.rows.size();
    return s;
  }
  s.rows.push_back(Rounded("Общая площадь стен: ", -2, " м2", e.net));
  s.rows.push_back(Blank());
  s.masonryStop = s.rows.size();
  s.rows.push_back({RowKind::BlockSize, "Размер блока: ", " м", 0, {}, false, std::nullopt});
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
  s.rows.push_back(Rounded("Количество рядов с учетом швов: ", 0, " шт", std::nullopt, true));
  s.rows.push_back(Rounded("Количество кладочной сетки: ", -2, " м", std::nullopt, true));
  s.rows.push_back(Rounded("Оптимальная высота стен: ", 0, " мм", std::nullopt, true));
  s.rows.push_back(Rounded("Нагрузка на фундамент от стен: ", -3, " кг/см2", std::nullopt, true));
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
        // faults; FormatNumber then writes the word "INF".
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
      if (row.value) {
        // Rounding faults before the line is written; the stop is checked by the caller.
        const auto rounded = RoundedCopy(*row.value, row.digit);
        if (rounded && number != FormatOracle(*rounded)) {
          return "expected «" + FormatOracle(*rounded) + "»";
        }
      }
      return "";
    }
    case RowKind::Blank:
      break;
  }
  return "";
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
  const Envelope e = ComputeEnvelope(in);
  if (e.stages == 0) {
    if (report.cleared) return "cleared although the perimeter or the wall area faults";
    if (!report.lines.empty()) return "lines without clearing";
    if (!report.fault || report.fault->kind() != *e.fault) return "not the fault expected";
    return "";
  }
  if (!report.cleared) return "not cleared although nothing faults before clearing";

  const Skeleton s = CompleteReport(in, e, wallItem, mortarItem);
  const auto& lines = report.lines;
  if (lines.size() > s.rows.size()) return "more lines than the report can have";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string wrong = CheckLine(s.rows[i], lines[i], in.UseTotalWallArea);
    if (!wrong.empty()) return "line " + std::to_string(i + 1) + ": " + wrong;
  }
  const std::size_t k = lines.size();
  const std::optional<FloatFaultKind> kind =
      report.fault ? std::optional(report.fault->kind()) : std::nullopt;
  const auto stop = [&](std::string_view why) {
    return "cut after line " + std::to_string(k) + (kind ? " with a fault" : " without one") +
           ": " + std::string(why);
  };

  // The envelope's lines are known exactly: the first row whose rounding faults, or else
  // the end of the stages before the envelope's own fault, is where the report must stop.
  const std::size_t envelopeEnd = s.envelopeStop ? *s.envelopeStop : s.masonryStop;
  for (std::size_t i = 0; i < envelopeEnd; ++i) {
    const Row& row = s.rows[i];
    if (row.value && !RoundedCopy(*row.value, row.digit)) {
      if (k != i || kind != FloatFaultKind::InvalidOperation) {
        return stop("rounding line " + std::to_string(i + 1) + " faults");
      }
      return "";
    }
  }
  if (s.envelopeStop) {
    return k == *s.envelopeStop && kind == e.fault ? "" : stop("the envelope faults");
  }

  if (k < s.masonryStop) return stop("the envelope is sound");
  if (k == s.rows.size()) {
    if (k < 27 || k > 39) return "a complete report of " + std::to_string(k) + " lines";
    if (lines[s.masonryStop].find("INF") != std::string::npos) {
      return "an infinite block size in a complete report";
    }
    return kind ? "a fault with a complete report" : "";
  }
  // In the masonry a fault stops the report before its first line; a fault in rounding
  // comes just before its row and is always an invalid operation.
  if (!kind) return stop("no fault");
  const bool rounding =
      s.rows[k].kind == RowKind::Rounded && kind == FloatFaultKind::InvalidOperation;
  if (k != s.masonryStop && !rounding) return stop("where no fault can stop it");
  return "";
}

void SelfCheckReportChecker() {
  const EstimateInput start = fixtures::StartValues();
  const CalculationReport good{
      true, {fixtures::kStartReport.begin(), fixtures::kStartReport.end()}, std::nullopt};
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
  ok = ok && !rejects(cutAt(9, FloatFaultKind::InvalidOperation));  // rounding the block count
  ok = ok && rejects(cutAt(9, FloatFaultKind::Overflow));           // rounding overflows?
  // Windows too large for a double: the report stops after the building rows, and lines of
  // the faulted group must not appear.
  EstimateInput hugeWindows = start;
  hugeWindows.WindowCount = 1;
  hugeWindows.WindowHeight = 1e300;
  hugeWindows.WindowWidth = 1e300;
  CalculationReport windowFault = cutAt(3, FloatFaultKind::Overflow);
  ok = ok && CheckReport(hugeWindows, wall, mortar, windowFault).empty();
  windowFault.lines.insert(windowFault.lines.end(),
                           {"Окна: 1 шт", "Площадь окна: 0 м2", "Общая площадь окон: 0 м2", ""});
  ok = ok && !CheckReport(hugeWindows, wall, mortar, windowFault).empty();
  ok = ok && rejects(withLine(3, "Общая площадь стен: 90.01 м2"));  // the envelope is exact
  CalculationReport untouched;
  untouched.fault = FloatFault(FloatFaultKind::Overflow);
  ok = ok && rejects(untouched);  // nothing faults before clearing with these inputs
  if (!ok) {
    std::fputs("the report checker accepts a wrong report or rejects a right one\n", stderr);
    std::abort();
  }
}

}  // namespace blockcalc::fuzz
