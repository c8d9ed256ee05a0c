#include "tests/support/report_checker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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

enum class RowKind { Blank, Fixed, Rounded };

struct Row {
  RowKind kind;
  std::optional<ReportItem> item;  // the line it is, where it writes a value
  std::string_view label;
  std::string_view unit;
  std::string fixed;  // Fixed: the exact number text
  int digit = 0;      // Rounded: the power of ten the value is rounded at
  double value = 0;   // Rounded: the quantity, worked out here independently
};

Row Rounded(ReportItem item, std::string_view label, int digit, std::string_view unit,
            double value) {
  return {RowKind::Rounded, item, label, unit, {}, digit, value};
}
Row Fixed(ReportItem item, std::string_view label, std::string text, std::string_view unit) {
  return {RowKind::Fixed, item, label, unit, std::move(text), 0, 0};
}
Row Blank() {
  return {RowKind::Blank, std::nullopt, {}, {}, {}, 0, 0};
}

// Plain long double arithmetic that notes the first fault by the rules: a NaN made from
// non-NaN operands is invalid, an infinity made from finite operands is an overflow, and so is
// a finite value too large for the double it is stored in.
class FaultWatch {
 public:
  long double Op(long double r, long double a, long double b) {
    if (std::isnan(r) && !std::isnan(a) && !std::isnan(b)) {
      Note(FloatFaultKind::InvalidOperation);
    } else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
      Note(FloatFaultKind::Overflow);
    }
    return r;
  }
  long double Add(long double a, long double b) { return Op(a + b, a, b); }
  long double Sub(long double a, long double b) { return Op(a - b, a, b); }
  long double Mul(long double a, long double b) { return Op(a * b, a, b); }
  // A finite non-zero number over zero is the one case of its own; 0 / 0 and inf / inf make a
  // NaN and are invalid like any other.
  long double Div(long double a, long double b) {
    if (b == 0 && std::isfinite(a) && a != 0) Note(FloatFaultKind::DivisionByZero);
    return Op(a / b, a, b);
  }
  double Store(long double v) {
    const auto d = static_cast<double>(v);
    if (std::isinf(d) && std::isfinite(v)) Note(FloatFaultKind::Overflow);
    return d;
  }
  // The rounding rule at digit 0, where the factor is exactly 1: the sign test, the half added
  // away from zero, and the truncation to a signed 64-bit integer.
  long double RoundUnits(long double v) {
    if (std::isnan(v)) {
      Note(FloatFaultKind::InvalidOperation);
      return v;
    }
    const long double q = v >= 0 ? Add(v, 0.5L) : Sub(v, 0.5L);
    if (!(std::fabs(q) < 0x1p63L)) {
      Note(FloatFaultKind::InvalidOperation);
      return std::numeric_limits<long double>::quiet_NaN();
    }
    return static_cast<long double>(static_cast<std::int64_t>(q));
  }
  std::optional<FloatFaultKind> fault;

 private:
  void Note(FloatFaultKind kind) {
    if (!fault) fault = kind;
  }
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

// The masonry quantities, each stored as a double, and the first fault among them.
struct Masonry {
  double blockLength = 0, blockWidth = 0, blockHeight = 0;
  double blocks = 0, blocksWeight = 0, blocksVolume = 0, blocksPerCubicMetre = 0;
  double cubicMetreWeight = 0, blocksPrice = 0, mortarVolume = 0, mortarWeight = 0;
  double totalWeight = 0, wallThicknessMm = 0, rows = 0, meshLength = 0, optimalHeight = 0;
  double foundationLoad = 0;
  std::optional<FloatFaultKind> fault;
};

