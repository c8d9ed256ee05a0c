// The report box's menu in the real window: opened by the mouse or the menu key, copying and
// selecting (from the keyboard as well), saving as a PDF and printing through the print
// dialog. The file and print dialogs are answered by the test, as a user would answer them;
// none is ever shown.

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QFontInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <optional>

#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/print/report_print.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"

namespace blockcalc {

using testing::Find;

namespace {

// The day the tests' clock gives: the last of a year.
const QDate kToday(2026, 12, 31);

struct SaveQuestion {
  QString caption;
  QString suggestedPath;
  QString filter;
};

// What the user sets in the print dialog.
struct PrintAnswer {
  bool print = true;
  QList<int> range;  // first and last page; none: all pages
  int copies = 1;
  bool collate = true;
};

QStringList Numbered(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines.append(QStringLiteral("Строка %1: кладка").arg(i));
  return lines;
}

// The first line of each page: which page of the report a printed page is.
QStringList FirstLines(const testing::PdfDocument& pdf) {
  QStringList firsts;
  for (const testing::PdfPage& page : pdf.pages) {
    const auto lines = testing::PageLines(page);
    firsts.append(lines.isEmpty() ? QString() : testing::LineText(lines.first()));
  }
  return firsts;
}

}  // namespace

}  // namespace blockcalc

Q_DECLARE_METATYPE(blockcalc::PrintAnswer)

namespace blockcalc {

class ReportMenuTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList unexpectedDialogs_;
  QList<SaveQuestion> saveQuestions_;

  QTextEdit* Report() const { return Find<QTextEdit>(*form_, QStringLiteral("RichEdit")); }
  void Calculate() {
    QTest::mouseClick(Find<QPushButton>(*form_, QStringLiteral("ButtonCalc")), Qt::LeftButton);
  }
  QStringList ReportLines() const {
    QStringList lines = Report()->toPlainText().split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
  }

