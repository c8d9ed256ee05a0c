// Whole reports, line for line: the window's start values, their gable, window and door
// variants, and the lines that survive each kind of fault.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/numbers.h"
#include "report/block_comparison.h"
#include "report/report_lines.h"
#include "tests/support/start_report.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using Lines = std::vector<std::string>;

using fixtures::StartValues;

// The start report: the building rows up to its blank line, then the rest.
const Lines kStartHead(fixtures::kStartReport.begin(), fixtures::kStartReport.begin() + 3);
const Lines kStartTail(fixtures::kStartReport.begin() + 3, fixtures::kStartReport.end());

// Line by line, so a failure names the row and shows readable text.
void ExpectLines(const Lines& actual, const Lines& expected) {
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    EXPECT_EQ(i < actual.size() ? actual[i] : "<none>",
              i < expected.size() ? expected[i] : "<none>")
        << "line " << i + 1;
  }
}

// Plain concatenation: nothing is put between the parts, so a group has to bring its own closing
// "" row.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The lines from row 16 on for the start block with another net wall area: the values that
// follow the block count, worked out by hand.
struct Masonry {
  // The values are text as the report prints it, already rounded and without units. They stand in
  // printed order, which the brace lists in the cases rely on.
  const char* netArea;
  const char* blocks;
  const char* blocksWeight;
  const char* blocksVolume;
  const char* mortarVolume;
  const char* mortarWeight;
  const char* totalWeight;
  const char* load;
};

// Copies the start tail and rewrites the eight rows that follow from the net wall area. The other
// rows, such as block size, row count and mesh, keep their start values, so this suits only cases
// that leave the block, the price, the perimeter and the wall height alone.
Lines TailFor(const Masonry& m) {
  Lines tail = kStartTail;
  // Replaces a whole row by its index within the tail, counted from 0 with blank rows included. A
  // row added to or removed from the start report shifts these indexes, and they must be changed
  // with it.
  const auto set = [&](std::size_t row, const char* label, const char* value, const char* unit) {
    tail[row] = std::string(label) + value + unit;
  };
  set(0, "Общая площадь стен: ", m.netArea, " м2");
  set(6, "Общее количество блоков: ", m.blocks, " шт");
  set(7, "Общий вес блоков: ", m.blocksWeight, " кг");
  set(8, "Общий объем блоков: ", m.blocksVolume, " м3");
  set(13, "Общее количество раствора: ", m.mortarVolume, " м3");
  set(14, "Общий вес раствора: ", m.mortarWeight, " кг");
  set(16, "Общий вес: ", m.totalWeight, " кг");
  set(22, "Нагрузка на фундамент от стен: ", m.load, " кг/см2");
  return tail;
}

// One run of the parameterised test: `change` edits a fresh set of start values, and `expected` is
// the full report with its blank rows. The name becomes part of the test's name, so it must be
// unique within the suite and use only letters, digits and underscores.
struct ReportCase {
  std::string name;
  std::function<void(EstimateInput&)> change;
  Lines expected;
};

// GoogleTest finds this overload through the namespace of the type, so it has to stay beside it.
// Without it a failing case would be printed as raw bytes, since the struct has no other printer.
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportLinesTest : public testing::TestWithParam<ReportCase> {};

// Each case starts from its own copy of the start values, so no change leaks into the next one.
TEST_P(ReportLinesTest, WritesTheWholeReport) {
  EstimateInput in = StartValues();
  GetParam().change(in);
  const CalculationReport report = RunCalculation(in);
  // The streamed message is evaluated only when the expectation fails, which is just when there is
  // a fault to dereference.
  EXPECT_FALSE(report.Fault.has_value()) << report.Fault->what();
  EXPECT_TRUE(report.Cleared);
  ExpectLines(report.Lines, GetParam().expected);
}

