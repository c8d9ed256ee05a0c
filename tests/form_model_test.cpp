// The estimate form's rules without a window: what a pick writes, what a tick enables, how a
// count is read and opens its group, what a calculation reads, what is left to save, and
// whether a result is still the inputs' own.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/estimate.h"
#include "engine/numbers.h"
#include "estimate_file/estimate_file.h"
#include "form/calculated_inputs.h"
#include "form/estimate_form.h"
#include "report/report_lines.h"
#include "tests/support/start_report.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using F = Field;

// One thing a user does: a text typed into a field or count field, an item picked from a list
// (its index as text), a box ticked ("tick") or cleared ("clear"), a count field left
// ("leave") or stepped ("step +1").
struct Action {
  Field field;
  std::string value;
};
using Actions = std::vector<Action>;

// Replays the actions in order through the form's own calls, so one word means different things by
// the field's kind: "tick" sent to a text field would simply be typed into it. Order matters in a
// case's list, since a group is opened by its count before its box is ticked, and a step after a
// tick is refused.
void Apply(EstimateForm& form, const Actions& actions) {
  for (const auto& [field, value] : actions) {
    switch (KindOf(field)) {
      case FieldKind::Text:
        form.Type(field, value);
        break;
      case FieldKind::Count:
        // The command words are taken out before typing is considered. Typed instead, "leave"
        // would be read as no number and turn the count to "0", which would quietly change what
        // the case tests.
        if (value == "leave") {
          form.LeaveCount(field);
        } else if (value.starts_with("step ")) {
          // Dropping the five characters of "step " leaves the signed number: "step -3" gives "-3"
          // and "step +1" gives "+1", both of which std::stoi reads with their sign.
          form.StepCount(field, std::stoi(value.substr(5)));
        } else {
          form.Type(field, value);
        }
        break;
      case FieldKind::List:
        // The index may be -1 or lie past the end of the list, which the pick cases use on
        // purpose. A text that is no number makes std::stoi throw, so a mistyped case fails
        // instead of picking something.
        form.Pick(field, std::stoi(value));
        break;
      case FieldKind::Box:
        // Anything other than "tick" clears the box, so "clear" works by falling through this
        // comparison, and a misspelt "tick" would clear as well.
        form.Tick(field, value == "tick");
        break;
    }
  }
}

// The names of the inputs that are disabled, in the form's order: a whole picture of what the
// user can reach.
std::vector<std::string> Disabled(const EstimateForm& form) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    // The cast relies on the Field values running from 0 to kFieldCount - 1 without a gap. The
    // names therefore come out in that order, and the expected lists in this file have to be
    // written in it too, because whole vectors are compared.
    const auto field = static_cast<Field>(i);
    if (!form.Enabled(field)) names.emplace_back(NameOf(field));
  }
  return names;
}

// What a field shows, as one text: an edit box's or count field's text, a list's item, a
// box's tick.
std::string Shown(const EstimateForm& form, Field field) {
  // The default branch serves both text and count fields, which share Text(). For a count that is
  // the text as it stands, so "007" is shown as "007" and not as 7.
  switch (KindOf(field)) {
    case FieldKind::List:
      return std::string(form.ItemText(field));
    case FieldKind::Box:
      return form.Ticked(field) ? "ticked" : "cleared";
    default:
      return form.Text(field);
  }
}

// One list of the EstimateInput fields, expanded by whatever macro is passed as X. A field that is
// left out here is not compared by ExpectSameInput, so a new input has to be added to this list
// for the read tests to notice it.
#define BLOCKCALC_INPUT_FIELDS(X)                                                                \
  X(BuildingLength)                                                                              \
  X(BuildingWidth)                                                                               \
  X(CornerHeight)                                                                                \
  X(TotalWallArea)                                                                               \
  X(UseTotalWallArea)                                                                            \
  X(GableCount)                                                                                  \
  X(GableWidth) X(GableHeight) X(TotalGableArea) X(UseTotalGableArea) X(WindowCount)             \
      X(WindowHeight) X(WindowWidth) X(TotalWindowArea) X(UseTotalWindowArea) X(DoorCount)       \
          X(DoorHeight) X(DoorWidth) X(TotalDoorArea) X(UseTotalDoorArea) X(WallThicknessBlocks) \
              X(MortarThicknessMm) X(BlockLengthMm) X(BlockWidthMm) X(BlockHeightMm)             \
                  X(BlockWeightKg) X(BlockPrice) X(MeshIntervalIndex)

// Compares field by field so that a failure names the input that differs, and uses EXPECT so that
// one run reports every difference. Equality is exact, with no tolerance: a number read from a
// text must be the very value that the expected literal gives.
void ExpectSameInput(const EstimateInput& actual, const EstimateInput& expected) {
// #name puts the field's name into the failure message. The semicolon belongs to the macro because
// the list expands to one statement after another with nothing between them.
#define BLOCKCALC_EXPECT_FIELD(name) EXPECT_EQ(actual.name, expected.name) << #name;
  BLOCKCALC_INPUT_FIELDS(BLOCKCALC_EXPECT_FIELD)
#undef BLOCKCALC_EXPECT_FIELD
}

// ---------------------------------------------------------------------------------------------
// The names and the opening state.

TEST(FormFields, AreNamedAsTheirControls) {
  // The position in this table is the enum value: entry i is compared with static_cast<Field>(i).
  // A field inserted in the middle of the enum needs its row at the same place, or every row after
  // it fails.
  const std::vector<std::pair<std::string_view, FieldKind>> expected = {
      {"Edit_b", FieldKind::Text},
      {"Edit_a", FieldKind::Text},
      {"Edit_h", FieldKind::Text},
      {"CheckBox_S", FieldKind::Box},
      {"Edit_S", FieldKind::Text},
      {"ComboBox_Brick", FieldKind::List},
      {"Edit_BrickLong", FieldKind::Text},
      {"Edit_BrickWidth", FieldKind::Text},
      {"Edit_BrickHeight", FieldKind::Text},
      {"Edit_BrickWeight", FieldKind::Text},
      {"Edit_BrickPrice", FieldKind::Text},
      {"ComboBox_WallThickness", FieldKind::List},
      {"ComboBox_SolutionThickness", FieldKind::List},
      {"ComboBox_Masonrymesh", FieldKind::List},
      {"CSpinEdit_FrontCount", FieldKind::Count},
      {"Edit_FrontWidth", FieldKind::Text},
      {"Edit_FrontLong", FieldKind::Text},
      {"CheckBox_FrontS", FieldKind::Box},
      {"Edit_FrontS", FieldKind::Text},
      {"CSpinEdit_WindowCount", FieldKind::Count},
      {"ComboBox_Window", FieldKind::List},
      {"Edit_WindowWidth", FieldKind::Text},
      {"Edit_WindowHeight", FieldKind::Text},
      {"CheckBox_WindowS", FieldKind::Box},
      {"Edit_WindowS", FieldKind::Text},
      {"CSpinEdit_DoorCount", FieldKind::Count},
      {"ComboBox_Door", FieldKind::List},
      {"Edit_DoorWidth", FieldKind::Text},
      {"Edit_DoorHeight", FieldKind::Text},
      {"CheckBox_DoorS", FieldKind::Box},
      {"Edit_DoorS", FieldKind::Text},
  };
  // An ASSERT, because the loop indexes expected up to kFieldCount; going on with a shorter table
  // would read past its end.
  ASSERT_EQ(expected.size(), kFieldCount);
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    EXPECT_EQ(NameOf(field), expected[i].first);
    EXPECT_EQ(KindOf(field), expected[i].second) << expected[i].first;
    // The lookup is checked in both directions, field to name and name to field, so two fields
    // sharing a name would fail here for at least one of them.
    EXPECT_EQ(FieldNamed(expected[i].first), field) << expected[i].first;
  }
  // Lookup is case-sensitive: "Edit_b" is a field and "Edit_B" is not. A group box's name is no
  // field either, although MembersOf gives it as the group's name.
  EXPECT_EQ(FieldNamed("Edit_B"), std::nullopt);
  EXPECT_EQ(FieldNamed("GroupBox_Front"), std::nullopt);
  EXPECT_EQ(MembersOf(CountGroup::Gables).Name, "GroupBox_Front");
  EXPECT_EQ(MembersOf(CountGroup::Windows).Name, "GroupBox_Window");
  EXPECT_EQ(MembersOf(CountGroup::Doors).Name, "GroupBox_Door");
}

