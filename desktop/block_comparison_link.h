#pragma once

#include <QObject>

class QWidget;

namespace blockcalc {

class BlockComparisonWindow;
class FormBinding;

// "Сравнение блоков" in step with the estimate form: the window is made the first time it is
// asked for, beside the main window, and follows every change of the inputs from then on; the
// prices typed in it are the estimate's, saved and opened with it.
class BlockComparisonLink : public QObject {
  Q_OBJECT

 public:
  BlockComparisonLink(QWidget& mainWindow, FormBinding& form);

  // "Сравнить блоки…": the comparison shown, up to date, and brought to the front.
  void Show();

 private:
  void FollowInputs();
  void PriceEdited();

  QWidget& mainWindow_;
  FormBinding& form_;
  BlockComparisonWindow* window_ = nullptr;  // the main window's child
  // A price typed in the table is a change of the estimate, not of what the table follows:
  // the rows stay where they are while prices are typed.
  bool pricing_ = false;
};

}  // namespace blockcalc
