#include "tests/support/report_checker.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "tests/support/number_oracles.h"

namespace blockcalc::checker {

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

// Exact binary arithmetic for the rounding rule: a non-negative number significand * 2^exponent.
__extension__ typedef unsigned __int128 Wide;

struct Binary {
  Wide significand;
  int exponent;
};

int BitLength(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(v));
}

// To a 64-bit significand, to nearest, ties to even. `below` says that something non-zero was
// cut off below the last bit of `b`; it is given only with more than 64 bits.
Binary Rounded(Binary b, bool below) {
  const int drop = BitLength(b.significand) - 64;
  if (drop <= 0) return b;
  const Wide half = Wide{1} << (drop - 1);
  const Wide rest = b.significand & ((half << 1) - 1);
  Binary r{b.significand >> drop, b.exponent + drop};
  if (rest > half || (rest == half && (below || (r.significand & 1) != 0))) {
    if (++r.significand == Wide{1} << 64) r = {Wide{1} << 63, r.exponent + 1};
  }
  return r;
}

// 1/divisor rounded to a 64-bit significand: 2^127 / divisor has over 64 bits.
Binary Reciprocal(std::uint64_t divisor) {
  const Wide one = Wide{1} << 127;
  return Rounded({one / divisor, -127}, one % divisor != 0);
}

// a / b rounded to a 64-bit significand, for a below 2^53 and b of 64 bits: two steps of long
// division give a quotient of at least 65 bits and a remainder for the rest.
Binary Quotient(Binary a, Binary b) {
  const auto divisor = static_cast<std::uint64_t>(b.significand);
  const Wide high = (a.significand << 64) / divisor;
  const Wide remainder = (a.significand << 64) % divisor;
  const Wide low = (remainder << 64) / divisor;
  const bool below = (remainder << 64) % divisor != 0;
  return Rounded({(high << 64) + low, a.exponent - b.exponent - 128}, below);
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

// The rounding rule's steps, each rounded to a 64-bit significand, worked out in integers
// rather than on the x87: the factor 10^digit (1/100 and 1/1000 rounded), q = |value| / factor
// + 0.5, its whole part n, and n * factor. Deciding on the exact product value * 100 instead
// would not do: beyond about 2^62 the extended quotient can land on the next half.
std::optional<long double> RoundedCopy(double value, int digit) {
  if (digit != 0 && digit != -2 && digit != -3) {
    throw std::invalid_argument("the report rounds at digit 0, -2 or -3 only");
  }
  if (!std::isfinite(value)) return std::nullopt;  // the sign test or the truncation faults
  if (value == 0) return 0.0L;

  // |value| = significand * 2^exponent, with a whole significand below 2^53.
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const Binary magnitude{static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};

  Binary x = magnitude;
  std::optional<Binary> factor;
  if (digit != 0) {
    factor = Reciprocal(digit == -2 ? 100 : 1000);
    x = Quotient(magnitude, *factor);
  }

  // q = x + 1/2; 2^63 and beyond cannot be truncated to a whole number.
  if (BitLength(x.significand) + x.exponent > 63) return std::nullopt;
  Binary q;
  if (x.exponent >= 0) {
    q = {(x.significand << (x.exponent + 1)) + 1, -1};
  } else if (-x.exponent - 1 < 127) {
    q = Rounded({x.significand + (Wide{1} << (-x.exponent - 1)), x.exponent}, false);
  } else {
    q = {1, -1};  // x lies too far below the half's last bit to move it
  }
  if (BitLength(q.significand) + q.exponent > 63) return std::nullopt;
  const Wide whole = q.exponent >= 0     ? q.significand << q.exponent
                     : -q.exponent < 128 ? q.significand >> -q.exponent
                                         : Wide{0};
  if (whole == 0) return 0.0L;  // -0 as well as +0 comes out as 0

  Binary result{whole, 0};
  if (factor) {
    result = Rounded({whole * factor->significand, factor->exponent}, false);
  }
  const long double shown = std::ldexp(
      static_cast<long double>(static_cast<std::uint64_t>(result.significand)), result.exponent);
  return value < 0 ? -shown : shown;
}

}  // namespace blockcalc::checker
