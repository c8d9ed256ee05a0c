#pragma once

// Tools a test runs besides the program: poppler's PDF readers, a print spooler of its own.
// scripts/install-deps.sh installs them with everything else the tests need, so on Linux a
// missing one is a broken set-up and fails the test, never passes it unchecked. A Windows test
// program has none of them to run (under Wine they are Linux programs, whose output a Windows
// process cannot read): there the part that needs them is skipped and says so, and the Linux
// build checks it.

#include <QTest>

#ifdef Q_OS_WIN
#define BLOCKCALC_REQUIRE_TOOLS(present, what) \
  do {                                         \
    if (!(present)) QSKIP(what);               \
  } while (false)
#else
#define BLOCKCALC_REQUIRE_TOOLS(present, what)                                   \
  do {                                                                           \
    if (!(present)) QFAIL(what " (scripts/install-deps.sh installs the tools)"); \
  } while (false)
#endif
