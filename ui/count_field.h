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
  Q_PROPERTY(int value READ value)
  Q_PROPERTY(int minimum READ minimum CONSTANT)
  Q_PROPERTY(int maximum READ maximum CONSTANT)
  Q_PROPERTY(int stepSize READ stepSize CONSTANT)

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 9999;
  static constexpr int kStep = 1;

  explicit CountField(QWidget* parent = nullptr);

  void setText(const QString& text);

  int minimum() const { return kMinimum; }
  int maximum() const { return kMaximum; }
  int stepSize() const { return kStep; }

  // The text read as a whole number with an optional sign; 0 for a text that is not one.
  int value() const;
  bool holdsWholeNumber() const;
  // Replaces a text that is no whole number by "0", which is a change of the text.
  void resetIfNotWholeNumber();

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;
  StepEnabled stepEnabled() const override;

 signals:
  // Every change of the text: typing, stepping, setText, the reset to "0".
  void changed();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void setValue(int value);
};

}  // namespace blockcalc
