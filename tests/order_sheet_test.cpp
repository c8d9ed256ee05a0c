// "Что купить": the order sheet's counts and costs worked out by hand, row by row (the sums in
// the comments), its texts as a whole for the typical house, what it says when it has nothing
// to show, how a setting is read, and properties that hold for random estimates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/numbers.h"
#include "order/exact_fraction.h"
#include "order/order_settings.h"
#include "order/order_sheet.h"
#include "order/russian_numbers.h"
#include "report/report_lines.h"
#include "tests/support/random_estimate.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using enum OrderSetting;

// "~" stands for the no-break space the sheet writes between thousands and before a unit.
std::string Nb(std::string text) {
  // Going byte by byte is sound for UTF-8 text: "~" is ASCII and cannot occur inside the encoding
  // of a Cyrillic letter. Each one grows into a two-byte character, so lengths and offsets of the
  // result differ from those of the argument.
  std::string out;
  for (const char c : text) {
    if (c == '~') {
      out += "\u00a0";
    } else {
      out += c;
    }
  }
  return out;
}

// The typical house: 10 × 8 × 3 m, two gables 8 m wide and 2,5 m high, six windows of
// 1,15 × 1,90 m, two doors of 0,8 × 2 m, the catalogue's 600*300*300 (D500) of 26 kg laid one
// block wide on glue (a 5 mm joint).
EstimateInput TypicalHouse() {
  // Fields not set here keep their start values, the block's length of 600 mm and height of 300 mm
  // among them. A change to the start values therefore moves the figures of every test built on
  // this house.
  EstimateInput in = fixtures::StartValues();
  in.BuildingLength = 10;
  in.BuildingWidth = 8;
  in.GableCount = 2;
  in.GableWidth = 8;
  in.GableHeight = 2.5;
  in.WindowCount = 6;
  // Fractions that binary cannot hold go through the program's own reader, so the field gets the
  // very value that typing the text would give.
  in.WindowWidth = ParseDecimal("1.15");
  in.WindowHeight = ParseDecimal("1.90");
  in.DoorCount = 2;
  in.DoorWidth = ParseDecimal("0.8");
  in.DoorHeight = 2;
  in.MortarThicknessMm = 5;
  in.BlockWidthMm = 300;
  in.BlockWeightKg = 26;
  return in;
}

// The order is length, width, height in millimetres, as the sheet prints a block's size, then the
// weight in kilograms. All four are doubles, so a swapped pair would compile and change the volume
// or the wall's width unnoticed.
void Block(EstimateInput& in, double length, double width, double height, double weight) {
  in.BlockLengthMm = length;
  in.BlockWidthMm = width;
  in.BlockHeightMm = height;
  in.BlockWeightKg = weight;
}

// A report that writes these values, as the sheet reads them from its lines.
ReportData Report(std::string blocks, std::string mortar, std::string mesh) {
  // Goes round the calculation, so that a test can put a count such as 476 or -53 before the sheet
  // whatever the form says. The form still supplies the block's size and weight, the joint and the
  // openings. Fault is left unset; AfterAFaultInTheReport sets it.
  ReportData report;
  report.Cleared = true;
  report.Lines = {ReportLine::Valued(ReportItem::BlockCount, std::move(blocks)),
                  ReportLine::Valued(ReportItem::MortarVolume, std::move(mortar)),
                  ReportLine::Valued(ReportItem::MeshLength, std::move(mesh))};
  return report;
}

using FormChange = void (*)(EstimateInput&);
using SettingsChange = void (*)(OrderSettings&);

void Nothing(EstimateInput&) {}
void Defaults(OrderSettings&) {}

// Each case starts from fresh start values and default settings, so rows cannot affect one
// another. The form and the report are independent here: changing a window in the form does not
// change the block count passed in the report.
OrderSheet Sheet(FormChange form, const ReportData& report, SettingsChange settings) {
  EstimateInput in = fixtures::StartValues();
  form(in);
  OrderSettings s = OrderSettings::Defaults();
  settings(s);
  return MakeOrderSheet(in, report, s);
}

// Gives the first line of that kind, or null when the sheet has none. The pointer goes into the
// sheet's own list, so the sheet must outlive it. Lintels can take several lines, one for each
// length, and their test walks the list instead.
const OrderLine* Find(const OrderSheet& sheet, OrderItem item) {
  for (const OrderLine& line : sheet.Lines) {
    if (line.Item == item) return &line;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Blocks: the reserve, the pallets, what is bought.

struct BlocksCase {
  const char* name;
  FormChange form;
  const char* count;  // the report's
  SettingsChange settings;
  // The count raised by the reserve and rounded up to a whole block: 605 with 5 % is 635,25, so
  // 636.
  std::uint64_t withReserve;
  // Rounded down, since a pallet cannot hold part of a block: 33,3 gives 33. It is 0 when one
  // block is larger than the pallet's volume, and also when there are no blocks to buy.
  std::uint64_t perPallet;
  std::uint64_t pallets;
  // Whole pallets' worth by default, or exactly the count with the reserve when bought loose or
  // when no pallet can be worked out.
  std::uint64_t bought;
  // What is bought beyond the count with the reserve, not beyond the report's count: 476 raised to
  // 500 on five pallets of 100 leaves 0, although 24 blocks are spare against the report.
  std::uint64_t leftOver;
};

void PrintTo(const BlocksCase& c, std::ostream* os) {
  *os << c.name;
}

class BlocksToBuy : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(BlocksToBuy, AreBoughtWithTheReserveInPallets) {
  const BlocksCase& c = GetParam();
  // With no mortar and no mesh in the report, nothing but the blocks can shape the figures looked
  // at here.
  const OrderSheet sheet = Sheet(c.form, Report(c.count, "0", "0"), c.settings);
  // ASSERT ends the row at once and shows the sheet's own reason, so the figures of a sheet that
  // was not made are never compared.
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  const OrderFigures& f = sheet.Figures;
  EXPECT_EQ(f.BlocksWithReserve, c.withReserve);
  EXPECT_EQ(f.PiecesPerPallet, c.perPallet);
  EXPECT_EQ(f.Pallets, c.pallets);
  EXPECT_EQ(f.BlocksBought, c.bought);
  EXPECT_EQ(f.BlocksLeftOver, c.leftOver);
  const OrderLine* line = Find(sheet, OrderItem::Blocks);
  // Nothing to buy must mean no line at all, not a line with a quantity of 0.
  if (c.bought == 0) {
    EXPECT_EQ(line, nullptr);
  } else {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Quantity, c.bought);
  }
}

// A block of 0,054 m³. The default pallet of 1,8 m³ holds 33,3 of them, so 33, which leaves a
// remainder in most of the cases that use it.
void Block600x300(EstimateInput& in) {
  Block(in, 600, 300, 300, 26);
}

// The three roundings go different ways: the reserve up, the pieces on a pallet down, the pallets
// up. The defaults are a reserve of 5 %, a pallet of 1,8 m³ and buying by whole pallets. Rows that
// come out exactly whole catch arithmetic in doubles, where a last-bit error would add a block or
// take one off a pallet.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlocksToBuy,
    ::testing::Values(
        // 476 × 1,05 = 499,8 → 500; 1,8 m³ / (0,6 × 0,1 × 0,3 = 0,018 m³) = 100 a pallet;
        // 500 / 100 = 5 pallets.
        BlocksCase{"ReserveRoundsUp", Nothing, "476", Defaults, 500, 100, 5, 500, 0},
        // 400 × 1,25 = 500 exactly → 500, not 501.
        BlocksCase{"ReserveGivingAWholeNumber", Nothing, "400",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "25"); }, 500, 100, 5, 500, 0},
        // 100 × 1,1 = 110 exactly (as doubles, 110.00000000000001); 110 a pallet typed.
        BlocksCase{"ReserveOfTenPerCent", Nothing, "100",
                   [](OrderSettings& s) {
                     s.SetText(BlockReserve, "10");
                     // The typed count replaces the 100 that the volume would give. It is set
                     // equal to the expected 110 blocks on purpose: a reserve rounded to 111 would
                     // need a second pallet and buy 220, so the error would show in every figure.
                     s.SetText(PiecesPerPallet, "110");
                   },
                   110, 110, 1, 110, 0},
        // 476 with no reserve; 4,76 pallets → 5 → 500, 24 over.
        BlocksCase{"NoReserve", Nothing, "476",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "0"); }, 476, 100, 5, 500, 24},
        // 1 000 × 1,0333 = 1 033,3 → 1 034; 10,34 pallets → 11 → 1 100, 66 over.
        BlocksCase{"ReserveWithHundredths", Nothing, "1000",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "3,33"); }, 1034, 100, 11, 1100,
                   66},
        // 605 × 1,05 = 635,25 → 636; 1,8 / 0,054 = 33,3 → 33 a pallet; 636 / 33 = 19,27 → 20
        // pallets → 660, 24 over.
        BlocksCase{"TypicalHouse", Block600x300, "605", Defaults, 636, 33, 20, 660, 24},
        // The same loose: 636 bought, on 20 pallets, the last holding 636 − 19 × 33 = 9.
        BlocksCase{"Loose", Block600x300, "605",
                   [](OrderSettings& s) { s.SetItem(BuyBy, kBuyLoose); }, 636, 33, 20, 636, 0},
        // 40 a pallet typed: 636 / 40 = 15,9 → 16 → 640, 4 over.
        BlocksCase{"PiecesPerPalletTyped", Block600x300, "605",
                   [](OrderSettings& s) { s.SetText(PiecesPerPallet, "40"); }, 636, 40, 16, 640, 4},
        // 2 / 0,054 = 37,04 → 37 a pallet; 636 / 37 = 17,19 → 18 → 666, 30 over.
        BlocksCase{"PalletVolumeTyped", Block600x300, "605",
                   [](OrderSettings& s) { s.SetText(PalletVolume, "2"); }, 636, 37, 18, 666, 30},
        // 1,8 / (0,3 × 0,2 × 0,1 = 0,006) = 300 exactly.
        BlocksCase{"PalletHoldsAWholeNumber",
                   [](EstimateInput& in) { Block(in, 300, 200, 100, 5); }, "300",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "0"); }, 300, 300, 1, 300, 0},
        // 1,8 / (0,625 × 0,25 × 0,1152 = 0,018) = 100 exactly (in doubles 99.99999999999999).
        BlocksCase{"PalletOfADecimalBlock",
                   [](EstimateInput& in) { Block(in, 625, 250, ParseDecimal("115,2"), 9); }, "100",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "0"); }, 100, 100, 1, 100, 0},
        // 9 278 × 1,05 = 9 741,9 → 9 742; 1,8 / 0,00195 = 923,08 → 923; 9 742 / 923 = 10,55
        // → 11 → 10 153, 411 over.
        BlocksCase{"BrickSized", [](EstimateInput& in) { Block(in, 250, 120, 65, 3.6); }, "9278",
                   Defaults, 9742, 923, 11, 10153, 411},
        // 2 m³ a block, more than a pallet holds: no pallets, the blocks as counted.
        BlocksCase{"BlockLargerThanThePallet",
                   [](EstimateInput& in) { Block(in, 2000, 1000, 1000, 1000); }, "10",
                   [](OrderSettings& s) { s.SetText(BlockReserve, "0"); }, 10, 0, 0, 10, 0},
        BlocksCase{"NoBlocks", Nothing, "0", Defaults, 0, 0, 0, 0, 0},
        BlocksCase{"FewerThanNone", Nothing, "-53", Defaults, 0, 0, 0, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Glue or the cement-sand mix, in bags.

struct BinderCase {
  const char* name;
  // Decides between glue and the mix while the binder setting is left at its default: up to 5 mm
  // takes glue, anything above takes the mix.
  double joint;        // mm
  const char* mortar;  // the report's m³
  SettingsChange settings;
  bool glue;
  // The volume times the consumption per cubic metre times the loss, kept in grams so that 847,44
  // kg is the whole number 847440. It is the need, not the weight of the bags bought.
  std::uint64_t grams;  // needed, rounded up
  // The need divided by the weight of a bag and rounded up; 0 only when no binder is needed at
  // all, since even 99 g takes a bag.
  std::uint64_t bags;
};

void PrintTo(const BinderCase& c, std::ostream* os) {
  *os << c.name;
}

class GlueOrMix : public ::testing::TestWithParam<BinderCase> {};

TEST_P(GlueOrMix, IsBoughtInWholeBags) {
  const BinderCase& c = GetParam();
  // Built by hand and not through Sheet, because the joint comes from the row, and a FormChange is
  // a plain function pointer that cannot carry a value along.
  EstimateInput in = fixtures::StartValues();
  in.MortarThicknessMm = c.joint;
  OrderSettings s = OrderSettings::Defaults();
  c.settings(s);
  // The report always holds blocks, so the row without mortar shows that the binder's line goes
  // away on its own, not because the whole sheet is empty.
  const OrderSheet sheet = MakeOrderSheet(in, Report("476", c.mortar, "0"), s);
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  EXPECT_EQ(sheet.Figures.Glue, c.glue);
  EXPECT_EQ(sheet.Figures.BinderGramsNeeded, c.grams);
  EXPECT_EQ(sheet.Figures.Bags, c.bags);
  const OrderLine* line = Find(sheet, OrderItem::Binder);
  if (c.bags == 0) {
    EXPECT_EQ(line, nullptr);
  } else {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Quantity, c.bags);
  }
}

