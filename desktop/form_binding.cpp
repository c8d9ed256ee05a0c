/*
 * Carries edits between Qt controls and the one EstimateForm held here, in both directions. A
 * user's edit arrives as a control's signal or a direct call, passes through Edit(), which runs it
 * on the model, and comes back through ShowModel(), which refreshes the registered controls and
 * emits changed(). The flag showing_ breaks the loop: while it is set, Edit() drops what it is
 * given, so filling a control is not taken for typing. Controls are held as plain pointers and
 * must stay alive as long as the binding uses them.
 */
#include "desktop/form_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "desktop/count_field.h"
#include "desktop/qt_text.h"

namespace blockcalc {

namespace {

// Set while the controls are being shown the model, and cleared however that ends.
class Showing {
 public:
  // The destructor clears the flag rather than restoring its earlier value, so an inner guard
  // would end the outer one's protection early.
  explicit Showing(bool& flag) : flag_(flag) { flag_ = true; }
  ~Showing() { flag_ = false; }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FormBinding::FormBinding(QObject* parent) : QObject(parent) {}

FormBinding::~FormBinding() {
  for (const auto& [field, control] : shown_) {
    // The step rule captures this binding, and unlike the signal connections made with it as
    // receiver, it does not go away with the QObject.
    if (auto* count = qobject_cast<CountField*>(control)) count->SetStepRule({});
  }
}

void FormBinding::Show(Field field, QWidget* control) {
  shown_.emplace_back(field, control);
  if (auto* count = qobject_cast<CountField*>(control)) {
    // The rule asks the model at each call, so it follows later changes of the form.
    count->SetStepRule([this, field](int steps) { return form_.CanStep(field, steps); });
  }
  const Showing showing(showing_);
  ShowField(field, control);
  control->setEnabled(form_.Enabled(field));
}

void FormBinding::Bind(Field field, QWidget* control) {
  Show(field, control);
  // Connected after Show(), so the first filling cannot arrive here. The casts are unchecked: the
  // control's class must match the field's kind.
  switch (KindOf(field)) {
    case FieldKind::Text:
      connect(static_cast<QLineEdit*>(control), &QLineEdit::textChanged, this,
              [this, field](const QString& text) { Type(field, text); });
      break;
    case FieldKind::Count: {
      auto* count = static_cast<CountField*>(control);
      connect(count, &CountField::changed, this,
              [this, field, count] { Type(field, count->text()); });
      connect(count, &CountField::stepped, this,
              [this, field](int steps) { StepCount(field, steps); });
      connect(count, &CountField::left, this, [this, field] { LeaveCount(field); });
      break;
    }
    case FieldKind::List: {
      auto* list = static_cast<QComboBox*>(control);
      connect(list, &QComboBox::currentIndexChanged, this,
              [this, field](int item) { Select(field, item); });
      // Qt emits activated for a user's choice even when the item stays the same; a different item
      // gives currentIndexChanged first, so Select() runs before Pick().
      connect(list, &QComboBox::activated, this, [this, field](int item) { Pick(field, item); });
      break;
    }
    case FieldKind::Box:
      connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this,
              [this, field](bool ticked) { Tick(field, ticked); });
      break;
  }
}

void FormBinding::Type(Field field, const QString& text) {
  Edit([&](EstimateForm& form) { form.Type(field, ToUtf8(text)); }, true);
}

void FormBinding::Pick(Field list, int item) {
  Edit([&](EstimateForm& form) { form.Pick(list, item); }, false);
}

void FormBinding::Select(Field list, int item) {
  Edit([&](EstimateForm& form) { form.Select(list, item); }, true);
}

void FormBinding::Tick(Field box, bool ticked) {
  Edit([&](EstimateForm& form) { form.Tick(box, ticked); }, true);
}

void FormBinding::StepCount(Field count, int steps) {
  Edit([&](EstimateForm& form) { form.StepCount(count, steps); }, false);
}

void FormBinding::LeaveCount(Field count) {
  Edit([&](EstimateForm& form) { form.LeaveCount(count); }, false);
}

void FormBinding::TypeOrderSetting(OrderSetting setting, const QString& text) {
  Edit([&](EstimateForm& form) { form.TypeOrderSetting(setting, ToUtf8(text)); }, false);
}

void FormBinding::PickOrderSetting(OrderSetting setting, int item) {
  Edit([&](EstimateForm& form) { form.PickOrderSetting(setting, item); }, false);
}

void FormBinding::Open(const FormValues& values) {
  Edit([&](EstimateForm& form) { form.Open(values); }, true);
}

void FormBinding::New() {
  Edit([](EstimateForm& form) { form.New(); }, true);
}

void FormBinding::PrepareToSave() {
  Edit([](EstimateForm& form) { form.PrepareToSave(); }, false);
}

void FormBinding::SetBlockPrices(std::vector<std::string> prices) {
  // Edit() runs the callback at most once, so the prices can be moved out of it.
  Edit([&](EstimateForm& form) { form.SetBlockPrices(std::move(prices)); }, false);
}

void FormBinding::MarkSaved() {
  // Goes round Edit(), so no changed() follows.
  form_.MarkSaved();
}

void FormBinding::ShowAgain() {
  if (showing_) return;
  const Showing showing(showing_);
  for (const auto& [field, control] : shown_) ShowField(field, control);
}

FormBinding::Picture FormBinding::Take() const {
  Picture picture{form_.Values(), {}, {}};
  // The cast needs the fields numbered from 0 to kFieldCount - 1 without gaps.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    picture.Enabled[i] = form_.Enabled(static_cast<Field>(i));
  }
  for (std::size_t i = 0; i < kCountGroups.size(); ++i) {
    picture.Expanded[i] = form_.Expanded(kCountGroups[i]);
  }
  return picture;
}

void FormBinding::Edit(const std::function<void(EstimateForm&)>& edit, bool changed) {
  // A control shown the model signals what it was shown, not what the user did.
  if (showing_) return;
  if (changed) {
    edit(form_);
  } else {
    const Picture before = Take();
    edit(form_);
    // A step that alters nothing in the model gives two equal pictures and ends here, with no
    // changed().
    if (Take() == before) return;
  }
  ShowModel();
}

void FormBinding::ShowModel() {
  // The guard lasts to the end of the function, past the signal: a slot called directly by
  // changed() cannot edit through Edit(), and its ShowAgain() returns at once.
  const Showing showing(showing_);
  for (const auto& [field, control] : shown_) ShowField(field, control);
  // What is enabled now first, so that the focus, leaving a control that is disabled, goes on
  // to one that stays enabled.
  for (const bool enabled : {true, false}) {
    for (const auto& [field, control] : shown_) {
      if (form_.Enabled(field) == enabled) control->setEnabled(enabled);
    }
  }
  emit changed();
}

// Callers hold a Showing, because these setters emit the signals a user's edit does. Writing only
// on a difference also keeps the cursor in a field being typed in, which setText() would move to
// the end.
void FormBinding::ShowField(Field field, QWidget* control) const {
  switch (KindOf(field)) {
    case FieldKind::Text: {
      auto* edit = static_cast<QLineEdit*>(control);
      // Compared as the model holds texts, so that what a field holds is never rewritten for
      // a difference the model cannot see.
      if (ToUtf8(edit->text()) != form_.Text(field)) edit->setText(ToQString(form_.Text(field)));
      break;
    }
    case FieldKind::Count: {
      auto* count = static_cast<CountField*>(control);
      if (ToUtf8(count->text()) != form_.Text(field)) count->SetText(ToQString(form_.Text(field)));
      break;
    }
    case FieldKind::List: {
      auto* list = static_cast<QComboBox*>(control);
      if (list->currentIndex() != form_.Item(field)) list->setCurrentIndex(form_.Item(field));
      break;
    }
    case FieldKind::Box: {
      auto* box = static_cast<QCheckBox*>(control);
      if (box->isChecked() != form_.Ticked(field)) box->setChecked(form_.Ticked(field));
      break;
    }
  }
}

}  // namespace blockcalc