// The lambda at the end takes the case's name as the test suffix, so a failure reads as
// WritesTheWholeReport/TwoGables and not as a bare index.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLinesTest,
    testing::Values(
        ReportCase{"StartValues", [](EstimateInput&) {}, Join({kStartHead, kStartTail})},
        ReportCase{"TwoGables",
                   [](EstimateInput& in) {
                     // A gable counts as a triangle: 8 x 2.5 / 2 = 10 m2, two make 20, and 90 + 20
                     // = 110. The mortar's weight comes from its unrounded volume: 10.476 x 0.05 =
                     // 0.5238 m3 at 1900 kg gives 995.22, while the printed 0.524 would give
                     // 995.6. The height is written with a comma to show that the parser takes it
                     // as a decimal separator.
                     in.GableCount = 2;
                     in.GableWidth = ParseDecimal("8");
                     in.GableHeight = ParseDecimal("2,5");
                   },
                   Join({kStartHead,
                         {"Фронтоны: 2 шт", "Площадь фронтона: 10 м2",
                          "Общая площадь фронтонов: 20 м2", ""},
                         // 110 / 0.189 = 582.01 blocks
                         TailFor({"110", "582", "3899.4", "10.476", "0.524", "995.22", "4894.62",
                                  "0.163"})})},
        ReportCase{"GablesByTotal",
                   [](EstimateInput& in) {
                     // With the total in use, the count only switches the group on: the count and
                     // single area rows disappear, and 90 + 15 = 105 whatever the number of
                     // gables.
                     in.GableCount = 2;
                     in.UseTotalGableArea = true;
                     in.TotalGableArea = 15;
                   },
                   Join({kStartHead,
                         {"Общая площадь фронтонов: 15 м2", ""},
                         // 105 / 0.189 = 555.56 blocks
                         TailFor({"105", "556", "3725.2", "10.008", "0.5", "950.76", "4675.96",
                                  "0.156"})})},
        ReportCase{"ThreePresetWindows",
                   [](EstimateInput& in) {
                     // Openings are subtracted: 1.15 x 1.90 = 2.185, three make 6.555, and 90 -
                     // 6.555 = 83.445. All three end in a 5 at the third decimal, so the expected
                     // 2.18, 6.55 and 83.45 pin down how two-decimal rounding treats such values.
                     in.WindowCount = 3;
                     in.WindowWidth = ParseDecimal("1.15");
                     in.WindowHeight = ParseDecimal("1.90");
                   },
                   // 3 x 2.185 held as a double lies just below 6.555.
                   Join({kStartHead,
                         {"Окна: 3 шт", "Площадь окна: 2.18 м2", "Общая площадь окон: 6.55 м2", ""},
                         // 83.445 / 0.189 = 441.5 blocks
                         TailFor({"83.45", "442", "2961.4", "7.956", "0.398", "755.82", "3717.22",
                                  "0.124"})})},
        ReportCase{"WindowBoxTickedWithoutCount",
                   [](EstimateInput& in) {
                     // The count is left at its start value, which writes no window rows, so the
                     // ticked total of 12 must be neither printed nor subtracted.
                     in.UseTotalWindowArea = true;
                     in.TotalWindowArea = 12;
                   },
                   Join({kStartHead, kStartTail})},
        ReportCase{"DoorsByTotal",
                   [](EstimateInput& in) {
                     // The count decides whether the group is written, not the area: a total of 0
                     // still gives its row and the blank one, while the net area stays 90.
                     in.DoorCount = 1;
                     in.UseTotalDoorArea = true;
                     in.TotalDoorArea = 0;
                   },
                   Join({kStartHead, {"Общая площадь дверей: 0 м2", ""}, kStartTail})},
        // One door is enough for the total to replace its size.
        ReportCase{"OneDoorByTotal",
                   [](EstimateInput& in) {
                     // The door's own size would give 0.9 x 2 = 1.8 m2 and a net area of 88.2. The
                     // expected 90 - 4.2 = 85.8 shows that the size is ignored.
                     in.DoorCount = 1;
                     in.DoorWidth = 0.9;
                     in.DoorHeight = 2;
                     in.UseTotalDoorArea = true;
                     in.TotalDoorArea = 4.2;
                   },
                   Join({kStartHead,
                         {"Общая площадь дверей: 4.2 м2", ""},
                         // 85.8 / 0.189 = 453.97 blocks
                         TailFor({"85.8", "454", "3041.8", "8.172", "0.409", "776.34", "3818.14",
                                  "0.127"})})},
        ReportCase{"TotalWallArea",
                   [](EstimateInput& in) {
                     // The given area replaces the building's dimensions, so perimeter and wall
                     // area print as 0 although the start sizes are still set. 100 / 0.189 = 529.1
                     // gives 529 blocks. Rows, mesh, height and load come out as 0 without a
                     // fault, and since TailFor would keep their start values, the report is
                     // spelled out here.
                     in.UseTotalWallArea = true;
                     in.TotalWallArea = 100;
                   },
                   Lines{"Периметр ограждающих конструкций: 0 м",
                         "Площадь стен: 0 м2",
                         "",
                         "Общая площадь стен: 100 м2",
                         "",
                         "Размер блока: 0.6х0.1х0.3 м",
                         "Толщина стен: 0.5 бл.",
                         "Толщина раствора в кладке: 0.01 м",
                         "",
                         "Общее количество блоков: 529 шт",
                         "Общий вес блоков: 3544.3 кг",
                         "Общий объем блоков: 9.522 м3",
                         "Количество блоков в 1 м3: 56 шт",
                         "Вес 1 м3 блоков: 375.2 кг",
                         "Общая цена блоков: 0 р",
                         "",
                         "Общее количество раствора: 0.476 м3",
                         "Общий вес раствора: 904.59 кг",
                         "",
                         "Общий вес: 4448.89 кг",
                         "",
                         "Толщина стены: 100 мм",
                         "Количество рядов с учетом швов: 0 шт",
                         "Количество кладочной сетки: 0 м",
                         "Оптимальная высота стен: 0 мм",
                         "Нагрузка на фундамент от стен: 0 кг/см2",
                         ""}}),
    [](const auto& row) { return row.param.name; });

