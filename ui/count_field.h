#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace blockcalc {

// A whole-number field with up and down buttons, standing in for the spin edit the window
// was designed with. Its text is free: the value is read from it on demand, and a text that
// is not a whole number reads as 0 and is replaced by "0" at that moment. The range 0..9999
// is enforced only by stepping and when the field loses the focus, so a value typed and
// confirmed with Enter reaches the calculation as typed.
class CountField : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 9999;
  static constexpr int kIncrement = 1;

  explicit CountField(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);

  // The text read as a whole number with an optional sign; a text that is not one gives 0
  // and becomes "0", which fires changed() from inside this call.
  int value();
  // Brings the value into 0..9999 and writes it.
  void setValue(int value);
  void stepBy(int steps);

  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  // Every change of the text: typing, stepping, setText, the reset to "0".
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void leave();

  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace blockcalc
