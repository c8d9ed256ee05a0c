/*
 * Shows the form and returns 0 whatever the event loop returned.
 */
#include <QApplication>

#include "ui/form_calc.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  blockcalc::TFormCalc form;
  form.show();
  application.exec();
  return 0;
}
