#include "desktop/count_field.h"

#include <QFocusEvent>
#include <QLineEdit>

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

void CountField::SetStepRule(std::function<bool(int steps)> canStep) {
  canStep_ = std::move(canStep);
}

void CountField::stepBy(int steps) {
  if (!isEnabled() || isReadOnly()) return;
  emit stepped(steps);
}

// Every keystroke is taken: what the text means is decided when it is read. Intermediate,
// never Acceptable, keeps the base class from interpreting the text as a value of its own.
QValidator::State CountField::validate(QString& /*input*/, int& /*pos*/) const {
  return QValidator::Intermediate;
}

QAbstractSpinBox::StepEnabled CountField::stepEnabled() const {
  if (!isEnabled() || isReadOnly() || !canStep_) return StepNone;
  StepEnabled enabled = StepNone;
  if (canStep_(kStep)) enabled |= StepUpEnabled;
  if (canStep_(-kStep)) enabled |= StepDownEnabled;
  return enabled;
}

void CountField::focusOutEvent(QFocusEvent* event) {
  // Leaving means the focus moved to another control. Switching to another window, opening a
  // popup or closing the window keeps this field the active one.
  const Qt::FocusReason reason = event->reason();
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) emit left();
  QAbstractSpinBox::focusOutEvent(event);
}

}  // namespace blockcalc
