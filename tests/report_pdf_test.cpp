// A report saved as a PDF, read back with poppler: A4 pages with 20 mm margins, the heading,
// then the report's lines in the report's font over as many pages as they take. And saving
// that fails, in ways that stop root as well, without leaving anything half-written.

#include <QApplication>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#endif

#include "desktop/print/report_pdf.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/report_document.h"

namespace blockcalc {

namespace {

using testing::PdfDocument;
using testing::PdfWord;

// Handed to SaveReportPdf as the title and expected back twice: as the Title entry of the PDF's
// info and as the first line of text on the first page.
const QString kTitle = QStringLiteral("Калькулятор полистиролбетонных блоков. Версия 1.0.0.1");
// Fixed rather than today's, so that the second line of the heading can be compared with the
// literal "14.12.2026".
const QDate kDate(2026, 12, 14);
constexpr qreal kMarginPt = 20 / 25.4 * 72;  // 20 mm

// Numbers are padded to three digits, so Numbered(200) starts with "Строка 001 из 200: кладка". No
// two lines are alike, which makes a lost, repeated or swapped line show up in the comparison.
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

// FillReport takes std::string lines; toStdString() encodes them as UTF-8, so the Cyrillic text
// gets through unharmed.
void Fill(QTextEdit& box, const QStringList& lines) {
  std::vector<std::string> report;
  for (const QString& line : lines) report.push_back(line.toStdString());
  testing::FillReport(*box.document(), report);
}

// Everything under `dir`, with each file's size: what a failed save must leave as it was.
QStringList Listing(const QString& dir) {
  // Hidden and system entries are included, so a leftover temporary file shows up even if its name
  // starts with a dot. QDirIterator promises no order, hence the sort before two listings are
  // compared.
  QStringList entries;
  QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    entries.append(QStringLiteral("%1 %2").arg(it.filePath()).arg(it.fileInfo().size()));
  }
  entries.sort();
  return entries;
}

// A path that cannot be opened gives an empty array, just as an empty file does. A missing target
// or a folder therefore compares equal before and after a failed save.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifdef Q_OS_UNIX
// A read-only folder stops everyone but root.
bool IsRoot() {
  // The effective user is the one that permission checks on files go by.
  return geteuid() == 0;
}
#endif

// Each value is a row of failsLeavingNothingBehind, whose switch turns it into a target path and
// whatever must stand in its way.
enum class Failure {
  MissingFolder,
  FolderIsAFile,
  TargetIsAFolder,
  SystemFolder,
  ReadOnlyFolder,
  FileTooLarge,
};

}  // namespace

}  // namespace blockcalc

// The macro specialises a Qt template and has to stand at global scope, so the namespace is closed
// for it and opened again. It must come before the test's addColumn<Failure> and QFETCH.
Q_DECLARE_METATYPE(blockcalc::Failure)

namespace blockcalc {

// Qt Test runs the private slots. A slot ending in _data fills the table for the slot of the same
// name without the suffix, which then runs once per row. The tests on layout and font go through
// SaveAndRead; those on replacing a file and on failures call SaveReportPdf themselves, since they
// need their own target path.
class ReportPdfTest : public QObject {
  Q_OBJECT

 private:
  // Saves `box` and reads it back; fails the test when either does not work.
  void SaveAndRead(const QTextEdit& box, PdfDocument* pdf) {
    // The folder and the PDF in it are gone when this function returns, so all that a test looks
    // at later must have been read into `pdf` by then.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Расчет 2026-12-14.pdf"));
    try {
      SaveReportPdf(*box.document(), {kTitle, kDate, {}}, path);
    } catch (const SaveError& e) {
      // QFAIL and QVERIFY return from this helper alone, not from the test that called it. Callers
      // therefore have to check QTest::currentTestFailed() before they use `pdf`.
      QFAIL(qPrintable(e.message()));
    }
    QVERIFY2(testing::ReadPdf(path, pdf), "poppler could not read the file");
  }

 private slots:
  void initTestCase() { BLOCKCALC_REQUIRE_POPPLER(); }

