/*
 * Keeps the calculator's input form as plain state (texts, chosen items, ticks, enabled flags)
 * together with the rules that tie its fields to one another. A user's change goes through a
 * setter that stores it and, where the field governs others, runs a box, count or list rule to
 * enable or fill them. ReadInput() turns the state into numbers for the calculation, while
 * Values() and SetValues() carry it out of the form and back. Unsaved changes are found by
 * comparing Values() with the copy in saved_, so PrepareToSave() belongs before the values are
 * written and MarkSaved() after.
 */
#include "form/estimate_form.h"

#include <algorithm>

#include "catalogue/block_catalogue.h"
#include "catalogue/masonry_lists.h"
#include "catalogue/preset_sizes.h"
#include "engine/numbers.h"
#include "text/utf8_text.h"

namespace blockcalc {

namespace {

// Only the window and door lists have preset sizes; another field gets an empty span, so callers
// need no check of their own.
std::span<const PresetSize> SizesOf(Field list) {
  if (list == Field::ComboBox_Window) return kWindowSizes;
  if (list == Field::ComboBox_Door) return kDoorSizes;
  return {};
}

CountGroup GroupOf(Field count) {
  for (const CountGroup group : kCountGroups) {
    if (MembersOf(group).Count == count) return group;
  }
  return CountGroup::Gables;  // not reached: every count field is in a group
}

}  // namespace

EstimateForm::EstimateForm() {
  // As the window's controls are made: what the layout gives them.
  At(Field::Edit_b).Text = "7";
  At(Field::Edit_a).Text = "8";
  At(Field::Edit_h).Text = "3";
  At(Field::Edit_S).Text = "0";
  for (const CountGroup group : kCountGroups) {
    const CountGroupMembers& g = MembersOf(group);
    for (const Field field : {g.Count, g.Width, g.Height, g.TotalField}) At(field).Text = "0";
  }
  // The block selector shows the first block without filling its fields yet.
  At(Field::ComboBox_Brick).Item = 1;
  // Items are zero-based positions in Items(): 3 is the fourth mortar joint offered.
  At(Field::ComboBox_SolutionThickness).Item = 3;
  At(Field::ComboBox_Masonrymesh).Item = 5;
  for (const BlockType& block : BlockCatalogue) blockPrices_.emplace_back(block.Price);

  // The opening state, by the rules in this order: each box rule enables its group's sizes,
  // and the count rules then disable them again in the collapsed groups.
  ApplyBoxRule(Field::CheckBox_WindowS);
  ApplyBoxRule(Field::CheckBox_DoorS);
  ApplyBoxRule(Field::CheckBox_FrontS);
  ApplyBoxRule(Field::CheckBox_S);
  ApplyListRule(Field::ComboBox_Brick);
  ApplyCountRule(CountGroup::Gables);
  ApplyCountRule(CountGroup::Windows);
  ApplyCountRule(CountGroup::Doors);
  // Taken last, once the block's fields are filled, so that a form just made has no unsaved
  // changes.
  saved_ = Values();
}

// The values of a form nobody has touched, made once on first use. The constructor must not call
// this, directly or through SetValues() with empty block prices: it would re-enter the
// initialisation of `start`, which is undefined behaviour.
const FormValues& EstimateForm::StartValues() {
  static const FormValues start = EstimateForm().Values();
  return start;
}

const std::string& EstimateForm::Text(Field field) const {
  return At(field).Text;
}

int EstimateForm::Item(Field field) const {
  return At(field).Item;
}

// Empty when no item is chosen (-1). The view is copied out of a local vector, so the texts the
// items point to must outlive that vector.
std::string_view EstimateForm::ItemText(Field field) const {
  const std::vector<std::string_view> items = Items(field);
  const int item = Item(field);
  if (item < 0 || item >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(item)];
}

bool EstimateForm::Ticked(Field field) const {
  return At(field).Ticked;
}

bool EstimateForm::Enabled(Field field) const {
  return At(field).Enabled;
}

bool EstimateForm::Expanded(CountGroup group) const {
  return expanded_[static_cast<std::size_t>(group)];
}

// A text that is no whole number counts as 0. The result is not brought into range here: a typed
// 12000 is returned as 12000 until LeaveCount() runs.
int EstimateForm::CountValue(Field count) const {
  return ParseWholeNumber(Text(count)).value_or(0);
}

std::vector<std::string_view> EstimateForm::Items(Field list) {
  switch (list) {
    case Field::ComboBox_Brick:
      return BlockSelectorItems();
    case Field::ComboBox_WallThickness:
      return {kWallThicknessItems.begin(), kWallThicknessItems.end()};
    case Field::ComboBox_SolutionThickness:
      return {kMortarJointItems.begin(), kMortarJointItems.end()};
    case Field::ComboBox_Masonrymesh:
      return {kMeshIntervalItems.begin(), kMeshIntervalItems.end()};
    case Field::ComboBox_Window:
    case Field::ComboBox_Door:
      return SizeListItems(SizesOf(list));
    default:
      return {};
  }
}

// Counts take their own path because a new count can expand or collapse its group. Boxes and lists
// are ignored here; they have Tick(), Pick() and Select().
void EstimateForm::Type(Field field, std::string_view text) {
  if (KindOf(field) == FieldKind::Count) {
    SetCountText(field, text);
  } else if (KindOf(field) == FieldKind::Text) {
    SetText(field, text);
  }
}

// The list's rule runs even if the same item is picked again, so picking a block a second time
// restores its catalogue values over edited ones.
void EstimateForm::Pick(Field list, int item) {
  if (KindOf(list) != FieldKind::List) return;
  SetItem(list, item);
  ApplyListRule(list);
}

// Changes the shown item without running the list's rule, so sizes, weight and price stay as they
// were.
void EstimateForm::Select(Field list, int item) {
  if (KindOf(list) == FieldKind::List) SetItem(list, item);
}

void EstimateForm::Tick(Field box, bool ticked) {
  if (KindOf(box) == FieldKind::Box) SetTicked(box, ticked);
}

namespace {

// A count stepped by `steps` and brought into 0..9999, from either side.
long long Stepped(int value, int steps) {
  // The sum is made in long long, since a large `steps` could overflow int before the clamp. With
  // 9998 and 5 it is 10003, which becomes 9999.
  return std::clamp<long long>(static_cast<long long>(value) + steps, kMinCount, kMaxCount);
}

}  // namespace

void EstimateForm::StepCount(Field count, int steps) {
  if (KindOf(count) != FieldKind::Count || !Enabled(count)) return;
  SetCountText(count, std::to_string(Stepped(CountValue(count), steps)));
}

// Asks whether a step would change the value, not whether it goes the right way: 9999 cannot step
// up, but a typed 12000 can, because the clamp brings it to 9999.
bool EstimateForm::CanStep(Field count, int steps) const {
  if (KindOf(count) != FieldKind::Count || !Enabled(count)) return false;
  return Stepped(CountValue(count), steps) != CountValue(count);
}

// Brings a typed count into range once editing ends, so that typing itself is not disturbed. A
// count already in range keeps its text as typed. Unlike StepCount(), this also works on a
// disabled count.
void EstimateForm::LeaveCount(Field count) {
  if (KindOf(count) != FieldKind::Count) return;
  const int value = CountValue(count);
  const int inRange = std::clamp(value, kMinCount, kMaxCount);
  if (inRange != value) SetCountText(count, std::to_string(inRange));
}

EstimateInput EstimateForm::ReadInput() const {
  // Disabled fields are read as well: the sizes and the total area both go into the input, and the
  // Use… flags say which of them was chosen.
  const auto decimal = [this](Field field) { return ParseDecimal(Text(field)); };
  EstimateInput in;
  in.BuildingLength = decimal(Field::Edit_b);
  in.BuildingWidth = decimal(Field::Edit_a);
  in.CornerHeight = decimal(Field::Edit_h);
  in.TotalWallArea = decimal(Field::Edit_S);
  in.UseTotalWallArea = Ticked(Field::CheckBox_S);
  in.GableCount = CountValue(Field::CSpinEdit_FrontCount);
  in.GableWidth = decimal(Field::Edit_FrontWidth);
  in.GableHeight = decimal(Field::Edit_FrontLong);
  in.TotalGableArea = decimal(Field::Edit_FrontS);
  in.UseTotalGableArea = Ticked(Field::CheckBox_FrontS);
  in.WindowCount = CountValue(Field::CSpinEdit_WindowCount);
  in.WindowHeight = decimal(Field::Edit_WindowHeight);
  in.WindowWidth = decimal(Field::Edit_WindowWidth);
  in.TotalWindowArea = decimal(Field::Edit_WindowS);
  in.UseTotalWindowArea = Ticked(Field::CheckBox_WindowS);
  in.DoorCount = CountValue(Field::CSpinEdit_DoorCount);
  in.DoorHeight = decimal(Field::Edit_DoorHeight);
  in.DoorWidth = decimal(Field::Edit_DoorWidth);
  in.TotalDoorArea = decimal(Field::Edit_DoorS);
  in.UseTotalDoorArea = Ticked(Field::CheckBox_DoorS);
  // Both thicknesses are parsed from the text of the chosen item, so the wording of those lists is
  // also data. The mesh interval below is passed by position instead, -1 when nothing is chosen.
  in.WallThicknessBlocks = ParseDecimal(ItemText(Field::ComboBox_WallThickness));
  in.MortarThicknessMm = ParseDecimal(ItemText(Field::ComboBox_SolutionThickness));
  in.BlockLengthMm = decimal(Field::Edit_BrickLong);
  in.BlockWidthMm = decimal(Field::Edit_BrickWidth);
  in.BlockHeightMm = decimal(Field::Edit_BrickHeight);
  in.BlockWeightKg = decimal(Field::Edit_BrickWeight);
  in.BlockPrice = decimal(Field::Edit_BrickPrice);
  in.MeshIntervalIndex = Item(Field::ComboBox_Masonrymesh);
  return in;
}

void EstimateForm::SetBlockPrices(std::vector<std::string> prices) {
  blockPrices_ = std::move(prices);
}

void EstimateForm::TypeOrderSetting(OrderSetting setting, std::string_view text) {
  if (InfoOf(setting).Kind == OrderSettingKind::List) return;
  // Order settings do not pass through SetText(), so the same length limit is applied here.
  order_.SetText(setting, std::string(utf8::CutToUtf16Length(text, kMaxFieldText)));
}

void EstimateForm::PickOrderSetting(OrderSetting setting, int item) {
  order_.SetItem(setting, item);
}

std::string EstimateForm::OrderSettingRefusal(OrderSetting setting) const {
  // The qualification is needed: inside the class the bare name finds this one-argument member and
  // hides the free function.
  return blockcalc::OrderSettingRefusal(order_, setting);
}

// Counts are given as numbers and the enabled and expanded flags are left out, since the rules
// derive those again.
FormValues EstimateForm::Values() const {
  FormValues v;
  v.BuildingLength = Text(Field::Edit_b);
  v.BuildingWidth = Text(Field::Edit_a);
  v.CornerHeight = Text(Field::Edit_h);
  v.UseTotalWallArea = Ticked(Field::CheckBox_S);
  v.TotalWallArea = Text(Field::Edit_S);
  v.BlockItem = Item(Field::ComboBox_Brick);
  v.BlockLength = Text(Field::Edit_BrickLong);
  v.BlockWidth = Text(Field::Edit_BrickWidth);
  v.BlockHeight = Text(Field::Edit_BrickHeight);
  v.BlockWeight = Text(Field::Edit_BrickWeight);
  v.BlockPrice = Text(Field::Edit_BrickPrice);
  v.WallThicknessItem = Item(Field::ComboBox_WallThickness);
  v.MortarJointItem = Item(Field::ComboBox_SolutionThickness);
  v.MeshIntervalItem = Item(Field::ComboBox_Masonrymesh);
  v.Gables = GroupValues(CountGroup::Gables);
  v.Windows = GroupValues(CountGroup::Windows);
  v.Doors = GroupValues(CountGroup::Doors);
  v.BlockPrices = blockPrices_;
  v.Order = order_;
  return v;
}

void EstimateForm::SetValues(const FormValues& v) {
  // SetItem() rather than Pick(): the list rules would overwrite the sizes and prices stored with
  // the estimate by the catalogue's.
  SetItem(Field::ComboBox_Brick, v.BlockItem);
  SetItem(Field::ComboBox_WallThickness, v.WallThicknessItem);
  SetItem(Field::ComboBox_SolutionThickness, v.MortarJointItem);
  SetItem(Field::ComboBox_Masonrymesh, v.MeshIntervalItem);
  SetText(Field::Edit_b, v.BuildingLength);
  SetText(Field::Edit_a, v.BuildingWidth);
  SetText(Field::Edit_h, v.CornerHeight);
  SetText(Field::Edit_S, v.TotalWallArea);
  SetTicked(Field::CheckBox_S, v.UseTotalWallArea);
  SetText(Field::Edit_BrickLong, v.BlockLength);
  SetText(Field::Edit_BrickWidth, v.BlockWidth);
  SetText(Field::Edit_BrickHeight, v.BlockHeight);
  SetText(Field::Edit_BrickWeight, v.BlockWeight);
  SetText(Field::Edit_BrickPrice, v.BlockPrice);
  SetGroupValues(CountGroup::Gables, v.Gables);
  SetGroupValues(CountGroup::Windows, v.Windows);
  SetGroupValues(CountGroup::Doors, v.Doors);
  // A file written before the comparison kept prices has the catalogue's own.
  blockPrices_ = v.BlockPrices.empty() ? StartValues().BlockPrices : v.BlockPrices;
  order_ = v.Order;
}

bool EstimateForm::HasUnsavedChanges() const {
  return !(Values() == saved_);
}

// May change the form, so the values to write must be read after it. It does not mark anything as
// saved; that waits for MarkSaved(), so a failed write can leave the changes counted as unsaved.
void EstimateForm::PrepareToSave() {
  for (const CountGroup group : kCountGroups) LeaveCount(MembersOf(group).Count);
  order_ = WithRefusedAtDefaults(order_);
}

void EstimateForm::MarkSaved() {
  saved_ = Values();
}

void EstimateForm::Open(const FormValues& values) {
  SetValues(values);
  // Records what the form now holds, not `values`: a text may have been cut, an unknown item
  // turned into -1 or missing prices filled in, and comparing with the raw values would report
  // changes at once.
  MarkSaved();
}

void EstimateForm::New() {
  SetValues(StartValues());
  saved_ = StartValues();
}

// Returns whether the text changed, compared after the cut, so typing past the limit of a full
// field is no change. SetCountText() relies on this to run the count rule only when needed.
bool EstimateForm::SetText(Field field, std::string_view text) {
  // A character beyond the basic plane takes two of the field's code units, and is never cut
  // in half.
  text = utf8::CutToUtf16Length(text, kMaxFieldText);
  std::string& shown = At(field).Text;
  if (shown == text) return false;
  shown = text;
  return true;
}

void EstimateForm::SetCountText(Field count, std::string_view text) {
  if (SetText(count, text)) ApplyCountRule(GroupOf(count));
}

void EstimateForm::SetTicked(Field box, bool ticked) {
  if (At(box).Ticked == ticked) return;
  At(box).Ticked = ticked;
  ApplyBoxRule(box);
}

void EstimateForm::SetItem(Field list, int item) {
  const auto items = static_cast<int>(Items(list).size());
  // An item outside the list, as a stored estimate may hold, becomes -1, meaning nothing is
  // chosen.
  At(list).Item = item >= 0 && item < items ? item : -1;
}

// A ticked box opens the total area and closes the fields it replaces; unticking does the reverse.
// The count's value is not looked at, so unticking also enables the sizes of a group whose count
// is 0.
void EstimateForm::ApplyBoxRule(Field box) {
  const bool total = Ticked(box);
  if (box == Field::CheckBox_S) {
    At(Field::Edit_S).Enabled = total;
    for (const Field field : {Field::Edit_b, Field::Edit_a, Field::Edit_h}) {
      At(field).Enabled = !total;
    }
    return;
  }
  for (const CountGroup group : kCountGroups) {
    const CountGroupMembers& g = MembersOf(group);
    if (g.TotalBox != box) continue;
    At(g.TotalField).Enabled = total;
    for (const Field field : {g.Count, g.Height, g.Width}) At(field).Enabled = !total;
    if (g.SizeList) At(*g.SizeList).Enabled = !total;
  }
}

void EstimateForm::ApplyCountRule(CountGroup group) {
  const CountGroupMembers& g = MembersOf(group);
  // Reading the count resets a text that is no whole number, which runs this rule once more
  // from inside; both runs end alike. So a count's text is always a whole number once its
  // rule has run, and nothing else needs to reset it.
  if (!ParseWholeNumber(Text(g.Count))) SetCountText(g.Count, "0");
  // Any value but 0 expands the group, even one out of range that LeaveCount() has yet to correct.
  const bool expanded = CountValue(g.Count) != 0;
  expanded_[static_cast<std::size_t>(group)] = expanded;
  // The total box is not consulted, so sizes are enabled even under a ticked one; whoever sets
  // both must run the box rule last. The total field is left alone, as it follows the box only.
  if (g.SizeList) At(*g.SizeList).Enabled = expanded;
  for (const Field field : {g.Height, g.Width, g.TotalBox}) At(field).Enabled = expanded;
}

void EstimateForm::ApplyListRule(Field list) {
  if (list == Field::ComboBox_Brick) {
    const auto block = BlockForSelectorItem(Item(list));
    if (!block) return;  // "Свои размеры" leaves the user's own values
    SetText(Field::Edit_BrickLong, block->Length);
    SetText(Field::Edit_BrickWidth, block->Width);
    SetText(Field::Edit_BrickHeight, block->Height);
    SetText(Field::Edit_BrickWeight, block->Weight);
    SetText(Field::Edit_BrickPrice, block->Price);
    return;
  }
  for (const CountGroup group : kCountGroups) {
    const CountGroupMembers& g = MembersOf(group);
    // A group without a size list holds an empty optional, which equals no field, so it is passed
    // over. Lists that fill nothing, such as the mortar joint, match no group.
    if (g.SizeList != list) continue;
    const auto size = SizeForListItem(SizesOf(list), Item(list));
    if (!size) return;
    SetText(g.Width, size->Width);
    SetText(g.Height, size->Height);
  }
}

CountGroupValues EstimateForm::GroupValues(CountGroup group) const {
  const CountGroupMembers& g = MembersOf(group);
  // A group without a size list reports item 0, which SetGroupValues() ignores.
  return {CountValue(g.Count), g.SizeList ? Item(*g.SizeList) : 0,
          Text(g.Width),       Text(g.Height),
          Ticked(g.TotalBox),  Text(g.TotalField)};
}

void EstimateForm::SetGroupValues(CountGroup group, const CountGroupValues& values) {
  const CountGroupMembers& g = MembersOf(group);
  // Unticked first so that the last call is a real change and runs the box rule. If a ticked group
  // with count 2 took a ticked one with count 3, the count rule would enable the sizes, and
  // SetTicked() would then return early and leave them enabled beside the total.
  SetTicked(g.TotalBox, false);
  SetCountText(g.Count, std::to_string(values.Count));
  if (g.SizeList) SetItem(*g.SizeList, values.SizeItem);
  SetText(g.Width, values.Width);
  SetText(g.Height, values.Height);
  SetText(g.TotalField, values.TotalArea);
  SetTicked(g.TotalBox, values.UseTotalArea);
}

}  // namespace blockcalc
