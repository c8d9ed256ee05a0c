#include "ui/count_field.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

#include "engine/numbers.h"

namespace blockcalc {

CountField::CountField(QWidget* parent) : QAbstractSpinBox(parent) {
  SetText(QStringLiteral("0"));
  connect(lineEdit(), &QLineEdit::textChanged, this, &CountField::changed);
}

void CountField::SetText(const QString& text) {
  lineEdit()->setText(text);
}

int CountField::Value() const {
  return ParseWholeNumber(text().toStdString()).value_or(0);
}

bool CountField::HoldsWholeNumber() const {
  return ParseWholeNumber(text().toStdString()).has_value();
}

void CountField::ResetIfNotWholeNumber() {
  if (!HoldsWholeNumber()) SetText(QStringLiteral("0"));
}

void CountField::SetValue(int value) {
  SetText(QString::number(std::clamp(value, kMinimum, kMaximum)));
}

void CountField::stepBy(int steps) {
  if (!isEnabled() || isReadOnly()) return;
  ResetIfNotWholeNumber();
  const long long next = static_cast<long long>(Value()) + steps;
  SetValue(static_cast<int>(std::clamp<long long>(next, kMinimum, kMaximum)));
}

// Every keystroke is taken: what the text means is decided when it is read. Intermediate,
// never Acceptable, keeps the base class from interpreting the text as a value of its own.
QValidator::State CountField::validate(QString& /*input*/, int& /*pos*/) const {
  return QValidator::Intermediate;
}

QAbstractSpinBox::StepEnabled CountField::stepEnabled() const {
  if (!isEnabled() || isReadOnly()) return StepNone;
  // Only a step that changes nothing is disabled: a value outside the range steps back into
  // it from either side.
  const int v = Value();
  StepEnabled enabled = StepNone;
  if (v != kMaximum) enabled |= StepUpEnabled;
  if (v != kMinimum) enabled |= StepDownEnabled;
  return enabled;
}

void CountField::BringIntoRange() {
  const int v = Value();
  if (std::clamp(v, kMinimum, kMaximum) != v) SetValue(v);
}

void CountField::focusOutEvent(QFocusEvent* event) {
  // Leaving means the focus moved to another control. Switching to another window, opening a
  // popup or closing the window keeps this field the active one.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) BringIntoRange();
  QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace blockcalc