  void pagesAndLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("pages");  // 0: more than one
    QTest::addColumn<bool>("wraps");
    const QString longLine =
        QStringList(40, QStringLiteral("полистиролбетон")).join(QLatin1Char(' '));
    QTest::newRow("the start values' 27 lines")
        << FromReport(testing::StartValuesReport()) << 1 << false;
    QTest::newRow("an empty report: the heading alone") << QStringList() << 1 << false;
    QTest::newRow("200 lines over several pages") << Numbered(200) << 0 << false;
    QTest::newRow("a line wider than the page")
        << QStringList{QStringLiteral("Начало"), longLine, QStringLiteral("Конец")} << 1 << true;
  }
  void pagesAndLines() {
    QFETCH(QStringList, lines);
    QFETCH(int, pages);
    QFETCH(bool, wraps);
    QTextEdit box;
    testing::SetUpReportBox(box);
    Fill(box, lines);
    const QString before = box.document()->toHtml();
    PdfDocument pdf;
    SaveAndRead(box, &pdf);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(box.document()->toHtml(), before);  // saving changes nothing in the box

    QVERIFY2(pdf.info.value(QStringLiteral("Page size")).endsWith(QLatin1String("(A4)")),
             qPrintable(pdf.info.value(QStringLiteral("Page size"))));
    QCOMPARE(pdf.info.value(QStringLiteral("Title")), kTitle);
    QCOMPARE(pdf.pages.size(), testing::PageCount(pdf));
    if (pages > 0) {
      QCOMPARE(pdf.pages.size(), pages);
    } else {
      QVERIFY2(pdf.pages.size() > 1, qPrintable(QString::number(pdf.pages.size())));
    }

    // The heading, then every line of the report in order; the empty lines leave no text.
    const QStringList printed = testing::TextLines(pdf);
    // Guards the two indexed reads below. The empty report has exactly these two lines, so
    // printed.mid(2) is empty and matches an empty `written`.
    QVERIFY(printed.size() >= 2);
    QCOMPARE(printed[0], kTitle);
    QCOMPARE(printed[1], QStringLiteral("14.12.2026"));
    QStringList written = lines;
    // An empty QString equals a null one, so this drops all the blank lines of the report.
    written.removeAll(QString());
    if (wraps) {
      // Where a long line breaks depends on the font's metrics, and a break swallows a space.
      // Joined and stripped of spaces, both sides still have to agree on every other character and
      // its order.
      QCOMPARE(printed.mid(2).join(QString()).remove(QLatin1Char(' ')),
               written.join(QString()).remove(QLatin1Char(' ')));
      // At least one line did wrap: three lines written must come back as four or more after the
      // two of the heading.
      QVERIFY(printed.size() - 2 > written.size());
    } else {
      QCOMPARE(printed.mid(2), written);
    }

    // Inside 20 mm margins on every side, the text from the top left one, pages filled.
    const QString fault = testing::PageLayoutFault(pdf, kMarginPt, QSizeF(2, 4));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
  }