  // A right click in the report box, through the window as the window system delivers it.
  QMenu* OpenMenu(QPoint at = {}) {
    QWidget* viewport = Report()->viewport();
    if (at.isNull()) at = viewport->rect().center();
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, viewport->mapTo(form_.get(), at));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) qWarning("no menu opened");
    return menu;
  }
  // A click on a menu item.
  void Choose(QMenu* menu, const char* item) {
    QAction* action = menu->findChild<QAction*>(QString::fromLatin1(item));
    QVERIFY2(action, item);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetSaveFileNameHandler({});
    SetPrintDialogHandler({});
    SetTodayHandler({});
  }
  void init() {
    // The day of every dated name and heading: the clock's, so that no test straddles midnight.
    SetTodayHandler([] { return kToday; });
    errors_.clear();
    unexpectedDialogs_.clear();
    saveQuestions_.clear();
    // A dialog that a test did not ask for is answered with "cancel" and reported.
    SetSaveFileNameHandler([this](const QString& caption, const QString&, const QString&) {
      unexpectedDialogs_.append(caption);
      return QString();
    });
    SetPrintDialogHandler([this](QPrintDialog&) {
      unexpectedDialogs_.append(QStringLiteral("print"));
      return false;
    });
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    form_.reset();
    QVERIFY2(unexpectedDialogs_.isEmpty(), qPrintable(unexpectedDialogs_.join(QLatin1Char('|'))));
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  // Made when first asked for, opened where the mouse is, items enabled as they can act.
  void menuItems_data() {
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("canCopy");
    QTest::addColumn<bool>("canSelectAll");
    QTest::newRow("empty report") << false << false << false << false;
    QTest::newRow("a report, nothing selected") << true << false << false << true;
    QTest::newRow("a report with a selection") << true << true << true << true;
  }
  void menuItems() {
    QFETCH(bool, calculate);
    QFETCH(bool, select);
    QFETCH(bool, canCopy);
    QFETCH(bool, canSelectAll);
    QVERIFY2(!form_->findChild<QMenu*>(QStringLiteral("PopupMenu_Report")),
             "the menu was made before it was asked for");
    if (calculate) Calculate();
    if (select) {
      QTextCursor cursor = Report()->textCursor();
      cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
      Report()->setTextCursor(cursor);
    }
    const QPoint at(40, 30);
    QMenu* menu = OpenMenu(at);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PopupMenu_Report"));
    QCOMPARE(menu->pos(), Report()->viewport()->mapToGlobal(at));
    QStringList items;
    QList<bool> enabled;
    for (const QAction* action : menu->actions()) {
      items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
      enabled.append(action->isEnabled());
    }
    QCOMPARE(items,
             (QStringList{QStringLiteral("Копировать"), QStringLiteral("Выделить всё"),
                          QStringLiteral("-"), QStringLiteral("Сохранить в PDF…"),
                          QStringLiteral("Печать…"), QStringLiteral("-"),
                          QStringLiteral("Сравнить блоки…"), QStringLiteral("Что купить…")}));
    QCOMPARE(enabled, (QList<bool>{canCopy, canSelectAll, true, true, true, true, true, true}));
    // The keys the report box answers to are shown beside their items.
    QCOMPARE(menu->actions()[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    QCOMPARE(menu->actions()[1]->shortcut(), QKeySequence(QKeySequence::SelectAll));
    QCOMPARE(form_->findChildren<QMenu*>(QStringLiteral("PopupMenu_Report")).size(), 1);
  }

  // The menu key, or Shift+F10: the window system asks for the menu at the text cursor.
  void keyboardOpensIt() {
    Calculate();
    Report()->setFocus();
    const QPoint at = Report()->cursorRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at,
                              Report()->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(Report()->viewport(), &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("PopupMenu_Report"));
  }

  void copyAndSelectAll_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("Ctrl+A, Ctrl+C") << false;
    QTest::newRow("the menu's items") << true;
  }
  void copyAndSelectAll() {
    QFETCH(bool, fromMenu);
    Calculate();
    QApplication::clipboard()->setText(QStringLiteral("прежнее"));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {},
                      Report()->viewport()->mapTo(form_.get(), QPoint(20, 20)));
    QCOMPARE(QApplication::focusWidget(), Report());
    if (fromMenu) {
      Choose(OpenMenu(), "MenuItem_SelectAll");
    } else {
      QTest::keyClick(form_->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    }
    const QString all = Report()->toPlainText();
    QCOMPARE(Report()->textCursor().selection().toPlainText(), all);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("прежнее"));
    if (fromMenu) {
      Choose(OpenMenu(), "MenuItem_Copy");
    } else {
      QTest::keyClick(form_->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    }
    QCOMPARE(QApplication::clipboard()->text(), all);
    QCOMPARE(Report()->toPlainText(), all);
  }

  // The suggested name carries the date; the file holds the heading and the report.
  void savesThePdf() {
    BLOCKCALC_REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    SetSaveFileNameHandler(
        [&](const QString& caption, const QString& suggestedPath, const QString& filter) {
          saveQuestions_.append({caption, suggestedPath, filter});
          return path;
        });
    Calculate();
    Choose(OpenMenu(), "MenuItem_SavePdf");
    QCOMPARE(errors_, QStringList());

    QCOMPARE(saveQuestions_.size(), 1);
    const SaveQuestion& asked = saveQuestions_.first();
    QCOMPARE(asked.caption, QStringLiteral("Сохранить в PDF"));
    QCOMPARE(asked.filter, QStringLiteral("PDF (*.pdf)"));
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(asked.suggestedPath, documents.filePath(QStringLiteral("Расчёт 2026-12-31.pdf")));

    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(path, &pdf));
    const QStringList lines = testing::TextLines(pdf);
    QCOMPARE(lines.value(0), form_->windowTitle());
    QCOMPARE(lines.value(1), QStringLiteral("31.12.2026"));
    // What the estimate was calculated for, then the report.
    QStringList inputs;
    for (const std::string& line : DescribeInputs(form_->ReadFields()))
      inputs.append(QString::fromStdString(line));
    QCOMPARE(inputs.size(), 7);
    QCOMPARE(lines.mid(2, 9), QStringList{QStringLiteral("Исходные данные")} + inputs +
                                  QStringList{QStringLiteral("Результаты расчёта")});
    QCOMPARE(lines.mid(11), ReportLines());
    QCOMPARE(pdf.info.value(QStringLiteral("Title")), form_->windowTitle());
    // In the face the report box shows, as the PDF names it.
    const QString face = QFontInfo(Report()->font()).family().remove(QLatin1Char(' '));
    QVERIFY2(pdf.fonts.contains(face), qPrintable(face + QLatin1Char('\n') + pdf.fonts));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("отчёт.pdf")});
  }

  // The inputs above the report are those it was calculated from, never the fields as they are
  // once changed; with no report, the fields' inputs and a line saying there are no results.
  void savedPdfDescribesTheCalculatedInputs_data() {
    QTest::addColumn<testing::Actions>("before");  // before the calculation, if any
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<bool>("renew");              // "Новый расчёт" after it
    QTest::addColumn<testing::Actions>("after");  // the fields changed, uncalculated
    const testing::Actions house{{"Edit_b", "10"},
                                 {"CSpinEdit_FrontCount", "2"},
                                 {"Edit_FrontWidth", "8"},
                                 {"Edit_FrontLong", "2,5"},
                                 {"CSpinEdit_WindowCount", "6"},
                                 {"ComboBox_Window", "1"},
                                 {"CSpinEdit_DoorCount", "2"},
                                 {"ComboBox_Door", "3"}};
    const testing::Actions changed{{"Edit_h", "4,5"}, {"CSpinEdit_WindowCount", "9"}};
    QTest::newRow("calculated, then changed") << house << true << false << changed;
    QTest::newRow("calculated, changed and changed back")
        << house << true << false
        << changed + testing::Actions{{"Edit_h", "3"}, {"CSpinEdit_WindowCount", "6"}};
    QTest::newRow("never calculated") << house << false << false << testing::Actions{};
    QTest::newRow("calculated, then a new estimate, changed") << house << true << true << changed;
  }
  void savedPdfDescribesTheCalculatedInputs() {
    BLOCKCALC_REQUIRE_POPPLER();
    QFETCH(testing::Actions, before);
    QFETCH(bool, calculate);
    QFETCH(bool, renew);
    QFETCH(testing::Actions, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.pdf"));
    SetSaveFileNameHandler([&](const QString&, const QString&, const QString&) { return path; });
    SetSaveChangesHandler([](const QString&) { return SaveChangesAnswer::Discard; });
    testing::Apply(*form_, before);
    if (calculate) Calculate();
    if (renew) QTest::keyClick(form_->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    const bool result = calculate && !renew;
    const FormValues calculated = form_->ReadFields();
    const QStringList report = ReportLines();
    testing::Apply(*form_, after);
    QCOMPARE(ReportLines(), report);
    Choose(OpenMenu(), "MenuItem_SavePdf");
    SetSaveChangesHandler({});
    QCOMPARE(errors_, QStringList());

    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(path, &pdf));
    const QStringList lines = testing::TextLines(pdf);
    QStringList inputs;
    for (const std::string& line : DescribeInputs(result ? calculated : form_->ReadFields()))
      inputs.append(QString::fromStdString(line));
    QCOMPARE(lines.mid(2, 9), QStringList{QStringLiteral("Исходные данные")} + inputs +
                                  QStringList{QStringLiteral("Результаты расчёта")});
    QCOMPARE(lines.mid(11),
             result ? report : QStringList{QStringLiteral("Расчёт по этим данным не выполнялся.")});
  }

  void cancelledSaveWritesNothing() {
    SetSaveFileNameHandler(
        [&](const QString& caption, const QString& suggestedPath, const QString& filter) {
          saveQuestions_.append({caption, suggestedPath, filter});
          return QString();
        });
    Calculate();
    Choose(OpenMenu(), "MenuItem_SavePdf");
    QCOMPARE(saveQuestions_.size(), 1);
    QVERIFY(!QFile::exists(saveQuestions_.first().suggestedPath));
  }

  void failedSaveShowsTheReason() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("нет такой папки/отчёт.pdf"));
    SetSaveFileNameHandler([&](const QString&, const QString&, const QString&) { return path; });
    Calculate();
    Choose(OpenMenu(), "MenuItem_SavePdf");
    QCOMPARE(errors_.size(), 1);
    const QString start = QStringLiteral("Не удалось сохранить отчёт в файл «%1»: ").arg(path);
    QVERIFY2(errors_.first().startsWith(start) && errors_.first().endsWith(QLatin1Char('.')) &&
                 errors_.first().size() > start.size() + 1,
             qPrintable(errors_.first()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    errors_.clear();
  }

  // On a disk with room for 8 KiB, about half the report's PDF (a tmpfs of the test's own,
  // see the test named report_menu_test_full_disk): the error box says so, and neither a
  // piece of the new file nor a change to the older one is left.
  void savesToAFullDisk() {
    const QString disk = qEnvironmentVariable("BLOCKCALC_FULL_DISK");
    if (disk.isEmpty()) QSKIP("needs a small disk (ctest's report_menu_test_full_disk)");
    const QDir folder(disk);
    const QString path = folder.filePath(QStringLiteral("Расчет.pdf"));
    {
      QFile older(path);
      QVERIFY(older.open(QIODevice::WriteOnly));
      older.write("the report saved yesterday");
    }
    SetSaveFileNameHandler([&](const QString&, const QString&, const QString&) { return path; });
    Calculate();
    Choose(OpenMenu(), "MenuItem_SavePdf");

    QCOMPARE(errors_,
             QStringList{QStringLiteral(
                             "Не удалось сохранить отчёт в файл «%1»: на диске недостаточно места.")
                             .arg(path)});
    errors_.clear();
    QCOMPARE(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{QStringLiteral("Расчет.pdf")});
    QFile older(path);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("the report saved yesterday"));
  }

  // Printed into a PDF file, which cannot make copies itself: the pages the user asked for,
  // each copy in turn, in the order the collation asks for.
  void printsThroughTheDialog_data() {
    QTest::addColumn<PrintAnswer>("answer");
    QTest::addColumn<QList<int>>("pages");  // of the report, in the order printed; all: {}
    QTest::newRow("all pages") << PrintAnswer{} << QList<int>{};
    QTest::newRow("pages 2 to 3") << PrintAnswer{true, {2, 3}, 1, true} << QList<int>{2, 3};
    QTest::newRow("two copies of pages 1 and 2, collated")
        << PrintAnswer{true, {1, 2}, 2, true} << QList<int>{1, 2, 1, 2};
    QTest::newRow("two copies of pages 1 and 2, not collated")
        << PrintAnswer{true, {1, 2}, 2, false} << QList<int>{1, 1, 2, 2};
    QTest::newRow("cancelled") << PrintAnswer{false, {}, 1, true} << QList<int>{-1};
  }
  void printsThroughTheDialog() {
    QFETCH(PrintAnswer, answer);
    QFETCH(QList<int>, pages);
    BLOCKCALC_REQUIRE_POPPLER();
    QTemporaryDir dir;
    // A report of several pages, in the box as a calculation would leave it.
    Report()->setPlainText(Numbered(150).join(QLatin1Char('\n')));
    int maxPage = 0;
    const auto printTo = [&](const QString& file, const PrintAnswer& a) {
      SetPrintDialogHandler([&, file, a](QPrintDialog& dialog) {
        // Pages and copies to choose, the page range within the report, nothing else.
        const auto options = dialog.options();
        if (!options.testFlag(QAbstractPrintDialog::PrintPageRange) ||
            !options.testFlag(QAbstractPrintDialog::PrintCollateCopies) ||
            !options.testFlag(QAbstractPrintDialog::PrintToFile) ||
            options.testFlag(QAbstractPrintDialog::PrintSelection) ||
            options.testFlag(QAbstractPrintDialog::PrintCurrentPage) || dialog.minPage() != 1) {
          unexpectedDialogs_.append(QStringLiteral("print dialog set up wrong"));
        }
        maxPage = dialog.maxPage();
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        if (!a.range.isEmpty()) {
          printer->setPrintRange(QPrinter::PageRange);
          printer->setFromTo(a.range[0], a.range[1]);
        }
        printer->setCopyCount(a.copies);
        printer->setCollateCopies(a.collate);
        return a.print;
      });
      Choose(OpenMenu(), "MenuItem_Print");
    };
    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    printTo(whole, PrintAnswer{});
    testing::PdfDocument reference;
    QVERIFY(testing::ReadPdf(whole, &reference));
    const QStringList pageFirsts = FirstLines(reference);
    QVERIFY2(pageFirsts.size() >= 3, qPrintable(QString::number(pageFirsts.size())));
    QVERIFY(maxPage >= pageFirsts.size());
    QCOMPARE(reference.info.value(QStringLiteral("Title")), QStringLiteral("Расчет"));

    const QString chosen = dir.filePath(QStringLiteral("chosen.pdf"));
    printTo(chosen, answer);
    QCOMPARE(errors_, QStringList());
    if (pages == QList<int>{-1}) {
      QVERIFY(!QFile::exists(chosen));
      return;
    }
    if (pages.isEmpty()) {
      for (int page = 1; page <= pageFirsts.size(); ++page) pages.append(page);
    }
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(chosen, &pdf));
    QStringList expected;
    for (const int page : pages) expected.append(pageFirsts[page - 1]);
    QCOMPARE(FirstLines(pdf), expected);
  }

  // The system's own dialog on a machine without any printer. Qt's dialog (Linux) still
  // offers a file to print to; Windows' does not open, and the error box says why.
  void printDialogWithoutAnyPrinter() {
    SetPrintDialogHandler({});
    bool dialogShown = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
      if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        dialogShown = true;
        dialog->reject();  // cancelled, as a user may
      }
    });
    watch.start(20);
    Calculate();
    Choose(OpenMenu(), "MenuItem_Print");
    watch.stop();
