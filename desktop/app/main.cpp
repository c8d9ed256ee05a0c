/*
 * Hands RunCalculator a factory, so the form is built after the application object.
 */
#include <memory>

#include "desktop/app/shell.h"
#include "desktop/form_calc.h"

int main(int argc, char* argv[]) {
  return blockcalc::RunCalculator(argc, argv,
                                  [] { return std::make_unique<blockcalc::TFormCalc>(); });
}
