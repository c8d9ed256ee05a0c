#pragma once

#include <QAbstractSpinBox>

namespace blockcalc {

// A whole-number field with up and down buttons whose text stays free while the user types:
// a count field reads its text on demand, and a text that is no whole number reads as 0.
// That is why it is not a QSpinBox, which refuses such keystrokes and rewrites the text on
// Enter and on leaving. The range 0..9999 is enforced only by stepping and when the focus
// moves to another control, so a value typed and confirmed with Enter reaches the
// calculation as typed.
class CountField : public QAbstractSpinBox {
  Q_OBJECT
  // For accessibility clients, which read a spin box's value, range and step from these
  // properties.
  Q_PROPERTY(int value READ Value)
  Q_PROPERTY(int minimum READ Minimum CONSTANT)
  Q_PROPERTY(int maximum READ Maximum CONSTANT)
  Q_PROPERTY(int stepSize READ StepSize CONSTANT)

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 9999;
  static constexpr int kStep = 1;

  explicit CountField(QWidget* parent = nullptr);

  void SetText(const QString& text);

  int Minimum() const { return kMinimum; }
  int Maximum() const { return kMaximum; }
  int StepSize() const { return kStep; }

  // The text read as a whole number with an optional sign; 0 for a text that is not one.
  int Value() const;
  bool HoldsWholeNumber() const;
  // Replaces a text that is no whole number by "0", which is a change of the text.
  void ResetIfNotWholeNumber();
  // A value beyond kMinimum..kMaximum becomes the nearer end, as when the field is left.
  void BringIntoRange();

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;

 signals:
  // Every change of the text: typing, stepping, SetText, the reset to "0".
  void changed();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SetValue(int value);
};

}  // namespace blockcalc