struct FaultCase {
  std::string name;
  std::function<void(EstimateInput&)> change;
  FloatFaultKind kind;
  // Whether the old report had already been emptied when the fault came. False goes with an empty
  // `expected`, because nothing new was written.
  bool cleared;
  Lines expected;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportFaultTest : public testing::TestWithParam<FaultCase> {};

// Checks both sides of a fault: its kind, and the exact rows that were finished before it.
TEST_P(ReportFaultTest, KeepsTheLinesBeforeTheFault) {
  EstimateInput in = StartValues();
  GetParam().change(in);
  const CalculationReport report = RunCalculation(in);
  // This has to be an ASSERT, because the next check dereferences the fault.
  ASSERT_TRUE(report.Fault.has_value());
  EXPECT_EQ(report.Fault->kind(), GetParam().kind) << report.Fault->what();
  EXPECT_EQ(report.Cleared, GetParam().cleared);
  ExpectLines(report.Lines, GetParam().expected);
}

// `n` counts rows, blank ones included, and must not exceed the size of `lines`, since the end
// iterator is not checked.
Lines Prefix(const Lines& lines, std::size_t n) {
  return Lines(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(n));
}

// Built from the two halves above, so it must stay below them: objects at namespace scope in one
// file are initialised from top to bottom.
const Lines kStart = Join({kStartHead, kStartTail});

// The prefix lengths mark where writing stops: 5 rows end with the blank after the net wall area,
// 14 end just before the price row. The two perimeter cases differ in `cleared`: 1.5e308 doubled
// exceeds the largest double, about 1.8e308, and faults while computing, whereas 1e17 stays finite
// and fails only when its row is written, after the box was emptied.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFaultTest,
    testing::Values(
        // A fault in the masonry keeps exactly the envelope lines.
        FaultCase{
            "AllBlockSizesZero",
            [](EstimateInput& in) { in.BlockLengthMm = in.BlockWidthMm = in.BlockHeightMm = 0; },
            FloatFaultKind::DivisionByZero, true, Prefix(kStart, 5)},
        FaultCase{"NoPerimeter",
                  [](EstimateInput& in) { in.BuildingLength = in.BuildingWidth = 0; },
                  FloatFaultKind::InvalidOperation,
                  true,
                  {"Периметр ограждающих конструкций: 0 м", "Площадь стен: 0 м2", "",
                   "Общая площадь стен: 0 м2", ""}},
        // A fault before the box is emptied leaves the previous report.
        FaultCase{"PerimeterOverflow",
                  [](EstimateInput& in) { in.BuildingWidth = 1.5e308; },
                  FloatFaultKind::Overflow,
                  false,
                  {}},
        // Rounding a line's value faults: the rows before it stay.
        FaultCase{"PriceTooLargeToRound", [](EstimateInput& in) { in.BlockPrice = 1e15; },
                  FloatFaultKind::InvalidOperation, true, Prefix(kStart, 14)},
        FaultCase{"PerimeterTooLargeToRound",
                  [](EstimateInput& in) { in.BuildingLength = 1e17; },
                  FloatFaultKind::InvalidOperation,
                  true,
                  {}},
        FaultCase{"NotANumberFromAField",
                  [](EstimateInput& in) { in.CornerHeight = ParseDecimal("-NAN"); },
                  FloatFaultKind::InvalidOperation,
                  true,
                  {"Периметр ограждающих конструкций: 30 м"}},
        // The gable line faults before the windows are computed, so their overflow never
        // happens.
        FaultCase{"GableLineBeforeWindowOverflow",
                  [](EstimateInput& in) {
                    // The gable's area, 1e18 x 1 / 2 = 5e17, is a finite number but too large to
                    // round, so the count row is written and the area row faults. Had the windows
                    // been computed first, 1e300 x 1e10 would have made the kind Overflow.
                    in.GableCount = 1;
                    in.GableWidth = 1e18;
                    in.GableHeight = 1;
                    in.WindowCount = 10;
                    in.WindowWidth = 1e300;
                    in.WindowHeight = 1e10;
                  },
                  FloatFaultKind::InvalidOperation, true, Join({kStartHead, {"Фронтоны: 1 шт"}})},
        FaultCase{"WindowsOverflowAfterGableLines",
                  [](EstimateInput& in) {
                    // Here the gable is harmless, 2 x 1 / 2 = 1 m2, so its group is complete with
                    // its blank row. No window count row follows, because the area overflows
                    // before that row is written.
                    in.GableCount = 1;
                    in.GableWidth = 2;
                    in.GableHeight = 1;
                    in.WindowCount = 10;
                    in.WindowWidth = 1e300;
                    in.WindowHeight = 1e10;
                  },
                  FloatFaultKind::Overflow, true,
                  Join({kStartHead,
                        {"Фронтоны: 1 шт", "Площадь фронтона: 1 м2",
                         "Общая площадь фронтонов: 1 м2", ""}})}),
    [](const auto& row) { return row.param.name; });

