#pragma once

#include <QAbstractSpinBox>

#include <functional>

#include "estimate_file/form_values.h"

namespace blockcalc {

// A whole-number field with up and down buttons whose text stays free while the user types:
// what the text means, and what a step or leaving the field does to it, is the form's to say
// (a text that is no whole number reads as 0; a count is brought into 0..9999 by stepping and
// when the focus moves to another control). That is why it is not a QSpinBox, which refuses
// such keystrokes and rewrites the text on Enter and on leaving.
class CountField : public QAbstractSpinBox {
  Q_OBJECT
  // For accessibility clients, which read a spin box's value, range and step from these
  // properties.
  Q_PROPERTY(int value READ Value)
  Q_PROPERTY(int minimum READ Minimum CONSTANT)
  Q_PROPERTY(int maximum READ Maximum CONSTANT)
  Q_PROPERTY(int stepSize READ StepSize CONSTANT)

 public:
  static constexpr int kStep = 1;

  explicit CountField(QWidget* parent = nullptr);

  void SetText(const QString& text);

  int Minimum() const { return kMinCount; }
  int Maximum() const { return kMaxCount; }
  int StepSize() const { return kStep; }

  // The text read as a whole number with an optional sign; 0 for a text that is not one.
  int Value() const;

  // Which steps the buttons and keys offer: those `canStep` says would change the count.
  void SetStepRule(std::function<bool(int steps)> canStep);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;

 signals:
  // Every change of the text: typing, SetText.
  void changed();
  // The user stepped the count by `steps`, with a button, a key or the wheel.
  void stepped(int steps);
  // The focus moved from the field to another control.
  void left();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::function<bool(int)> canStep_;
};

}  // namespace blockcalc
