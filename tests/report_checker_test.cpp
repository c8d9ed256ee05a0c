// The report checker that judges the fuzzer's and the random walk's reports: it must accept
// right reports and reject damaged ones, and its own rounding must give the rule's results.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/extended.h"
#include "engine/numbers.h"
#include "report/report_lines.h"
#include "tests/support/number_oracles.h"
#include "tests/support/report_checker.h"
#include "tests/support/rounding_examples.h"
#include "tests/support/start_report.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using checker::CheckReport;
using checker::CheckReportData;
using checker::RoundedCopy;
using fixtures::StartValues;
using Lines = std::vector<std::string>;

// The start values' wall-thickness and joint items: "0,5" and "10".
constexpr int kWallItem = 0;
constexpr int kMortarItem = 3;

CalculationReport StartReport() {
  return {true, {fixtures::kStartReport.begin(), fixtures::kStartReport.end()}, std::nullopt};
}

CalculationReport WithLine(std::size_t index, std::string text) {
  CalculationReport r = StartReport();
  r.Lines[index] = std::move(text);
  return r;
}

// The start report stopped after `count` lines, by a fault of `kind` or by none.
CalculationReport CutAt(std::size_t count, std::optional<FloatFaultKind> kind) {
  CalculationReport r = StartReport();
  r.Lines.resize(count);
  if (kind) r.Fault = FloatFault(*kind);
  return r;
}

CalculationReport Joined(std::initializer_list<Lines> parts, std::optional<FloatFaultKind> kind) {
  CalculationReport r{true, {}, std::nullopt};
  for (const Lines& p : parts) r.Lines.insert(r.Lines.end(), p.begin(), p.end());
  if (kind) r.Fault = FloatFault(*kind);
  return r;
}

const Lines kStartHead(fixtures::kStartReport.begin(), fixtures::kStartReport.begin() + 3);
// From the blank after the net wall area to the end: the masonry rows, the same for every net
// wall area that gives 476 blocks.
const Lines kStartMasonry(fixtures::kStartReport.begin() + 4, fixtures::kStartReport.end());

// Windows too large for a double: the calculation stops before their lines.
EstimateInput HugeWindows() {
  EstimateInput in = StartValues();
  in.WindowCount = 1;
  in.WindowHeight = 1e300;
  in.WindowWidth = 1e300;
  return in;
}

// One window of 0.5 x 0.25 m: an area of exactly 0.125, a half at hundredths.
EstimateInput EighthWindow() {
  EstimateInput in = StartValues();
  in.WindowCount = 1;
  in.WindowHeight = 0.5;
  in.WindowWidth = 0.25;
  return in;
}

const Lines kEighthWindowLines = {"Окна: 1 шт", "Площадь окна: 0.13 м2",
                                  "Общая площадь окон: 0.13 м2", ""};

EstimateInput ZeroBlock() {
  EstimateInput in = StartValues();
  in.BlockLengthMm = in.BlockWidthMm = in.BlockHeightMm = 0;
  return in;
}

// An infinite block width with a total wall area of 90 m2: the block count does not use the
// width and there is no footprint to divide by, so the masonry completes; the blocks' volume
// is infinite, and rounding it for its line faults.
EstimateInput InfiniteBlockWidth() {
  EstimateInput in = StartValues();
  in.UseTotalWallArea = true;
  in.TotalWallArea = 90;
  in.BlockWidthMm = std::numeric_limits<double>::infinity();
  return in;
}

const Lines kInfiniteBlockWidthLines = {"Периметр ограждающих конструкций: 0 м",
                                        "Площадь стен: 0 м2",
                                        "",
                                        "Общая площадь стен: 90 м2",
                                        "",
                                        "Размер блока: 0.6хINFх0.3 м",
                                        "Толщина стен: 0.5 бл.",
                                        "Толщина раствора в кладке: 0.01 м",
                                        "",
                                        "Общее количество блоков: 476 шт",
                                        "Общий вес блоков: 3189.2 кг"};

