// "Печать…" of the order sheet on a print spooler of the test's own: the printer chosen in the
// print dialog gets the job named "Что купить", whose page says what the PDF says; a dialog
// cancelled prints nothing.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/order_sheet_window.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/private_cups.h"

namespace blockcalc {

using testing::Find;
using testing::PrivateCups;

// Drives the order sheet's print button against a private CUPS spooler and checks what reaches it.
// The spooler and its two queues live for the whole run, while a new TFormCalc is built for each
// test and destroyed after it. Each test opens the sheet through Open(), installs a print dialog
// handler that stands in for the user, clicks print and compares the newest job number with the
// one read before the click. Error box texts collect in errors_, and cleanup() fails the test if
// there are any.
class OrderWindowPrintTest : public QObject {
  Q_OBJECT

 public:
  explicit OrderWindowPrintTest(PrivateCups& cups) : cups_(cups) {}

 private:
  PrivateCups& cups_;
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList dialogs_;  // the printer each print dialog opened with

  // The sheet opened with its key; none when it did not show. (A test fails rather than
  // aborts without it, so that its spooler is stopped.)
  OrderSheetWindow* Open() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_L, Qt::ControlModifier);
    auto* window = form_->findChild<OrderSheetWindow*>(QStringLiteral("FormOrder"));
    // The window is found as a child of form_, which therefore owns it: the pointer is good only
    // until cleanup() resets the form.
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
  }

 private slots:
  void initTestCase() {
    BLOCKCALC_REQUIRE_TOOLS(PrivateCups::Installed(),
                            "cupsd, lpadmin or lpstat is not installed (Debian: cups-daemon, "
                            "cups-client); printing the order sheet was not tested");
    BLOCKCALC_REQUIRE_POPPLER();
    testing::SilencePlatformNoise();
    // This handler and the print dialog ones capture this, so cleanupTestCase() replaces them with
    // empty ones while the object still exists.
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    SetSaveChangesHandler([](const QString&) { return SaveChangesAnswer::Discard; });
    QVERIFY2(cups_.Start(), qPrintable(cups_.error()));
    // Test is the default queue and Other is not, which lets a test tell the printer the dialog
    // starts with from the one chosen in it.
    QVERIFY2(cups_.AddQueue(QStringLiteral("Test"), true), qPrintable(cups_.error()));
    QVERIFY2(cups_.AddQueue(QStringLiteral("Other"), false), qPrintable(cups_.error()));
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetPrintDialogHandler({});
    SetSaveChangesHandler({});
    cups_.Stop();
  }
  void init() {
    errors_.clear();
    dialogs_.clear();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    // The form goes first, so an error reported while it is being destroyed is still in errors_
    // for the check below.
    form_.reset();
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('|'))));
  }

  void chosenPrinterGetsTheSheet() {
    testing::Apply(*form_,
                   {{"Edit_b", "10"}, {"CSpinEdit_WindowCount", "2"}, {"ComboBox_Window", "2"}});
    OrderSheetWindow* window = Open();
    QVERIFY(window);
    testing::Type(Find<QLineEdit>(*window, QStringLiteral("Edit_BagPrice")), QStringLiteral("450"));
    SetPrintDialogHandler([this](QPrintDialog& dialog) {
      dialogs_.append(dialog.printer()->printerName());
      // Moves the job off the default queue; returning true stands for accepting the dialog.
      dialog.printer()->setPrinterName(QStringLiteral("Other"));
      return true;
    });
    const int last = cups_.LastJobId();
    QTest::mouseClick(Find<QPushButton>(*window, QStringLiteral("ButtonOrderPrint")),
                      Qt::LeftButton);
    QCOMPARE(dialogs_, QStringList{QStringLiteral("Test")});  // it opens on the default
    const int id = cups_.LastJobId();
    // Exactly one job per click: if the last was 4, the new one must be 5.
    QCOMPARE(id, last + 1);
    // The page log and the job file are read only after the job has completed.
    QVERIFY2(cups_.WaitForCompleted(id), qPrintable(cups_.error()));
    // A whole log entry must match, for example "5 Other Что купить" for job 5, which ties number,
    // queue and title together.
    QVERIFY2(cups_.PageLog().contains(QStringLiteral("%1 Other Что купить").arg(id)),
             qPrintable(cups_.PageLog().join(QLatin1Char('\n'))));
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(cups_.JobFile(id), &pdf));
    QCOMPARE(testing::PageCount(pdf), 1);
    // Folds no-break spaces, line breaks and runs of blanks into single spaces, so a phrase
    // wrapped across two lines of the PDF still matches.
    const auto words = [](QString text) {
      return text.replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
    };
    const QString text = words(testing::TextLines(pdf).join(QLatin1Char(' ')));
    // These literals pin the inputs set above, such as 2 windows and a bag price of 450. The first
    // one stops after "Версия ", so a change of version number does not break the test.
    for (const QString& part :
         {QStringLiteral("Что купить — Калькулятор полистиролбетонных блоков. Версия "),
          QStringLiteral("Исходные данные"),
          QStringLiteral("Окна: 2 шт, ширина 0.85 м, высота 1.15 м"),
          QStringLiteral("Настройки заказа"), QStringLiteral("Цена мешка: 450 р.")}) {
      QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" is not in ") + text));
    }
    // The expected lines come from the open window's own sheet and pass through the same folding
    // as the PDF text.
    for (const std::string& line : OrderSheetPrintLines(window->Sheet())) {
      QVERIFY2(text.contains(words(QString::fromStdString(line))), line.c_str());
    }
  }

  void cancelledPrintsNothing() {
    OrderSheetWindow* window = Open();
    QVERIFY(window);
    SetPrintDialogHandler([this](QPrintDialog& dialog) {
      dialogs_.append(dialog.printer()->printerName());
      return false;
    });
    const int last = cups_.LastJobId();
    QTest::mouseClick(Find<QPushButton>(*window, QStringLiteral("ButtonOrderPrint")),
                      Qt::LeftButton);
    // Shows that the click did reach the dialog; without this, a dead button would also leave the
    // job number unchanged.
    QCOMPARE(dialogs_.size(), 1);
    QCOMPARE(cups_.LastJobId(), last);
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  // The spooler's address must be in place before Qt's print support first talks to CUPS.
  blockcalc::testing::PrivateCups cups;
  QApplication app(argc, argv);
  // The test holds only a reference to cups, which is declared earlier and so outlives it.
  blockcalc::OrderWindowPrintTest test(cups);
  return QTest::qExec(&test, argc, argv);
}

#include "order_window_print_test.moc"
