#pragma once

#include <QApplication>
#include <QTest>

#include "tests/support/private_cups.h"

namespace blockcalc::testing {

// The main() of a printing test: runs `Test`, constructed with a private print spooler. The
// spooler's address must be in place before Qt's print support first talks to CUPS, so the
// spooler comes before the application.
template <typename Test>
int RunWithPrivateCups(int argc, char** argv) {
  PrivateCups cups;
  QApplication app(argc, argv);
  Test test(cups);
  return QTest::qExec(&test, argc, argv);
}

}  // namespace blockcalc::testing