// Every input as the window first shows it: its content and whether it is enabled.
TEST(EstimateFormStart, ShowsEveryInputAsTheWindowOpens) {
  struct Row {
    Field field;
    std::string shown;
    bool enabled;
  };
  // Rows follow the form's order for reading, but each carries its own field, so unlike the name
  // table above the check does not depend on the position.
  const std::vector<Row> rows = {
      {F::Edit_b, "7", true},
      {F::Edit_a, "8", true},
      {F::Edit_h, "3", true},
      {F::CheckBox_S, "cleared", true},
      {F::Edit_S, "0", false},
      {F::ComboBox_Brick, "600*100*300 (D400)", true},
      {F::Edit_BrickLong, "600", true},
      {F::Edit_BrickWidth, "100", true},
      {F::Edit_BrickHeight, "300", true},
      {F::Edit_BrickWeight, "6.7", true},
      {F::Edit_BrickPrice, "0", true},
      {F::ComboBox_WallThickness, "0,5", true},
      {F::ComboBox_SolutionThickness, "10", true},
      {F::ComboBox_Masonrymesh, "Через 5 рядов", true},
      {F::CSpinEdit_FrontCount, "0", true},
      {F::Edit_FrontWidth, "0", false},
      {F::Edit_FrontLong, "0", false},
      {F::CheckBox_FrontS, "cleared", false},
      {F::Edit_FrontS, "0", false},
      {F::CSpinEdit_WindowCount, "0", true},
      {F::ComboBox_Window, "Свои размеры", false},
      {F::Edit_WindowWidth, "0", false},
      {F::Edit_WindowHeight, "0", false},
      {F::CheckBox_WindowS, "cleared", false},
      {F::Edit_WindowS, "0", false},
      {F::CSpinEdit_DoorCount, "0", true},
      {F::ComboBox_Door, "Свои размеры", false},
      {F::Edit_DoorWidth, "0", false},
      {F::Edit_DoorHeight, "0", false},
      {F::CheckBox_DoorS, "cleared", false},
      {F::Edit_DoorS, "0", false},
  };
  ASSERT_EQ(rows.size(), kFieldCount);
  // Const, so the test can only ask: what it sees is the state the constructor leaves, with no
  // rule run from outside.
  const EstimateForm form;
  for (const Row& row : rows) {
    SCOPED_TRACE(NameOf(row.field));
    EXPECT_EQ(Shown(form, row.field), row.shown);
    EXPECT_EQ(form.Enabled(row.field), row.enabled);
  }
  for (const CountGroup group : kCountGroups) EXPECT_FALSE(form.Expanded(group));
  // The indices are checked beside the texts because other code works by index. Item 0 of the
  // block list is "Свои размеры", so the first catalogue block is item 1.
  EXPECT_EQ(form.Item(F::ComboBox_Brick), 1);
  EXPECT_EQ(form.Item(F::ComboBox_SolutionThickness), 3);
  EXPECT_EQ(form.Item(F::ComboBox_Masonrymesh), 5);
  // The block list has items 1 to 11 after "Свои размеры", and there are eleven comparison prices,
  // each opening as "0".
  EXPECT_EQ(form.BlockPrices(), std::vector<std::string>(11, "0"));
  // A new form must already hold its own start values as the state to compare with; otherwise it
  // would ask to be saved before the user had touched it.
  EXPECT_FALSE(form.HasUnsavedChanges());
  EXPECT_EQ(form.Values(), EstimateForm::StartValues());
}

// ---------------------------------------------------------------------------------------------
// Picks.

struct BlockPickCase {
  const char* name;
  // What is passed to Pick, as opposed to shownItem, which is what the form must report
  // afterwards. The two differ beyond the list: item 12 is passed and -1 is reported.
  int item;
  int shownItem;
  std::vector<std::string> texts;  // length, width, height, weight, price
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// case type. Without it a failing case would be printed as raw bytes instead of by its name. The
// other case types below have theirs for the same reason.
void PrintTo(const BlockPickCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockPick : public testing::TestWithParam<BlockPickCase> {};

// Over the user's own values: a catalogue block replaces all five, "Свои размеры" or nothing
// picked leaves them. Nothing else changes.
TEST_P(BlockPick, WritesTheBlocksTextsOrLeavesThem) {
  const BlockPickCase& c = GetParam();
  EstimateForm form;
  // None of these texts equals what the catalogue cases write, so a field that a pick fails to
  // overwrite, or overwrites when it should not, shows up in the comparison.
  Apply(form, {{F::Edit_BrickLong, "1"},
               {F::Edit_BrickWidth, "2"},
               {F::Edit_BrickHeight, "3"},
               {F::Edit_BrickWeight, "4,5"},
               {F::Edit_BrickPrice, "120"}});
  // The whole state is copied before the pick, and afterwards only the item and the five block
  // texts are replaced in the copy. Comparing all the values at once then also proves that the
  // dimensions, the groups and the comparison prices stayed as they were.
  FormValues expected = form.Values();
  const std::vector<std::string> disabled = Disabled(form);
  form.Pick(F::ComboBox_Brick, c.item);
  expected.BlockItem = c.shownItem;
  expected.BlockLength = c.texts[0];
  expected.BlockWidth = c.texts[1];
  expected.BlockHeight = c.texts[2];
  expected.BlockWeight = c.texts[3];
  expected.BlockPrice = c.texts[4];
  EXPECT_EQ(form.Values(), expected);
  EXPECT_EQ(Disabled(form), disabled);
}

// Must stay equal to the texts that the test types before its pick, since the cases using it
// expect those texts to survive. It follows the order of BlockPickCase::texts: length, width,
// height, weight, price.
const std::vector<std::string> kOwn = {"1", "2", "3", "4,5", "120"};

// Item 1 is the item a new form already shows, and picking it still runs the rule: the typed "1"
// goes back to "600". Retyping the same count, by contrast, runs nothing. The lambda at the end
// turns each case's name into the test's name, so names must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Items, BlockPick,
    testing::Values(BlockPickCase{"OwnSizesLeavesTheTexts", 0, 0, kOwn},
                    BlockPickCase{
                        "FirstBlockAgainUndoesTheEdits", 1, 1, {"600", "100", "300", "6.7", "0"}},
                    BlockPickCase{"Block4", 4, 4, {"600", "200", "300", "13.9", "0"}},
                    BlockPickCase{"Block7WholeWeight", 7, 7, {"600", "300", "300", "21", "0"}},
                    BlockPickCase{"LastBlock", 11, 11, {"600", "400", "300", "34.8", "0"}},
                    BlockPickCase{"BeyondTheListPicksNothing", 12, -1, kOwn},
                    BlockPickCase{"NothingPicked", -1, -1, kOwn}),
    [](const auto& row) { return std::string(row.param.name); });

struct SizePickCase {
  const char* name;
  // Either ComboBox_Window or ComboBox_Door. The test takes anything other than the window list to
  // mean the doors.
  Field list;
  int item;
  int shownItem;
  const char* width;
  const char* height;
};

void PrintTo(const SizePickCase& c, std::ostream* os) {
  *os << c.name;
}

class SizePick : public testing::TestWithParam<SizePickCase> {};

// A size writes its texts, trailing zeros kept, into its own group's width and height only.
TEST_P(SizePick, WritesTheSizeOrLeavesTheTexts) {
  const SizePickCase& c = GetParam();
  EstimateForm form;
  // The counts come first, to open both groups as a user would have to. Windows and doors are then
  // given four different sizes, so that a size written into the wrong group, or with width and
  // height exchanged, cannot pass unnoticed.
  Apply(form, {{F::CSpinEdit_WindowCount, "2"},
               {F::CSpinEdit_DoorCount, "1"},
               {F::Edit_WindowWidth, "7,7"},
               {F::Edit_WindowHeight, "8,8"},
               {F::Edit_DoorWidth, "5,5"},
               {F::Edit_DoorHeight, "6,6"}});
  FormValues expected = form.Values();
  const std::vector<std::string> disabled = Disabled(form);
  form.Pick(c.list, c.item);
  // A reference into expected, not a copy: the assignments below have to change the snapshot that
  // is compared.
  CountGroupValues& group = c.list == F::ComboBox_Window ? expected.Windows : expected.Doors;
  group.SizeItem = c.shownItem;
  group.Width = c.width;
  group.Height = c.height;
  EXPECT_EQ(form.Values(), expected);
  EXPECT_EQ(Disabled(form), disabled);
}

// Window items 1 and 3 write the same texts, "1.15" and "1.90", yet the form must report 3 for the
// latter, so the item cannot be worked out from the sizes. The lists end at 6 for windows and 3
// for doors; the next index picks nothing and leaves the typed sizes.
INSTANTIATE_TEST_SUITE_P(
    Items, SizePick,
    testing::Values(SizePickCase{"WindowOwnSizes", F::ComboBox_Window, 0, 0, "7,7", "8,8"},
                    SizePickCase{"Window1", F::ComboBox_Window, 1, 1, "1.15", "1.90"},
                    SizePickCase{"Window2", F::ComboBox_Window, 2, 2, "0.85", "1.15"},
                    SizePickCase{"Window3RepeatsWindow1", F::ComboBox_Window, 3, 3, "1.15", "1.90"},
                    SizePickCase{"Window4", F::ComboBox_Window, 4, 4, "1.30", "2.20"},
                    SizePickCase{"Window5", F::ComboBox_Window, 5, 5, "1.50", "1.90"},
                    SizePickCase{"Window6", F::ComboBox_Window, 6, 6, "2.40", "2.10"},
                    SizePickCase{"WindowBeyondTheList", F::ComboBox_Window, 7, -1, "7,7", "8,8"},
                    SizePickCase{"DoorOwnSizes", F::ComboBox_Door, 0, 0, "5,5", "6,6"},
                    SizePickCase{"Door1", F::ComboBox_Door, 1, 1, "0.6", "2"},
                    SizePickCase{"Door2", F::ComboBox_Door, 2, 2, "0.7", "2"},
                    SizePickCase{"Door3", F::ComboBox_Door, 3, 3, "0.8", "2"},
                    SizePickCase{"DoorBeyondTheList", F::ComboBox_Door, 4, -1, "5,5", "6,6"}),
    [](const auto& row) { return std::string(row.param.name); });

// The lists that only the calculation reads change nothing else when picked.
TEST(ListPick, WallMortarAndMeshChangeNothingElse) {
  for (const Field list :
       {F::ComboBox_WallThickness, F::ComboBox_SolutionThickness, F::ComboBox_Masonrymesh}) {
    SCOPED_TRACE(NameOf(list));
    EstimateForm form;
    // An opened window group with a picked size gives the form enabled fields and non-zero texts,
    // so that an unwanted side effect would have something to disturb.
    Apply(form, {{F::CSpinEdit_WindowCount, "1"}, {F::ComboBox_Window, "2"}});
    FormValues expected = form.Values();
    const std::vector<std::string> disabled = Disabled(form);
    // Item 2 exists in all three lists and is a real change in each: the mortar list opens at 3,
    // the mesh list at 5, and the wall list at "0,5", while its item 2 stands for 1.5.
    form.Pick(list, 2);
    EXPECT_EQ(form.Item(list), 2);
    (list == F::ComboBox_WallThickness       ? expected.WallThicknessItem
     : list == F::ComboBox_SolutionThickness ? expected.MortarJointItem
                                             : expected.MeshIntervalItem) = 2;
    EXPECT_EQ(form.Values(), expected);
    EXPECT_EQ(Disabled(form), disabled);
  }
}

// A list set from outside the user's hand (a view showing another item) takes the item and
// runs no rule; the user picking that item then runs it.
TEST(ListSelect, TakesTheItemWithoutItsRule) {
  EstimateForm form;
  Apply(
      form,
      {{F::CSpinEdit_WindowCount, "1"}, {F::Edit_WindowWidth, "7,7"}, {F::Edit_BrickWeight, "30"}});
  // Taken after the typing, so it holds the weight "30" and the width "7,7". Select must leave
  // both alone and change nothing but the two item numbers.
  FormValues expected = form.Values();
  const std::vector<std::string> disabled = Disabled(form);
  form.Select(F::ComboBox_Brick, 8);
  form.Select(F::ComboBox_Window, 4);
  expected.BlockItem = 8;
  expected.Windows.SizeItem = 4;
  EXPECT_EQ(form.Values(), expected);
  EXPECT_EQ(Disabled(form), disabled);
  // Both items are already selected here, so this also shows that picking does not compare with
  // the current item first: the weight goes from "30" to "26" and the width from "7,7" to "1.30".
  form.Pick(F::ComboBox_Brick, 8);
  form.Pick(F::ComboBox_Window, 4);
  EXPECT_EQ(form.Text(F::Edit_BrickWeight), "26");
  EXPECT_EQ(form.Text(F::Edit_WindowWidth), "1.30");
  // Beyond the list, nothing is selected; a field that is no list takes nothing.
  form.Select(F::ComboBox_Door, 4);
  // The door list ends at item 3, so 4 clears the selection instead of stopping at the last item
  // or keeping the former one.
  EXPECT_EQ(form.Item(F::ComboBox_Door), -1);
  form.Select(F::Edit_b, 1);
  EXPECT_EQ(form.Text(F::Edit_b), "7");
}

// ---------------------------------------------------------------------------------------------
// Ticks.

struct TickCase {
  const char* name;
  Actions before;  // opens the group
  Field box;
  // The complete list of disabled inputs, not just those of the group, in the form's order. Each
  // case thereby also states that the other groups are untouched.
  std::vector<std::string> disabledTicked;
  std::vector<std::string> disabledCleared;
};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << c.name;
}