// The defaults behind the sums are 1 600 kg of glue or 1 800 kg of the mix per cubic metre of
// joint, a loss of 10 % and bags of 25 kg. The bag is chosen from a list by its position: item 0
// is 20 kg and item 3 is 50 kg. The mix at 1 800 kg with its loss gives the 1 980 used in the
// short sums.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlueOrMix,
    ::testing::Values(
        // A 10 mm joint takes the mix: 0,428 × 1 800 × 1,1 = 847,44 kg; / 25 = 33,9 → 34.
        BinderCase{"MixForTheStartJoint", 10, "0.428", Defaults, false, 847440, 34},
        // 5 mm takes glue: 0,817 × 1 600 × 1,1 = 1 437,92 kg; / 25 = 57,5 → 58.
        BinderCase{"GlueForAFiveMillimetreJoint", 5, "0.817", Defaults, true, 1437920, 58},
        // 0,3 × 1 600 × 1,1 = 528 kg; / 25 = 21,12 → 22.
        BinderCase{"GlueForTwoMillimetres", 2, "0.3", Defaults, true, 528000, 22},
        // 0,625 × 1 600 × 1,1 = 1 100 kg exactly: 44 bags, not 45.
        BinderCase{"ExactlyWholeBags", 5, "0.625", Defaults, true, 1100000, 44},
        // 1 437,92 / 50 = 28,76 → 29.
        BinderCase{"FiftyKilogramBags", 5, "0.817",
                   [](OrderSettings& s) { s.SetItem(BagWeight, 3); }, true, 1437920, 29},
        // 1 437,92 / 20 = 71,9 → 72.
        BinderCase{"TwentyKilogramBags", 5, "0.817",
                   [](OrderSettings& s) { s.SetItem(BagWeight, 0); }, true, 1437920, 72},
        // The buyer's mix on a thin joint: 0,817 × 1 800 × 1,1 = 1 617,66; / 25 = 64,7 → 65.
        BinderCase{"MixChosenForAThinJoint", 5, "0.817",
                   [](OrderSettings& s) { s.SetItem(OrderSetting::Binder, kBinderMix); }, false,
                   1617660, 65},
        // Glue chosen for 10 mm: 0,428 × 1 600 × 1,1 = 753,28; / 25 = 30,1 → 31.
        BinderCase{"GlueChosenForAThickJoint", 10, "0.428",
                   [](OrderSettings& s) { s.SetItem(OrderSetting::Binder, kBinderGlue); }, true,
                   753280, 31},
        // The buyer's own figures: 1 × 1 550,5 × 1,0 = 1 550,5; / 25 = 62,02 → 63.
        BinderCase{"OwnConsumptionWithoutLoss", 10, "1",
                   [](OrderSettings& s) {
                     // Typed as a buyer would, with a space between thousands and a decimal comma.
                     // With no loss the need is 1 550,5 kg; 62 bags hold 1 550 kg, so the last
                     // half kilogram takes the 63rd.
                     s.SetText(MixPerCubicMetre, "1 550,5");
                     s.SetText(BinderLoss, "0");
                   },
                   false, 1550500, 63},
        // 6 mm, which the form's list never gives, is above 5: the mix. 0,5 × 1 980 = 990; 39,6
        // → 40.
        BinderCase{"SixMillimetresTakeTheMix", 6, "0.5", Defaults, false, 990000, 40},
        // The report writes a very small volume in its exponent form: 5E-5 m³ × 1 980 = 0,099
        // kg, one bag.
        BinderCase{"ATinyVolume", 10, "5E-5", Defaults, false, 99, 1},
        BinderCase{"NoMortar", 10, "0", Defaults, false, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Mesh, in rolls.

struct MeshCase {
  const char* name;
  const char* mesh;  // the report's m
  SettingsChange settings;
  // The part of a roll that covers wall: its length minus the overlap, 50 000 - 300 = 49 700 mm by
  // default. The need is divided by this, not by the length on the label.
  std::uint64_t rollMillimetres;  // a roll less its overlap
  std::uint64_t rolls;
};

void PrintTo(const MeshCase& c, std::ostream* os) {
  *os << c.name;
}

class MeshRolls : public ::testing::TestWithParam<MeshCase> {};

// The block and mortar counts stay fixed so that only the mesh and its settings vary from row to
// row. The number of rolls is the need over the usable length, rounded up.
TEST_P(MeshRolls, IsBoughtInWholeRolls) {
  const MeshCase& c = GetParam();
  const OrderSheet sheet = Sheet(Nothing, Report("476", "0.428", c.mesh), c.settings);
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  EXPECT_EQ(sheet.Figures.Rolls, c.rolls);
  const OrderLine* line = Find(sheet, OrderItem::Mesh);
  // The usable length is compared only when rolls are bought. The 0 in the row without mesh fills
  // the field and claims nothing about the roll.
  if (c.rolls == 0) {
    EXPECT_EQ(line, nullptr);
  } else {
    EXPECT_EQ(sheet.Figures.RollMillimetres, c.rollMillimetres);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Quantity, c.rolls);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshRolls,
                         ::testing::Values(
                             // 48,39 / (50 − 0,3 = 49,7) = 0,97 → 1.
                             MeshCase{"StartValues", "48.39", Defaults, 49700, 1},
                             // 290,32 / 49,7 = 5,84 → 6.
                             MeshCase{"EveryRow", "290.32", Defaults, 49700, 6},
                             // 99,4 / 49,7 = 2 exactly.
                             MeshCase{"WholeRolls", "99.4", Defaults, 49700, 2},
                             // 99,5 / 49,7 = 2,002 → 3: the overlap takes a roll more than
                             // 99,5 / 50 would.
                             MeshCase{"AnOverlapThatTakesARoll", "99.5", Defaults, 49700, 3},
                             // 59,02 / 25 = 2,36 → 3.
                             MeshCase{"ShortRollsWithoutOverlap", "59.02",
                                      [](OrderSettings& s) {
                                        // Both settings are needed: shortening the roll alone
                                        // would leave the default overlap of 0,3 m and a usable
                                        // length of 24 700 mm instead of 25 000.
                                        s.SetText(MeshRollLength, "25");
                                        s.SetText(MeshOverlap, "0");
                                      },
                                      25000, 3},
                             MeshCase{"NoMesh", "0", Defaults, 0, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Lintels over the windows and doors.

struct LintelsCase {
  const char* name;
  FormChange form;
  SettingsChange settings;
  // Keyed by stock length, not by kind of opening, because windows and doors that need the same
  // length share one line: six window lintels and two door lintels of 1,7 m make {1700, 8}.
  std::map<std::uint64_t, std::uint64_t> pieces;  // by length in mm
  // Compared whole and in order, so an empty list asserts that the sheet has no notes. An opening
  // that gets no lintel must be explained here and not dropped silently.
  std::vector<std::string> notes;                 // the sheet's, "~" for the no-break spaces
};

void PrintTo(const LintelsCase& c, std::ostream* os) {
  *os << c.name;
}

class LintelsOverOpenings : public ::testing::TestWithParam<LintelsCase> {};

TEST_P(LintelsOverOpenings, ComeInStockLengths) {
  const LintelsCase& c = GetParam();
  // Starts from the typical house for its six windows and two doors. The report passed below stays
  // the same whatever a row does to the openings, so the lintels must follow from the form and the
  // settings.
  EstimateInput in = TypicalHouse();
  c.form(in);
  OrderSettings s = OrderSettings::Defaults();
  c.settings(s);
  const OrderSheet sheet = MakeOrderSheet(in, Report("605", "0.817", "59.02"), s);
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  std::map<std::uint64_t, std::uint64_t> pieces;
  std::uint64_t all = 0;
  for (const OrderLine& line : sheet.Lines) {
    if (line.Item != OrderItem::Lintels) continue;
    // "Перемычки 1,7 м"
    const std::string length = line.What.substr(line.What.find(' ') + 1);
    // The cut falls at the ordinary space after the word; the one before the unit is a no-break
    // space and is not matched. ParseDecimal takes the comma as a decimal point and stops at the
    // unit, so the text after the word reads as 1,7.
    const double metres = ParseDecimal(length);
    // Adding a half before the cut to an integer rounds to the nearest millimetre, so a product a
    // hair under 1300 does not become 1299. The count is assigned, not added: if one length were
    // split over two lines, the later would replace the earlier and the row would fail.
    pieces[static_cast<std::uint64_t>(metres * 1000 + 0.5)] = line.Quantity;
    all += line.Quantity;
  }
  EXPECT_EQ(pieces, c.pieces);
  // The figure for the whole sheet must equal the sum over the lines, which also notices a piece
  // counted there but not listed.
  EXPECT_EQ(sheet.Figures.Lintels, all);
  std::vector<std::string> notes;
  for (const std::string& note : c.notes) notes.push_back(Nb(note));
  EXPECT_EQ(sheet.Notes, notes);
}

// The length needed is the opening plus a bearing on each side, then the shortest stock length not
// below it: 1,15 + 2 × 0,25 = 1,65 takes 1,7. The number is the openings times the lintels side by
// side, which is the wall's blocks across divided by the lintel's width, rounded up. A lintel is
// as wide as a block unless its width is typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LintelsOverOpenings,
    ::testing::Values(
        // Windows: 1,15 + 2 × 0,25 = 1,65 → 1,7 m, 6 of them; doors: 0,8 + 0,5 = 1,3 → 1,3 m.
        LintelsCase{"TypicalHouse", Nothing, Defaults, {{1300, 2}, {1700, 6}}, {}},
        // Doors of 1,2 m: 1,7 m, the same as the windows': one line of 6 + 2 = 8.
        LintelsCase{"OneLengthForWindowsAndDoors",
                    [](EstimateInput& in) { in.DoorWidth = ParseDecimal("1,2"); },
                    Defaults,
                    {{1700, 8}},
                    {}},
        // Two layers of blocks: two side by side, 6 × 2 = 12 and 2 × 2 = 4.
        LintelsCase{"TwoLayers",
                    [](EstimateInput& in) { in.WallThicknessBlocks = 1; },
                    Defaults,
                    {{1300, 4}, {1700, 12}},
                    {}},
        // 250 mm lintels under a 300 mm block: 300 / 250 = 1,2 → 2 side by side.
        LintelsCase{"NarrowerLintels",
                    Nothing,
                    [](OrderSettings& s) { s.SetText(LintelWidth, "250"); },
                    {{1300, 4}, {1700, 12}},
                    {}},
        // 300 mm lintels under two layers: 600 / 300 = 2 (the joint between the layers aside).
        LintelsCase{"LintelsOfABlocksWidth",
                    [](EstimateInput& in) { in.WallThicknessBlocks = 1; },
                    [](OrderSettings& s) { s.SetText(LintelWidth, "300"); },
                    {{1300, 4}, {1700, 12}},
                    {}},
        // 2,6 + 0,5 = 3,1 m, longer than any stock length.
        LintelsCase{"WiderThanAnyStockLength",
                    [](EstimateInput& in) { in.WindowWidth = ParseDecimal("2,6"); },
                    Defaults,
                    {{1300, 2}},
                    {"Окна шириной 2,6~м: нужна перемычка не короче 3,1~м, а такой длины в списке "
                     "нет."}},
        LintelsCase{"WindowsByTheirArea",
                    [](EstimateInput& in) {
                      // The house's six windows and their width are still in the form, but the
                      // switch to a total area sets them aside. The doors keep their own line, and
                      // a note tells why the windows have none.
                      in.UseTotalWindowArea = true;
                      in.TotalWindowArea = 13;
                    },
                    Defaults,
                    {{1300, 2}},
                    {"Окна заданы общей площадью: перемычки над ними не посчитать без ширины "
                     "окна."}},
        LintelsCase{"AWindowWithoutAWidth",
                    [](EstimateInput& in) { in.WindowWidth = 0; },
                    Defaults,
                    {{1300, 2}},
                    {"Ширина окна не больше нуля: перемычки над ними не посчитаны."}},
        // No bearing: 1,0 m windows take 1,0 m, and the 0,8 m doors the shortest there is.
        LintelsCase{"NoBearing",
                    [](EstimateInput& in) { in.WindowWidth = 1; },
                    [](OrderSettings& s) { s.SetText(LintelBearing, "0"); },
                    {{1000, 8}},
                    {}},
        // The seller's own lengths: 1,65 → 2,0 m; 1,3 → 1,5 m.
        LintelsCase{"OwnStockLengths",
                    Nothing,
                    [](OrderSettings& s) { s.SetText(LintelLengths, "1,2; 1,5; 2,0"); },
                    {{1500, 2}, {2000, 6}},
                    {}},
        // A bearing of 300 mm: 0,8 + 0,6 = 1,4; 1,15 + 0,6 = 1,75 → 1,8.
        LintelsCase{"LongerBearing",
                    Nothing,
                    [](OrderSettings& s) { s.SetText(LintelBearing, "300"); },
                    {{1400, 2}, {1800, 6}},
                    {}},
        LintelsCase{"NoOpenings",
                    [](EstimateInput& in) {
                      // A count of zero and a negative count are treated alike: no lintels, and no
                      // note, since there is nothing left to explain.
                      in.WindowCount = 0;
                      in.DoorCount = -1;
                    },
                    Defaults,
                    {},
                    {}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Delivery: the weight, the places, the trips.

struct DeliveryCase {
  const char* name;
  FormChange form;
  const char* blocks;
  const char* mortar;
  const char* mesh;
  SettingsChange settings;
  // All that travels: the blocks bought, with those left over, the pallets, full bags, lintels,
  // and mesh rolls when their weight is given. A fraction of a gram goes up, so the typical
  // house's 19 664 666,67 g is 19 664 667.
  std::uint64_t cargoGrams;  // rounded up
  // The larger of two counts, each rounded up: weight over payload and pallets over places. It is
  // at least 1 as soon as anything is carried, even if nothing of it has a known weight.
  std::uint64_t trips;
  const char* quantityText = nullptr;  // as the sheet writes the trips, where it is checked
};

void PrintTo(const DeliveryCase& c, std::ostream* os) {
  *os << c.name;
}

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(Delivery, TakesTheTripsOfTheWeightOrOfThePlaces) {
  const DeliveryCase& c = GetParam();
  const OrderSheet sheet = Sheet(c.form, Report(c.blocks, c.mortar, c.mesh), c.settings);
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  EXPECT_EQ(sheet.Figures.CargoGrams, c.cargoGrams);
  EXPECT_EQ(sheet.Figures.Trips, c.trips);
  const OrderLine* line = Find(sheet, OrderItem::Delivery);
  if (c.trips == 0) {
    EXPECT_EQ(line, nullptr);
  } else {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Quantity, c.trips);
    // Rows that give no text leave the pointer null and check just the count. Those that do also
    // check the form of the noun, which changes with the number: 1 рейс, 2 рейса, 9 рейсов.
    if (c.quantityText) {
      EXPECT_EQ(line->QuantityText, Nb(c.quantityText));
    }
    // The spreadsheet's unit stays the word itself.
    EXPECT_EQ(line->Unit, "рейс");
  }
}

// Removes the default 5 %, so the count in a row is the count bought when it fills whole pallets:
// 4 000 blocks at 100 a pallet are exactly 40 pallets, and the weight can be worked out straight
// from the row.
void NoReserve(OrderSettings& s) {
  s.SetText(BlockReserve, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Delivery,
    ::testing::Values(
        // 660 × 26 = 17 160 kg of blocks, 20 × 25 = 500 of pallets, 58 × 25 = 1 450 of glue,
        // lintels (2 × 1,3 + 6 × 1,7 = 12,8 m) × 26 / 0,6 = 554,67: 19 664,67 kg, under 20 t;
        // 20 pallets on 33 places: 1 trip.
        DeliveryCase{"TypicalHouse", [](EstimateInput& in) { in = TypicalHouse(); }, "605", "0.817",
                     "59.02", Defaults, 19664667, 1, "1~рейс"},
        // 4 000 blocks of 1 kg on 40 pallets: 4 000 + 40 × 25 = 5 000 kg, 1 trip by weight;
        // 40 / 33 places = 1,2 → 2 trips.
        DeliveryCase{"PlacesDecide", [](EstimateInput& in) { in.BlockWeightKg = 1; }, "4000", "0",
                     "0", NoReserve, 5000000, 2, "2~рейса"},
        // 1 650 blocks of 26 kg, 33 a pallet, on 50 pallets: 42 900 + 1 250 = 44 150 kg; / 20 t
        // = 2,2 → 3 trips; 50 / 33 = 1,5 → 2.
        DeliveryCase{"WeightDecides", Block600x300, "1650", "0", "0", NoReserve, 44150000, 3,
                     "3~рейса"},
        // The same on a lorry of 5,5 t and 10 places: 44 150 / 5 500 = 8,03 → 9; 50 / 10 = 5.
        DeliveryCase{"OwnLorry", Block600x300, "1650", "0", "0",
                     [](OrderSettings& s) {
                       // A row takes a single function for its settings, so the shared change is
                       // called from inside the row's own lambda.
                       NoReserve(s);
                       // Typed in tonnes: 5,5 stands for 5 500 kg. Eight trips would carry 44 000
                       // kg, 150 kg short of the cargo, so the ninth is needed.
                       s.SetText(LorryPayload, "5,5");
                       s.SetText(LorryPlaces, "10");
                     },
                     44150000, 9, "9~рейсов"},
        // 1 000 blocks of 20 kg on weightless pallets: 20 000 kg exactly, 1 trip.
        DeliveryCase{"ExactlyThePayload", [](EstimateInput& in) { in.BlockWeightKg = 20; }, "1000",
                     "0", "0",
                     [](OrderSettings& s) {
                       NoReserve(s);
                       // Without this the ten pallets would add 250 kg to the 20 000 kg of blocks,
                       // and a second trip would be due. The row needs the cargo to equal the
                       // payload to the kilogram, to show that a full lorry is not yet too full.
                       s.SetText(PalletWeight, "0");
                     },
                     20000000, 1},
        // 1 000 × 20,001 = 20 001 kg: 2 trips.
        DeliveryCase{"JustOverThePayload",
                     [](EstimateInput& in) { in.BlockWeightKg = ParseDecimal("20.001"); }, "1000",
                     "0", "0",
                     [](OrderSettings& s) {
                       NoReserve(s);
                       // With weightless pallets, the one kilogram above the payload is the only
                       // thing that can cause the second trip.
                       s.SetText(PalletWeight, "0");
                     },
                     20001000, 2},
        // 6 rolls of 2,5 kg: 15 kg, 1 trip.
        DeliveryCase{"OnlyMeshWeighed", Nothing, "0", "0", "290.32",
                     [](OrderSettings& s) { s.SetText(MeshRollWeight, "2,5"); }, 15000, 1},
        // Rolls of no given weight still travel: 1 trip.
        DeliveryCase{"OnlyMeshUnweighed", Nothing, "0", "0", "290.32", Defaults, 0, 1},
        DeliveryCase{"NothingToCarry", Nothing, "0", "0", "0", Defaults, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Money: every line's cost, none without a price, and the total.

struct MoneyCase {
  const char* name;
  FormChange form;
  const char* blocks;
  SettingsChange settings;
  // Each line's cost in kopecks, in the sheet's order; none for a line without a price.
  std::vector<std::pair<OrderItem, std::optional<std::int64_t>>> costs;
  // In kopecks, the sum of the costs that are known. It is 0 both when nothing has a price and
  // when the only price typed is 0; the list of unpriced lines tells the two apart.
  std::int64_t total;
  // Short names in the order of the lines. A pallet deposit that was not typed is absent from here
  // too: it means no deposit, not a missing price.
  std::vector<std::string> unpriced;  // what the total leaves out
};

void PrintTo(const MoneyCase& c, std::ostream* os) {
  *os << c.name;
}

class Money : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(Money, EveryLineCostsWholeKopecks) {
  const MoneyCase& c = GetParam();
  // The same mortar and mesh serve every row. With the start form's thick joint they give 34 bags
  // of the mix and one roll; rows that switch to the typical house have a 5 mm joint, so their
  // binder is named as glue.
  const OrderSheet sheet = Sheet(c.form, Report(c.blocks, "0.428", "48.39"), c.settings);
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  std::vector<std::pair<OrderItem, std::optional<std::int64_t>>> costs;
  // A list of pairs and not a map, because the order of the lines matters and lintels may appear
  // twice, once for each length.
  for (const OrderLine& line : sheet.Lines) costs.emplace_back(line.Item, line.Cost);
  EXPECT_EQ(costs, c.costs);
  EXPECT_EQ(sheet.Total, c.total);
  EXPECT_EQ(sheet.Unpriced, c.unpriced);
}

// The binder is called "смесь" here because the start form's joint takes the mix. Rows for the
// typical house write their own list with "клей" in that place.
const std::vector<std::string> kAllUnpriced = {"блоки", "смесь", "сетка", "доставка"};
const std::vector<std::string> kUnpricedButBlocks = {"смесь", "сетка", "доставка"};

// Marks a line without a price, which is not the same as a cost of 0: TypedZeroIsFree expects 0
// for the delivery and leaves it out of the unpriced names.
constexpr std::nullopt_t kNone = std::nullopt;
using I = OrderItem;

// A cost is the quantity bought times the price, rounded once for each line to the nearest kopeck,
// a half going up. For the blocks a typed price comes first, then the form's, but the form's is a
// price per piece and is not used once the unit is the cubic metre.
INSTANTIATE_TEST_SUITE_P(
    Cases, Money,
    ::testing::Values(
        // 500 blocks (476 × 1,05 → 500, 5 pallets), 34 bags of the mix, 1 roll, 1 trip.
        MoneyCase{"NoPrices",
                  Nothing,
                  "476",
                  Defaults,
                  {{I::Blocks, kNone}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
                  0,
                  kAllUnpriced},
        // 500 × 81,00 = 40 500,00.
        MoneyCase{
            "PerPiece",
            Nothing,
            "476",
            [](OrderSettings& s) { s.SetText(BlockPrice, "81"); },
            {{I::Blocks, 4050000}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
            4050000,
            kUnpricedButBlocks},
        // The form's «Цена»: 500 × 150,55 = 75 275,00.
        MoneyCase{
            "TheFormsPrice",
            [](EstimateInput& in) { in.BlockPrice = ParseDecimal("150,55"); },
            "476",
            Defaults,
            {{I::Blocks, 7527500}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
            7527500,
            kUnpricedButBlocks},
        // A price typed in the sheet comes before the form's.
        MoneyCase{
            "TypedBeforeTheForms",
            [](EstimateInput& in) { in.BlockPrice = 150; },
            "476",
            [](OrderSettings& s) { s.SetText(BlockPrice, "80,50"); },
            {{I::Blocks, 4025000}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
            4025000,
            kUnpricedButBlocks},
        // A price typed as 0 is free.
        MoneyCase{"TypedZeroIsFree",
                  Nothing,
                  "476",
                  [](OrderSettings& s) { s.SetText(TripPrice, "0"); },
                  {{I::Blocks, kNone}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, 0}},
                  0,
                  {"блоки", "смесь", "сетка"}},
        // The form's per-piece price does not stand for a price per m³.
        MoneyCase{"PerCubicMetreNotTyped",
                  [](EstimateInput& in) { in.BlockPrice = 150; },
                  "476",
                  [](OrderSettings& s) { s.SetItem(BlockPriceUnit, kPricePerCubicMetre); },
                  {{I::Blocks, kNone}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
                  0,
                  kAllUnpriced},
        // 500 × 0,018 = 9 m³ × 4 500,00 = 40 500,00.
        MoneyCase{
            "PerCubicMetre",
            Nothing,
            "476",
            [](OrderSettings& s) {
              // The unit has to change with the price, or 4 500 would be taken for one block. A
              // block of 0,018 m³ then costs 81, so the cost must equal that of the row priced per
              // piece.
              s.SetItem(BlockPriceUnit, kPricePerCubicMetre);
              s.SetText(BlockPrice, "4 500");
            },
            {{I::Blocks, 4050000}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
            4050000,
            kUnpricedButBlocks},
        // 9 m³ × 4 333,33 = 38 999,97.
        MoneyCase{
            "PerCubicMetreToTheKopeck",
            Nothing,
            "476",
            [](OrderSettings& s) {
              // Shows that the line is rounded and not the piece: one block comes to 77,99994 р,
              // and rounding that to 78,00 first would give 39 000,00 instead of 38 999,97.
              s.SetItem(BlockPriceUnit, kPricePerCubicMetre);
              s.SetText(BlockPrice, "4333,33");
            },
            {{I::Blocks, 3899997}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
            3899997,
            kUnpricedButBlocks},
        // One block bought loose, 0,018 m³ × 2,50 = 0,045 р: half a kopeck goes up, 5 kopecks.
        MoneyCase{"HalfAKopeckGoesUp",
                  Nothing,
                  "1",
                  [](OrderSettings& s) {
                    // Both this and buying loose are needed to end up with a single block: the
                    // default reserve turns 1,05 into 2, and whole pallets would turn it into 100.
                    NoReserve(s);
                    s.SetItem(BuyBy, kBuyLoose);
                    s.SetItem(BlockPriceUnit, kPricePerCubicMetre);
                    s.SetText(BlockPrice, "2,50");
                  },
                  {{I::Blocks, 5}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
                  5,
                  kUnpricedButBlocks},
        // 0,018 × 2,20 = 0,0396 р: 4 kopecks.
        MoneyCase{"LessThanHalfAKopeckGoesDown",
                  Nothing,
                  "1",
                  [](OrderSettings& s) {
                    NoReserve(s);
                    s.SetItem(BuyBy, kBuyLoose);
                    s.SetItem(BlockPriceUnit, kPricePerCubicMetre);
                    s.SetText(BlockPrice, "2,20");
                  },
                  {{I::Blocks, 4}, {I::Binder, kNone}, {I::Mesh, kNone}, {I::Delivery, kNone}},
                  4,
                  kUnpricedButBlocks},
        // 500 × 81 = 40 500; 5 pallets × 150 = 750; 34 bags × 389,90 = 13 256,60; 1 roll ×
        // 1 200; 1 trip × 9 000: 64 706,60 in all.
        MoneyCase{"EveryPrice",
                  Nothing,
                  "476",
                  [](OrderSettings& s) {
                    // Every price the sheet can ask for on these lines is typed, so nothing is
                    // left out of the total. The deposit counts in it like any other line,
                    // although the money comes back.
                    s.SetText(BlockPrice, "81");
                    s.SetText(PalletDeposit, "150");
                    s.SetText(BagPrice, "389,90");
                    s.SetText(MeshRollPrice, "1 200");
                    s.SetText(TripPrice, "9 000");
                  },
                  {{I::Blocks, 4050000},
                   {I::PalletDeposit, 75000},
                   {I::Binder, 1325660},
                   {I::Mesh, 120000},
                   {I::Delivery, 900000}},
                  6470660,
                  {}},
        // Loose pieces come on pallets too, and pay their deposit: 500 on 5 pallets × 150.
        MoneyCase{"DepositOnLoosePieces",
                  Nothing,
                  "476",
                  [](OrderSettings& s) {
                    // The deposit follows the number of pallets and not the way the blocks are
                    // bought, so its cost is the same 750,00 р as in the row with whole pallets.
                    s.SetItem(BuyBy, kBuyLoose);
                    s.SetText(PalletDeposit, "150");
                  },
                  {{I::Blocks, kNone},
                   {I::PalletDeposit, 75000},
                   {I::Binder, kNone},
                   {I::Mesh, kNone},
                   {I::Delivery, kNone}},
                  75000,
                  {"блоки", "смесь", "сетка", "доставка"}},
        // Lintels by the metre: 2 × 1,3 × 1 000 = 2 600; 6 × 1,7 × 1 000 = 10 200.
        MoneyCase{"LintelsByTheMetre",
                  [](EstimateInput& in) { in = TypicalHouse(); },
                  "605",
                  [](OrderSettings& s) {
                    // By the metre, what counts is the stock length that is paid for, not the
                    // length the opening needs: the windows are charged for 1,7 m each although
                    // 1,65 would do.
                    s.SetItem(LintelPriceUnit, kPricePerMetre);
                    s.SetText(LintelPrice, "1 000");
                  },
                  {{I::Blocks, kNone},
                   {I::Binder, kNone},
                   {I::Mesh, kNone},
                   {I::Lintels, 260000},
                   {I::Lintels, 1020000},
                   {I::Delivery, kNone}},
                  1280000,
                  {"блоки", "клей", "сетка", "доставка"}},
        // By the piece: 2 × 1 250 = 2 500; 6 × 1 250 = 7 500.
        MoneyCase{"LintelsByThePiece",
                  [](EstimateInput& in) { in = TypicalHouse(); },
                  "605",
                  [](OrderSettings& s) { s.SetText(LintelPrice, "1 250"); },
                  {{I::Blocks, kNone},
                   {I::Binder, kNone},
                   {I::Mesh, kNone},
                   {I::Lintels, 250000},
                   {I::Lintels, 750000},
                   {I::Delivery, kNone}},
                  1000000,
                  {"блоки", "клей", "сетка", "доставка"}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// The typical house's sheet as a whole: what the front ends show, copy, save and print.

OrderSettings TypicalPrices() {
  // Gives a price to every line the typical house produces, so that the sheet shows a full total
  // with nothing left out. The blocks are priced per cubic metre, which makes the sheet also work
  // out the price of a piece.
  OrderSettings s = OrderSettings::Defaults();
  s.SetItem(BlockPriceUnit, kPricePerCubicMetre);
  s.SetText(BlockPrice, "4 500");
  s.SetText(PalletDeposit, "250");
  s.SetText(BagPrice, "450");
  s.SetText(MeshRollPrice, "1 200");
  s.SetText(LintelPrice, "1 250");
  s.SetText(TripPrice, "9 000");
  return s;
}

// Unlike the tables above, this runs the calculation itself, since CalculateOrderSheet gets only
// the form and the settings. A change in how the estimate counts blocks, joint or mesh therefore
// shows here as well as a change in the sheet's wording.
TEST(TypicalHouse, ItsSheetAsPrinted) {
  // The report: 605 blocks, 0,817 m³ of joint, 59,02 m of mesh. Blocks: 605 × 1,05 = 635,25
  // → 636, 33 a pallet → 20 pallets → 660; 660 × 0,054 = 35,64 m³ × 4 500 = 160 380. Deposit
  // 20 × 250 = 5 000. Glue 0,817 × 1 600 × 1,1 = 1 437,92 kg → 58 bags × 450 = 26 100. Mesh
  // 59,02 / 49,7 → 2 rolls × 1 200 = 2 400. Lintels 2 × 1 250 + 6 × 1 250 = 10 000. One trip
  // 9 000. In all 212 880.
  const OrderSheet sheet = CalculateOrderSheet(TypicalHouse(), TypicalPrices());
  ASSERT_TRUE(sheet.Ready()) << sheet.Reason;
  const std::vector<std::string> expected = {
      "Что купить",
      "Блоки 600×300×300~мм: 660~шт, 4~500,00~р за м³, 160~380,00~р (по отчёту 605~шт, с "
      "запасом 5~% — 636~шт; 20~поддонов по 33~шт — столько целых блоков в 1,8~м³, сверх "
      "запаса 24~шт; 35,64~м³, 17~160~кг; за штуку 243,00~р)",
      "Залог за поддоны: 20~шт, 250,00~р за поддон, 5~000,00~р (возвращается, когда поддоны "
      "отдают продавцу)",
      "Клей для блоков, мешки 25~кг: 58~шт, 450,00~р за мешок, 26~100,00~р (шов по отчёту "
      "0,817~м³ × 1~600~кг/м³, с запасом 10~% — 1~437,92~кг; в мешках 1~450~кг)",
      "Кладочная сетка, рулоны 50~м: 2~шт, 1~200,00~р за рулон, 2~400,00~р (по отчёту 59,02~м, "
      "с рулона 49,7~м за вычетом нахлёста 0,3~м)",
      "Перемычки 1,3~м: 2~шт, 1~250,00~р за шт, 2~500,00~р (двери шириной 0,8~м, нужна не "
      "короче 1,3~м: 2~шт)",
      "Перемычки 1,7~м: 6~шт, 1~250,00~р за шт, 7~500,00~р (окна шириной 1,15~м, нужна не "
      "короче 1,65~м: 6~шт; вес 43,333~кг на метр, как у блоков в ряд)",
      "Доставка, машина 20~т, 33~места: 1~рейс, 9~000,00~р за рейс, 9~000,00~р (груз 19,665~т: "
      "блоки 17~160~кг, поддоны 500~кг, клей 1~450~кг, перемычки 554,7~кг; 20~поддонов на "
      "33~места в машине; рейсов по весу 1, по местам 1; не взвешены: сетка — вес рулона не "
      "задан)",
      "Итого: 212~880,00~р, из них возвратный залог 5~000,00~р",
  };
  // The marks are replaced line by line before comparing, so a plain space where the sheet should
  // write a no-break one, or the reverse, fails the test.
  std::vector<std::string> lines;
  for (const std::string& line : expected) lines.push_back(Nb(line));
  // The printed form is the heading, one line for each order line with its notes in brackets, and
  // the total. Comparing the whole list also fixes the order and catches an extra line.
  EXPECT_EQ(OrderSheetPrintLines(sheet), lines);
  EXPECT_EQ(sheet.Total, 21288000);
  EXPECT_TRUE(sheet.Unpriced.empty());
  EXPECT_TRUE(sheet.Notes.empty());
  // The summary above the page's report.
  ASSERT_EQ(sheet.Summary.size(), 3u);
  EXPECT_EQ(sheet.Summary[0].Label, "Блоки");
  EXPECT_EQ(sheet.Summary[0].Value, Nb("660~шт: 20~поддонов по 33~шт"));
  EXPECT_EQ(sheet.Summary[1].Label, "Клей");
  EXPECT_EQ(sheet.Summary[1].Value, Nb("58~мешков по 25~кг"));
  EXPECT_EQ(sheet.Summary[2].Label, "Итого");
  EXPECT_EQ(sheet.Summary[2].Value, Nb("212~880,00~р, из них возвратный залог 5~000,00~р"));
  // Each line's own texts, as a table shows them.
  const OrderLine& blocks = sheet.Lines.front();
  EXPECT_EQ(blocks.QuantityText, Nb("660~шт"));
  EXPECT_EQ(blocks.PriceText, Nb("4~500,00~р за м³"));
  EXPECT_EQ(blocks.CostText, Nb("160~380,00~р"));
  // The number behind the text is in kopecks, so 4 500,00 р is 450000, and it belongs to the unit
  // named beside it, here a cubic metre and not one block.
  EXPECT_EQ(blocks.Price, 450000);
  EXPECT_EQ(blocks.PriceUnit, "м³");
}

TEST(TypicalHouse, ItsSheetAsASpreadsheetReadsIt) {
  const OrderSheet sheet = CalculateOrderSheet(TypicalHouse(), TypicalPrices());
  const std::string csv = OrderSheetCsv(sheet);
  // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
  // encoding; without it the Cyrillic may be read in an older code page.
  ASSERT_TRUE(csv.starts_with("\xEF\xBB\xBF"));
  // Semicolons part the cells because the numbers use a decimal comma. Number cells carry neither
  // thousands spaces nor a unit, so 160 380,00 р is written 160380,00 and can be read as a number.
  // A cell is quoted when it holds a semicolon; the deposit's note has just a comma and stays
  // bare.
  const std::string expected =
      Nb("\xEF\xBB\xBFЧто;Количество;Ед.;Цена, р;Цена за;Стоимость, р;Примечание\r\n"
         "Блоки 600×300×300~мм;660;шт;4500,00;м³;160380,00;\"по отчёту 605~шт, с запасом 5~% — "
         "636~шт; 20~поддонов по 33~шт — столько целых блоков в 1,8~м³, сверх запаса 24~шт; "
         "35,64~м³, 17~160~кг; за штуку 243,00~р\"\r\n"
         "Залог за поддоны;20;шт;250,00;поддон;5000,00;возвращается, когда поддоны отдают "
         "продавцу\r\n"
         "Клей для блоков, мешки 25~кг;58;шт;450,00;мешок;26100,00;\"шов по отчёту 0,817~м³ × "
         "1~600~кг/м³, с запасом 10~% — 1~437,92~кг; в мешках 1~450~кг\"\r\n"
         "Кладочная сетка, рулоны 50~м;2;шт;1200,00;рулон;2400,00;по отчёту 59,02~м, с рулона "
         "49,7~м за вычетом нахлёста 0,3~м\r\n"
         "Перемычки 1,3~м;2;шт;1250,00;шт;2500,00;двери шириной 0,8~м, нужна не короче 1,3~м: "
         "2~шт\r\n"
         "Перемычки 1,7~м;6;шт;1250,00;шт;7500,00;\"окна шириной 1,15~м, нужна не короче 1,65~м: "
         "6~шт; вес 43,333~кг на метр, как у блоков в ряд\"\r\n"
         "Доставка, машина 20~т, 33~места;1;рейс;9000,00;рейс;9000,00;\"груз 19,665~т: блоки "
         "17~160~кг, поддоны 500~кг, клей 1~450~кг, перемычки 554,7~кг; 20~поддонов на 33~места в "
         "машине; рейсов по весу 1, по местам 1; не взвешены: сетка — вес рулона не задан\"\r\n"
         "Итого;;;;;212880,00;\r\n");
  EXPECT_EQ(csv, expected);
  // The clipboard's text: the same cells, a tab between them, no quotes.
  const std::string text = OrderSheetClipboardText(sheet);
  EXPECT_TRUE(
      text.starts_with("Что\tКоличество\tЕд.\tЦена, р\tЦена за\tСтоимость, р\t"
                       "Примечание\n"));
  // The stock length and the note keep their no-break spaces here, while the price and cost cells
  // are plain digits, as in the CSV.
  EXPECT_NE(text.find(Nb("Перемычки 1,3~м\t2\tшт\t1250,00\tшт\t2500,00\tдвери шириной 0,8~м, "
                         "нужна не короче 1,3~м: 2~шт\n")),
            std::string::npos);
  // Six tabs make the same seven cells as in the heading, so the total falls under the column of
  // costs.
  EXPECT_TRUE(text.ends_with("Итого\t\t\t\t\t212880,00\t\n"));
  // Notes with semicolons need no quoting here, because the tab is what parts the cells. Line ends
  // are a single line feed, where the CSV has a carriage return as well.
  EXPECT_EQ(text.find('"'), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Without prices every line says so, and the total says it has none to add up.
TEST(TypicalHouse, WithoutPrices) {
  const OrderSheet sheet = CalculateOrderSheet(TypicalHouse(), OrderSettings::Defaults());
  ASSERT_TRUE(sheet.Ready());
  // Holds for every line because the default settings give no deposit; with one typed, that line
  // would have a price of its own.
  for (const OrderLine& line : sheet.Lines) {
    EXPECT_EQ(line.PriceText, "цена не указана") << line.What;
    EXPECT_EQ(line.CostText, "нет цены") << line.What;
  }
  // The names follow the order of the lines, and the two lines of lintels are named once.
  EXPECT_EQ(sheet.Unpriced,
            (std::vector<std::string>{"блоки", "клей", "сетка", "перемычки", "доставка"}));
  EXPECT_EQ(sheet.TotalText, "цены не указаны");
  // Element 1 is the first order line, after the heading. Both sides are cut at 60 bytes, not
  // letters, so the cut may fall inside a two-byte character, but it falls at the same place in
  // each.
  EXPECT_EQ(OrderSheetPrintLines(sheet)[1].substr(0, 60),
            Nb("Блоки 600×300×300~мм: 660~шт, цена не указана (по отчёту").substr(0, 60));
  // In the CSV the cells of a price stay empty, and the note says why.
  EXPECT_NE(OrderSheetCsv(sheet).find("Кладочная сетка, рулоны 50" + Nb("~") +
                                      "м;2;шт;;;;\"цена не указана; по отчёту"),
            std::string::npos);
  // Six semicolons leave the total's cost cell empty and put the explanation in the last column,
  // so a spreadsheet does not take a missing total for 0.
  EXPECT_TRUE(OrderSheetCsv(sheet).ends_with(
      "Итого;;;;;;без цены и не входят: блоки, клей, сетка, перемычки, доставка\r\n"));
}

// Some prices: the total of those, and what it leaves out.
TEST(TypicalHouse, WithSomePrices) {
  // The price unit stays at its default, one piece. 660 × 243 gives 160 380, the same cost as 4
  // 500 per cubic metre gives in TypicalPrices, so the two ways of pricing can be checked against
  // each other.
  OrderSettings s = OrderSettings::Defaults();
  s.SetText(BlockPrice, "243");
  s.SetText(TripPrice, "9 000");
  const OrderSheet sheet = CalculateOrderSheet(TypicalHouse(), s);
  // 660 × 243 = 160 380 and 9 000.
  EXPECT_EQ(sheet.Total, 16938000);
  // The price per m³ beside it: 243 / 0,054 = 4 500.
  EXPECT_EQ(sheet.Lines.front().Notes.back(), Nb("за м³ 4~500,00~р"));
  // A partial total must never stand alone: the names of the lines without a price follow it, and
  // the summary repeats the very same text.
  EXPECT_EQ(sheet.TotalText, Nb("169~380,00~р; без цены и не входят: клей, сетка, перемычки"));
  EXPECT_EQ(sheet.Summary.back().Value, sheet.TotalText);
}

// ---------------------------------------------------------------------------------------------
// When the sheet has nothing to show, it says why, in every form it takes.

TEST(NoSheet, AfterAFault) {
  EstimateInput in = fixtures::StartValues();
  Block(in, 0, 0, 0, 6.7);  // stops the calculation: "Floating point division by zero"
  const OrderSheet sheet = CalculateOrderSheet(in, OrderSettings::Defaults());
  // The status tells callers which kind of stop it was, and the reason puts the fault into
  // Russian. The checks below follow that one sentence through the summary, the printed lines and
  // the CSV.
  EXPECT_EQ(sheet.Status, OrderSheetStatus::CalculationFault);
  const std::string reason = "Заказ не составлен: расчёт остановлен ошибкой «Деление на ноль».";
  EXPECT_EQ(sheet.Reason, reason);
  // No half-made order: when the sheet is not ready, its list of lines must be empty, which the
  // random test asserts for every kind of stop.
  EXPECT_TRUE(sheet.Lines.empty());
  ASSERT_EQ(sheet.Summary.size(), 1u);
  EXPECT_EQ(sheet.Summary[0].Label, "Что купить");
  EXPECT_EQ(sheet.Summary[0].Value, reason);
  EXPECT_EQ(OrderSheetPrintLines(sheet), (std::vector<std::string>{"Что купить", reason}));
  // The reason stands in the first of the seven columns and the other six stay empty, so the row
  // still matches the heading. There is no total row in this case.
  EXPECT_EQ(OrderSheetCsv(sheet),
            "\xEF\xBB\xBFЧто;Количество;Ед.;Цена, р;Цена за;Стоимость, р;Примечание\r\n" + reason +
                ";;;;;;\r\n");
}

// A report whose rounding faulted (its lines cut short) is no report to order from either.
TEST(NoSheet, AfterAFaultInTheReport) {
  // All three lines are filled with usable values, so the fault set next is the only thing that
  // can stop the sheet.
  ReportData report = Report("476", "0.428", "48.39");
  report.Fault = FloatFault(FloatFaultKind::Overflow);
  const OrderSheet sheet =
      MakeOrderSheet(fixtures::StartValues(), report, OrderSettings::Defaults());
  EXPECT_EQ(sheet.Status, OrderSheetStatus::CalculationFault);
  EXPECT_EQ(sheet.Reason,
            "Заказ не составлен: расчёт остановлен ошибкой «Переполнение при вычислении».");
}

TEST(NoSheet, WhileASettingIsRefused) {
  OrderSettings s = OrderSettings::Defaults();
  // SetText keeps whatever is typed, and the check comes when the sheet is made. Two settings from
  // different groups are wrong at once, to show that every refusal is collected and not just the
  // first.
  s.SetText(BlockReserve, "50");
  s.SetText(TripPrice, "-1");
  const OrderSheet sheet = CalculateOrderSheet(fixtures::StartValues(), s);
  EXPECT_EQ(sheet.Status, OrderSheetStatus::RefusedSettings);
  EXPECT_EQ(sheet.Reason, "Заказ не составлен: не все настройки приняты.");
  const std::vector<std::string> refusals = {
      Nb("Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть от 0 до 30~%."),
      "Поле «Что купить → Доставка → Цена рейса» не может быть отрицательным."};
  // Each refusal gives the path to the field and then the same kind of problem text that the
  // settings tests expect, in the order of the settings and not of typing.
  EXPECT_EQ(sheet.Refusals, refusals);
  EXPECT_EQ(OrderSheetPrintLines(sheet),
            (std::vector<std::string>{"Что купить", sheet.Reason, refusals[0], refusals[1]}));
}

TEST(NoSheet, ForMoreThanAnyOrderHolds) {
  // 2 000 000 000 blocks.
  OrderSheet sheet = Sheet(Nothing, Report("2000000000", "0", "0"), Defaults);
  EXPECT_EQ(sheet.Status, OrderSheetStatus::TooLarge);
  EXPECT_EQ(sheet.Reason, "Заказ не составлен: слишком много для одного заказа (блоков).");
  // 1 000 000 000 blocks, the most, with a reserve of 0: still an order.
  sheet = Sheet(Nothing, Report("1000000000", "0", "0"), NoReserve);
  // The limit itself is allowed; only a count above it is refused.
  EXPECT_TRUE(sheet.Ready()) << sheet.Reason;
  // At a hundred million roubles each: 10^17 р, beyond 10^13 р a line.
  sheet = Sheet(Nothing, Report("1000000000", "0", "0"), [](OrderSettings& s) {
    // The price is the highest a setting accepts, so it is the product that is refused. In kopecks
    // it would be 10^19, more than a signed 64-bit cost can hold, which is why the check must come
    // before the multiplication is relied on.
    NoReserve(s);
    s.SetText(BlockPrice, "100 000 000");
  });
  // The reason names which line's cost went over the limit, unlike the case above, where the count
  // of blocks itself was too large.
  EXPECT_EQ(sheet.Status, OrderSheetStatus::TooLarge);
  EXPECT_EQ(sheet.Reason,
            "Заказ не составлен: слишком много для одного заказа (стоимость: блоки).");
}

// With nothing to buy, the sheet is made and says so.
TEST(NoSheet, NothingToBuy) {
  const OrderSheet sheet = Sheet(Nothing, Report("-12", "-0.011", "0"), Defaults);
  // An empty order is not a failure: the sheet is ready, has no lines and explains itself in its
  // notes. Negative counts from the report are treated as nothing to buy and do not reduce
  // anything else.
  ASSERT_TRUE(sheet.Ready());
  EXPECT_TRUE(sheet.Lines.empty());
  EXPECT_EQ(sheet.Notes,
            (std::vector<std::string>{
                "Покупать нечего.",
                Nb("Блоков по отчёту −12~шт: проёмы больше стен, блоки и кладочная смесь не "
                   "нужны.")}));
  EXPECT_EQ(sheet.Summary[0].Value, "не нужны");
  // With no lines at all nothing lacks a price, so the total is a plain zero and not the "цены не
  // указаны" of a sheet whose lines have none.
  EXPECT_EQ(sheet.TotalText, Nb("0,00~р"));
}

// ---------------------------------------------------------------------------------------------
// The settings: how each is read, as typed.

struct SettingCase {
  const char* name;
  OrderSetting setting;
  std::string text;                   // "~" for a no-break space
  // Scaled to a whole number, so nothing is lost in binary: the reserve has two decimals, and 7,5
  // % is 750. Empty stands both for a refused text and for an accepted blank; the problem text
  // tells them apart.
  std::optional<std::int64_t> value;  // in units of 10^-decimals, when accepted and not empty
  std::string problem;                // empty when accepted
};

void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingText : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingText, IsReadAsTyped) {
  const SettingCase& c = GetParam();
  OrderSettings s = OrderSettings::Defaults();
  s.SetText(c.setting, Nb(c.text));
  // An accepted text gives an empty problem. The wording is compared in full because it is what
  // the user reads after the field's name.
  EXPECT_EQ(OrderSettingProblem(s, c.setting), Nb(c.problem));
  const auto read = ReadSettings(s);
  // ReadSettings gives all the settings or none. The others are at their defaults, which are
  // accepted, so whether it succeeds depends on this text alone.
  EXPECT_EQ(read.has_value(), c.problem.empty());
  if (read) {
    EXPECT_EQ(read->Number(c.setting), c.value);
  }
}

const std::string kReserveRange = "должно быть от 0 до 30~%";

// The scale differs by setting: kopecks for a price, so 12 450,50 is 1245050, kilograms for the
// payload typed in tonnes, so 7,125 is 7125, and none for pieces. Zeros past the allowed decimals
// are dropped, other digits there are refused and not rounded. Spaces may part thousands: one to
// three digits first, then groups of exactly three, and none after the comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingText,
    ::testing::Values(
        SettingCase{"Whole", BlockReserve, "5", 500, ""},
        SettingCase{"BlanksAround", BlockReserve, " 5\t", 500, ""},
        SettingCase{"DecimalComma", BlockReserve, "7,5", 750, ""},
        SettingCase{"DecimalPoint", BlockReserve, "7.25", 725, ""},
        SettingCase{"TrailingZeroBeyondTheDecimals", BlockReserve, "7,250", 725, ""},
        SettingCase{"AtTheTop", BlockReserve, "30", 3000, ""},
        SettingCase{"AtTheBottom", BlockReserve, "0", 0, ""},
        SettingCase{"AboveTheTop", BlockReserve, "30,01", std::nullopt, kReserveRange},
        SettingCase{"FarAboveTheTop", BlockReserve, "99999999999999999999999", std::nullopt,
                    kReserveRange},
        SettingCase{"TooManyDecimals", BlockReserve, "7,255", std::nullopt,
                    "может иметь не больше двух знаков после запятой"},
        SettingCase{"Negative", BlockReserve, "-5", std::nullopt, "не может быть отрицательным"},
        SettingCase{"NegativeWithAMinusSign", BlockReserve, "−5", std::nullopt,
                    "не может быть отрицательным"},
        SettingCase{"WithItsUnit", BlockReserve, "5 %", std::nullopt,
                    "должно быть числом, например: 5"},
        SettingCase{"ACommaWithoutDigits", BlockReserve, "5,", std::nullopt,
                    "должно быть числом, например: 5"},
        SettingCase{"NoWholePart", BlockReserve, ",5", std::nullopt,
                    "должно быть числом, например: 5"},
        SettingCase{"AnExponent", BlockReserve, "1e1", std::nullopt,
                    "должно быть числом, например: 5"},
        SettingCase{"EmptyWhereANumberIsNeeded", BlockReserve, "", std::nullopt,
                    "не может быть пустым"},
        SettingCase{"EmptyPrice", TripPrice, " ", std::nullopt, ""},
        SettingCase{"PriceWithThousands", TripPrice, "12 450,50", 1245050, ""},
        SettingCase{"PriceWithNoBreakThousands", TripPrice, "12~450,50", 1245050, ""},
        SettingCase{"PriceWithNarrowThousands", TripPrice, "1\u202f245\u202f450", 124545000, ""},
        SettingCase{"PriceAtTheTop", TripPrice, "100 000 000", 10000000000, ""},
        SettingCase{"PriceAboveTheTop", TripPrice, "100 000 000,01", std::nullopt,
                    "должно быть от 0 до 100~000~000~р"},
        SettingCase{"AMiddleGroupOfTwo", TripPrice, "1 23 456", std::nullopt,
                    "должно быть числом, где пробелы отделяют тысячи по три цифры, например: "
                    "12 500"},
        SettingCase{"ThousandsOfTwo", TripPrice, "12 45", std::nullopt,
                    "должно быть числом, где пробелы отделяют тысячи по три цифры, например: "
                    "12 500"},
        SettingCase{"AFirstGroupOfFour", TripPrice, "1245 450", std::nullopt,
                    "должно быть числом, где пробелы отделяют тысячи по три цифры, например: "
                    "12 500"},
        SettingCase{"ASpaceInTheKopecks", TripPrice, "1 245,5 0", std::nullopt,
                    "должно быть числом, где пробелы отделяют тысячи по три цифры, например: "
                    "12 500"},
        SettingCase{"PiecesNotWhole", PiecesPerPallet, "33,5", std::nullopt,
                    "должно быть целым числом"},
        SettingCase{"PiecesWhole", PiecesPerPallet, "33,0", 33, ""},
        SettingCase{"NoPieces", PiecesPerPallet, "0", std::nullopt,
                    "должно быть от 1 до 100~000~шт"},
        SettingCase{"TonnesToTheKilogram", LorryPayload, "7,125", 7125, ""},
        SettingCase{"TonnesBeyondTheKilogram", LorryPayload, "7,1255", std::nullopt,
                    "может иметь не больше трёх знаков после запятой"},
        SettingCase{"AKilogramToOneDecimal", PalletWeight, "22,55", std::nullopt,
                    "может иметь не больше одного знака после запятой"},
        SettingCase{"OverlapAtItsTop", MeshOverlap, "10", 10000, ""},
        SettingCase{"OverlapAboveItsTop", MeshOverlap, "10,001", std::nullopt,
                    "должно быть от 0 до 10~м"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingText, TheOverlapIsShorterThanTheRoll) {
  OrderSettings s = OrderSettings::Defaults();
  // The two settings are each within their own range, so the refusal comes from comparing them. An
  // overlap equal to the roll is refused because it would leave no usable length to divide by.
  s.SetText(MeshRollLength, "5");
  s.SetText(MeshOverlap, "5");
  EXPECT_EQ(OrderSettingProblem(s, MeshOverlap), "должно быть меньше длины рулона");
  // The clash is reported on the overlap alone, so the user gets one message and the roll's length
  // counts as accepted.
  EXPECT_EQ(OrderSettingProblem(s, MeshRollLength), "");
  EXPECT_EQ(RefusedOrderSettings(s), std::vector<OrderSetting>{MeshOverlap});
  // One millimetre of usable roll is enough; the limit is strict only at equality.
  s.SetText(MeshOverlap, "4,999");
  EXPECT_TRUE(RefusedOrderSettings(s).empty());
  // Put back for saving, the overlap fits the roll that stays.
  s.SetText(MeshOverlap, "5");
  s.SetText(BlockReserve, "x");
  // Replaces the refused texts and keeps the accepted ones: the roll of 5 m stays, the overlap of
  // 5 m goes back to 0,3 and the reserve to 5.
  const OrderSettings saved = WithRefusedAtDefaults(s);
  EXPECT_EQ(saved.Text(MeshOverlap), "0,3");
  EXPECT_EQ(saved.Text(MeshRollLength), "5");
  EXPECT_EQ(saved.Text(BlockReserve), "5");
  // A roll refused itself goes back with the overlap it was weighed against.
  s.SetText(MeshRollLength, "0,5");
  // This time the roll is refused in its own right. Once it is back at 50 m, the typed overlap of
  // 2 m fits and is kept, so the result must be judged again after the roll is replaced.
  s.SetText(MeshOverlap, "2");
  const OrderSettings both = WithRefusedAtDefaults(s);
  EXPECT_EQ(both.Text(MeshRollLength), "50");
  EXPECT_EQ(both.Text(MeshOverlap), "2");
  // The point of putting values back: what is saved must be readable as it stands, with no clash
  // left between two settings.
  EXPECT_TRUE(RefusedOrderSettings(both).empty());
}

struct LengthsCase {
  const char* name;
  std::string text;
  // Sorted and without repeats, whatever the order typed: "2,0; 1,2; 1,2" gives 1200 and 2000.
  // Empty when the text is refused.
  std::vector<std::int64_t> lengths;  // mm
  std::string problem;
};

void PrintTo(const LengthsCase& c, std::ostream* os) {
  *os << c.name;
}

class StockLengths : public ::testing::TestWithParam<LengthsCase> {};

TEST_P(StockLengths, AreReadAsAListOrARange) {
  const LengthsCase& c = GetParam();
  OrderSettings s = OrderSettings::Defaults();
  s.SetText(LintelLengths, Nb(c.text));
  EXPECT_EQ(OrderSettingProblem(s, LintelLengths), Nb(c.problem));
  const auto read = ReadSettings(s);
  // A refused text yields no settings, which is turned into an empty list for comparison. An
  // accepted list cannot be empty, since a blank text is refused, so the two do not mix.
  EXPECT_EQ(read ? read->LintelLengthsMm : std::vector<std::int64_t>{}, c.lengths);
}

// The one message for any text that is neither lengths parted by semicolons nor a range with a
// step. Texts that can be read but break a limit get messages of their own.
const std::string kNoList =
    "должно быть списком длин в метрах через «;», например: 1,2; 1,5; 2,0 или 1,0–3,0 через 0,1";

// A range counts up from its start and never passes its end: 1,0 to 1,25 by 0,1 stops at 1200. A
// range and single lengths may stand in one list, and one semicolon may close it but not open it.
// From 1 to 3 by 0,001 would be 2 001 lengths, above the limit of 1 000.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockLengths,
    ::testing::Values(
        LengthsCase{"TheDefault",
                    "1,0–3,0 через 0,1",
                    {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000,
                     2100, 2200, 2300, 2400, 2500, 2600, 2700, 2800, 2900, 3000},
                    ""},
        LengthsCase{"AList", "1,2;1,5; 2.0", {1200, 1500, 2000}, ""},
        LengthsCase{"Unordered", "2,0; 1,2; 1,2", {1200, 2000}, ""},
        LengthsCase{"ARangeWithAHyphen", "1-2 через 0,5", {1000, 1500, 2000}, ""},
        LengthsCase{"ARangeNotEndingOnAStep", "1,0–1,25 через 0,1", {1000, 1100, 1200}, ""},
        LengthsCase{
            "ARangeAndLengths", "0,9; 1,0–1,2 через 0,1; 2,45", {900, 1000, 1100, 1200, 2450}, ""},
        LengthsCase{"ASemicolonAtTheEnd", "1,2;", {1200}, ""},
        LengthsCase{"ASemicolonFirst", ";1,2", {}, kNoList},
        LengthsCase{"Blanks", "  ", {}, "не может быть пустым"},
        LengthsCase{"SpacesForSemicolons", "1,2 1,5", {}, kNoList},
        LengthsCase{"ARangeWithoutAStep", "1,0–3,0", {}, kNoList},
        LengthsCase{"AStepWithoutARange", "1,0 через 0,1", {}, kNoList},
        LengthsCase{"TooShort", "0,29", {}, "должно содержать длины от 0,3 до 12~м"},
        LengthsCase{"TooLong", "12,001", {}, "должно содержать длины от 0,3 до 12~м"},
        LengthsCase{"FinerThanAMillimetre",
                    "1,2345",
                    {},
                    "должно содержать длины в метрах с точностью до миллиметра"},
        LengthsCase{"BackwardRange",
                    "3–1 через 0,1",
                    {},
                    "должно иметь в ряду длин начало не больше конца"},
        LengthsCase{"ZeroStep", "1–3 через 0", {}, "должно иметь в ряду длин шаг больше нуля"},
        LengthsCase{
            "TooManyLengths", "1–3 через 0,001", {}, "должно содержать не больше 1 000 длин"},
        LengthsCase{"JustEnoughLengths", "1–1,999 через 0,001",
                    [] {
                      std::vector<std::int64_t> all;
                      // From 1000 to 1999 inclusive is exactly 1 000 lengths, the most that is
                      // accepted. The lambda is called on the spot, so the row holds the finished
                      // list.
                      for (std::int64_t mm = 1000; mm <= 1999; ++mm) all.push_back(mm);
                      return all;
                    }(),
                    ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The table the front ends build their editors from holds together: every key once, every
// default and every example accepted, every list's default on the list.
TEST(SettingsTable, EveryDefaultAndExampleIsAccepted) {
  ASSERT_TRUE(ReadSettings(OrderSettings::Defaults()).has_value());
  std::vector<std::string_view> keys;
  for (const OrderSettingInfo& info : kOrderSettings) {
    // Looking a key up must lead back to the setting it came from, since a stored value is found
    // again by its key.
    EXPECT_EQ(OrderSettingForKey(info.Key), info.Setting) << info.Key;
    keys.push_back(info.Key);
    if (info.Kind == OrderSettingKind::List) {
      EXPECT_GE(info.DefaultItem, 0) << info.Key;
      EXPECT_LT(info.DefaultItem, static_cast<int>(info.Items.size())) << info.Key;
      // A list setting has an item and no typed text, so the checks of the example and of an empty
      // text do not apply to it.
      continue;
    }
    OrderSettings s = OrderSettings::Defaults();
    s.SetText(info.Setting, std::string(info.Example));
    EXPECT_EQ(OrderSettingProblem(s, info.Setting), "") << info.Key;
    s.SetText(info.Setting, "");
    // The table says what an empty field means just for settings that may be left empty. An empty
    // text must be accepted exactly when that description exists, or an editor would offer a
    // meaning the reader refuses.
    EXPECT_EQ(OrderSettingProblem(s, info.Setting).empty(), !info.WhenEmpty.empty()) << info.Key;
  }
  // Sorting brings equal keys next to each other, so a search for equal neighbours finds any
  // repeat. Only the collected views are reordered, not the table.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
  // A list holds an item and no text, a number a text and no item; an item off the list is not
  // taken.
  OrderSettings s = OrderSettings::Defaults();
  // A text given to a list setting must leave no trace; the comparison with the expected settings
  // below proves it.
  s.SetText(BuyBy, "поштучно");
  EXPECT_FALSE(s.SetItem(TripPrice, 1));
  // Items count from 0 and the bags have four, so 4 is the first position off the list and 3 the
  // last one on it.
  EXPECT_FALSE(s.SetItem(BagWeight, 4));
  EXPECT_TRUE(s.SetItem(BagWeight, 3));
  OrderSettings expected = OrderSettings::Defaults();
  // Written straight into the stored values and not through SetItem, so the comparison does not
  // lean on the function under test and shows that the refused calls changed nothing.
  expected.Values[static_cast<std::size_t>(BagWeight)].Item = 3;
  EXPECT_EQ(s, expected);
  EXPECT_EQ(OrderSettingName(BagPrice), "Что купить → Клей или раствор → Цена мешка");
}

TEST(SettingsTable, DescribedAsTyped) {
  OrderSettings s = OrderSettings::Defaults();
  s.SetText(TripPrice, "9 000");
  s.SetItem(BuyBy, kBuyLoose);
  // One line for each group of settings. An empty field shows what being empty means, such as no
  // deposit, and a typed text is shown as typed: "9 000" keeps its plain space, where the sheet
  // itself would write a no-break one.
  const std::vector<std::string> lines = DescribeOrderSettings(s);
  const std::vector<std::string> expected = {
      "Блоки. Запас на подрезку и бой: 5~%; Объём поддона: 1,8~м³; Блоков на поддоне: по "
      "объёму поддона; Покупать: поштучно; Цена блоков указана: за 1 шт; Цена блоков: из поля "
      "«Цена» формы; Залог за поддон: нет залога; Залог за поддоны: возвращается.",
      "Клей или раствор. Кладочная смесь: по толщине шва; Клея на 1 м³ шва: 1 600~кг; Смеси на "
      "1 м³ шва: 1 800~кг; Запас на потери: 10~%; Мешок: 25~кг; Цена мешка: цена не указана.",
      "Кладочная сетка. Длина рулона: 50~м; Нахлёст на рулон: 0,3~м; Вес рулона: не "
      "учитывается; Цена рулона: цена не указана.",
      "Перемычки. Опирание с каждой стороны: 250~мм; Длины перемычек: 1,0–3,0 через 0,1~м; "
      "Ширина перемычки: как у блока; Вес 1 м перемычки: как у блоков; Цена перемычек указана: "
      "за 1 шт; Цена перемычки: цена не указана.",
      "Доставка. Вес поддона: 25~кг; Грузоподъёмность машины: 20~т; Мест для поддонов: 33~шт; "
      "Цена рейса: 9 000~р.",
  };
  std::vector<std::string> shown;
  for (const std::string& line : expected) shown.push_back(Nb(line));
  EXPECT_EQ(lines, shown);
}

// Numbers as the sheet writes them, rounded half up, of any size: a sheet never shows a number
// cut short.
TEST(SheetNumbers, AreWrittenAsARussianReaderDoes) {
  using order_detail::FormatFraction;
  using order_detail::Fraction;
  using order_detail::ReadReportNumber;
  // Takes the magnitude and drops the sign. The result is read without a check, so it is for texts
  // the reader is known to accept.
  const auto report = [](const char* text) { return ReadReportNumber(text)->Magnitude; };
  // The second argument is the most decimals to show, not a fixed number: zeros at the end are
  // dropped, so 17160 with one decimal has no comma.
  EXPECT_EQ(FormatFraction(report("0.817"), 3), "0,817");
  EXPECT_EQ(FormatFraction(report("35.64"), 3), "35,64");
  EXPECT_EQ(FormatFraction(report("17160"), 1), Nb("17~160"));
  EXPECT_EQ(FormatFraction(report("0.0005"), 3), "0,001");  // a half goes up
  EXPECT_EQ(FormatFraction(report("0.00049"), 3), "0");
  // A third cannot be held exactly in decimal or binary, but the fraction keeps it whole until it
  // is written: 0,666… becomes 0,67.
  EXPECT_EQ(FormatFraction(Fraction(2, 3), 2), "0,67");
  EXPECT_EQ(FormatFraction(Fraction(1000000), 0), Nb("1~000~000"));
  // 1,5 × 10^20 is beyond 2^64, about 1,8 × 10^19, so the digits must come from more than one
  // machine word.
  EXPECT_EQ(FormatFraction(report("1.5E20"), 3), Nb("150~000~000~000~000~000~000"));
  // Beyond 64 bits a half still goes up: 10^20 + 0,5.
  EXPECT_EQ(FormatFraction(report("1000000000000000000005") / Fraction(10), 0),
            Nb("100~000~000~000~000~000~001"));
  // The other side of the half: 10^20 + 0,4 goes down, though the difference lies far below what a
  // double could hold at this size.
  EXPECT_EQ(FormatFraction(report("1000000000000000000004") / Fraction(10), 0),
            Nb("100~000~000~000~000~000~000"));
  // Sums and products carry beyond a word: (2^64 − 1) + 1 = 2^64 = 2^32 × 2^32.
  EXPECT_EQ(Fraction(~std::uint64_t{0}) + Fraction(1),
            Fraction(std::uint64_t{1} << 32) * Fraction(std::uint64_t{1} << 32));
  EXPECT_EQ(FormatFraction(Fraction(~std::uint64_t{0}) + Fraction(1), 0),
            Nb("18~446~744~073~709~551~616"));
  // 10^300 / 3 has 300 digits before the comma, all threes: 100 groups with 99 spaces between
  // them. The size is counted in bytes, so the width of the no-break space is taken from Nb and
  // not assumed.
  EXPECT_EQ(FormatFraction(report("1E300") / Fraction(3), 0).size(),
            std::string(Nb("333~")).size() * 100 - std::string(Nb("~")).size());
  EXPECT_EQ(order_detail::FormatKopecks(1245050), Nb("12~450,50"));
  // The roubles are 0 here, and a zero has no sign of its own, so the minus must be written
  // separately or the amount would read as 5 kopecks owed the other way.
  EXPECT_EQ(order_detail::FormatKopecks(-5), "-0,05");
  EXPECT_EQ(order_detail::PlainKopecks(1245050), "12450,50");
  // What the report writes, read exactly, its sign apart.
  EXPECT_TRUE(ReadReportNumber("-53")->Negative);
  // A negative zero counts as zero, so a report that rounds to it is not taken for one with more
  // openings than wall.
  EXPECT_FALSE(ReadReportNumber("-0")->Negative);
  EXPECT_EQ(ReadReportNumber("1.23456789012346E15")->Magnitude, Fraction(1234567890123460));
  EXPECT_EQ(ReadReportNumber("5E-5")->Magnitude, Fraction(5, 100000));
  // Only the report's own way of writing is accepted: a decimal point, a capital E and digits
  // after it. Words for infinity and NaN are refused too, so they can never become a quantity.
  for (const char* none : {"", "-", ".", "1E", "1,5", "INF", "NAN", "1e3", "1E-"}) {
    EXPECT_FALSE(ReadReportNumber(none).has_value()) << none;
  }
}

// ---------------------------------------------------------------------------------------------
// What holds for any estimate and any settings.

std::uint64_t ScaledSetting(const OrderSettings& s, OrderSetting setting) {
  // Call it only once the settings are known to be accepted, as the random test does after Ready,
  // because the result of ReadSettings is used without a check. A setting left empty counts as 0.
  return static_cast<std::uint64_t>(ReadSettings(s)->Number(setting).value_or(0));
}

TEST(Properties, HoldForRandomEstimates) {
  // A fixed seed repeats the same estimates on each run, so the number in the trace is enough to
  // find a failing one again.
  testing::Random rng(20261220);
  int made = 0;
  for (int i = 0; i < 20000; ++i) {
    const testing::RandomEstimate e = testing::MakeRandomEstimate(rng);
    const OrderSettings s = testing::MakeRandomSettings(rng);
    const OrderSheet sheet = CalculateOrderSheet(e.in, s);
    // A sheet that was not made must say why and hold no lines. Its figures are not looked at, and
    // it does not count towards the number made.
    if (!sheet.Ready()) {
      EXPECT_FALSE(sheet.Reason.empty());
      EXPECT_TRUE(sheet.Lines.empty());
      continue;
    }
    ++made;
    const OrderFigures& f = sheet.Figures;
    SCOPED_TRACE("estimate #" + std::to_string(i));
    // Bought at least what the reserve asks, and no more than whole pallets make of it.
    const std::uint64_t reserve = ScaledSetting(s, BlockReserve);
    // The reserve is in hundredths of a per cent, so 5 % is 500 and the factor is 10500 / 10000.
    // Multiplying across keeps the check in whole numbers: for 476 blocks, 500 × 10000 = 5 000 000
    // is not below 476 × 10500 = 4 998 000.
    EXPECT_GE(f.BlocksWithReserve * 10000, f.BlocksNeeded * (10000 + reserve));
    if (f.BlocksWithReserve > 0) {
      // One block fewer would not do: 499 × 10000 = 4 990 000 is below 4 998 000. The guard above
      // matters because the counts are unsigned, and 0 - 1 would wrap to a huge number.
      EXPECT_LT((f.BlocksWithReserve - 1) * 10000, f.BlocksNeeded * (10000 + reserve));
    }
    EXPECT_GE(f.BlocksBought, f.BlocksWithReserve);
    EXPECT_GE(f.BlocksWithReserve, f.BlocksNeeded);
    if (f.PiecesPerPallet > 0 && f.BlocksWithReserve > 0) {
      EXPECT_GE(f.Pallets * f.PiecesPerPallet, f.BlocksWithReserve);
      // With the line before, this pins the count of pallets down to the fewest that hold the
      // blocks, without repeating the division that produced it.
      EXPECT_LT((f.Pallets - 1) * f.PiecesPerPallet, f.BlocksWithReserve);
      if (s.Item(BuyBy) == kBuyWholePallets) {
        EXPECT_EQ(f.BlocksBought, f.Pallets * f.PiecesPerPallet);
      } else {
        // Loose blocks still have their pallets counted, for the deposit and the lorry's places,
        // but the number bought does not grow to fill the last one.
        EXPECT_EQ(f.BlocksBought, f.BlocksWithReserve);
      }
      EXPECT_EQ(f.BlocksLeftOver, f.BlocksBought - f.BlocksWithReserve);
    } else {
      // Reached when nothing is needed or one block is larger than a pallet. Blocks may still be
      // bought then, but never with pallets.
      EXPECT_EQ(f.Pallets, 0u);
      EXPECT_EQ(f.BlocksBought, f.BlocksWithReserve);
    }
    // Whole bags and rolls, as few as cover the need.
    EXPECT_GE(f.Bags * f.BagKilograms * 1000, f.BinderGramsNeeded);
    // The same guard against wrapping below zero. Bags are compared in grams, because the need is
    // kept in grams while the weight of a bag is in kilograms.
    if (f.Bags > 0) {
      EXPECT_LT((f.Bags - 1) * f.BagKilograms * 1000, f.BinderGramsNeeded);
    }
    EXPECT_GE(f.Rolls * f.RollMillimetres, f.MeshMillimetresNeeded);
    if (f.Rolls > 0) {
      // The usable length of a roll is what counts here, its overlap already taken off, so the
      // overlap must not be subtracted a second time.
      EXPECT_LT((f.Rolls - 1) * f.RollMillimetres, f.MeshMillimetresNeeded);
    }
    // The trips carry the weight and the pallets, and one fewer would not.
    if (!sheet.Lines.empty()) {
      // Weight and places are checked separately, since the trips must satisfy both: enough
      // payload for all the grams and enough places for all the pallets.
      EXPECT_GE(f.Trips * f.PayloadKilograms * 1000, f.CargoGrams);
      EXPECT_GE(f.Trips * f.PlacesPerTrip, f.Pallets);
      EXPECT_GE(f.Trips, 1u);
      // With a single trip the test for one fewer is left out: an order of nothing but mesh of
      // unknown weight has 0 g and no pallets, and still needs that trip.
      if (f.Trips > 1) {
        EXPECT_TRUE((f.Trips - 1) * f.PayloadKilograms * 1000 < f.CargoGrams ||
                    (f.Trips - 1) * f.PlacesPerTrip < f.Pallets);
      }
    } else {
      EXPECT_EQ(f.Trips, 0u);
    }
    // The total is the sum of the lines that have a price; the rest are named as unpriced.
    std::int64_t total = 0;
    for (const OrderLine& line : sheet.Lines) {
      EXPECT_GT(line.Quantity, 0u) << line.What;
      // A price and a cost come together or not at all. A cost of 0 is still a cost, so a line
      // that is free counts as priced.
      EXPECT_EQ(line.Cost.has_value(), line.Price.has_value()) << line.What;
      if (line.Cost) {
        EXPECT_GE(*line.Cost, 0) << line.What;
        total += *line.Cost;
      }
    }
    // Added up again from the lines, so the total can hide neither a rounding of its own nor an
    // amount that no line shows.
    EXPECT_EQ(sheet.Total, total);
    std::uint64_t lintels = 0;
    for (const OrderLine& line : sheet.Lines) {
      if (line.Item == OrderItem::Lintels) lintels += line.Quantity;
    }
    EXPECT_EQ(f.Lintels, lintels);
    // A row of the CSV for each line, the heading, the total and each note.
    const std::string csv = OrderSheetCsv(sheet);
    std::size_t rows = 0;
    // Each search starts two characters on, past the pair just found, so no row end is counted
    // twice.
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos;
         at = csv.find("\r\n", at + 2)) {
      ++rows;
    }
    // The 2 stands for the heading and the total. The equality also shows that no cell holds a
    // line break of its own, which would add a row to the count.
    EXPECT_EQ(rows, sheet.Lines.size() + 2 + sheet.Notes.size());
  }
  // Most random estimates make a sheet (the rest fault, hold a refused setting or too much).
  EXPECT_GT(made, 8000);
}

}  // namespace
}  // namespace blockcalc