// The start report as data: each line's item and its value as written, with the label before
// it and the unit after it making the line the user reads.
TEST(ReportDataTest, SplitsEachLineIntoItsItemLabelValueAndUnit) {
  using enum ReportItem;
  // What one row must hold; an empty `item` marks a blank row.
  struct Part {
    std::optional<ReportItem> item;
    std::string_view value;
  };
  const Part blank{std::nullopt, ""};
  const Part expected[] = {
      {Perimeter, "30"},
      {WallArea, "90"},
      blank,
      {NetWallArea, "90"},
      blank,
      {BlockSize, "0.6х0.1х0.3"},
      {WallThicknessBlocks, "0.5"},
      {MortarThickness, "0.01"},
      blank,
      {BlockCount, "476"},
      {BlocksWeight, "3189.2"},
      {BlocksVolume, "8.568"},
      {BlocksPerCubicMetre, "56"},
      {CubicMetreWeight, "375.2"},
      {BlocksPrice, "0"},
      blank,
      {MortarVolume, "0.428"},
      {MortarWeight, "813.96"},
      blank,
      {TotalWeight, "4003.16"},
      blank,
      {WallThicknessMm, "100"},
      {RowCount, "10"},
      {MeshLength, "48.39"},
      {OptimalWallHeight, "3000"},
      {FoundationLoad, "0.133"},
      blank,
  };
  const ReportData data = CalculateReportData(StartValues());
  EXPECT_TRUE(data.Cleared);
  EXPECT_FALSE(data.Fault.has_value());
  // The loop below indexes `expected` by the position of each line, so a different length has to
  // end the test here.
  ASSERT_EQ(data.Lines.size(), std::size(expected));
  for (std::size_t i = 0; i < data.Lines.size(); ++i) {
    const ReportLine& line = data.Lines[i];
    const std::string_view shown = fixtures::kStartReport[i];
    EXPECT_EQ(line.Item(), expected[i].item) << "line " << i + 1;
    EXPECT_EQ(line.HasValue(), expected[i].item.has_value()) << "line " << i + 1;
    EXPECT_EQ(line.Value(), expected[i].value) << "line " << i + 1;
    // Nothing is inserted between the three pieces, so the label must carry its own ": " and the
    // unit its leading space, as in "Общий вес: " + "4003.16" + " кг".
    EXPECT_EQ(std::string(line.Label()) + std::string(line.Value()) + std::string(line.Unit()),
              shown)
        << "line " << i + 1;
    EXPECT_EQ(line.Text(), shown) << "line " << i + 1;
  }
}