class Tick : public testing::TestWithParam<TickCase> {};

// Ticked, a box enables its total field and disables what the total replaces; cleared, the
// other way round. No text, count or pick changes, in either direction.
TEST_P(Tick, EnablesTheTotalOrWhatItReplaces) {
  const TickCase& c = GetParam();
  EstimateForm form;
  // The group has to be opened before the box is ticked: a collapsed group has its box disabled.
  // For the building's own box there is nothing to open, and the list is empty.
  Apply(form, c.before);
  // Texts in every field of the group, to see that none is cleared.
  Apply(form, {{F::Edit_S, "120"},
               {F::Edit_b, "9"},
               {F::Edit_WindowWidth, "1,2"},
               {F::Edit_DoorS, "4"},
               {F::Edit_FrontLong, "2.5"}});
  // Taken with the box still cleared, so that the state after ticking and clearing can be compared
  // with it as a whole. A text, count or pick lost on the way would break that comparison.
  FormValues values = form.Values();
  form.Tick(c.box, true);
  EXPECT_EQ(Disabled(form), c.disabledTicked);
  EXPECT_TRUE(form.Ticked(c.box));
  FormValues ticked = form.Values();
  // The tick is itself one of the values, which is why the snapshots differ here and why a tick
  // alone counts as something to save.
  EXPECT_NE(ticked, values);
  form.Tick(c.box, false);
  EXPECT_EQ(Disabled(form), c.disabledCleared);
  EXPECT_EQ(form.Values(), values);
  // Ticking a box that is ticked runs nothing: the state stays as the last rule left it.
  form.Tick(c.box, false);
  EXPECT_EQ(Disabled(form), c.disabledCleared);
}

// The groups other than the one ticked, as they open with the window.
const std::vector<std::string> kCollapsedGables = {"Edit_FrontWidth", "Edit_FrontLong",
                                                   "CheckBox_FrontS", "Edit_FrontS"};
// The count field is missing from the collapsed lists because it stays enabled: typing into it is
// how the group is opened.
const std::vector<std::string> kCollapsedWindows = {
    "ComboBox_Window", "Edit_WindowWidth", "Edit_WindowHeight", "CheckBox_WindowS", "Edit_WindowS"};
const std::vector<std::string> kCollapsedDoors = {
    "ComboBox_Door", "Edit_DoorWidth", "Edit_DoorHeight", "CheckBox_DoorS", "Edit_DoorS"};