// The masonry from its formulas, each evaluated left to right in extended precision. Where two
// operands of one operation could fault in either order, both can only be invalid: no product
// of a few doubles leaves the extended range, so overflow comes from storing alone.
Masonry ComputeMasonry(const EstimateInput& in, const Envelope& e) {
  constexpr long double kMilli = 0.001;  // the double nearest to 0.001, not the extended one
  constexpr long double kMortarDensity = 1900;
  Masonry m;
  FaultWatch w;
  m.blockLength = w.Store(w.Mul(in.BlockLengthMm, kMilli));
  m.blockWidth = w.Store(w.Mul(in.BlockWidthMm, kMilli));
  m.blockHeight = w.Store(w.Mul(in.BlockHeightMm, kMilli));
  const long double l = m.blockLength;
  const long double b = m.blockWidth;
  const long double h = m.blockHeight;
  const long double joint = w.Store(w.Mul(in.MortarThicknessMm, kMilli));
  const long double layers = w.Store(w.Mul(in.WallThicknessBlocks, 2));

  // The block's face with its bed and head joints; the mortar of those joints and the block's
  // share of the joints between layers.
  const long double face = w.Store(w.Add(w.Mul(l, h), w.Add(w.Mul(l, joint), w.Mul(h, joint))));
  const long double mortarPerBlock =
      w.Store(w.Add(w.Add(w.Mul(w.Mul(l, joint), b), w.Mul(w.Mul(h, joint), b)),
                    w.Mul(w.Div(w.Sub(layers, 1), layers), w.Mul(w.Mul(l, joint), h))));
  m.blocks = w.Store(w.RoundUnits(w.Mul(w.Div(e.net, face), layers)));
  m.blocksWeight = w.Store(w.Mul(in.BlockWeightKg, m.blocks));
  m.blocksPrice = w.Store(w.Mul(in.BlockPrice, m.blocks));
  m.mortarVolume = w.Store(w.Mul(mortarPerBlock, m.blocks));
  m.mortarWeight = w.Store(w.Mul(kMortarDensity, m.mortarVolume));
  m.totalWeight = w.Store(w.Add(m.blocksWeight, m.mortarWeight));
  m.wallThicknessMm =
      w.Store(w.Add(w.Mul(w.Mul(w.Sub(layers, 1), joint), 1000), w.Mul(w.Mul(layers, b), 1000)));
  const long double blockVolume = w.Store(w.Mul(w.Mul(l, b), h));
  m.blocksVolume = w.Store(w.Mul(blockVolume, m.blocks));
  m.blocksPerCubicMetre = w.Store(w.RoundUnits(w.Div(1, blockVolume)));
  m.cubicMetreWeight = w.Store(w.Mul(m.blocksPerCubicMetre, in.BlockWeightKg));
  // With a total wall area there is no corner height, and the footprint and the mesh are 0
  // without dividing.
  const long double cornerHeight = in.UseTotalWallArea ? 0 : in.CornerHeight;
  m.rows = w.Store(w.Div(cornerHeight, w.Add(h, joint)));
  m.optimalHeight = w.Store(w.Mul(w.Add(w.Mul(h, 1000), w.Mul(joint, 1000)), m.rows));
  const long double meshInterval = w.Store(w.Add(static_cast<double>(in.MeshIntervalIndex), 1));
  if (!in.UseTotalWallArea) {
    m.foundationLoad =
        w.Store(w.Div(m.totalWeight, w.Mul(w.Mul(m.wallThicknessMm, e.perimeter), 10)));
    m.meshLength = w.Store(w.Div(w.Mul(e.perimeter, m.rows), meshInterval));
  }
  m.fault = w.fault;
  return m;
}

// Exact binary arithmetic for the rounding rule: a non-negative number significand * 2^exponent.
__extension__ typedef unsigned __int128 Wide;

struct Binary {
  Wide significand;
  int exponent;
};

int BitLength(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                    : std::bit_width(static_cast<std::uint64_t>(v)));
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

// The rows the calculation writes for an input, in order, up to its own fault if it has one.
struct Skeleton {
  std::vector<Row> rows;
  std::optional<FloatFaultKind> fault;  // the calculation's fault, which ends the rows
};

// A block size as the unrounded line writes it: an infinite width can reach that line before
// rounding a later row faults, and is written as the word.
std::string SizeText(double v) {
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  return FormatOracle(v);
}

// The items of a group's three lines: gables, windows and doors.
constexpr ReportItem kGroupItems[3][3] = {
    {ReportItem::GableCount, ReportItem::GableArea, ReportItem::GablesArea},
    {ReportItem::WindowCount, ReportItem::WindowArea, ReportItem::WindowsArea},
    {ReportItem::DoorCount, ReportItem::DoorArea, ReportItem::DoorsArea},
};

// One count group's rows; false when the calculation faults before the group is complete.
bool AddGroup(Skeleton& s, const Envelope& e, int g, std::int32_t count, bool useTotal,
              std::string_view countLabel, std::string_view pieceLabel,
              std::string_view totalLabel) {
  const ReportItem(&items)[3] = kGroupItems[g];
  if (e.stages < 2 + g) {
    s.fault = e.fault;
    return false;
  }
  if (count > 0) {
    if (!useTotal) {
      s.rows.push_back(Fixed(items[0], countLabel, std::to_string(count), " шт"));
      s.rows.push_back(Rounded(items[1], pieceLabel, -2, " м2", e.pieceArea[g]));
    }
    s.rows.push_back(Rounded(items[2], totalLabel, -2, " м2", e.totalArea[g]));
    s.rows.push_back(Blank());
  }
  return true;
}

