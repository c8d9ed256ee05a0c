// From a click on "Расчитать" to the report painted on screen, in the real window: the click
// goes through the event system, the time stops when the report box's viewport has painted.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "desktop/form_calc.h"

namespace {

class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  blockcalc::TFormCalc form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  auto* report = form.findChild<QTextEdit*>(QStringLiteral("RichEdit"));
  auto* calculate = form.findChild<QPushButton*>(QStringLiteral("ButtonCalc"));
  if (!report || !calculate) return 1;
  PaintWatch watch;
  report->viewport()->installEventFilter(&watch);

  std::vector<double> ms;
  for (int i = 0; i < 300; ++i) {
    report->clear();  // so every click repaints a changed report
    QCoreApplication::processEvents();
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(calculate, Qt::LeftButton);
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("click to report painted: median %.2f ms, p90 %.2f ms over %zu clicks\n",
              ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.size());
  return 0;
}