// Keeps the parts in the order given and does not sort. Since the result is compared with
// Disabled(), callers must pass the parts in the form's order: building, gables, windows, doors,
// with a group's own fields in their place between the others.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Edit_S is disabled in every case but the first when ticked, because CheckBox_S is clear there.
// For the windows, the ticked list has Edit_S, four gable fields, the window count, list, width
// and height, and five door fields. Cleared, those four window inputs give way to Edit_WindowS
// alone.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Tick,
    testing::Values(
        TickCase{"BuildingTotalArea",
                 {},
                 F::CheckBox_S,
                 Join({{"Edit_b", "Edit_a", "Edit_h"},
                       kCollapsedGables,
                       kCollapsedWindows,
                       kCollapsedDoors}),
                 Join({{"Edit_S"}, kCollapsedGables, kCollapsedWindows, kCollapsedDoors})},
        TickCase{"GablesTotalArea",
                 {{F::CSpinEdit_FrontCount, "2"}},
                 F::CheckBox_FrontS,
                 Join({{"Edit_S", "CSpinEdit_FrontCount", "Edit_FrontWidth", "Edit_FrontLong"},
                       kCollapsedWindows,
                       kCollapsedDoors}),
                 Join({{"Edit_S", "Edit_FrontS"}, kCollapsedWindows, kCollapsedDoors})},
        TickCase{"WindowsTotalArea",
                 {{F::CSpinEdit_WindowCount, "2"}},
                 F::CheckBox_WindowS,
                 Join({{"Edit_S"},
                       kCollapsedGables,
                       {"CSpinEdit_WindowCount", "ComboBox_Window", "Edit_WindowWidth",
                        "Edit_WindowHeight"},
                       kCollapsedDoors}),
                 Join({{"Edit_S"}, kCollapsedGables, {"Edit_WindowS"}, kCollapsedDoors})},
        TickCase{
            "DoorsTotalArea",
            {{F::CSpinEdit_DoorCount, "1"}},
            F::CheckBox_DoorS,
            Join({{"Edit_S"},
                  kCollapsedGables,
                  kCollapsedWindows,
                  {"CSpinEdit_DoorCount", "ComboBox_Door", "Edit_DoorWidth", "Edit_DoorHeight"}}),
            Join({{"Edit_S"}, kCollapsedGables, kCollapsedWindows, {"Edit_DoorS"}})}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// Counts.

enum class State { Collapsed, Itemised, Total };

// A count group's states and which of its inputs are enabled in each.
void ExpectGroupState(const EstimateForm& form, CountGroup group, State state) {
  const CountGroupMembers& g = MembersOf(group);
  const bool itemised = state == State::Itemised;
  SCOPED_TRACE(g.Name);
  // Expanded covers two states, since an itemised group and one given by its total are both open.
  // The enabled fields below tell the two apart.
  EXPECT_EQ(form.Expanded(group), state != State::Collapsed);
  // The count stays enabled while the group is collapsed, or the user could not open it. Only the
  // total locks it, so the count must be changed before ticking or after clearing.
  EXPECT_EQ(form.Enabled(g.Count), state != State::Total);
  // SizeList is optional: the gables have no list of ready sizes, unlike windows and doors, and
  // dereferencing it for them unchecked would be an error.
  if (g.SizeList) {
    EXPECT_EQ(form.Enabled(*g.SizeList), itemised);
  }
  EXPECT_EQ(form.Enabled(g.Width), itemised);
  EXPECT_EQ(form.Enabled(g.Height), itemised);
  EXPECT_EQ(form.Enabled(g.TotalBox), state != State::Collapsed);
  EXPECT_EQ(form.Enabled(g.TotalField), state == State::Total);
}

struct CountTextCase {
  const char* name;
  const char* typed;
  // The text left in the field, which can differ from the number it stands for: "007" is kept
  // while its value is 7. Both are checked.
  const char* shown;
  int value;
};

void PrintTo(const CountTextCase& c, std::ostream* os) {
  *os << c.name;
}

class CountText : public testing::TestWithParam<CountTextCase> {};

// A count's text is kept as typed when it is a whole number, in range or not; anything else
// shows "0" at once. Any value but 0 opens the group, in each of the three groups.
TEST_P(CountText, IsReadAsAWholeNumberAndOpensItsGroup) {
  const CountTextCase& c = GetParam();
  for (const CountGroup group : kCountGroups) {
    const Field count = MembersOf(group).Count;
    SCOPED_TRACE(NameOf(count));
    // Each text is typed over a collapsed group and over an open one. Starting from "3", a text
    // that reads as zero must close the group again; starting from "0", a text with a value must
    // open it.
    for (const char* before : {"0", "3"}) {
      EstimateForm form;
      form.Type(count, before);
      form.Type(count, c.typed);
      EXPECT_EQ(form.Text(count), c.shown);
      EXPECT_EQ(form.CountValue(count), c.value);
      // The test is "not 0", not "above 0", so -1 opens the group as well. The state follows the
      // value and not the text: "-0" is kept as typed but reads as 0 and leaves the group
      // collapsed.
      ExpectGroupState(form, group, c.value != 0 ? State::Itemised : State::Collapsed);
      // The other groups stay as they opened.
      for (const CountGroup other : kCountGroups) {
        if (other != group) ExpectGroupState(form, other, State::Collapsed);
      }
    }
  }
}

// The limits are those of a 32-bit signed number: -2147483648 is accepted, while 2147483648, one
// above the highest, becomes "0". The lowest value is written as -2147483647 - 1 because
// 2147483648 alone does not fit an int. A leading blank is refused in a count, although the text
// fields read past one.
INSTANTIATE_TEST_SUITE_P(
    Texts, CountText,
    testing::Values(
        CountTextCase{"One", "1", "1", 1}, CountTextCase{"Zero", "0", "0", 0},
        CountTextCase{"NegativeOpens", "-1", "-1", -1},
        CountTextCase{"AboveTheRangeAsTyped", "12000", "12000", 12000},
        CountTextCase{"LeadingZeros", "007", "007", 7}, CountTextCase{"PlusSign", "+5", "+5", 5},
        CountTextCase{"MinusZero", "-0", "-0", 0},
        CountTextCase{"Lowest32Bit", "-2147483648", "-2147483648", -2147483647 - 1},
        CountTextCase{"Beyond32Bits", "2147483648", "0", 0}, CountTextCase{"Emptied", "", "0", 0},
        CountTextCase{"LoneMinus", "-", "0", 0}, CountTextCase{"LonePlus", "+", "0", 0},
        CountTextCase{"Letter", "д", "0", 0}, CountTextCase{"LeadingBlank", " 3", "0", 0},
        CountTextCase{"DecimalComma", "1,5", "0", 0}, CountTextCase{"Exponent", "1e3", "0", 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct CountRangeCase {
  const char* name;
  // Replayed from a new form, in which the window count is "0" and the group collapsed.
  Actions actions;  // on CSpinEdit_WindowCount unless said
  const char* shown;
  bool expanded;
};

void PrintTo(const CountRangeCase& c, std::ostream* os) {
  *os << c.name;
}

class CountRange : public testing::TestWithParam<CountRangeCase> {};

// Leaving the field and stepping bring the count into 0..9999; nothing else does.
TEST_P(CountRange, IsBroughtIntoRangeOnLeavingAndStepping) {
  const CountRangeCase& c = GetParam();
  EstimateForm form;
  // The group's state is checked beside the text because bringing a count into range can change
  // its value to 0, and the group must then close: "-1" opens the windows, and leaving the field
  // writes "0" and collapses them.
  Apply(form, c.actions);
  EXPECT_EQ(form.Text(F::CSpinEdit_WindowCount), c.shown);
  EXPECT_EQ(form.Expanded(CountGroup::Windows), c.expanded);
}

const Field kWindows = F::CSpinEdit_WindowCount;

// A step is added first and the sum is then brought into range: -5 + 1 = -4 gives "0", not "1",
// and 12000 - 1 = 11999 gives "9999", not "9998". Leaving rewrites the text only when the value is
// out of range, so "007" and "-0" stay, whereas a step writes the new number plainly: "007"
// becomes "8".
INSTANTIATE_TEST_SUITE_P(
    Cases, CountRange,
    testing::Values(
        CountRangeCase{"LeftAbove", {{kWindows, "12000"}, {kWindows, "leave"}}, "9999", true},
        CountRangeCase{"LeftJustAbove", {{kWindows, "10000"}, {kWindows, "leave"}}, "9999", true},
        CountRangeCase{"LeftAtTheTop", {{kWindows, "9999"}, {kWindows, "leave"}}, "9999", true},
        CountRangeCase{"LeftNegative", {{kWindows, "-1"}, {kWindows, "leave"}}, "0", false},
        CountRangeCase{"LeftInRange", {{kWindows, "15"}, {kWindows, "leave"}}, "15", true},
        CountRangeCase{
            "LeftWithLeadingZeros", {{kWindows, "007"}, {kWindows, "leave"}}, "007", true},
        CountRangeCase{"LeftMinusZero", {{kWindows, "-0"}, {kWindows, "leave"}}, "-0", false},
        CountRangeCase{"StepUpFromZero", {{kWindows, "step 1"}}, "1", true},
        CountRangeCase{"StepDownAtZero", {{kWindows, "step -1"}}, "0", false},
        CountRangeCase{
            "StepDownToZeroCollapses", {{kWindows, "1"}, {kWindows, "step -1"}}, "0", false},
        CountRangeCase{"StepUpAtTheTop", {{kWindows, "9999"}, {kWindows, "step 1"}}, "9999", true},
        CountRangeCase{
            "StepDownFromAbove", {{kWindows, "12000"}, {kWindows, "step -1"}}, "9999", true},
        CountRangeCase{"StepUpFromBelow", {{kWindows, "-5"}, {kWindows, "step 1"}}, "0", false},
        CountRangeCase{
            "StepWritesTheNumberPlainly", {{kWindows, "007"}, {kWindows, "step 1"}}, "8", true},
        CountRangeCase{"StepTen", {{kWindows, "9995"}, {kWindows, "step 10"}}, "9999", true},
        CountRangeCase{"NoStepWhileTicked",
                       {{kWindows, "2"}, {F::CheckBox_WindowS, "tick"}, {kWindows, "step 1"}},
                       "2",
                       true},
        CountRangeCase{"TypedAboveStaysAsTyped", {{kWindows, "12000"}}, "12000", true}),
    [](const auto& row) { return std::string(row.param.name); });

// The steps a count field offers are those that change the count: none towards the end of
// the range it is at, both from beyond the range (a step brings it back), none while the field
// is disabled. Each offered step changes the count's value, and each one not offered leaves
// it.
struct CanStepCase {
  const char* name;
  Actions actions;
  bool up;
  bool down;
};

void PrintTo(const CanStepCase& c, std::ostream* os) {
  *os << c.name;
}

class CanStep : public testing::TestWithParam<CanStepCase> {};

TEST_P(CanStep, OffersOnlyTheStepsThatChangeTheCount) {
  const CanStepCase& c = GetParam();
  EstimateForm form;
  Apply(form, c.actions);
  EXPECT_EQ(form.CanStep(kWindows, 1), c.up);
  EXPECT_EQ(form.CanStep(kWindows, -1), c.down);
  // Every step is tried on a form of its own, because a second step on the same form would start
  // from the first one's result. The steps of 10 cover those cut short by the range: from 5, a
  // step of -10 ends at 0, which is still a change and so is offered.
  for (const int steps : {1, -1, 10, -10}) {
    SCOPED_TRACE(steps);
    EstimateForm stepped;
    Apply(stepped, c.actions);
    // Asked before stepping, since the step changes the count that the answer depends on.
    const bool offered = stepped.CanStep(kWindows, steps);
    const int before = stepped.CountValue(kWindows);
    stepped.StepCount(kWindows, steps);
    // Compares two booleans, so it fails both when an offered step does nothing and when a refused
    // one still changes the count. The value is compared and not the text, in keeping with what
    // CanStep promises.
    EXPECT_EQ(stepped.CountValue(kWindows) != before, offered);
  }
  // Only a count field steps.
  EXPECT_FALSE(form.CanStep(F::Edit_WindowWidth, 1));
}

// From 12000 a step up is offered, because 12001 is brought back to 9999 and the value changes;
// from -5 a step down is offered likewise, ending at 0. "-0" already has the value 0, so down is
// not offered even though its text is not "0".
INSTANTIATE_TEST_SUITE_P(
    Counts, CanStep,
    testing::Values(
        CanStepCase{"AtZero", {}, true, false},
        CanStepCase{"InRange", {{kWindows, "5"}}, true, true},
        CanStepCase{"AtTheTop", {{kWindows, "9999"}}, false, true},
        CanStepCase{"Above", {{kWindows, "12000"}}, true, true},
        CanStepCase{"Below", {{kWindows, "-5"}}, true, true},
        CanStepCase{"MinusZero", {{kWindows, "-0"}}, true, false},
        CanStepCase{"WhileTicked", {{kWindows, "2"}, {F::CheckBox_WindowS, "tick"}}, false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Every transition of a count group's states, in each group; texts survive them all.
TEST(CountGroupStates, FollowTheCountAndTheBox) {
  for (const CountGroup group : kCountGroups) {
    const CountGroupMembers& g = MembersOf(group);
    EstimateForm form;
    ExpectGroupState(form, group, State::Collapsed);
    // Typed while the group is collapsed and these fields are disabled. The form takes such texts
    // all the same; enabling decides what the user can reach, not what the model stores.
    Apply(form, {{g.Width, "1,5"}, {g.Height, "2"}, {g.TotalField, "30"}});
    form.Type(g.Count, "1");
    ExpectGroupState(form, group, State::Itemised);
    form.Tick(g.TotalBox, true);
    ExpectGroupState(form, group, State::Total);
    // The same text again is no change, and runs no rule.
    form.Type(g.Count, "1");
    // If the count rule ran here it would enable the sizes while the box is ticked, and the state
    // would no longer be Total. The form has to notice that the text is unchanged before running
    // the rule.
    ExpectGroupState(form, group, State::Total);
    form.Tick(g.TotalBox, false);
    ExpectGroupState(form, group, State::Itemised);
    form.Type(g.Count, "0");
    ExpectGroupState(form, group, State::Collapsed);
    // Leaves the zero directly for a negative count, which opens the group just as a positive one
    // does. The box was cleared earlier, so the group is itemised.
    form.Type(g.Count, "-2");
    ExpectGroupState(form, group, State::Itemised);
    EXPECT_EQ(form.Text(g.Width), "1,5");
    EXPECT_EQ(form.Text(g.Height), "2");
    EXPECT_EQ(form.Text(g.TotalField), "30");
    EXPECT_EQ(form.Text(g.Count), "-2");
  }
}

// The count rule sets the sizes by the count alone, whatever the box: a count that changes
// while its box is ticked (only saving can do that, bringing it into range) enables them as
// well, as the window's rule does.
TEST(CountGroupStates, CountRuleWhileTickedEnablesTheSizes) {
  EstimateForm form;
  // The count is typed but not left, so it still stands above the range when the box is ticked and
  // the field is disabled.
  Apply(form, {{kWindows, "12000"}, {F::CheckBox_WindowS, "tick"}});
  ExpectGroupState(form, CountGroup::Windows, State::Total);
  // Saving brings 12000 down to 9999. That is a change of the count's value, and it runs the count
  // rule even though the field itself is disabled.
  form.PrepareToSave();
  EXPECT_EQ(form.Text(kWindows), "9999");
  // The fields are checked one by one from here because the result is none of the three group
  // states: the count is still locked and the total still enabled by the tick, while the sizes are
  // enabled by the count.
  EXPECT_FALSE(form.Enabled(kWindows));
  EXPECT_TRUE(form.Enabled(F::ComboBox_Window));
  EXPECT_TRUE(form.Enabled(F::Edit_WindowWidth));
  EXPECT_TRUE(form.Enabled(F::Edit_WindowHeight));
  EXPECT_TRUE(form.Enabled(F::Edit_WindowS));
}

// ---------------------------------------------------------------------------------------------
// What a calculation reads.

struct ReadCase {
  const char* name;
  Actions actions;
  // Changes only what the case's actions should alter, so each case lists its differences from the
  // start values. The lambdas must capture nothing, because a plain function pointer cannot hold
  // captures.
  void (*expected)(EstimateInput&);  // from the start values
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class Read : public testing::TestWithParam<ReadCase> {};

TEST_P(Read, GivesTheEstimateInput) {
  const ReadCase& c = GetParam();
  EstimateForm form;
  Apply(form, c.actions);
  // The start values come from the fixtures and not from a form, so the empty case also checks
  // that a new form reads as those values.
  EstimateInput expected = fixtures::StartValues();
  c.expected(expected);
  // The form is read without leaving a field or preparing to save, so counts arrive as they were
  // typed, whatever their range.
  ExpectSameInput(form.ReadInput(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fillings, Read,
    testing::Values(
        ReadCase{"StartValues", {}, [](EstimateInput&) {}},
        ReadCase{"CommaAndPoint",
                 {{F::Edit_b, "7,5"}, {F::Edit_a, "8.5"}},
                 [](EstimateInput& in) {
                   // Comma and point are both taken as the decimal separator, and two fields of
                   // the same form may use different ones.
                   in.BuildingLength = 7.5;
                   in.BuildingWidth = 8.5;
                 }},
        ReadCase{"TextsAroundNumbers",
                 {{F::Edit_h, "abc"}, {F::Edit_BrickWeight, "3.6 кг"}, {F::Edit_b, " 7.50 м"}},
                 [](EstimateInput& in) {
                   // A text without a number at its start reads as 0. Otherwise the leading number
                   // is used and the rest ignored: "3.6 кг" gives 3.6 and " 7.50 м" gives 7.5,
                   // with the blank before it skipped.
                   in.CornerHeight = 0;
                   in.BlockWeightKg = 3.6;
                   in.BuildingLength = 7.5;
                 }},
        ReadCase{"TotalWallAreaAndTheDisabledDimensions",
                 {{F::Edit_b, "10"}, {F::CheckBox_S, "tick"}, {F::Edit_S, "100"}},
                 [](EstimateInput& in) {
                   // The length is read although the tick has disabled its field. The form passes
                   // on both the dimensions and the total, with the flag beside them, and leaves
                   // the choice to the calculation.
                   in.BuildingLength = 10;
                   in.UseTotalWallArea = true;
                   in.TotalWallArea = 100;
                 }},
        ReadCase{"WindowsByAPickedSize",
                 {{kWindows, "2"}, {F::ComboBox_Window, "1"}},
                 [](EstimateInput& in) {
                   // The picked size reaches the calculation through the texts it wrote: "1.15"
                   // and "1.90" are read like typed ones, and the trailing zero makes no
                   // difference to the number.
                   in.WindowCount = 2;
                   in.WindowWidth = 1.15;
                   in.WindowHeight = 1.9;
                 }},
        ReadCase{
            "DoorsByAPickedSizeThenEdited",
            {{F::CSpinEdit_DoorCount, "3"}, {F::ComboBox_Door, "3"}, {F::Edit_DoorHeight, "2,1"}},
            [](EstimateInput& in) {
              in.DoorCount = 3;
              in.DoorWidth = 0.8;
              // Only the height is typed over. The width stays the 0.8 that the picked size wrote,
              // so editing one text does not undo the pick.
              in.DoorHeight = 2.1;
            }},
        ReadCase{"GablesByTheirTotal",
                 {{F::CSpinEdit_FrontCount, "3"},
                  {F::Edit_FrontWidth, "8"},
                  {F::CheckBox_FrontS, "tick"},
                  {F::Edit_FrontS, "20"}},
                 [](EstimateInput& in) {
                   in.GableCount = 3;
                   // A width typed before the tick is still read, though the total of 20 stands in
                   // for the gables' sizes; the height was not typed and stays at its start value.
                   in.GableWidth = 8;
                   in.UseTotalGableArea = true;
                   in.TotalGableArea = 20;
                 }},
        ReadCase{
            "DoorsByTheirTotal",
            {{F::CSpinEdit_DoorCount, "2"}, {F::CheckBox_DoorS, "tick"}, {F::Edit_DoorS, "3,5"}},
            [](EstimateInput& in) {
              in.DoorCount = 2;
              in.UseTotalDoorArea = true;
              in.TotalDoorArea = 3.5;
            }},
        ReadCase{"CountLetterReadsZero",
                 {{F::CSpinEdit_DoorCount, "д"}, {F::Edit_DoorWidth, "0.9"}},
                 [](EstimateInput& in) { in.DoorWidth = 0.9; }},
        ReadCase{"CountNegativeAsTyped",
                 {{kWindows, "-1"}, {F::ComboBox_Window, "1"}},
                 [](EstimateInput& in) {
                   // The range is applied on leaving, stepping and saving, and none of those
                   // happened, so the calculation receives the negative count as it was typed.
                   in.WindowCount = -1;
                   in.WindowWidth = 1.15;
                   in.WindowHeight = 1.9;
                 }},
        ReadCase{"CountAboveTheRangeAsTyped",
                 {{kWindows, "12000"}},
                 [](EstimateInput& in) { in.WindowCount = 12000; }},
        ReadCase{"ListsByTheirItems",
                 {{F::ComboBox_WallThickness, "4"},
                  {F::ComboBox_SolutionThickness, "0"},
                  {F::ComboBox_Masonrymesh, "0"}},
                 [](EstimateInput& in) {
                   // The wall list runs in half blocks: item 4 gives 2.5, item 2 gives 1.5 and
                   // item 0 gives the 0.5 of the start values. Mortar items stand for millimetres,
                   // while the mesh is passed on as the item index itself.
                   in.WallThicknessBlocks = 2.5;
                   in.MortarThicknessMm = 2;
                   in.MeshIntervalIndex = 0;
                 }},
        ReadCase{"WallOneAndAHalfMortarTwenty",
                 {{F::ComboBox_WallThickness, "2"}, {F::ComboBox_SolutionThickness, "5"}},
                 [](EstimateInput& in) {
                   in.WallThicknessBlocks = 1.5;
                   in.MortarThicknessMm = 20;
                 }},
        ReadCase{"OwnBlock",
                 {{F::ComboBox_Brick, "0"},
                  {F::Edit_BrickLong, "250"},
                  {F::Edit_BrickWidth, "120"},
                  {F::Edit_BrickHeight, "65"},
                  {F::Edit_BrickWeight, "3,6"},
                  {F::Edit_BrickPrice, "45.5"}},
                 [](EstimateInput& in) {
                   // Picking item 0 first keeps the catalogue texts in place, and the typing then
                   // replaces all five. In the other order the result would be the same, since
                   // item 0 writes nothing.
                   in.BlockLengthMm = 250;
                   in.BlockWidthMm = 120;
                   in.BlockHeightMm = 65;
                   in.BlockWeightKg = 3.6;
                   in.BlockPrice = 45.5;
                 }},
        ReadCase{"LastCatalogueBlock",
                 {{F::ComboBox_Brick, "11"}},
                 [](EstimateInput& in) {
                   // Only two fields are set because the last block shares its length of 600,
                   // height of 300 and price of 0 with the first one, which the start values
                   // already describe.
                   in.BlockWidthMm = 400;
                   in.BlockWeightKg = 34.8;
                 }}),
    [](const auto& row) { return std::string(row.param.name); });

// What the model reads, calculated and reported: the start values give the report a user
// reads when the window opens, line for line.
TEST(ReadAndCalculate, StartValuesGiveTheStartReport) {
  EstimateForm form;
  const CalculationReport report = RunCalculation(form.ReadInput());
  // Stops the test on a fault, as comparing the lines would then only add noise to the failure.
  ASSERT_FALSE(report.Fault.has_value());
  EXPECT_EQ(report.Lines,
            std::vector<std::string>(fixtures::kStartReport.begin(), fixtures::kStartReport.end()));
}

// Realistic fillings, made as a user makes them, against the envelope worked out by hand.
TEST(ReadAndCalculate, RealisticFillingsGiveTheEnvelope) {
  struct Row {
    const char* name;
    Actions actions;
    const char* gablesArea;
    const char* windowsArea;
    const char* netWallArea;
  };
  // Worked by hand: the start walls are 2 × (7 + 8) × 3 = 90. Two gables, 8 wide and 3 high, are
  // triangles of 8 × 3 / 2 = 12, together 24. Two windows of 1.15 × 1.90 take 4.37. The net wall
  // area is 90 + 24 - 4.37 = 109.63.
  const Actions gablesAndWindows = {{F::CSpinEdit_FrontCount, "2"},
                                    {F::Edit_FrontWidth, "8"},
                                    {F::Edit_FrontLong, "3"},
                                    {kWindows, "2"},
                                    {F::ComboBox_Window, "1"}};
  // The same fillings with the wall total on top, copied so that the two rows differ in nothing
  // else.
  Actions byTotal = gablesAndWindows;
  byTotal.insert(byTotal.end(), {{F::CheckBox_S, "tick"}, {F::Edit_S, "100"}});
  // Under a wall total of 100 the gables are still worked out as 24 but are not added: 100 - 4.37
  // = 95.63. A window count of -1 gives an area of -2.185, and subtracting it adds to the wall: 90
  // + 2.185 = 92.185. A gable total of 20 replaces their sizes: 90 + 20 = 110.
  const std::vector<Row> rows = {
      {"GablesNotAddedToATotal", byTotal, "24", "4.37", "95.63"},
      {"GablesAddedToTheWalls", gablesAndWindows, "24", "4.37", "109.63"},
      {"NegativeWindowCount",
       {{kWindows, "-1"}, {F::ComboBox_Window, "1"}},
       "0",
       "-2.185",
       "92.185"},
      {"GablesByTotalArea",
       {{F::CSpinEdit_FrontCount, "3"}, {F::CheckBox_FrontS, "tick"}, {F::Edit_FrontS, "20"}},
       "20",
       "0",
       "110"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EstimateForm form;
    Apply(form, row.actions);
    const EstimateOutcome out = ComputeEstimate(form.ReadInput());
    ASSERT_FALSE(out.Fault.has_value());
    // Compared as formatted text, so the expected columns can be written exactly as worked out on
    // paper.
    EXPECT_EQ(FormatNumber(out.Result.GablesArea), row.gablesArea);
    EXPECT_EQ(FormatNumber(out.Result.WindowsArea), row.windowsArea);
    EXPECT_EQ(FormatNumber(out.Result.NetWallArea), row.netWallArea);
  }
}

// ---------------------------------------------------------------------------------------------
// What is left to save.

enum class Snapshot { None, Saved, Opened };

struct ChangeCase {
  const char* name;
  Actions before;
  // Which state the later actions are measured against: None keeps the start values of a new form,
  // while Saved and Opened move the mark to what the "before" actions produced.
  Snapshot snapshot;
  Actions after;
  bool unsaved;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class Unsaved : public testing::TestWithParam<ChangeCase> {};

TEST_P(Unsaved, ComparesWithTheLastSavedOrOpened) {
  const ChangeCase& c = GetParam();
  EstimateForm form;
  Apply(form, c.before);
  if (c.snapshot == Snapshot::Saved) {
    // Has to come before MarkSaved: it may change counts and settings, and the form must remember
    // the values as they are after that. Marked the other way round, a count brought from 12000 to
    // 9999 would at once look like an unsaved change.
    form.PrepareToSave();
    form.MarkSaved();
    EXPECT_FALSE(form.HasUnsavedChanges());
  } else if (c.snapshot == Snapshot::Opened) {
    const FormValues values = form.Values();
    // Resetting first means that Open has to bring back every value by itself; nothing left over
    // from the "before" actions can help it.
    form.New();
    form.Open(values);
    EXPECT_FALSE(form.HasUnsavedChanges());
  }
  Apply(form, c.after);
  EXPECT_EQ(form.HasUnsavedChanges(), c.unsaved);
}

using S = Snapshot;

// Texts are compared as written, so "7,0" differs from "7". Counts are compared as numbers, so
// "03" over a saved 3 is no change, nor is "д", which reads as the 0 already there. Picking block
// 5 and then 1 writes the first block's texts again and leaves nothing to save. After saving "9",
// typing the start value "7" is a change, because the mark has moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, Unsaved,
    testing::Values(
        ChangeCase{"StartValues", {}, S::None, {}, false},
        ChangeCase{"TypedALength", {}, S::None, {{F::Edit_b, "9"}}, true},
        ChangeCase{"TypedItBack", {}, S::None, {{F::Edit_b, "9"}, {F::Edit_b, "7"}}, false},
        ChangeCase{"SameNumberOtherText", {}, S::None, {{F::Edit_b, "7,0"}}, true},
        ChangeCase{"ADisabledField", {}, S::None, {{F::Edit_S, "5"}}, true},
        ChangeCase{"Ticked", {}, S::None, {{F::CheckBox_S, "tick"}}, true},
        ChangeCase{"TickedAndCleared",
                   {},
                   S::None,
                   {{F::CheckBox_S, "tick"}, {F::CheckBox_S, "clear"}},
                   false},
        ChangeCase{"AnotherMesh", {}, S::None, {{F::ComboBox_Masonrymesh, "2"}}, true},
        ChangeCase{"OwnSizesPicked", {}, S::None, {{F::ComboBox_Brick, "0"}}, true},
        ChangeCase{"AnotherBlockAndBack",
                   {},
                   S::None,
                   {{F::ComboBox_Brick, "5"}, {F::ComboBox_Brick, "1"}},
                   false},
        ChangeCase{"ACountOpened", {}, S::None, {{F::CSpinEdit_FrontCount, "2"}}, true},
        ChangeCase{
            "ACountLetterReadsAsTheZeroItWas", {}, S::None, {{F::CSpinEdit_DoorCount, "д"}}, false},
        ChangeCase{"SavedThenChanged",
                   {{F::Edit_b, "9"}, {kWindows, "3"}},
                   S::Saved,
                   {{F::Edit_a, "10"}},
                   true},
        ChangeCase{"SavedThenTheCountRetypedWithAZero",
                   {{F::Edit_b, "9"}, {kWindows, "3"}},
                   S::Saved,
                   {{kWindows, "03"}},
                   false},
        ChangeCase{"SavedAboveTheRangeThenTypedAsSaved",
                   {{kWindows, "12000"}},
                   S::Saved,
                   {{kWindows, "9999"}},
                   false},
        ChangeCase{"SavedThenTheStartValuesTypedBack",
                   {{F::Edit_b, "9"}},
                   S::Saved,
                   {{F::Edit_b, "7"}},
                   true},
        ChangeCase{"OpenedThenChangedBack",
                   {{F::Edit_b, "13"}, {F::ComboBox_Masonrymesh, "1"}},
                   S::Opened,
                   {{F::Edit_b, "20"},
                    {F::ComboBox_Masonrymesh, "0"},
                    {F::Edit_b, "13"},
                    {F::ComboBox_Masonrymesh, "1"}},
                   false},
        ChangeCase{"OpenedThenTicked",
                   {{F::CSpinEdit_DoorCount, "1"}},
                   S::Opened,
                   {{F::CheckBox_DoorS, "tick"}},
                   true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(UnsavedPrices, AComparisonPriceIsAChange) {
  EstimateForm form;
  // A copy: the form learns of the new price only through SetBlockPrices, which takes the whole
  // list.
  std::vector<std::string> prices = form.BlockPrices();
  prices[4] = "180";
  form.SetBlockPrices(prices);
  EXPECT_TRUE(form.HasUnsavedChanges());
  EXPECT_EQ(form.Values().BlockPrices, prices);
  form.MarkSaved();
  EXPECT_FALSE(form.HasUnsavedChanges());
  // A file without prices opens with the catalogue's.
  FormValues values = form.Values();
  // An empty list stands for a file that holds no prices. Open must fill in the eleven catalogue
  // prices; this also drops the "180" that the form held until now.
  values.BlockPrices.clear();
  form.Open(values);
  EXPECT_EQ(form.BlockPrices(), std::vector<std::string>(11, "0"));
}

// The order sheet's settings are inputs of the estimate: typed and picked, weighed for saving
// with the rest, opened and renewed with the rest.
TEST(OrderSettingsInTheForm, AreInputsOfTheEstimate) {
  using enum OrderSetting;
  EstimateForm form;
  EXPECT_EQ(form.Order(), OrderSettings::Defaults());
  EXPECT_EQ(form.OrderSettingText(BlockReserve), "5");
  // The setting is kept as the text typed, comma included, and Values() carries the same text, so
  // that saving and comparing both see what the user wrote.
  form.TypeOrderSetting(BlockReserve, "7,5");
  EXPECT_TRUE(form.HasUnsavedChanges());
  EXPECT_EQ(form.OrderSettingText(BlockReserve), "7,5");
  EXPECT_EQ(form.Values().Order.Text(BlockReserve), "7,5");
  form.TypeOrderSetting(BlockReserve, "5");  // typed back: nothing to save
  EXPECT_FALSE(form.HasUnsavedChanges());

  // kBuyLoose is not the default item, which is why this pick alone leaves something to save.
  form.PickOrderSetting(BuyBy, kBuyLoose);
  EXPECT_TRUE(form.HasUnsavedChanges());
  // An index outside the list is ignored and the former item stays. The form's own lists behave
  // differently: there, picking beyond the end leaves nothing picked, shown as -1.
  form.PickOrderSetting(BuyBy, 2);  // beyond the list: nothing changes
  form.PickOrderSetting(BuyBy, -1);
  EXPECT_EQ(form.OrderSettingItem(BuyBy), kBuyLoose);
  form.TypeOrderSetting(BuyBy, "0");  // a list takes no text, a text setting no item
  form.PickOrderSetting(TripPrice, 1);
  // Asking a setting for the kind of value it does not have gives an empty text or item 0, so the
  // two mismatched calls above left no trace that could be read back.
  EXPECT_EQ(form.OrderSettingText(BuyBy), "");
  EXPECT_EQ(form.OrderSettingItem(TripPrice), 0);
  form.MarkSaved();
  EXPECT_FALSE(form.HasUnsavedChanges());

  FormValues opened = EstimateForm::StartValues();
  opened.Order.SetText(TripPrice, "9 000");
  form.Open(opened);
  // Opening replaces all the settings: the loose buying picked above is gone, since the opened
  // values were built from the start values with only the trip price changed.
  EXPECT_EQ(form.Order(), opened.Order);
  EXPECT_FALSE(form.HasUnsavedChanges());
  form.New();
  EXPECT_EQ(form.Order(), OrderSettings::Defaults());
  EXPECT_FALSE(form.HasUnsavedChanges());
}

// A refused setting stays as typed, its reason beside it, until the estimate is saved: then it
// is put back to its default, so that the file opens again.
TEST(OrderSettingsInTheForm, ARefusedSettingIsSavedAtItsDefault) {
  using enum OrderSetting;
  EstimateForm form;
  // 50 lies above the 30 allowed, and the overlap of 60 above its 10, while the trip price is fine
  // with a blank between the thousands. One accepted setting among the refused ones shows that
  // refusals do not spread.
  form.TypeOrderSetting(BlockReserve, "50");
  form.TypeOrderSetting(TripPrice, "12 000");
  form.TypeOrderSetting(MeshOverlap, "60");
  // Refusing does not alter the text. The user keeps seeing what was typed, and the refusal is
  // asked for separately; an empty refusal means that the setting is accepted.
  EXPECT_EQ(form.OrderSettingText(BlockReserve), "50");
  EXPECT_EQ(form.OrderSettingRefusal(BlockReserve),
            "Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть от 0 до "
            "30\u00a0%.");
  EXPECT_EQ(form.OrderSettingRefusal(TripPrice), "");
  EXPECT_EQ(form.OrderSettingRefusal(MeshOverlap),
            "Поле «Что купить → Кладочная сетка → Нахлёст на рулон» должно быть от 0 до "
            "10\u00a0м.");
  // The overlap is weighed against the roll.
  form.TypeOrderSetting(MeshOverlap, "6");
  // An overlap of 6 is within its own range of 0 to 10 but not below a roll length of 5, so it is
  // refused by the relation alone. The reason is given on the overlap and not on the roll,
  // although the roll was the one typed last.
  form.TypeOrderSetting(MeshRollLength, "5");
  EXPECT_EQ(form.OrderSettingRefusal(MeshOverlap),
            "Поле «Что купить → Кладочная сетка → Нахлёст на рулон» должно быть меньше длины "
            "рулона.");
  EXPECT_EQ(form.OrderSettingRefusal(MeshRollLength), "");
  // Each refused setting goes back to its default: the reserve to "5" and the overlap to "0,3",
  // which is again below the roll length of 5. The accepted ones keep their texts exactly, as "12
  // 000" does.
  form.PrepareToSave();
  EXPECT_EQ(form.OrderSettingText(BlockReserve), "5");
  EXPECT_EQ(form.OrderSettingText(TripPrice), "12 000");
  EXPECT_EQ(form.OrderSettingText(MeshOverlap), "0,3");
  EXPECT_EQ(form.OrderSettingText(MeshRollLength), "5");
  // The point of resetting the refused settings: what is written must be readable again and give
  // the same values, with nothing altered on the way.
  EXPECT_EQ(ReadEstimateFile(WriteEstimateFile(form.Values())), form.Values());
}

TEST(OrderSettingsInTheForm, ATextIsCutToWhatAFieldHolds) {
  EstimateForm form;
  // Well beyond the limit and plain ASCII, where one character is one unit, so the expected length
  // is simply kMaxFieldText. How longer characters are cut is tested on the form's text fields
  // below.
  form.TypeOrderSetting(OrderSetting::BagPrice, std::string(40000, '1'));
  EXPECT_EQ(form.OrderSettingText(OrderSetting::BagPrice), std::string(kMaxFieldText, '1'));
}

// "Новый расчёт": the start values and their opening state, with nothing to save, whatever
// came before.
TEST(NewEstimate, ReturnsToTheStartValues) {
  EstimateForm form;
  // Leaves marks of every sort: both a building total and a window total, an open gable group, own
  // block sizes and an edited text. New has to undo the enabling rules as well as the values.
  Apply(form, {{F::CheckBox_S, "tick"},
               {kWindows, "4"},
               {F::CheckBox_WindowS, "tick"},
               {F::CSpinEdit_FrontCount, "1"},
               {F::ComboBox_Brick, "0"},
               {F::Edit_BrickLong, "250"}});
  // Saving moves the mark away from the start values. If New restored the values without moving
  // the mark back, the form would now report unsaved changes.
  form.PrepareToSave();
  form.MarkSaved();
  form.New();
  EXPECT_FALSE(form.HasUnsavedChanges());
  EXPECT_EQ(form.Values(), EstimateForm::StartValues());
  // Compared with a form just constructed, so this holds whatever the opening state is; the states
  // of the groups are then checked explicitly.
  EXPECT_EQ(Disabled(form), Disabled(EstimateForm()));
  for (const CountGroup group : kCountGroups) ExpectGroupState(form, group, State::Collapsed);
}

// Saving writes what the counts read as, brought into range as leaving their fields does.
TEST(PrepareToSave, BringsTheCountsIntoRange) {
  EstimateForm form;
  Apply(form,
        {{kWindows, "12000"}, {F::CSpinEdit_DoorCount, "д"}, {F::CSpinEdit_FrontCount, "-3"}});
  form.PrepareToSave();
  EXPECT_EQ(form.Text(kWindows), "9999");
  // The letter had already become "0" when it was typed, so saving has nothing to do here. The -3
  // beside it is kept until saving and is changed by it.
  EXPECT_EQ(form.Text(F::CSpinEdit_DoorCount), "0");
  EXPECT_EQ(form.Text(F::CSpinEdit_FrontCount), "0");
  const FormValues values = form.Values();
  EXPECT_EQ(values.Windows.Count, 9999);
  EXPECT_EQ(values.Gables.Count, 0);
  // The count of -3 had opened the gables. Bringing it to 0 has to run the count rule, or the
  // group would stay open with a count of zero.
  ExpectGroupState(form, CountGroup::Gables, State::Collapsed);
  ExpectGroupState(form, CountGroup::Windows, State::Itemised);
}

// ---------------------------------------------------------------------------------------------
// Setting every input at once, as opening a file does.

struct SetValuesCase {
  const char* name;
  Actions before;  // the form the values are set over
  // Edits the start values in place, so each case states only what it sets differently.
  void (*change)(FormValues&);
  State gables;
  State windows;
  State doors;
};

void PrintTo(const SetValuesCase& c, std::ostream* os) {
  *os << c.name;
}

class SetValues : public testing::TestWithParam<SetValuesCase> {};

TEST_P(SetValues, ShowsThemWithEachGroupInItsState) {
  const SetValuesCase& c = GetParam();
  FormValues values = EstimateForm::StartValues();
  c.change(values);
  EstimateForm form;
  Apply(form, c.before);
  // Set over a form that the "before" actions may have left with ticked boxes and open groups. The
  // result must depend on the new values alone, not on the state they replace.
  form.SetValues(values);
  EXPECT_EQ(form.Values(), values);
  ExpectGroupState(form, CountGroup::Gables, c.gables);
  ExpectGroupState(form, CountGroup::Windows, c.windows);
  ExpectGroupState(form, CountGroup::Doors, c.doors);
  // The building's own total has no group state, so it is checked by one field from each side: the
  // total itself and a dimension that it replaces.
  EXPECT_EQ(form.Enabled(F::Edit_S), values.UseTotalWallArea);
  EXPECT_EQ(form.Enabled(F::Edit_b), !values.UseTotalWallArea);
}

// The two last cases set values over a ticked group. In one of them the door count is 2 before and
// after, so a rule run only on a changed count would leave the sizes disabled; setting the values
// has to work out each group's state anew.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetValues,
    testing::Values(SetValuesCase{"StartValues",
                                  {},
                                  [](FormValues&) {},
                                  State::Collapsed,
                                  State::Collapsed,
                                  State::Collapsed},
                    SetValuesCase{"EveryState",
                                  {},
                                  [](FormValues& v) {
                                    v.UseTotalWallArea = true;
                                    v.TotalWallArea = "140";
                                    // The members are, in order, the count, the size item, width,
                                    // height, whether the total is used, and the total. Here that
                                    // means 2 gables, 8 by 3, given by a total of 30. The gables
                                    // have no size list, and their item stays 0.
                                    v.Gables = {2, 0, "8", "3", true, "30"};
                                    v.Windows = {4, 2, "0.85", "1.15", false, "0"};
                                  },
                                  State::Total,
                                  State::Itemised,
                                  State::Collapsed},
                    SetValuesCase{"ABlockPickedFillsNothing",
                                  {},
                                  [](FormValues& v) {
                                    // A catalogue item together with texts that are not that
                                    // block's. Opening must keep the texts as saved, since the
                                    // user may have edited them after picking; running the pick
                                    // rule would overwrite them.
                                    v.BlockItem = 5;
                                    v.BlockLength = "1";
                                    v.BlockWeight = "2";
                                  },
                                  State::Collapsed,
                                  State::Collapsed,
                                  State::Collapsed},
                    SetValuesCase{
                        "CollapsedOverTotal",
                        {{F::CSpinEdit_DoorCount, "2"},
                         {F::CheckBox_DoorS, "tick"},
                         {F::CSpinEdit_FrontCount, "1"},
                         {F::CheckBox_FrontS, "tick"},
                         {F::CheckBox_S, "tick"}},
                        [](FormValues& v) { v.Windows = {1, 6, "2.40", "2.10", true, "12"}; },
                        State::Collapsed,
                        State::Total,
                        State::Collapsed},
                    SetValuesCase{"ItemisedOverTotalWithTheSameCount",
                                  {{F::CSpinEdit_DoorCount, "2"}, {F::CheckBox_DoorS, "tick"}},
                                  [](FormValues& v) { v.Doors = {2, 1, "0.6", "2", false, "5"}; },
                                  State::Collapsed,
                                  State::Collapsed,
                                  State::Itemised}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// How much a field holds.

TEST(FieldText, IsCutToWhatAFieldHolds) {
  struct Row {
    const char* name;
    std::string typed;
    std::string kept;
  };
  // Four bytes in UTF-8 but two UTF-16 units, which tells the possible ways of counting apart: by
  // bytes, by characters or by units.
  const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 code units
  // The limit is 32767 UTF-16 units. After 32765 digits the pair just fits; after 32766 it would
  // need one unit more than is left, so the whole character goes and 32766 digits remain, with no
  // half of it kept. A Cyrillic letter is two bytes but one unit, so 32767 of them stay.
  const std::vector<Row> rows = {
      {"AsciiAtTheLimit", std::string(32767, '1'), std::string(32767, '1')},
      {"AsciiBeyond", std::string(32768, '1'), std::string(32767, '1')},
      {"CyrillicBeyond",
       [] {
         // Built in a loop because the letter is two bytes in UTF-8, and the repeating constructor
         // of std::string takes a single char.
         std::string s;
         for (int i = 0; i < 32768; ++i) s += "д";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 32767; ++i) s += "д";
         return s;
       }()},
      {"PairAtTheLimitKept", std::string(32765, '1') + smile, std::string(32765, '1') + smile},
      {"PairAcrossTheLimitDropped", std::string(32766, '1') + smile, std::string(32766, '1')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EstimateForm form;
    form.Type(F::Edit_BrickPrice, row.typed);
    EXPECT_EQ(form.Text(F::Edit_BrickPrice), row.kept);
  }
}

// ---------------------------------------------------------------------------------------------
// A result and the inputs it was calculated from: outdated once any input differs from them,
// never by an edit undone; paper describes the result's inputs, whatever the fields hold now.

struct OutdatedCase {
  const char* name;
  Actions before;  // before the calculation
  Actions after;   // after it
  bool outdated;
};

void PrintTo(const OutdatedCase& c, std::ostream* os) {
  *os << c.name;
}

class Calculated : public testing::TestWithParam<OutdatedCase> {};

TEST_P(Calculated, IsOutdatedOnceAnInputDiffers) {
  const OutdatedCase& c = GetParam();
  EstimateForm form;
  Apply(form, c.before);
  // Lives beside the form and is not told of edits: each question passes in the current values,
  // which are then compared with those recorded.
  CalculatedInputs calculated;
  // No result, nothing outdated; paper can only describe the inputs as they are.
  EXPECT_FALSE(calculated.HasResult());
  EXPECT_FALSE(calculated.Outdated(form.Values()));
  EXPECT_EQ(calculated.Described(form.Values()), DescribeInputs(form.Values()));
  calculated.Record(form.Values());
  // A copy of the values at the time of the calculation. The form moves on below, and the paper's
  // description must still be the one made from this copy.
  const FormValues then = form.Values();
  ASSERT_TRUE(calculated.HasResult());
  EXPECT_FALSE(calculated.Outdated(form.Values()));
  Apply(form, c.after);
  EXPECT_EQ(calculated.Outdated(form.Values()), c.outdated);
  // Holds whether or not the result is outdated: until it is cleared or recorded again, the
  // description ignores the current fields altogether.
  EXPECT_EQ(calculated.Described(form.Values()), DescribeInputs(then));
  // Clearing forgets the recorded values too, so the edits made since no longer count as outdating
  // anything and the description follows the form again.
  calculated.Clear();
  EXPECT_FALSE(calculated.Outdated(form.Values()));
  EXPECT_EQ(calculated.Described(form.Values()), DescribeInputs(form.Values()));
}

// Opens all three groups, so that the later actions can step a count, tick a box, empty a group or
// edit a size and have each reach an input that was in use.
const Actions kHouse{{F::Edit_b, "10"},
                     {F::CSpinEdit_FrontCount, "2"},
                     {F::Edit_FrontWidth, "8"},
                     {F::Edit_FrontLong, "2,5"},
                     {F::CSpinEdit_WindowCount, "6"},
                     {F::ComboBox_Window, "1"},
                     {F::CSpinEdit_DoorCount, "2"},
                     {F::ComboBox_Door, "3"}};

// "step 3" takes the windows from 6 to 9 and "step -3" back to 6, which is no longer outdated
// because values are compared and edits are not counted. Picking block 1 again writes the texts
// that already stand there. Picking item 0 leaves all texts alone, yet outdates the result through
// the item alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Calculated,
    testing::Values(
        OutdatedCase{"NothingChanged", kHouse, {}, false},
        OutdatedCase{"TheHeight", kHouse, {{F::Edit_h, "4,5"}}, true},
        OutdatedCase{"TheHeightTypedBack", kHouse, {{F::Edit_h, "4,5"}, {F::Edit_h, "3"}}, false},
        // The same number written another way is another input: paper shows it as typed.
        OutdatedCase{"TheHeightWrittenAnotherWay", kHouse, {{F::Edit_h, "3,0"}}, true},
        OutdatedCase{"TheWindowCount", kHouse, {{F::CSpinEdit_WindowCount, "step 3"}}, true},
        OutdatedCase{"TheWindowCountSteppedBack",
                     kHouse,
                     {{F::CSpinEdit_WindowCount, "step 3"}, {F::CSpinEdit_WindowCount, "step -3"}},
                     false},
        OutdatedCase{"TheHeightAndTheWindowCountBothBack",
                     kHouse,
                     {{F::Edit_h, "5"},
                      {F::CSpinEdit_WindowCount, "9"},
                      {F::Edit_h, "3"},
                      {F::CSpinEdit_WindowCount, "6"}},
                     false},
        OutdatedCase{"ABoxTicked", kHouse, {{F::CheckBox_DoorS, "tick"}}, true},
        OutdatedCase{"ABoxTickedAndCleared",
                     kHouse,
                     {{F::CheckBox_DoorS, "tick"}, {F::CheckBox_DoorS, "clear"}},
                     false},
        OutdatedCase{"AnotherBlock", kHouse, {{F::ComboBox_Brick, "3"}}, true},
        OutdatedCase{"TheSameBlockPickedAgain", kHouse, {{F::ComboBox_Brick, "1"}}, false},
        // The fields stay; the block the paper names does not.
        OutdatedCase{"OwnSizesPicked", kHouse, {{F::ComboBox_Brick, "0"}}, true},
        OutdatedCase{"TheMesh", kHouse, {{F::ComboBox_Masonrymesh, "2"}}, true},
        OutdatedCase{"AGroupEmptied", kHouse, {{F::CSpinEdit_DoorCount, "0"}}, true},
        OutdatedCase{"AWindowSizeOfItsOwn", kHouse, {{F::Edit_WindowWidth, "1,2"}}, true}),
    [](const auto& row) { return std::string(row.param.name); });

// A price typed in the comparison is no input of the report's.
TEST(Calculated, IsNotOutdatedByAComparisonsPrice) {
  EstimateForm form;
  CalculatedInputs calculated;
  calculated.Record(form.Values());
  std::vector<std::string> prices = form.BlockPrices();
  prices[3] = "12 500";
  // This does change Values(), and it counts as something to save, so Outdated has to leave the
  // comparison prices out of its comparison instead of comparing the values as a whole.
  form.SetBlockPrices(prices);
  EXPECT_FALSE(calculated.Outdated(form.Values()));
  // The block's own price is an input of the report, even when it is the same text as the
  // comparison price. This also shows that the result could become outdated at all, so the check
  // above means something.
  form.Type(F::Edit_BrickPrice, "12 500");
  EXPECT_TRUE(calculated.Outdated(form.Values()));
}

// Nor is a setting of the order sheet, whose sheet follows it at once; paper describes the
// result's inputs beside the settings as they are.
TEST(Calculated, IsNotOutdatedByAnOrderSetting) {
  EstimateForm form;
  CalculatedInputs calculated;
  calculated.Record(form.Values());
  // Taken before the settings change. The description has to stay equal to it, which shows that
  // the order settings do not enter these lines.
  const std::vector<std::string> described = DescribeInputs(form.Values());
  form.TypeOrderSetting(OrderSetting::BlockReserve, "12");
  form.PickOrderSetting(OrderSetting::BuyBy, kBuyLoose);
  EXPECT_FALSE(calculated.Outdated(form.Values()));
  EXPECT_EQ(calculated.Described(form.Values()), described);
  // An ordinary input changed after the settings must still outdate the result: ignoring the
  // settings must not make the comparison miss the rest.
  form.Type(F::Edit_h, "4");
  EXPECT_TRUE(calculated.Outdated(form.Values()));
}

}  // namespace
}  // namespace blockcalc