Skeleton CompleteReport(const EstimateInput& in, const Envelope& e, int wallItem, int mortarItem) {
  using enum ReportItem;
  Skeleton s;
  s.rows.reserve(39);
  s.rows.push_back(Rounded(Perimeter, "Периметр ограждающих конструкций: ", -2, " м", e.perimeter));
  s.rows.push_back(Rounded(WallArea, "Площадь стен: ", -2, " м2", e.wallArea));
  s.rows.push_back(Blank());
  if (!AddGroup(s, e, 0, in.GableCount, in.UseTotalGableArea,
                "Фронтоны: ", "Площадь фронтона: ", "Общая площадь фронтонов: ") ||
      !AddGroup(s, e, 1, in.WindowCount, in.UseTotalWindowArea,
                "Окна: ", "Площадь окна: ", "Общая площадь окон: ") ||
      !AddGroup(s, e, 2, in.DoorCount, in.UseTotalDoorArea,
                "Двери: ", "Площадь двери: ", "Общая площадь дверей: ")) {
    return s;
  }
  if (e.stages < 5) {
    s.fault = e.fault;
    return s;
  }
  s.rows.push_back(Rounded(NetWallArea, "Общая площадь стен: ", -2, " м2", e.net));
  s.rows.push_back(Blank());

  // The masonry's lines follow only once all of it is computed.
  const Masonry m = ComputeMasonry(in, e);
  if (m.fault) {
    s.fault = m.fault;
    return s;
  }
  s.rows.push_back(Fixed(BlockSize, "Размер блока: ",
                         SizeText(m.blockLength) + std::string(kCyrillicX) +
                             SizeText(m.blockWidth) + std::string(kCyrillicX) +
                             SizeText(m.blockHeight),
                         " м"));
  s.rows.push_back(Fixed(WallThicknessBlocks,
                         "Толщина стен: ", std::string(kWallThicknessTexts[wallItem]), " бл."));
  s.rows.push_back(Fixed(
      MortarThickness, "Толщина раствора в кладке: ", std::string(kMortarTexts[mortarItem]), " м"));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded(BlockCount, "Общее количество блоков: ", 0, " шт", m.blocks));
  s.rows.push_back(Rounded(BlocksWeight, "Общий вес блоков: ", -3, " кг", m.blocksWeight));
  s.rows.push_back(Rounded(BlocksVolume, "Общий объем блоков: ", -3, " м3", m.blocksVolume));
  s.rows.push_back(
      Rounded(BlocksPerCubicMetre, "Количество блоков в 1 м3: ", 0, " шт", m.blocksPerCubicMetre));
  s.rows.push_back(Rounded(CubicMetreWeight, "Вес 1 м3 блоков: ", -3, " кг", m.cubicMetreWeight));
  s.rows.push_back(Rounded(BlocksPrice, "Общая цена блоков: ", -2, " р", m.blocksPrice));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded(MortarVolume, "Общее количество раствора: ", -3, " м3", m.mortarVolume));
  s.rows.push_back(Rounded(MortarWeight, "Общий вес раствора: ", -3, " кг", m.mortarWeight));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded(TotalWeight, "Общий вес: ", -3, " кг", m.totalWeight));
  s.rows.push_back(Blank());
  s.rows.push_back(Rounded(WallThicknessMm, "Толщина стены: ", -2, " мм", m.wallThicknessMm));
  s.rows.push_back(Rounded(RowCount, "Количество рядов с учетом швов: ", 0, " шт", m.rows));
  s.rows.push_back(Rounded(MeshLength, "Количество кладочной сетки: ", -2, " м", m.meshLength));
  s.rows.push_back(
      Rounded(OptimalWallHeight, "Оптимальная высота стен: ", 0, " мм", m.optimalHeight));
  s.rows.push_back(
      Rounded(FoundationLoad, "Нагрузка на фундамент от стен: ", -3, " кг/см2", m.foundationLoad));
  s.rows.push_back(Blank());
  return s;
}

