#pragma once

#include <QObject>

class QWidget;

namespace blockcalc {

class FormBinding;
class OrderSheetWindow;

// "Что купить" in step with the estimate form: the window is made the first time it is asked
// for, beside the main window, and follows every change of the inputs from then on; the
// settings typed and picked in it are the estimate's, saved and opened with it.
class OrderSheetLink : public QObject {
  Q_OBJECT

 public:
  OrderSheetLink(QWidget& mainWindow, FormBinding& form);

  // "Что купить…": the sheet shown, up to date, and brought to the front.
  void Show();

 private:
  void FollowInputs();

  QWidget& mainWindow_;
  FormBinding& form_;
  OrderSheetWindow* window_ = nullptr;  // the main window's child
};

}  // namespace blockcalc