// With every group written each item has one line, in the items' order, so that a reader can
// find any value by its item.
TEST(ReportDataTest, WritesEveryItemOnceInItsOrder) {
  EstimateInput in = StartValues();
  // A count of 1 switches on all three optional groups, which the start values leave out.
  in.GableCount = in.WindowCount = in.DoorCount = 1;
  in.GableWidth = in.GableHeight = in.WindowWidth = in.WindowHeight = 1;
  in.DoorWidth = in.DoorHeight = 1;
  const ReportData data = CalculateReportData(in);
  ASSERT_FALSE(data.Fault.has_value()) << data.Fault->what();
  // The 27 rows of the start report plus three groups of four: count, single area, total area and
  // a blank.
  EXPECT_EQ(data.Lines.size(), 39u);
  std::vector<ReportItem> written;
  for (const ReportLine& line : data.Lines) {
    // Blank rows have no item and are skipped, which leaves 29 of the 39.
    if (line.Item()) written.push_back(*line.Item());
  }
  std::vector<ReportItem> all;
  for (const ReportItemWords& words : kReportItems) all.push_back(words.Item);
  // Comparing the whole sequences catches a missing, repeated or misplaced item alike.
  EXPECT_EQ(written, all);
  for (const ReportItemWords& words : kReportItems) {
    const ReportLine* line = data.Find(words.Item);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Item(), words.Item);
  }
  // An item whose group was not written gives a null pointer, so callers must check before using
  // the result. The report here is a temporary, so the pointer is compared at once and not kept.
  EXPECT_EQ(CalculateReportData(StartValues()).Find(ReportItem::GableCount), nullptr);
}

