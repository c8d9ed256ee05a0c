// The wall envelope and the masonry quantities, from the window's start values and the
// variations a user makes, and where each fault stops the calculation.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/estimate.h"
#include "engine/numbers.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using fixtures::StartValues;

using Field = double EstimateResult::*;

// Runs ComputeEstimate on the window's start values after one small change per row, in three
// parameterised suites and one plain test. The first suite compares named results with their
// 15-digit text, the second compares metre values exactly, and the third expects a fault and
// checks its kind and the last stage finished before it. Each test builds its own StartValues, so
// no row depends on another. A new case is one more row: a name, a change or typed value, and what
// must come out.
struct EstimateCase {
  // Becomes the last part of the test's name through the lambda that closes the suite, so it must
  // be unique among the rows and hold just letters, digits and underscores, as GoogleTest
  // requires.
  std::string name;
  // Edits the start values in place before the calculation. Fields it leaves alone keep their
  // start values, so a row's expected numbers depend on those too.
  std::function<void(EstimateInput&)> change;
  // Each quantity as FormatNumber writes it unrounded: 15 significant digits.
  std::vector<std::pair<Field, const char*>> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the row as raw bytes.
void PrintTo(const EstimateCase& c, std::ostream* os) {
  *os << c.name;
}

class EstimateTest : public testing::TestWithParam<EstimateCase> {};

// Checks just the fields a row lists, so a row can name the few quantities its change is about.
// The StartValues row lists the widest set and serves as the baseline.
TEST_P(EstimateTest, ComputesEveryQuantity) {
  EstimateInput in = StartValues();
  GetParam().change(in);
  const EstimateOutcome out = ComputeEstimate(in);
  // A fault ends the test here, because the results after the faulting step would mean nothing.
  // The message after << is evaluated just on failure, when Fault holds a value to read.
  ASSERT_FALSE(out.Fault.has_value()) << out.Fault->what();
  // Masonry is the stage a run without a fault ends on. Reaching it shows that the figures
  // compared below were computed and not left at their defaults.
  ASSERT_EQ(out.Completed, EstimateStage::Masonry);
  for (const auto& [field, text] : GetParam().expected) {
    // Compares text of 15 significant digits, so a difference in the last bits of the double
    // doesn't fail the row. MillimetresToMetresTest covers those bits.
    EXPECT_EQ(FormatNumber(out.Result.*field), text);
  }
}

using R = EstimateResult;

INSTANTIATE_TEST_SUITE_P(
    Cases, EstimateTest,
    testing::Values(
        EstimateCase{"StartValues",
                     [](EstimateInput&) {},
                     {{&R::Perimeter, "30"},
                      {&R::WallArea, "90"},
                      {&R::GablesArea, "0"},
                      {&R::WindowsArea, "0"},
                      {&R::DoorsArea, "0"},
                      {&R::NetWallArea, "90"},
                      {&R::LayerCount, "1"},
                      {&R::BlockFaceArea, "0.189"},
                      {&R::BlockCount, "476"},
                      {&R::BlocksWeight, "3189.2"},
                      {&R::BlocksPrice, "0"},
                      {&R::MortarVolumePerBlock, "0.0009"},
                      {&R::MortarVolume, "0.4284"},
                      {&R::MortarWeight, "813.96"},
                      {&R::TotalWeight, "4003.16"},
                      {&R::WallThicknessMm, "100"},
                      {&R::BlockVolume, "0.018"},
                      {&R::BlocksVolume, "8.568"},
                      {&R::BlocksPerCubicMetre, "56"},
                      {&R::CubicMetreWeight, "375.2"},
                      {&R::RowCount, "9.67741935483871"},
                      {&R::OptimalWallHeight, "3000"},
                      {&R::MeshRowInterval, "6"},
                      {&R::MeshLength, "48.3870967741936"},
                      {&R::FoundationLoad, "0.133438666666667"}}},
        EstimateCase{"CommaAndPointDimensions",
                     [](EstimateInput& in) {
                       // One dimension is typed with a comma and the other with a point, and both
                       // must be read as decimals: 2 * (7.5 + 8.5) = 32, and 32 * 3 m of height =
                       // 96.
                       in.BuildingLength = ParseDecimal("7,5");
                       in.BuildingWidth = ParseDecimal("8.5");
                     },
                     {{&R::Perimeter, "32"}, {&R::WallArea, "96"}}},
        EstimateCase{"SmallBrickTwoLayers",
                     [](EstimateInput& in) {
                       // With a 10 mm joint the face is 0.25 * 0.065 + (0.25 + 0.065) * 0.01 =
                       // 0.0194 square metres, and a row takes 75 mm, so 3 m makes 40 rows. The
                       // volume 0.00195 gives 512.8 bricks per cubic metre, rounded to 513.
                       in.BlockLengthMm = 250;
                       in.BlockWidthMm = 120;
                       in.BlockHeightMm = 65;
                       in.BlockWeightKg = 3.6;
                       // Index 1 stands for two layers here: 2 * 120 + 10 = 250 mm of wall, and 2
                       // * 90 / 0.0194 = 9278 bricks. Each brick also carries half of the joint
                       // between the layers, 0.01625 * 0.01 / 2 = 0.00008125, on top of 0.00315 *
                       // 0.12 = 0.000378, which makes 0.00045925.
                       in.WallThicknessBlocks = 1;
                     },
                     {{&R::LayerCount, "2"},
                      {&R::WallThicknessMm, "250"},
                      {&R::BlockFaceArea, "0.0194"},
                      {&R::BlockCount, "9278"},
                      {&R::MortarVolumePerBlock, "0.00045925"},
                      {&R::BlocksPerCubicMetre, "513"},
                      {&R::CubicMetreWeight, "1846.8"},
                      {&R::RowCount, "40"},
                      {&R::OptimalWallHeight, "3000"},
                      {&R::MeshLength, "200"}}},
        EstimateCase{"TotalWallAreaIgnoresGables",
                     [](EstimateInput& in) {
                       // A given total takes the place of the measured walls, so the perimeter and
                       // what is derived from it (rows, optimal height, mesh, foundation load)
                       // come out as 0.
                       in.UseTotalWallArea = true;
                       in.TotalWallArea = 100;
                       // The gables are still computed and reported, 2 * 8 * 3 / 2 = 24, but they
                       // don't enter the net area. The windows do: 100 - 4.37 = 95.63.
                       in.GableCount = 2;
                       in.GableWidth = 8;
                       in.GableHeight = 3;
                       in.WindowCount = 2;
                       in.WindowWidth = 1.15;
                       in.WindowHeight = 1.90;
                     },
                     {{&R::Perimeter, "0"},
                      {&R::WallArea, "0"},
                      {&R::GableArea, "12"},
                      {&R::GablesArea, "24"},
                      {&R::WindowArea, "2.185"},
                      {&R::WindowsArea, "4.37"},
                      {&R::NetWallArea, "95.63"},
                      {&R::RowCount, "0"},
                      {&R::OptimalWallHeight, "0"},
                      {&R::MeshLength, "0"},
                      {&R::FoundationLoad, "0"}}},
        EstimateCase{"GablesAndWindowsAdded",
                     [](EstimateInput& in) {
                       // The same gables and windows as in TotalWallAreaIgnoresGables, but with
                       // measured walls. Keep the two rows alike, since the pair shows that the
                       // way the walls are given decides whether gables count.
                       in.GableCount = 2;
                       in.GableWidth = 8;
                       in.GableHeight = 3;
                       in.WindowCount = 2;
                       in.WindowWidth = 1.15;
                       in.WindowHeight = 1.90;
                     },
                     // 90 + 24 - 4.37: the gables are added when the walls are measured.
                     {{&R::GablesArea, "24"}, {&R::NetWallArea, "109.63"}}},
        EstimateCase{"TotalWallAreaStartBlock",
                     [](EstimateInput& in) {
                       // The net area is the typed 100, and 100 / 0.189 = 529.1 rounds to 529
                       // blocks. With no perimeter in use, the load and the mesh length are 0.
                       in.UseTotalWallArea = true;
                       in.TotalWallArea = 100;
                     },
                     {{&R::BlockCount, "529"}, {&R::FoundationLoad, "0"}, {&R::MeshLength, "0"}}},
        EstimateCase{"GableTotalOverrides",
                     [](EstimateInput& in) {
                       // Count times size would give 3 * 5 * 7 / 2 = 52.5. The total replaces that
                       // sum, while GableArea still reports one gable by its size, 17.5.
                       in.GableCount = 3;
                       in.GableWidth = 5;
                       in.GableHeight = 7;
                       in.UseTotalGableArea = true;
                       in.TotalGableArea = 20;
                     },
                     {{&R::GableArea, "17.5"}, {&R::GablesArea, "20"}}},
        // A count of 1 is enough for a ticked box's total to replace count times size.
        EstimateCase{"OneGableByTotal",
                     [](EstimateInput& in) {
                       // By size this gable would add 12; the total makes it 10, and 90 + 10 = 100
                       // shows that the replaced figure is the one carried into the net area.
                       in.GableCount = 1;
                       in.GableWidth = 8;
                       in.GableHeight = 3;
                       in.UseTotalGableArea = true;
                       in.TotalGableArea = 10;
                     },
                     {{&R::GableArea, "12"}, {&R::GablesArea, "10"}, {&R::NetWallArea, "100"}}},
        EstimateCase{"OneWindowByTotal",
                     [](EstimateInput& in) {
                       // One window by size is 2.185, but 3 is subtracted: 90 - 3 = 87. WindowArea
                       // keeps the figure by size.
                       in.WindowCount = 1;
                       in.WindowWidth = 1.15;
                       in.WindowHeight = 1.90;
                       in.UseTotalWindowArea = true;
                       in.TotalWindowArea = 3;
                     },
                     {{&R::WindowArea, "2.185"}, {&R::WindowsArea, "3"}, {&R::NetWallArea, "87"}}},
        EstimateCase{"OneDoorByTotal",
                     [](EstimateInput& in) {
                       // The doors follow the same rule as gables and windows: 0.9 * 2 = 1.8 is
                       // reported for one door and the total of 4.2 is subtracted, leaving 85.8.
                       in.DoorCount = 1;
                       in.DoorWidth = 0.9;
                       in.DoorHeight = 2;
                       in.UseTotalDoorArea = true;
                       in.TotalDoorArea = 4.2;
                     },
                     {{&R::DoorArea, "1.8"}, {&R::DoorsArea, "4.2"}, {&R::NetWallArea, "85.8"}}},
        EstimateCase{"TickedBoxIgnoredWithoutCount",
                     [](EstimateInput& in) {
                       // Neither count is set here, so both totals are passed over and the net
                       // area stays at the 90 of the bare walls.
                       in.UseTotalGableArea = true;
                       in.TotalGableArea = 20;
                       in.UseTotalDoorArea = true;
                       in.TotalDoorArea = 5;
                     },
                     {{&R::GablesArea, "0"}, {&R::DoorsArea, "0"}, {&R::NetWallArea, "90"}}},
        EstimateCase{"WindowHeightWithoutNumber",
                     [](EstimateInput& in) {
                       in.WindowCount = 2;
                       // A text without a number acts as a height of 0. The area is then 0 and the
                       // calculation goes on to the end without a fault.
                       in.WindowHeight = ParseDecimal("высота");
                       in.WindowWidth = 1.15;
                     },
                     {{&R::WindowArea, "0"}, {&R::WindowsArea, "0"}}},
        EstimateCase{"NegativeWindowCountAddsArea",
                     [](EstimateInput& in) {
                       // A negative count isn't clamped: -1 * 2.185 is subtracted from the walls,
                       // so the net area grows to 90 + 2.185 = 92.185.
                       in.WindowCount = -1;
                       in.WindowWidth = 1.15;
                       in.WindowHeight = 1.90;
                       in.UseTotalWindowArea = true;  // no override for a negative count
                       in.TotalWindowArea = 50;
                     },
                     {{&R::WindowsArea, "-2.185"}, {&R::NetWallArea, "92.185"}}},
        EstimateCase{"DoorsSubtracted",
                     [](EstimateInput& in) {
                       // Doors sized by count, with no total: 2 * 0.8 * 2 = 3.2, and 90 - 3.2 =
                       // 86.8.
                       in.DoorCount = 2;
                       in.DoorWidth = 0.8;
                       in.DoorHeight = 2;
                     },
                     {{&R::DoorArea, "1.6"}, {&R::DoorsArea, "3.2"}, {&R::NetWallArea, "86.8"}}},
        EstimateCase{"NegativeNetArea",
                     [](EstimateInput& in) {
                       in.UseTotalWallArea = true;
                       // A negative area runs through without a fault. -10 / 0.189 = -52.9 rounds
                       // to -53, and weight and price take its sign: -53 * 6.7 = -355.1 and -53 *
                       // 100 = -5300. The figures per cubic metre depend on the block alone and
                       // stay as they were.
                       in.TotalWallArea = -10;
                       in.BlockPrice = 100;
                     },
                     {{&R::BlockCount, "-53"},
                      {&R::BlocksWeight, "-355.1"},
                      {&R::BlocksPrice, "-5300"},
                      {&R::BlocksPerCubicMetre, "56"},
                      {&R::CubicMetreWeight, "375.2"}}},
        EstimateCase{"MeshEveryRow",
                     [](EstimateInput& in) { in.MeshIntervalIndex = 0; },
                     {{&R::MeshRowInterval, "1"}, {&R::MeshLength, "290.322580645161"}}},
        EstimateCase{"NoPerimeterWithTotalIsNoFault",
                     [](EstimateInput& in) {
                       // Without a perimeter the foundation load would divide by zero, as the
                       // NoPerimeter fault row shows. With a total wall area that division isn't
                       // made and the load is 0.
                       in.BuildingLength = 0;
                       in.BuildingWidth = 0;
                       in.UseTotalWallArea = true;
                     },
                     {{&R::FoundationLoad, "0"}}}),
    [](const auto& row) { return row.param.name; });

// Millimetres become metres through the double nearest to 0.001, which lies above 1/1000.
// For some sizes the product then rounds to the double just above the one nearest to the
// exact metres, where an extended 0.001 (just below 1/1000) would give the nearest, and later
// figures can differ in their last digit. Other sizes come out as the nearest double either way.
struct MetresCase {
  std::string name;
  // The input field to set and, in the next member, the result field that holds the same dimension
  // in metres. A row must pair matching members, as nothing ties them together by type.
  double EstimateInput::*millimetres;
  Field metres;
  double typed;
  // The exact double to expect, down to its last bit, and not a rounded decimal.
  double expected;
};

void PrintTo(const MetresCase& c, std::ostream* os) {
  *os << c.name;
}

class MillimetresToMetresTest : public testing::TestWithParam<MetresCase> {};

// Changes one block size or the joint and compares its metres with the expected double. Text from
// FormatNumber couldn't tell the neighbours apart, since 0.009 and the double above it agree in
// their first 15 digits.
TEST_P(MillimetresToMetresTest, StoresTheProductWithTheDoubleFactor) {
  EstimateInput in = StartValues();
  in.*GetParam().millimetres = GetParam().typed;
  const EstimateOutcome out = ComputeEstimate(in);
  ASSERT_FALSE(out.Fault.has_value()) << out.Fault->what();
  // Exact equality is the point of this test. A tolerance such as EXPECT_DOUBLE_EQ accepts
  // neighbouring doubles and would pass with either factor.
  EXPECT_EQ(out.Result.*GetParam().metres, GetParam().expected);
}

// The next double above x. Stepping toward 1.0 goes upward just for x below 1, which holds for the
// sizes used here.
double Above(double x) {
  return std::nextafter(x, 1.0);
}

using I = EstimateInput;

// Rows with Above are sizes whose product lands one double too high, for length, width, height and
// joint alike. Length600 and Joint10 are the controls, where the product is the nearest double, so
// a change that shifted every result upward would fail there.
INSTANTIATE_TEST_SUITE_P(
    Cases, MillimetresToMetresTest,
    testing::Values(MetresCase{"Length9", &I::BlockLengthMm, &R::BlockLength, 9, Above(0.009)},
                    MetresCase{"Width13", &I::BlockWidthMm, &R::BlockWidth, 13, Above(0.013)},
                    MetresCase{"Height18", &I::BlockHeightMm, &R::BlockHeight, 18, Above(0.018)},
                    MetresCase{"Length26", &I::BlockLengthMm, &R::BlockLength, 26, Above(0.026)},
                    MetresCase{"Width36", &I::BlockWidthMm, &R::BlockWidth, 36, Above(0.036)},
                    MetresCase{"Joint9", &I::MortarThicknessMm, &R::MortarThickness, 9,
                               Above(0.009)},
                    MetresCase{"Length600", &I::BlockLengthMm, &R::BlockLength, 600, 0.6},
                    MetresCase{"Joint10", &I::MortarThicknessMm, &R::MortarThickness, 10, 0.01}),
    [](const auto& row) { return row.param.name; });

struct FaultCase {
  std::string name;
  std::function<void(EstimateInput&)> change;
  // Tells apart faults that stop at the same stage, such as 90 / 0 (division by zero) and 0 / 0
  // (invalid operation).
  FloatFaultKind kind;
  // The last stage that finished, not the one that failed. A fault in the walls therefore reads
  // Nothing, and one in the doors reads Windows.
  EstimateStage completed;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class EstimateFaultTest : public testing::TestWithParam<FaultCase> {};

// The counterpart of ComputesEveryQuantity: here a run that reaches the end is the failure. Kind
// and stage are checked together because several stages can raise the same kind.
TEST_P(EstimateFaultTest, StopsAtTheFaultingStep) {
  EstimateInput in = StartValues();
  GetParam().change(in);
  const EstimateOutcome out = ComputeEstimate(in);
  // Has to be an ASSERT, since the next line reads through the optional.
  ASSERT_TRUE(out.Fault.has_value());
  EXPECT_EQ(out.Fault->kind(), GetParam().kind) << out.Fault->what();
  EXPECT_EQ(out.Completed, GetParam().completed);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The rows show the order of the stages: walls, gables, windows, doors, net area, masonry. Faults
// in masonry report NetWallArea as completed, whichever of its formulas fails, so several rows
// share that stage for different reasons.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstimateFaultTest,
    testing::Values(FaultCase{"AllBlockSizesZero",
                              [](EstimateInput& in) {
                                // The face area is 0 once length and height are 0, joints
                                // included, so the block count divides 90 by 0.
                                in.BlockLengthMm = in.BlockWidthMm = in.BlockHeightMm = 0;
                              },
                              FloatFaultKind::DivisionByZero, EstimateStage::NetWallArea},
                    FaultCase{"AllBlockSizesAndHeightZero",
                              [](EstimateInput& in) {
                                in.BlockLengthMm = in.BlockWidthMm = in.BlockHeightMm = 0;
                                // Now the walls measure 0 as well, which turns the same division
                                // into 0 / 0 and the kind into an invalid operation.
                                in.CornerHeight = 0;
                              },
                              FloatFaultKind::InvalidOperation, EstimateStage::NetWallArea},
                    FaultCase{"OnlyBlockWidthZero", [](EstimateInput& in) { in.BlockWidthMm = 0; },
                              FloatFaultKind::DivisionByZero, EstimateStage::NetWallArea},
                    FaultCase{"NoPerimeter",
                              [](EstimateInput& in) { in.BuildingLength = in.BuildingWidth = 0; },
                              FloatFaultKind::InvalidOperation, EstimateStage::NetWallArea},
                    FaultCase{"NoPerimeterOneWindow",
                              [](EstimateInput& in) {
                                // The window makes the net area -2.185, so there is a weight of
                                // about -12 blocks to spread over no perimeter: a non-zero number
                                // divided by 0. Without the window, in NoPerimeter, the weight is
                                // 0 too and 0 / 0 is invalid.
                                in.BuildingLength = in.BuildingWidth = 0;
                                in.WindowCount = 1;
                                in.WindowWidth = 1.15;
                                in.WindowHeight = 1.90;
                              },
                              FloatFaultKind::DivisionByZero, EstimateStage::NetWallArea},
                    FaultCase{"PerimeterOverflows",
                              [](EstimateInput& in) { in.BuildingLength = 1e308; },
                              FloatFaultKind::Overflow, EstimateStage::Nothing},
                    FaultCase{"WallAreaOverflows",
                              [](EstimateInput& in) {
                                // The perimeter, about 1e308, still fits in a double, whose
                                // largest value is near 1.8e308. Times 3 m of height it doesn't.
                                // In PerimeterOverflows the doubled length alone, 2e308, is
                                // already too large.
                                in.BuildingLength = 5e307;
                                in.UseTotalWallArea =
                                    true;  // computed before the total replaces it
                              },
                              FloatFaultKind::Overflow, EstimateStage::Nothing},
                    FaultCase{"InfinityMinusInfinity",
                              [](EstimateInput& in) {
                                // Infinite operands raise no overflow by themselves. The fault
                                // comes from adding infinities of opposite sign for the perimeter.
                                in.BuildingLength = kInf;
                                in.BuildingWidth = -kInf;
                              },
                              FloatFaultKind::InvalidOperation, EstimateStage::Nothing},
                    FaultCase{"WindowsOverflow",
                              [](EstimateInput& in) {
                                // One window of 1e300 * 1e8 = 1e308 fits, and the count of 10
                                // takes it past the largest double. The gables were finished by
                                // then.
                                in.WindowCount = 10;
                                in.WindowWidth = 1e300;
                                in.WindowHeight = 1e8;
                              },
                              FloatFaultKind::Overflow, EstimateStage::Gables},
                    FaultCase{"ZeroTimesInfiniteDoor",
                              [](EstimateInput& in) { in.DoorWidth = ParseDecimal("+INF"); },
                              FloatFaultKind::InvalidOperation, EstimateStage::Windows},
                    FaultCase{"InfiniteNetArea",
                              [](EstimateInput& in) {
                                in.UseTotalWallArea = true;
                                // The infinity passes through the net area and the division by the
                                // face area without a fault. Rounding it to a whole number of
                                // blocks is what can't be done.
                                in.TotalWallArea = kInf;
                              },
                              FloatFaultKind::InvalidOperation, EstimateStage::NetWallArea},
                    FaultCase{"NanFromFieldReachesRounding",
                              [](EstimateInput& in) { in.BuildingLength = ParseDecimal("-NAN"); },
                              FloatFaultKind::InvalidOperation, EstimateStage::NetWallArea},
                    FaultCase{"BlockCountTooLargeToRound",
                              [](EstimateInput& in) {
                                // 1e20 / 0.189 is about 5.3e20 blocks, a finite double but beyond
                                // the 9.2e18 that a 64-bit integer holds. The fault is therefore
                                // an invalid operation and not an overflow.
                                in.UseTotalWallArea = true;
                                in.TotalWallArea = 1e20;
                              },
                              FloatFaultKind::InvalidOperation, EstimateStage::NetWallArea}),
    [](const auto& row) { return row.param.name; });

// Pins down which figures are rounded before they are used again. The blocks per cubic metre are,
// as 1 / 0.018 = 55.56 becomes 56 and then sets the weight. The row count isn't: 9.677 rows of 310
// mm give 3000 mm, where 10 rows would give 3100.
TEST(EstimateTest, RoundedCopiesNeverFeedLaterFormulas) {
  // 56 blocks per cubic metre times 6.7 kg, not 6.7 / 0.018 = 372.2.
  const EstimateOutcome out = ComputeEstimate(StartValues());
  EXPECT_EQ(out.Result.BlocksPerCubicMetre, 56);
  EXPECT_DOUBLE_EQ(out.Result.CubicMetreWeight, 56 * 6.7);
  // The row count stays unrounded, so the optimal height follows the corner height.
  EXPECT_NE(out.Result.RowCount, 10);
}

}  // namespace
}  // namespace blockcalc
