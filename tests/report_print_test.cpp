// Printing a report through a real print spooler of the test's own: the job that reaches it,
// its name, its pages and the text on them, read back from the spooled PDF with poppler.

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>

#include "desktop/print/report_print.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/private_cups.h"
#include "tests/support/private_cups_main.h"
#include "tests/support/report_document.h"

namespace blockcalc {
namespace {

using testing::PrivateCups;

const QString kJobName = QStringLiteral("Расчет");
const QString kQueue = QStringLiteral("Test");

using testing::LineText;
using testing::PageCount;
using testing::PdfDocument;

QString WithoutSpaces(QString text) {
  return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Everything about a document that printing might be tempted to change.
struct DocumentState {
  QString html;
  int revision;
  int blockCount;
  bool modified;
  qreal margin;
  QSizeF pageSize;
  QFont font;
  QTextOption::WrapMode wrap;
  QPaintDevice* device;
  QTextFrameFormat rootFormat;

  explicit DocumentState(const QTextDocument& d)
      : html(d.toHtml()),
        revision(d.revision()),
        blockCount(d.blockCount()),
        modified(d.isModified()),
        margin(d.documentMargin()),
        pageSize(d.pageSize()),
        font(d.defaultFont()),
        wrap(d.defaultTextOption().wrapMode()),
        device(d.documentLayout()->paintDevice()),
        rootFormat(d.rootFrame()->frameFormat()) {}

  bool operator==(const DocumentState&) const = default;
};

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) {
    lines.append(
        QStringLiteral("Строка %1 из %2: кладка").arg(i, 3, 10, QLatin1Char('0')).arg(count));
  }
  return lines;
}

QStringList FromReport(const std::vector<std::string>& report) {
  QStringList lines;
  for (const std::string& line : report) lines.append(QString::fromStdString(line));
  return lines;
}

}  // namespace

class ReportPrintTest : public QObject {
  Q_OBJECT

 public:
  explicit ReportPrintTest(PrivateCups& cups) : cups_(cups) {}

  // What stands in the way of a job in the cases where printing fails.
  enum class Obstacle { NoPrinter, NoDefaultPrinter, PrinterRefusesJobs };
  Q_ENUM(Obstacle)

 private slots:
  void initTestCase() {
    BLOCKCALC_REQUIRE_TOOLS(PrivateCups::Installed(),
                            "cupsd, lpadmin or lpstat is not installed (Debian: cups-daemon, "
                            "cups-client); printing was not tested");
    BLOCKCALC_REQUIRE_POPPLER();
    QVERIFY2(cups_.Start(), qPrintable(cups_.error()));
  }

  void cleanupTestCase() { cups_.Stop(); }

  // Every test starts from one queue, the default; the no-printer cases take it away.
  void init() {
    cups_.RemoveQueue(QStringLiteral("Other"));
    QVERIFY2(cups_.AddQueue(kQueue, true), qPrintable(cups_.error()));
  }

  void printsTheWholeReportAsOneJob_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("pages");  // 0: more than one
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("boxWraps");  // the box on screen wraps its lines

    const QString longLine =
        QStringList(60, QStringLiteral("полистиролбетон")).join(QLatin1Char(' '));
    const QString unbroken(400, QChar(u'Ж'));

    const QStringList wide{QStringLiteral("Начало"), longLine, QStringLiteral("Конец")};