// What is wrong with the number of a row that writes one, or empty. A rounded row's value must
// round without a fault.
std::string CheckNumber(const Row& row, std::string_view number) {
  if (row.kind == RowKind::Fixed) {
    return number == row.fixed ? "" : "expected «" + row.fixed + "»";
  }
  // The shape is judged on its own as well, so that a fault of the oracle does not pass.
  const auto shape = GeneralNumberShape(number);
  if (!shape) return "not a number in the general format";
  if (!shape->scientific && shape->decimals > -row.digit) {
    return "more decimals than the rounding leaves";
  }
  const std::string expected = FormatOracle(*RoundedCopy(row.value, row.digit));
  return number == expected ? "" : "expected «" + expected + "»";
}

// What is wrong with a line of text as the row it stands for, or empty.
std::string CheckLine(const Row& row, std::string_view line) {
  if (row.kind == RowKind::Blank) return line.empty() ? "" : "expected an empty line";
  if (!line.starts_with(row.label)) return "expected the label «" + std::string(row.label) + "»";
  if (!line.ends_with(row.unit) || line.size() < row.label.size() + row.unit.size()) {
    return "expected the unit «" + std::string(row.unit) + "»";
  }
  return CheckNumber(
      row, line.substr(row.label.size(), line.size() - row.label.size() - row.unit.size()));
}

// The same for a line as data: the item, and the label, the value and the unit each in its part.
std::string CheckLine(const Row& row, const ReportLine& line) {
  if (row.kind == RowKind::Blank) {
    return !line.Item() && line.Label().empty() && line.Value().empty() && line.Unit().empty()
               ? ""
               : "expected an empty line";
  }
  if (line.Item() != row.item) {
    return "expected the item of «" + std::string(row.label) + "»";
  }
  if (line.Label() != row.label) return "expected the label «" + std::string(row.label) + "»";
  if (line.Unit() != row.unit) return "expected the unit «" + std::string(row.unit) + "»";
  return CheckNumber(row, line.Value());
}

std::string FaultName(std::optional<FloatFaultKind> kind) {
  return kind ? "«" + std::string(FloatFaultMessage(*kind)) + "»" : "no fault";
}

// The x87 precision is a setting of the thread: at the 53 bits a Windows thread may start
// with, the checker would judge the engine by other numbers than the rules give.
bool ExtendedToNearest() {
  volatile long double one = 1;
  volatile long double ulp = 0x1p-63L;
  volatile long double half = 0x1p-64L;
  volatile long double threeQuarters = 0x1.8p-64L;
  return one + ulp != one && one + half == one && one + threeQuarters != one;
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

namespace {

// Judges a report of either form: its lines are the text or the data.
template <typename Report>
std::string Judge(const EstimateInput& in, int wallItem, int mortarItem, const Report& report) {
  if (!ExtendedToNearest()) return "the x87 does not compute at 64 bits, to nearest, here";
  const Envelope e = ComputeEnvelope(in);
  if (e.stages == 0) {
    if (report.Cleared) return "cleared although the perimeter or the wall area faults";
    if (!report.Lines.empty()) return "lines without clearing";
    if (!report.Fault || report.Fault->kind() != *e.fault) return "not the fault expected";
    return "";
  }
  if (!report.Cleared) return "not cleared although nothing faults before clearing";

  // The report ends at the first row whose rounded copy faults, as an invalid operation, or
  // else after the rows the calculation got to, with its own fault or none.
  const Skeleton s = CompleteReport(in, e, wallItem, mortarItem);
  std::size_t end = s.rows.size();
  std::optional<FloatFaultKind> endFault = s.fault;
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const Row& row = s.rows[i];
    if (row.kind == RowKind::Rounded && !RoundedCopy(row.value, row.digit)) {
      end = i;
      endFault = FloatFaultKind::InvalidOperation;
      break;
    }
  }

  const auto& lines = report.Lines;
  for (std::size_t i = 0; i < std::min(lines.size(), end); ++i) {
    const std::string wrong = CheckLine(s.rows[i], lines[i]);
    if (!wrong.empty()) return "line " + std::to_string(i + 1) + ": " + wrong;
  }
  const std::optional<FloatFaultKind> kind =
      report.Fault ? std::optional(report.Fault->kind()) : std::nullopt;
  if (lines.size() != end || kind != endFault) {
    return std::to_string(lines.size()) + " lines and " + FaultName(kind) + ", expected " +
           std::to_string(end) + " lines and " + FaultName(endFault);
  }
  return "";
}

}  // namespace

std::string CheckReport(const EstimateInput& in, int wallItem, int mortarItem,
                        const CalculationReport& report) {
  return Judge(in, wallItem, mortarItem, report);
}

std::string CheckReportData(const EstimateInput& in, int wallItem, int mortarItem,
                            const ReportData& report) {
  return Judge(in, wallItem, mortarItem, report);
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
