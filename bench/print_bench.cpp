// Printing the start values' report, from the call until the private spooler has accepted
// the job (PrintReport returns once the spooler has answered).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTextDocument>
#include <cstdio>

#include "desktop/print/report_print.h"
#include "tests/support/private_cups.h"
#include "tests/support/report_document.h"

namespace blockcalc {
namespace {

void BM_PrintStartReport(benchmark::State& state) {
  QTextDocument document;
  document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 12));
  testing::FillReport(document, testing::StartValuesReport());
  for (auto _ : state) PrintReport(document, QStringLiteral("Расчет"));
}
BENCHMARK(BM_PrintStartReport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace blockcalc

int main(int argc, char** argv) {
  // The spooler's address must be set before Qt's print support first talks to CUPS.
  blockcalc::testing::PrivateCups cups;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!blockcalc::testing::PrivateCups::Installed() || !cups.Start() ||
      !cups.AddQueue(QStringLiteral("Bench"), true)) {
    std::fprintf(stderr, "no private print spooler: %s\n", qPrintable(cups.error()));
    return 1;
  }
  // The first print of a process also loads Qt's print support and the fonts: what the user
  // waits for at the first click on the print button.
  {
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 12));
    blockcalc::testing::FillReport(document, blockcalc::testing::StartValuesReport());
    QElapsedTimer timer;
    timer.start();
    blockcalc::PrintReport(document, QStringLiteral("Расчет"));
    std::printf("first print in this process: %.1f ms\n",
                static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
