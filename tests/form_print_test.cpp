// "Печать" pressed in the real window, with a print spooler of the test's own as the default
// printer: one job named "Расчет" holding the report as the box shows it.

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "tests/support/private_cups.h"
#include "tests/support/private_cups_main.h"
#include "tests/support/required_tools.h"

namespace blockcalc {

using testing::PrivateCups;

namespace {

// Prints from the real window into a private CUPS queue and reads the resulting PDF back with
// command-line tools. The queue is set up once for the run; each data row then builds its own
// form, clicks print, waits for the job and compares its pages and text with the report box. The
// rows share the CUPS object and the list of error texts, so an error shown in one row also fails
// the next.
QString Tool(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the count from the line starting with "Pages:"; mid(6) drops that label, so "Pages:   1"
// gives 1. Without such a line the result is -1, which matches no expected count.
int Pages(const QString& pdf) {
  const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
  for (const QString& line : info.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

}  // namespace

class FormPrintTest : public QObject {
  Q_OBJECT

 public:
  explicit FormPrintTest(PrivateCups& cups) : cups_(cups) {}

 private slots:
  void initTestCase() {
    BLOCKCALC_REQUIRE_TOOLS(
        PrivateCups::Installed() && !QStandardPaths::findExecutable("pdftotext").isEmpty(),
        "cupsd, lpadmin, lpstat or pdftotext is not installed (Debian: cups-daemon, "
        "cups-client, poppler-utils); printing from the window was not tested");
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    QVERIFY2(cups_.Start(), qPrintable(cups_.error()));
    QVERIFY2(cups_.AddQueue(QStringLiteral("Test"), true), qPrintable(cups_.error()));
  }
  void cleanupTestCase() {
    // The handler captures this, so it must be replaced before the test object is destroyed.
    SetErrorBoxHandler({});
    cups_.Stop();
  }

  void printsTheReportAsOneJob_data() {
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<int>("pages");
    QTest::newRow("before any calculation: one empty page") << false << 1;
    QTest::newRow("the start values' report") << true << 1;
  }
  void printsTheReportAsOneJob() {
    QFETCH(bool, calculate);
    QFETCH(int, pages);
    TFormCalc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* const box = form.findChild<QTextEdit*>(QStringLiteral("RichEdit"));
    auto* const calc = form.findChild<QPushButton*>(QStringLiteral("ButtonCalc"));
    auto* const print = form.findChild<QPushButton*>(QStringLiteral("ButtonPrint"));
    QVERIFY(box && calc && print);
    if (calculate) QTest::mouseClick(calc, Qt::LeftButton);
    const QString report = box->toPlainText();

    // Job numbers carry on from row to row, so the check is relative: after job 3 one click must
    // give 4, while no job leaves 3 and two jobs give 5.
    const int last = cups_.LastJobId();
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('|'))));
    const int id = cups_.LastJobId();
    QCOMPARE(id, last + 1);
    QVERIFY2(cups_.WaitForCompleted(id), qPrintable(cups_.error()));
    QVERIFY(cups_.PageLog().contains(QStringLiteral("%1 Test Расчет").arg(id)));
    QCOMPARE(Pages(cups_.JobFile(id)), pages);

    // The "-" sends the text to standard output, which is what Tool returns.
    const QString printed = Tool(QStringLiteral("pdftotext"), {cups_.JobFile(id), "-"});
    // An empty report gives no lines to look for, so that row rests on the page count.
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      QVERIFY2(printed.contains(line), qPrintable(line));
    }
    QCOMPARE(box->toPlainText(), report);  // printing changes nothing
  }

 private:
  PrivateCups& cups_;
  QStringList errors_;
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  return blockcalc::testing::RunWithPrivateCups<blockcalc::FormPrintTest>(argc, argv);
}

#include "form_print_test.moc"