    QTest::newRow("empty report") << QStringList() << 1 << false << true;
    QTest::newRow("start values, 27 lines")
        << FromReport(testing::StartValuesReport()) << 1 << false << true;
    QTest::newRow("200 lines over several pages") << Numbered(200) << 0 << false << true;
    QTest::newRow("a line of words wider than the page") << wide << 1 << true << true;
    QTest::newRow("the same from a box that does not wrap") << wide << 1 << true << false;
    QTest::newRow("one word wider than the page") << QStringList{unbroken} << 1 << true << true;
  }

  void printsTheWholeReportAsOneJob() {
    QFETCH(QStringList, lines);
    QFETCH(int, pages);
    QFETCH(bool, wraps);
    QFETCH(bool, boxWraps);

    QTextEdit box;
    testing::SetUpReportBox(box);
    if (!boxWraps) box.setWordWrapMode(QTextOption::NoWrap);
    std::vector<std::string> report;
    for (const QString& line : lines) report.push_back(line.toStdString());
    testing::FillReport(*box.document(), report);
    const DocumentState before(*box.document());

    PdfDocument job;
    PrintOne(*box.document(), &job);
    if (QTest::currentTestFailed()) return;
    QVERIFY2(DocumentState(*box.document()) == before, "printing changed the report");

    QCOMPARE(job.pages.size(), PageCount(job));
    if (pages > 0) {
      QCOMPARE(PageCount(job), pages);
    } else {
      QVERIFY2(PageCount(job) > 1, qPrintable(QString::number(PageCount(job))));
    }

    // Every character, in order, on the pages.
    const QStringList printed = testing::TextLines(job);
    QCOMPARE(WithoutSpaces(printed.join(QString())), WithoutSpaces(lines.join(QString())));
    QStringList written = lines;
    written.removeAll(QString());
    if (wraps) {
      QVERIFY2(printed.size() > written.size(), qPrintable(printed.join(QLatin1Char('\n'))));
    } else {
      QCOMPARE(printed, written);
    }

    // No margins of its own: the text starts at the printable area's corner, which is the
    // sheet's corner on this queue, and a page followed by another is full.
    const QString fault = testing::PageLayoutFault(job, 0, QSizeF(1, 1));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  void printsInTheDocumentsFont_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("pdfFont");

    QTest::newRow("serif 20 pt") << QStringLiteral("DejaVu Serif") << 20
                                 << QStringLiteral("DejaVuSerif");
    QTest::newRow("sans 9 pt") << QStringLiteral("DejaVu Sans") << 9
                               << QStringLiteral("DejaVuSans");
  }

  void printsInTheDocumentsFont() {
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(QString, pdfFont);

    QTextEdit box;
    box.setReadOnly(true);
    box.setFont(QFont(family, pointSize));
    testing::FillReport(*box.document(), testing::StartValuesReport());

    PdfDocument job;
    PrintOne(*box.document(), &job);
    if (QTest::currentTestFailed()) return;

    const QString& fonts = job.fonts;
    // Embedded subsets may carry a "ABCDEF+" prefix.
    const QRegularExpression listed(QStringLiteral("^([A-Z]{6}\\+)?%1\\s").arg(pdfFont),
                                    QRegularExpression::MultilineOption);
    QVERIFY2(listed.match(fonts).hasMatch(), qPrintable(fonts));
    // Line after line at the font's own height, not at some default size.
    const auto lines = testing::PageLines(job.pages.first());
    QVERIFY(lines.size() > 2);
    const qreal pitch = lines[1].first().box.top() - lines[0].first().box.top();
    QVERIFY2(pitch > pointSize && pitch < 1.4 * pointSize, qPrintable(QString::number(pitch)));
  }

  void printingTwiceMakesTwoJobs() {
    QTextDocument document;
    testing::FillReport(document, testing::StartValuesReport());
    PdfDocument first;
    PdfDocument second;
    const int firstId = PrintOne(document, &first);
    if (QTest::currentTestFailed()) return;
    const int secondId = PrintOne(document, &second);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(secondId, firstId + 1);
    QCOMPARE(second.pages.size(), first.pages.size());
    QCOMPARE(LineText(second.pages.first().words), LineText(first.pages.first().words));
  }

  void failsWithoutPrinting_data() {
    QTest::addColumn<Obstacle>("obstacle");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whole");  // the message is exactly this, or only contains it

    const QString noDefault = QStringLiteral("There is no default printer currently selected");
    QTest::newRow("no printer at all") << Obstacle::NoPrinter << noDefault << true;
    QTest::newRow("a printer, but none is the default")
        << Obstacle::NoDefaultPrinter << noDefault << true;
    // Qt itself stays silent when the spooler refuses the job; the user must still hear of
    // it, in the spooler's own words.
    QTest::newRow("the printer refuses jobs")
        << Obstacle::PrinterRefusesJobs << QStringLiteral("not accepting jobs") << false;
  }

  void failsWithoutPrinting() {
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, message);
    QFETCH(bool, whole);
    if (obstacle == Obstacle::PrinterRefusesJobs) {
      QVERIFY2(cups_.RejectJobs(kQueue), qPrintable(cups_.error()));
    } else {
      QVERIFY2(cups_.RemoveQueue(kQueue), qPrintable(cups_.error()));
      if (obstacle == Obstacle::NoDefaultPrinter)
        QVERIFY2(cups_.AddQueue(QStringLiteral("Other"), false), qPrintable(cups_.error()));
    }

    QTextDocument document;
    testing::FillReport(document, testing::StartValuesReport());
    const DocumentState before(document);
    const int lastJob = cups_.LastJobId();

    QString shown;
    try {
      PrintReport(document, kJobName);
    } catch (const PrintError& e) {
      shown = e.message();
      QCOMPARE(QString::fromUtf8(e.what()), shown);
    }
    if (whole) {
      QCOMPARE(shown, message);
    } else {
      QVERIFY2(shown.contains(message), qPrintable(shown));
    }
    QVERIFY2(!shown.endsWith(QLatin1Char('.')), "the error box adds the full stop");
    QVERIFY2(DocumentState(document) == before, "a failed print changed the report");
    QCOMPARE(cups_.LastJobId(), lastJob);
  }

 private:
  // Prints `document` as the window does and checks that exactly one job named "Расчет"
  // reached the spooler and completed; returns its id and reads its PDF into `job`.
  int PrintOne(const QTextDocument& document, PdfDocument* job) {
    const int lastJob = cups_.LastJobId();
    try {
      PrintReport(document, kJobName);
    } catch (const PrintError& e) {
      QTest::qFail(qPrintable(QStringLiteral("PrintError: ") + e.message()), __FILE__, __LINE__);
      return 0;
    }
    const int id = cups_.LastJobId();
    if (id != lastJob + 1) {
      QTest::qFail(qPrintable(QStringLiteral("%1 jobs instead of one").arg(id - lastJob)), __FILE__,
                   __LINE__);
      return 0;
    }
    if (!cups_.WaitForCompleted(id)) {
      QTest::qFail(qPrintable(cups_.error()), __FILE__, __LINE__);
      return 0;
    }
    const QString logged = QStringLiteral("%1 %2 %3").arg(id).arg(kQueue, kJobName);
    if (!cups_.PageLog().contains(logged)) {
      QTest::qFail(qPrintable(QStringLiteral("no \"%1\" in the page log: %2")
                                  .arg(logged, cups_.PageLog().join(QLatin1Char('|')))),
                   __FILE__, __LINE__);
      return 0;
    }
    if (!testing::ReadPdf(cups_.JobFile(id), job)) {
      QTest::qFail(qPrintable(QStringLiteral("cannot read %1 as a PDF").arg(cups_.JobFile(id))),
                   __FILE__, __LINE__);
      return 0;
    }
    return id;
  }

  PrivateCups& cups_;
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  return blockcalc::testing::RunWithPrivateCups<blockcalc::ReportPrintTest>(argc, argv);
}

#include "report_print_test.moc"