// A line of text alone, such as a heading, has no value and no unit, and is shown as it is.
TEST(ReportDataTest, RendersLinesOfTextAloneAndValueLinesAlike) {
  // Built by hand so that rendering is tested apart from the calculation, with a heading, a valued
  // row, a blank one and a fault together.
  const ReportData data{
      true,
      {ReportLine::Plain("Результаты расчёта"),
       ReportLine::Valued(ReportItem::TotalWeight, "4003.16"), ReportLine::Plain("")},
      FloatFault(FloatFaultKind::Overflow)};
  const ReportLine& heading = data.Lines[0];
  EXPECT_FALSE(heading.Item().has_value());
  EXPECT_EQ(heading.Label(), "Результаты расчёта");
  EXPECT_EQ(heading.Value(), "");
  EXPECT_EQ(heading.Unit(), "");
  const CalculationReport text = RenderReport(data);
  EXPECT_TRUE(text.Cleared);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(text.Lines, (Lines{"Результаты расчёта", "Общий вес: 4003.16 кг", ""}));
  ASSERT_TRUE(text.Fault.has_value());
  EXPECT_EQ(text.Fault->kind(), FloatFaultKind::Overflow);
}

// A block's comparison row: the values of its report, column by column, or the fault's text
// alone.
struct ComparisonCase {
  std::string name;
  std::function<void(EstimateInput&)> change;
  // Sized by the column table: too many values fail to compile, but too few leave empty strings at
  // the end, which show up only when the row is compared.
  std::array<std::string, kComparisonColumns.size()> values;
  // Empty when the row is complete; otherwise the fault's text, and all the values must be empty
  // strings.
  std::optional<std::string> fault;
};

void PrintTo(const ComparisonCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockComparisonTest : public testing::TestWithParam<ComparisonCase> {};

// The row is compared as a whole, so a value placed in the wrong column fails as surely as a wrong
// value.
TEST_P(BlockComparisonTest, TakesEachValueFromItsLine) {
  EstimateInput in = StartValues();
  GetParam().change(in);
  const ComparisonRow row = CompareBlock(in);
  EXPECT_EQ(row.Values, GetParam().values);
  EXPECT_EQ(row.Fault, GetParam().fault);
}

// Rows with a fault expect no values at all, even for the price that is too large to round, where
// the report itself keeps 14 rows: a partly computed block is not shown in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockComparisonTest,
    testing::Values(
        // Wall thickness, blocks, their weight, volume and price, mortar volume and weight,
        // total weight, rows, mesh, load: as the start report writes them.
        ComparisonCase{"StartValues",
                       [](EstimateInput&) {},
                       {"100", "476", "3189.2", "8.568", "0", "0.428", "813.96", "4003.16", "10",
                        "48.39", "0.133"},
                       std::nullopt},
        ComparisonCase{"PricedTwoGables",
                       [](EstimateInput& in) {
                         // The price is taken on whole blocks: 582 x 95.5 = 55581, while the
                         // unrounded 582.01 would give about 55582.
                         in.GableCount = 2;
                         in.GableWidth = 8;
                         in.GableHeight = 2.5;
                         in.BlockPrice = ParseDecimal("95,5");
                       },
                       {"100", "582", "3899.4", "10.476", "55581", "0.524", "995.22", "4894.62",
                        "10", "48.39", "0.163"},
                       std::nullopt},
        ComparisonCase{
            "TotalWallArea",
            [](EstimateInput& in) {
              // The zeros for rows, mesh and load are values the report wrote, so they appear as
              // "0" and not as empty cells.
              in.UseTotalWallArea = true;
              in.TotalWallArea = 100;
            },
            {"100", "529", "3544.3", "9.522", "0", "0.476", "904.59", "4448.89", "0", "0", "0"},
            std::nullopt},
        ComparisonCase{
            "ZeroBlock",
            [](EstimateInput& in) { in.BlockLengthMm = in.BlockWidthMm = in.BlockHeightMm = 0; },
            {},
            "Деление на ноль"},
        // Rounding the price faults after the lines before it are written.
        ComparisonCase{"PriceTooLargeToRound",
                       [](EstimateInput& in) { in.BlockPrice = 1e15; },
                       {},
                       "Недопустимая операция"},
        // The box is never emptied.
        ComparisonCase{"PerimeterOverflow",
                       [](EstimateInput& in) { in.BuildingWidth = 1.5e308; },
                       {},
                       "Переполнение при вычислении"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace blockcalc