  // The heading in bold, the lines in the face and size of the report box.
  void inTheReportsFont_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("pdfFont");
    QTest::newRow("serif 20 pt") << QStringLiteral("DejaVu Serif") << 20
                                 << QStringLiteral("DejaVuSerif");
    QTest::newRow("sans 9 pt") << QStringLiteral("DejaVu Sans") << 9
                               << QStringLiteral("DejaVuSans");
  }
  void inTheReportsFont() {
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    QFETCH(QString, pdfFont);
    QTextEdit box;
    box.setReadOnly(true);
    box.setFont(QFont(family, pointSize));
    Fill(box, FromReport(testing::StartValuesReport()));
    PdfDocument pdf;
    SaveAndRead(box, &pdf);
    if (QTest::currentTestFailed()) return;
    // Embedded subsets may carry a "ABCDEF+" prefix.
    for (const QString& face : {pdfFont, pdfFont + QStringLiteral("-Bold")}) {
      // The whitespace after the name keeps "DejaVuSans" from being satisfied by
      // "DejaVuSans-Bold", so both faces have to be listed. MultilineOption lets ^ match at the
      // start of each line of the font list.
      const QRegularExpression listed(QStringLiteral("^([A-Z]{6}\\+)?%1\\s").arg(face),
                                      QRegularExpression::MultilineOption);
      QVERIFY2(listed.match(pdf.fonts).hasMatch(),
               qPrintable(face + QLatin1Char('\n') + pdf.fonts));
    }
    // From the first line of the report to the next; the heading above may wrap.
    const auto lines = testing::PageLines(pdf.pages.first());
    // Stops at the last line at the latest, so lines[first + 1] stays in range. If no line starts
    // with "Периметр", the check after the loop fails.
    qsizetype first = 0;
    while (first + 1 < lines.size() &&
           !testing::LineText(lines[first]).startsWith(QStringLiteral("Периметр"))) {
      ++first;
    }
    QVERIFY(first + 1 < lines.size());
    // Measured from top to top of neighbouring lines: 20 pt text must give more than 20 and less
    // than 28, 9 pt text more than 9 and less than 12.6.
    const qreal pitch = lines[first + 1].first().box.top() - lines[first].first().box.top();
    QVERIFY2(pitch > pointSize && pitch < 1.4 * pointSize, qPrintable(QString::number(pitch)));
  }

  void replacesAnExistingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file of the same name");
    old.close();
    QTextEdit box;
    testing::SetUpReportBox(box);
    Fill(box, FromReport(testing::StartValuesReport()));
    SaveReportPdf(*box.document(), {kTitle, kDate, {}}, path);
    PdfDocument pdf;
    QVERIFY(testing::ReadPdf(path, &pdf));
    // Index 2 is the report's first line, after title and date. value() yields an empty string
    // when there are fewer lines, so the comparison fails instead of reading out of range.
    QCOMPARE(testing::TextLines(pdf).value(2),
             QStringLiteral("Периметр ограждающих конструкций: 30 м"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
  }

  void failsLeavingNothingBehind_data() {
    QTest::addColumn<Failure>("failure");
    QTest::newRow("the folder does not exist") << Failure::MissingFolder;
    QTest::newRow("the folder is a file") << Failure::FolderIsAFile;
    QTest::newRow("the name is a folder's") << Failure::TargetIsAFolder;
#ifdef Q_OS_LINUX
    QTest::newRow("a folder of the kernel's") << Failure::SystemFolder;
#endif
#ifdef Q_OS_UNIX
    // Root writes into read-only folders, so this one only holds for other users.
    if (!IsRoot()) QTest::newRow("a read-only folder") << Failure::ReadOnlyFolder;
    QTest::newRow("the disk takes no more, over an older file") << Failure::FileTooLarge;
#endif
  }
  void failsLeavingNothingBehind() {
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path;
    QString watched = dir.path();
    switch (failure) {
      case Failure::MissingFolder:
        path = dir.filePath(QStringLiteral("no such folder/report.pdf"));
        break;
      case Failure::FolderIsAFile: {
        QFile file(dir.filePath(QStringLiteral("notes")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        path = dir.filePath(QStringLiteral("notes/report.pdf"));
        break;
      }
      case Failure::TargetIsAFolder:
        // The subfolder keeps the target from being empty, so it cannot simply be removed or
        // replaced by a rename.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("report.pdf/inside")));
        path = dir.filePath(QStringLiteral("report.pdf"));
        break;
      case Failure::SystemFolder:
        path = QStringLiteral("/proc/blockcalc-report.pdf");
        watched = QStringLiteral("/proc");
        break;
      case Failure::ReadOnlyFolder:
        // The owner may still list and enter the folder, which Listing needs, but may not create
        // files in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        path = dir.filePath(QStringLiteral("report.pdf"));
        break;
      case Failure::FileTooLarge: {
        path = dir.filePath(QStringLiteral("report.pdf"));
        // Closed by its destructor at the end of this block, so the old text is on disk before
        // Contents reads it below.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the report saved yesterday");
        break;
      }
    }
    // Taken after the obstacle is set up and before saving. /proc is not listed, as its entries
    // change with the running processes; there the test checks that the target does not exist.
    const QStringList before = failure == Failure::SystemFolder ? QStringList() : Listing(watched);
    const QByteArray oldContents = Contents(path);

    QTextEdit box;
    testing::SetUpReportBox(box);
    Fill(box, FromReport(testing::StartValuesReport()));
    QString message;
    {
#ifdef Q_OS_UNIX
      // Files may grow to 4 KiB, far less than the PDF: a disk that fills up while writing.
      struct rlimit limit {};
      getrlimit(RLIMIT_FSIZE, &limit);
      const struct rlimit saved = limit;
      // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
      // write fail with an error that the saving code can report.
      const auto previous = std::signal(SIGXFSZ, SIG_IGN);
      if (failure == Failure::FileTooLarge) {
        // Lowering the soft limit alone leaves the hard one in place, so an ordinary user can
        // raise it again afterwards.
        limit.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
      }
#endif
      try {
        SaveReportPdf(*box.document(), {kTitle, kDate, {}}, path);
      } catch (const SaveError& e) {
        message = e.message();
      }
#ifdef Q_OS_UNIX
      // The limit and the signal's handling hold for the whole process, so both are put back
      // before the checks and the rows that follow.
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, previous);
#endif
    }
    // Without write permission the temporary folder could not be emptied and removed at the end of
    // the test.
    if (failure == Failure::ReadOnlyFolder) {
      QFile::setPermissions(
          dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // `message` stays empty when nothing is thrown, so a save that wrongly succeeds fails here
    // too.
    const QString start = QStringLiteral("Не удалось сохранить отчёт в файл «%1»: ").arg(path);
    QVERIFY2(message.startsWith(start), qPrintable(message));
    QVERIFY2(message.size() > start.size(), "no reason given");
    QCOMPARE(QString::fromUtf8(SaveError(message).what()), message);
    if (failure == Failure::SystemFolder) {
      QVERIFY(!QFile::exists(path));
    } else {
      QCOMPARE(Listing(watched), before);
    }
    // The listing compares names and sizes; this also catches an old file overwritten with other
    // text of the same length.
    QCOMPARE(Contents(path), oldContents);
  }
};

}  // namespace blockcalc

// QTextEdit is a widget and needs a QApplication first. The exit code is qExec's result, which is
// zero when no test failed.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  blockcalc::ReportPdfTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "report_pdf_test.moc"
