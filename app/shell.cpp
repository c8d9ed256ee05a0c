/*
 * Runs the calculator and turns exceptions into error boxes at two levels. One thrown while an
 * event is handled is caught in notify, so the event loop goes on. One thrown while the form is
 * created or shown ends in RunCalculator, which still returns 0.
 */
#include "app/shell.h"

#include <exception>

#include "ui/error_box.h"
#include "ui/form_calc.h"

namespace blockcalc {

namespace {

// What the user is shown for an exception: its message, or nothing at all for one that
// carries none of ours.
void ShowException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    icon.addFile(QStringLiteral(":/icons/blockcalc-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

CalculatorApplication::CalculatorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setDesktopFileName(QStringLiteral(BLOCKCALC_APP_ID));
  setWindowIcon(ApplicationIcon());
}

bool CalculatorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

int RunCalculator(int& argc, char** argv, const FormFactory& createForm) {
  CalculatorApplication application(argc, argv);
  // The form lives inside the try block, so it is destroyed before the error box opens and before
  // the application object goes.
  try {
    const std::unique_ptr<TFormCalc> form = createForm();
    form->show();
    CalculatorApplication::exec();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return 0;
}

}  // namespace blockcalc