#ifdef Q_OS_WIN
    QCOMPARE(errors_,
             QStringList{QStringLiteral("There is no default printer currently selected.")});
    QVERIFY(!dialogShown);
    errors_.clear();
#else
    QVERIFY(dialogShown);
    QCOMPARE(errors_, QStringList());
#endif
  }

  // The pages are those of the paper chosen in the dialog, not of the default paper: the
  // last page of the report on A6, beyond the pages it has on A4, can be asked for.
  void pagesOfThePaperChosen() {
    BLOCKCALC_REQUIRE_POPPLER();
    QTemporaryDir dir;
    Report()->setPlainText(Numbered(150).join(QLatin1Char('\n')));
    const auto printTo = [&](const QString& file, QPageSize paper, int page) {
      SetPrintDialogHandler([&, file, paper, page](QPrintDialog& dialog) {
        QPrinter* printer = dialog.printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(paper);
        if (page > 0) {
          // As far as the dialog lets the user go.
          if (page > dialog.maxPage()) return false;
          printer->setPrintRange(QPrinter::PageRange);
          printer->setFromTo(page, page);
        }
        return true;
      });
      Choose(OpenMenu(), "MenuItem_Print");
    };
    testing::PdfDocument onA4;
    testing::PdfDocument onA6;
    printTo(dir.filePath(QStringLiteral("a4.pdf")), QPageSize(QPageSize::A4), 0);
    printTo(dir.filePath(QStringLiteral("a6.pdf")), QPageSize(QPageSize::A6), 0);
    QVERIFY(testing::ReadPdf(dir.filePath(QStringLiteral("a4.pdf")), &onA4));
    QVERIFY(testing::ReadPdf(dir.filePath(QStringLiteral("a6.pdf")), &onA6));
    const int last = static_cast<int>(onA6.pages.size());
    QVERIFY2(last > onA4.pages.size(), qPrintable(QString::number(last)));

    const QString lastPage = dir.filePath(QStringLiteral("last.pdf"));
    printTo(lastPage, QPageSize(QPageSize::A6), last);
    QCOMPARE(errors_, QStringList());
    testing::PdfDocument printed;
    QVERIFY2(testing::ReadPdf(lastPage, &printed), "the dialog did not let the last page through");
    QCOMPARE(FirstLines(printed), QStringList{FirstLines(onA6).last()});
  }

  // Counting and printing leave the printer's own settings as they were: the dialog shows the
  // paper and margins the printer came with, and a printer printed on keeps them.
  void printerSettingsAreLeftAsTheyWere() {
    QTemporaryDir dir;
    const QPageLayout fresh = QPrinter(QPrinter::HighResolution).pageLayout();
    QPageLayout shown;
    SetPrintDialogHandler([&](QPrintDialog& dialog) {
      shown = dialog.printer()->pageLayout();
      return false;
    });
    Calculate();
    Choose(OpenMenu(), "MenuItem_Print");
    QVERIFY2(shown.isEquivalentTo(fresh) && shown.margins() == fresh.margins(),
             "the dialog's printer was changed before it opened");

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    printer.setPageMargins(QMarginsF(30, 25, 20, 15), QPageLayout::Millimeter);
    const QPageLayout before = printer.pageLayout();
    QVERIFY(CountReportPages(*Report()->document(), printer) >= 1);
    QCOMPARE(printer.pageLayout().margins(), before.margins());
    PrintReport(*Report()->document(), QStringLiteral("Расчет"), printer);
    QCOMPARE(printer.pageLayout().margins(), before.margins());
    QCOMPARE(printer.fullPage(), false);
  }

  void pagesBeyondTheReportAreReported() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.pdf"));
    SetPrintDialogHandler([&](QPrintDialog& dialog) {
      dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
      dialog.printer()->setOutputFileName(file);
      dialog.printer()->setPrintRange(QPrinter::PageRange);
      dialog.printer()->setFromTo(5, 6);
      return true;
    });
    Calculate();
    Choose(OpenMenu(), "MenuItem_Print");
    QCOMPARE(errors_, QStringList{QStringLiteral("В отчёте нет страниц с 5 по 6.")});
    QVERIFY(!QFile::exists(file));
    errors_.clear();
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  blockcalc::ReportMenuTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "report_menu_test.moc"
