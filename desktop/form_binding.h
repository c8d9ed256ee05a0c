#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "form/estimate_form.h"

class QWidget;

namespace blockcalc {

// The estimate form's model as the window's controls see it. A control bound to a field shows
// what the model says (its text, item or tick, and whether it is enabled); what the user does
// to it goes to the model, whose rules run there, and every bound control then shows the
// model again. A control's own signals while it is being shown the model are that showing's
// echo and are not taken as the user's.
class FormBinding : public QObject {
  Q_OBJECT

 public:
  explicit FormBinding(QObject* parent = nullptr);
  // The controls may outlive the binding a little (a window's are destroyed after its
  // members): nothing of theirs asks the model any more.
  ~FormBinding() override;

  const EstimateForm& Form() const { return form_; }

  // `control` (a QLineEdit, a CountField, a QComboBox or a QCheckBox, as the field's kind
  // asks) shows `field` from now on; what the user does to it is forwarded by whoever shows
  // it, through the calls below.
  void Show(Field field, QWidget* control);
  // As Show(), and the user's edits go to the model as they are: a text typed, an item picked
  // (or set), a box ticked; a count field's steps and its being left.
  void Bind(Field field, QWidget* control);

  // The user's edits, forwarded by the controls. Each is a change of the inputs when the
  // control changed (a text, a tick, a list's item), or when the model's rules changed
  // anything (an item picked again, a step, a count left).
  void Type(Field field, const QString& text);
  void Pick(Field list, int item);
  void Select(Field list, int item);
  void Tick(Field box, bool ticked);
  void StepCount(Field count, int steps);
  void LeaveCount(Field count);
  // The order sheet's settings, typed and picked in its window: a change of the inputs when
  // the setting changed.
  void TypeOrderSetting(OrderSetting setting, const QString& text);
  void PickOrderSetting(OrderSetting setting, int item);

  // The estimate as a document: an estimate opened, a new one, the counts made ready to be
  // saved, the prices typed in the comparison. Opening and a new estimate are changes of the
  // inputs whatever they hold.
  void Open(const FormValues& values);
  void New();
  void PrepareToSave();
  void SetBlockPrices(std::vector<std::string> prices);
  // What the form shows now is what was saved; no input changes.
  void MarkSaved();

  // Every bound control shows the model again, one that missed telling the model of its
  // change included: the model is what a calculation reads.
  void ShowAgain();

 signals:
  // The inputs changed, and the bound controls show them: every other view follows (the
  // groups' heights, the title's mark, the comparison, the order sheet).
  void changed();

 private:
  // What the controls show, whole: to tell whether an edit changed anything.
  struct Picture {
    FormValues Values;
    std::array<bool, kFieldCount> Enabled{};
    std::array<bool, kCountGroups.size()> Expanded{};

    bool operator==(const Picture&) const = default;
  };
  Picture Take() const;

  // Runs `edit` on the model unless the controls are being shown it; then, when `changed` is
  // set or the picture differs, shows the model and tells the other views.
  void Edit(const std::function<void(EstimateForm&)>& edit, bool changed);
  void ShowModel();
  void ShowField(Field field, QWidget* control) const;

  EstimateForm form_;
  std::vector<std::pair<Field, QWidget*>> shown_;
  bool showing_ = false;
};

}  // namespace blockcalc