// Three layers of 6 x 1 x 1 mm blocks with no weight on a total wall area chosen so that the
// count, just below 2^63 in extended precision, rounds to a whole number that the double
// holding it turns into 2^63: the masonry completes, and rounding the count for its line
// faults. A little more area and the count itself is too large to round.
constexpr int kWallOneAndAHalf = 2;
EstimateInput CountAtTheRoundingLimit(double totalWallArea) {
  EstimateInput in = StartValues();
  in.UseTotalWallArea = true;
  in.TotalWallArea = totalWallArea;
  in.WallThicknessBlocks = 1.5;
  in.BlockLengthMm = 6;
  in.BlockWidthMm = 1;
  in.BlockHeightMm = 1;
  in.BlockWeightKg = 0;
  return in;
}
constexpr double kAreaForCountAtTheLimit = 233658758266987.66;

struct CheckerCase {
  std::string name;
  EstimateInput input;
  CalculationReport report;
  bool accepted;
  int wallItem = kWallItem;
};

void PrintTo(const CheckerCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportCheckerTest : public testing::TestWithParam<CheckerCase> {};

TEST_P(ReportCheckerTest, JudgesTheReport) {
  const std::string verdict =
      CheckReport(GetParam().input, GetParam().wallItem, kMortarItem, GetParam().report);
  if (GetParam().accepted) {
    EXPECT_EQ(verdict, "");
  } else {
    EXPECT_NE(verdict, "") << "a wrong report was accepted";
  }
}

using K = FloatFaultKind;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportCheckerTest,
    testing::Values(
        CheckerCase{"StartReport", StartValues(), StartReport(), true},
        // Numbers written other than in the general format, or with more than the rounding
        // leaves.
        CheckerCase{"TrailingZero", StartValues(), WithLine(1, "Площадь стен: 90.0 м2"), false},
        CheckerCase{"TwoBlanksBeforeTheUnit", StartValues(), WithLine(1, "Площадь стен: 90  м2"),
                    false},
        CheckerCase{"ScientificWhereFixedFits", StartValues(), WithLine(1, "Площадь стен: 9E1 м2"),
                    false},
        CheckerCase{"NegativeZero", StartValues(), WithLine(14, "Общая цена блоков: -0 р"), false},
        CheckerCase{"RowCountNotRoundedToUnits", StartValues(),
                    WithLine(22, "Количество рядов с учетом швов: 9.68 шт"), false},
        CheckerCase{"MortarVolumeNotRoundedToThousandths", StartValues(),
                    WithLine(16, "Общее количество раствора: 0.4284 м3"), false},
        CheckerCase{"InfiniteLoad", StartValues(),
                    WithLine(25, "Нагрузка на фундамент от стен: INF кг/см2"), false},
        CheckerCase{"ScientificLoad", StartValues(),
                    WithLine(25, "Нагрузка на фундамент от стен: 1.33E-1 кг/см2"), false},
        CheckerCase{"SixteenDigits", StartValues(),
                    WithLine(24, "Оптимальная высота стен: 3000000000000000 мм"), false},
        // Lines of the wrong shape.
        CheckerCase{"LatinXBetweenBlockSizes", StartValues(),
                    WithLine(5, "Размер блока: 0.6x0.1x0.3 м"), false},
        CheckerCase{"TwoBlockSizes", StartValues(), WithLine(5, "Размер блока: 0.6х0.1 м"), false},
        CheckerCase{"CommaInWallThickness", StartValues(), WithLine(6, "Толщина стен: 0,5 бл."),
                    false},
        CheckerCase{"TextOnABlankLine", StartValues(), WithLine(4, "x"), false},
        // The envelope is worked out exactly.
        CheckerCase{"NetWallAreaOffByAHundredth", StartValues(),
                    WithLine(3, "Общая площадь стен: 90.01 м2"), false},
        // An infinite block width is written as INF, and rounding the blocks' volume then
        // faults; in a complete report it cannot stand.
        CheckerCase{"InfiniteBlockSizeWithoutFault", InfiniteBlockWidth(),
                    Joined({kInfiniteBlockWidthLines, Lines(fixtures::kStartReport.begin() + 11,
                                                            fixtures::kStartReport.end())},
                           std::nullopt),
                    false},
        CheckerCase{"InfiniteBlockSizeUntilTheVolumeFaults", InfiniteBlockWidth(),
                    Joined({kInfiniteBlockWidthLines}, K::InvalidOperation), true},
        // Where a report may stop, and with which fault.
        CheckerCase{"RowMissingWithoutFault", StartValues(), CutAt(26, std::nullopt), false},
        CheckerCase{"FaultBeforeAnUnroundedRow", StartValues(), CutAt(7, K::InvalidOperation),
                    false},
        CheckerCase{"DivisionFaultBeforeAnyDivision", StartValues(), CutAt(3, K::DivisionByZero),
                    false},
        CheckerCase{"FaultWithACompleteReport", StartValues(), CutAt(27, K::Overflow), false},
        // A fault in the masonry leaves the envelope's lines, and its kind is worked out.
        CheckerCase{"MasonryFaultAfterTheEnvelope", ZeroBlock(), CutAt(5, K::DivisionByZero), true},
        CheckerCase{"MasonryFaultOfTheWrongKind", ZeroBlock(), CutAt(5, K::InvalidOperation),
                    false},
        CheckerCase{"MasonryFaultWhereNoneIs", StartValues(), CutAt(5, K::DivisionByZero), false},
        CheckerCase{"ZeroBlockWithoutFault", ZeroBlock(), StartReport(), false},
        CheckerCase{"BlocksWeightOverflows",
                    [] {
                      EstimateInput in = StartValues();
                      in.BlockWeightKg = 1e307;  // 476 blocks of it do not fit a double
                      return in;
                    }(),
                    CutAt(5, K::Overflow), true},
        CheckerCase{"NoFootprintToDivideBy",
                    [] {
                      EstimateInput in = StartValues();
                      in.BuildingLength = in.BuildingWidth = 0;
                      return in;
                    }(),
                    Joined({{"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                             "Общая площадь стен: 0 м2", ""}},
                           K::InvalidOperation),
                    true},
        CheckerCase{"RoundingTheBlockCountFaults", CountAtTheRoundingLimit(kAreaForCountAtTheLimit),
                    Joined({{"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                             "Общая площадь стен: 233658758266988 м2", "",
                             "Размер блока: 0.006х0.001х0.001 м", "Толщина стен: 1.5 бл.",
                             "Толщина раствора в кладке: 0.01 м", ""}},
                           K::InvalidOperation),
                    true, kWallOneAndAHalf},
        CheckerCase{"BlockCountTooLargeToRound",
                    CountAtTheRoundingLimit(std::nextafter(kAreaForCountAtTheLimit, 1e300)),
                    Joined({{"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                             "Общая площадь стен: 233658758266988 м2", ""}},
                           K::InvalidOperation),
                    true, kWallOneAndAHalf},
        CheckerCase{"RoundingOverflows", StartValues(), CutAt(9, K::Overflow), false},
        CheckerCase{"UntouchedBoxThoughNothingFaultsBeforeClearing", StartValues(),
                    CalculationReport{false, {}, FloatFault(K::Overflow)}, false},
        CheckerCase{"WindowsOverflowAfterTheBuildingRows", HugeWindows(), CutAt(3, K::Overflow),
                    true},
        CheckerCase{"WindowsOverflowYetTheirLinesAppear", HugeWindows(),
                    Joined({kStartHead,
                            {"Окна: 1 шт", "Площадь окна: 0 м2", "Общая площадь окон: 0 м2", ""}},
                           K::Overflow),
                    false},
        // A half at hundredths goes up: 0.125 gives 0.13 and 89.875 gives 89.88. A double
        // 0.01 as the factor, or rounding half to even, would give 0.12.
        CheckerCase{
            "HalfAtHundredthsGoesUp", EighthWindow(),
            Joined(
                {kStartHead, kEighthWindowLines, {"Общая площадь стен: 89.88 м2"}, kStartMasonry},
                std::nullopt),
            true},
        CheckerCase{
            "HalfAtHundredthsRoundedDown", EighthWindow(),
            Joined({kStartHead,
                    {"Окна: 1 шт", "Площадь окна: 0.12 м2", "Общая площадь окон: 0.13 м2", ""},
                    {"Общая площадь стен: 89.88 м2"},
                    kStartMasonry},
                   std::nullopt),
            false},
        CheckerCase{
            "NetAreaHalfRoundedDown", EighthWindow(),
            Joined(
                {kStartHead, kEighthWindowLines, {"Общая площадь стен: 89.87 м2"}, kStartMasonry},
                std::nullopt),
            false}),
    [](const auto& row) { return row.param.name; });

// Each number of the start report, the block sizes and the list items included, with its
// last digit changed: the block count becomes 477, the load 0.134, the price 1.
TEST(ReportCheckerNumbersTest, RejectsEveryNumberOfTheStartReportChanged) {
  for (std::size_t i = 0; i < fixtures::kStartReport.size(); ++i) {
    std::string line(fixtures::kStartReport[i]);
    // The number ends before the unit's blank; a unit may hold a digit of its own ("м2").
    const std::size_t unit = line.rfind(' ');
    if (unit == std::string::npos) continue;
    const std::size_t digit = line.find_last_of("0123456789", unit);
    ASSERT_NE(digit, std::string::npos) << line;
    line[digit] = line[digit] == '9' ? '8' : static_cast<char>(line[digit] + 1);
    EXPECT_NE(CheckReport(StartValues(), kWallItem, kMortarItem, WithLine(i, line)), "")
        << "accepted «" << line << "»";
  }
}

// The reports the engine writes for inputs drawn from values that matter to the rules (zeros,
// signs, halves, the limits of the double range and of rounding, infinities, not-a-number)
// and from magnitudes at random: the checker must accept every one, each number and each stop
// worked out on its own. The fuzzer and the window's walk do the same at length.
TEST(CheckerAndEngineTest, AgreeOnDrawnEstimates) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const std::vector<double> special = {
      // The window's values, signs and halves.
      0, -0.0, 1, 2, 3, 7, 8, 10, -1, -10, 0.5, 0.125, 1.15, 1.9, 2.185, 6.7, 100, 300, 600, 250,
      120, 65,
      // Near the limits of rounding, of a product of two and of the double range.
      1e-320, 9.2e16, 1e17, 9.3e18, 1e154, 1e155, 1e300, -1e300, 1.7976931348623157e308, kInfinity,
      -kInfinity, kNaN};
  const std::vector<std::int32_t> counts = {0, 1, 2, 3, -1, 10, 9999, 2147483647, -2147483647 - 1};
  constexpr double kWallBlocks[] = {0.5, 1, 1.5, 2, 2.5};
  constexpr double kJointsMm[] = {2, 5, 7, 10, 15, 20};
  std::mt19937_64 random(17);
  const auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
  const auto decimal = [&]() -> double {
    if (random() % 2) return pick(special);
    // A magnitude from far below 1 to beyond the largest value a line can round.
    const double v = std::ldexp(1.0 + static_cast<double>(random() % 4096) / 4096,
                                static_cast<int>(random() % 100) - 40);
    return random() % 8 == 0 ? -v : v;
  };
  int complete = 0;
  int faulted = 0;
  for (int run = 0; run < 20000; ++run) {
    EstimateInput in;
    in.BuildingLength = decimal();
    in.BuildingWidth = decimal();
    in.CornerHeight = decimal();
    in.TotalWallArea = decimal();
    in.UseTotalWallArea = random() % 4 == 0;
    in.GableCount = random() % 2 ? 0 : pick(counts);
    in.GableWidth = decimal();
    in.GableHeight = decimal();
    in.TotalGableArea = decimal();
    in.UseTotalGableArea = random() % 2;
    in.WindowCount = random() % 2 ? 0 : pick(counts);
    in.WindowHeight = decimal();
    in.WindowWidth = decimal();
    in.TotalWindowArea = decimal();
    in.UseTotalWindowArea = random() % 2;
    in.DoorCount = random() % 2 ? 0 : pick(counts);
    in.DoorHeight = decimal();
    in.DoorWidth = decimal();
    in.TotalDoorArea = decimal();
    in.UseTotalDoorArea = random() % 2;
    const int wallItem = static_cast<int>(random() % 5);
    const int mortarItem = static_cast<int>(random() % 6);
    in.WallThicknessBlocks = kWallBlocks[wallItem];
    in.MortarThicknessMm = kJointsMm[mortarItem];
    in.BlockLengthMm = decimal();
    in.BlockWidthMm = decimal();
    in.BlockHeightMm = decimal();
    in.BlockWeightKg = decimal();
    in.BlockPrice = decimal();
    in.MeshIntervalIndex = static_cast<std::int32_t>(random() % 6);

    const CalculationReport report = RunCalculation(in);
    const std::string verdict = CheckReport(in, wallItem, mortarItem, report);
    if (!verdict.empty()) {
      std::string shown;
      for (const std::string& line : report.Lines) shown += "\n  «" + line + "»";
      FAIL() << "run " << run << ": " << verdict << "; the engine's report (fault "
             << (report.Fault ? report.Fault->what() : "none") << "):" << shown;
    }
    (report.Fault ? faulted : complete) += 1;
  }
  // Both kinds of report were judged.
  EXPECT_GT(complete, 0);
  EXPECT_GT(faulted, 0);
}

// The lines as data are judged part by part: the engine's data is accepted wherever its text
// is, and data whose text reads right but whose parts are wrong is refused.
TEST(ReportCheckerDataTest, AcceptsTheEnginesDataForEveryKindOfReport) {
  struct Input {
    const char* name;
    EstimateInput in;
    int wallItem = kWallItem;
  };
  EstimateInput blocksWeightOverflows = StartValues();
  blocksWeightOverflows.BlockWeightKg = 1e307;
  EstimateInput allGroups = StartValues();
  allGroups.GableCount = allGroups.WindowCount = allGroups.DoorCount = 2;
  allGroups.GableWidth = allGroups.GableHeight = allGroups.WindowWidth = 1;
  allGroups.WindowHeight = allGroups.DoorWidth = allGroups.DoorHeight = 1;
  const Input inputs[] = {
      {"StartValues", StartValues()},
      {"AllGroups", allGroups},
      {"EighthWindow", EighthWindow()},
      {"ZeroBlock", ZeroBlock()},
      {"HugeWindows", HugeWindows()},
      {"InfiniteBlockWidth", InfiniteBlockWidth()},
      {"BlocksWeightOverflows", blocksWeightOverflows},
      {"RoundingTheBlockCountFaults", CountAtTheRoundingLimit(kAreaForCountAtTheLimit),
       kWallOneAndAHalf},
      {"PerimeterOverflow",
       [] {
         EstimateInput in = StartValues();
         in.BuildingWidth = 1.5e308;
         return in;
       }()},
  };
  for (const Input& input : inputs) {
    EXPECT_EQ(CheckReportData(input.in, input.wallItem, kMortarItem, CalculateReportData(input.in)),
              "")
        << input.name;
  }
}

TEST(ReportCheckerDataTest, RefusesPartsThatAreWrong) {
  using enum ReportItem;
  const ReportData start = CalculateReportData(StartValues());
  const auto with = [&](std::size_t index, ReportLine line) {
    ReportData data = start;
    data.Lines[index] = std::move(line);
    return data;
  };
  ReportData cut = start;
  cut.Lines.pop_back();
  struct Damage {
    const char* name;
    ReportData data;
    bool textRight;  // the text alone would pass
  };
  const Damage damages[] = {
      {"ValueLineAsTextAlone", with(10, ReportLine::Plain("Общий вес блоков: 3189.2 кг")), true},
      {"AnotherItemsLine", with(10, ReportLine::Valued(MortarWeight, "3189.2")), false},
      {"ValueChanged", with(10, ReportLine::Valued(BlocksWeight, "3189.3")), false},
      {"SizesAsTheWallThickness", with(5, ReportLine::Valued(WallThicknessBlocks, "0.5")), false},
      {"ValueOnABlankLine", with(8, ReportLine::Valued(BlockCount, "476")), false},
      {"TextOnABlankLine", with(8, ReportLine::Plain(" ")), false},
      {"LastLineMissing", cut, false},
  };
  ASSERT_EQ(CheckReportData(StartValues(), kWallItem, kMortarItem, start), "");
  for (const Damage& damage : damages) {
    EXPECT_NE(CheckReportData(StartValues(), kWallItem, kMortarItem, damage.data), "")
        << damage.name << " was accepted";
    EXPECT_EQ(CheckReport(StartValues(), kWallItem, kMortarItem, RenderReport(damage.data)) == "",
              damage.textRight)
        << damage.name;
  }
}

// The checker's rounding against values worked out by hand: the examples the engine's
// rounding is held to, both limits, and what faults.
struct RoundingCase {
  std::string name;
  double value;
  int digit;
  std::optional<std::string> shown;  // nothing: the rounding faults
};

void PrintTo(const RoundingCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckerRoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(CheckerRoundingTest, RoundsHalfAwayFromZero) {
  const std::optional<long double> rounded = RoundedCopy(GetParam().value, GetParam().digit);
  ASSERT_EQ(rounded.has_value(), GetParam().shown.has_value());
  if (rounded) {
    EXPECT_EQ(FormatOracle(*rounded), *GetParam().shown);
  }
}

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<RoundingCase> RoundingCases() {
  std::vector<RoundingCase> cases;
  for (const auto& e : fixtures::kRoundingExamples) {
    cases.push_back({e.name, e.value, e.digit, e.shown});
  }
  const std::vector<RoundingCase> more = {
      {"NegativeToZero", -0.001, -2, "0"},
      {"SmallestDouble", 4.9e-324, -3, "0"},
      // The largest doubles that round, and the next ones: scaled, 2^63 and beyond fault.
      {"LargestUnits", 9223372036854774784.0, 0, "9.22337203685477E18"},
      {"TwoToThe63", 9223372036854775808.0, 0, std::nullopt},
      {"LargestHundredths", 92233720368547744.0, -2, "9.22337203685477E16"},
      {"BeyondHundredths", 92233720368547760.0, -2, std::nullopt},
      {"LargestThousandths", 9223372036854774.0, -3, "9.22337203685477E15"},
      {"BeyondThousandths", 9223372036854776.0, -3, std::nullopt},
      {"NegativeBeyond", -1e17, -2, std::nullopt},
      {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 0, std::nullopt},
      {"Infinity", kInf, -2, std::nullopt},
      {"NegativeInfinity", -kInf, -3, std::nullopt},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckerRoundingTest, testing::ValuesIn(RoundingCases()),
                         [](const auto& row) { return row.param.name; });

// The engine's rounding, or nothing where it faults.
std::optional<long double> EngineRounding(double value, int digit) {
  try {
    return RoundToDigit(value, static_cast<std::int8_t>(digit)).value();
  } catch (const FloatFault& fault) {
    EXPECT_EQ(fault.kind(), FloatFaultKind::InvalidOperation);
    return std::nullopt;
  }
}

// The checker decides in integers where the engine divides in extended precision; the two
// must agree bit for bit where it is closest: on the doubles around every half, and on the
// doubles around the largest value each digit takes.
TEST(CheckerAndEngineRoundingTest, AgreeNextToHalvesAndLimits) {
  std::vector<double> values;
  const auto around = [&](double x) {
    double below = x;
    double above = x;
    for (int i = 0; i < 3; ++i) {
      values.insert(values.end(), {below, above, -below, -above});
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, kInf);
    }
  };
  for (const int digit : {0, -2, -3}) {
    const double scale = std::pow(10.0, -digit);
    // The doubles nearest to k + 1/2 units of the digit, small and large.
    for (std::int64_t k = 0; k < 20000; ++k) around((2.0 * static_cast<double>(k) + 1) / 2 / scale);
    std::mt19937_64 random(static_cast<std::uint64_t>(42 - digit));
    for (int i = 0; i < 20000; ++i) {
      const auto k = static_cast<double>(random() >> (random() % 64));
      around((2 * k + 1) / 2 / scale);
    }
    around(9223372036854775808.0 / scale);
  }
  int disagreements = 0;
  for (const int digit : {0, -2, -3}) {
    for (const double v : values) {
      const auto mine = RoundedCopy(v, digit);
      const auto engine = EngineRounding(v, digit);
      const bool same =
          mine.has_value() == engine.has_value() &&
          (!mine || (*mine == *engine && std::signbit(*mine) == std::signbit(*engine)));
      if (!same && ++disagreements <= 5) {
        ADD_FAILURE() << "value " << std::hexfloat << v << " at digit " << std::dec << digit
                      << ": checker " << (mine ? FormatOracle(*mine) : "faults") << ", engine "
                      << (engine ? FormatOracle(*engine) : "faults");
      }
    }
  }
  EXPECT_EQ(disagreements, 0) << "of " << 3 * values.size();
}

}  // namespace
}  // namespace blockcalc
