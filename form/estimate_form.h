#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "form/form_fields.h"
#include "order/order_settings.h"

namespace blockcalc {

// The estimate form: every input as the user sees it, and the rules that keep the inputs
// consistent while the user works. A view shows what this says (texts, picks, ticks, which
// inputs are enabled, which groups are open) and forwards the user's edits; it holds no rule.
//
// The rules keep no state of their own: each reads the inputs as they are when it runs and
// writes enabled states and texts, exactly as an event handler of a window does. So the
// enabled states are state here too, written by whichever rule ran last, and a rule runs only
// when its input really changed (a tick set to what it is, a text typed over by the same
// text, run nothing). Picking an item runs the list's rule even when it is the same item.
//
// - A block pick writes the block's five texts; "Свои размеры" leaves them.
// - A window or door size pick writes the size's width and height; "Свои размеры" leaves them.
// - A total-area tick enables the total field and disables what the total replaces; clearing
//   it does the opposite. No text changes.
// - A count's text that is no whole number becomes "0" at once; a count of 0 collapses its
//   group and disables the size list, width, height and the total-area box, any other count
//   (a negative one too) opens the group and enables them. Leaving the field or stepping it
//   brings the count into 0..9999.
class EstimateForm {
 public:
  // The form as the window opens: the start values, and the rules run in the order that gives
  // the opening state (the boxes' rules before the counts').
  EstimateForm();

  // The inputs a new estimate starts from, as Values() gives them.
  static const FormValues& StartValues();

  // What the form shows. Text() is for edit boxes and count fields, Item() for lists (-1:
  // nothing picked), Ticked() for boxes.
  const std::string& Text(Field field) const;
  int Item(Field field) const;
  std::string_view ItemText(Field field) const;
  bool Ticked(Field field) const;
  bool Enabled(Field field) const;
  bool Expanded(CountGroup group) const;
  // A count field's value: its text as a whole number with an optional sign, 0 for a text
  // that is not one. Not brought into range.
  int CountValue(Field count) const;
  // The items a list offers.
  static std::vector<std::string_view> Items(Field list);

  // The user's edits. Each applies the rules of the input it changes, as the window's
  // handlers do, whether or not the input is enabled (a view forwards only what a user can
  // do). A text longer than a field holds is cut to it.
  void Type(Field field, std::string_view text);
  // An item outside the list picks nothing (-1), which fills nothing.
  void Pick(Field list, int item);
  // A list shows another item without the user picking it (a view's list set from outside the
  // user's hand): the list's rule does not run.
  void Select(Field list, int item);
  void Tick(Field box, bool ticked);
  // The count field's up and down buttons and keys: nothing while it is disabled; the result
  // stays in 0..9999.
  void StepCount(Field count, int steps);
  // The focus left the count field: a value beyond 0..9999 becomes the nearer end.
  void LeaveCount(Field count);
  // Whether StepCount(count, steps) would change the count: a view offers only such steps (its
  // up and down buttons).
  bool CanStep(Field count, int steps) const;

  // Every input of an estimate as a calculation reads the fields now, enabled or not: decimal
  // texts through ParseDecimal, counts as CountValue() (not brought into range), the wall and
  // mortar lists by their items' texts, the mesh list by its index.
  EstimateInput ReadInput() const;

  // The prices typed for the catalogue's blocks in the comparison, the catalogue's at start.
  const std::vector<std::string>& BlockPrices() const { return blockPrices_; }
  void SetBlockPrices(std::vector<std::string> prices);

  // The order sheet's settings ("Что купить"), as typed and picked: inputs of the estimate like
  // the fields, so saving, opening, a new estimate and the question before unsaved inputs are
  // lost take them in. No rule of the form touches them. A view lists kOrderSettings, shows
  // each setting's text or item from here and its refusal beside it, and forwards the user's
  // edits; the sheet is MakeOrderSheet(ReadInput(), its report, Order()).
  const OrderSettings& Order() const { return order_; }
  // A text typed (longer than a field holds, cut to it); an item picked (outside the list,
  // nothing changes). A setting of the other kind is left as it is.
  void TypeOrderSetting(OrderSetting setting, std::string_view text);
  void PickOrderSetting(OrderSetting setting, int item);
  const std::string& OrderSettingText(OrderSetting setting) const { return order_.Text(setting); }
  int OrderSettingItem(OrderSetting setting) const { return order_.Item(setting); }
  // Why a setting as it stands is refused, a sentence that names it («Поле «Что купить →
  // Блоки → Запас на подрезку и бой» должно быть от 0 до 30 %.»); empty when it is accepted.
  std::string OrderSettingRefusal(OrderSetting setting) const;

  // Every input at once, as an estimate file keeps it.
  FormValues Values() const;
  // Shows `values` as a user would set them, the rules running as they would: the lists
  // (picking a block here fills nothing), the building's texts and then its box, the block's
  // texts, then each count group with its box cleared first, its count, size item and texts,
  // and its box ticked last. Without block prices, the catalogue's.
  void SetValues(const FormValues& values);

  // The estimate as a document. Changes are weighed against what was last saved or opened,
  // or, for a form that never had a file, against the start values: an input changed and
  // changed back leaves nothing to save.
  bool HasUnsavedChanges() const;
  // Before saving: the counts brought into 0..9999, as leaving their fields does, and a refused
  // order setting back at its default, so the file holds what the form shows and opens again.
  void PrepareToSave();
  // What the form shows now is what was saved.
  void MarkSaved();
  // An opened estimate: shown, and nothing to save yet.
  void Open(const FormValues& values);
  // A new estimate: the start values, with nothing to save.
  void New();

 private:
  struct Input {
    std::string Text;
    int Item = 0;
    bool Ticked = false;
    bool Enabled = true;
  };

  Input& At(Field field) { return inputs_[static_cast<std::size_t>(field)]; }
  const Input& At(Field field) const { return inputs_[static_cast<std::size_t>(field)]; }

  // A text as a field takes it; true when it changed.
  bool SetText(Field field, std::string_view text);
  void SetCountText(Field count, std::string_view text);
  void SetTicked(Field box, bool ticked);
  void SetItem(Field list, int item);

  void ApplyBoxRule(Field box);
  void ApplyCountRule(CountGroup group);
  void ApplyListRule(Field list);

  CountGroupValues GroupValues(CountGroup group) const;
  void SetGroupValues(CountGroup group, const CountGroupValues& values);

  std::array<Input, kFieldCount> inputs_;
  std::array<bool, kCountGroups.size()> expanded_{true, true, true};
  std::vector<std::string> blockPrices_;
  OrderSettings order_ = OrderSettings::Defaults();
  FormValues saved_;
};

}  // namespace blockcalc
