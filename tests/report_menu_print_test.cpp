// "Печать…" from the report box's menu on a print spooler of the test's own: the printer
// chosen in the print dialog gets the job, and the spooler is left to make the copies. The
// "Печать" button still prints on the default printer without asking anything.

#include <QApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

#include <cups/cups.h>

#include <memory>

#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/private_cups.h"

namespace blockcalc {

using testing::Find;
using testing::PrivateCups;

namespace {

// The number of copies job `id` asks the spooler for, as the spooler itself answers.
int CopiesAsked(int id) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8();
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "copies");
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  if (!response) return -1;
  ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
  const int count = copies ? ippGetInteger(copies, 0) : 1;
  ippDelete(response);
  return count;
}

}  // namespace

class ReportMenuPrintTest : public QObject {
  Q_OBJECT

 public:
  explicit ReportMenuPrintTest(PrivateCups& cups) : cups_(cups) {}

 private:
  PrivateCups& cups_;
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList dialogs_;  // the printer each print dialog opened with

  void Click(const char* button) {
    QTest::mouseClick(Find<QPushButton>(*form_, QString::fromLatin1(button)), Qt::LeftButton);
  }

  // What the spooler received for the next job, which must be complete.
  int NextJob(int last) {
    const int id = cups_.LastJobId();
    if (id != last + 1) return -1;
    return cups_.WaitForCompleted(id) ? id : -1;
  }

 private slots:
  void initTestCase() {
    BLOCKCALC_REQUIRE_TOOLS(PrivateCups::Installed(),
                            "cupsd, lpadmin or lpstat is not installed (Debian: cups-daemon, "
                            "cups-client); printing from the report's menu was not tested");
    BLOCKCALC_REQUIRE_POPPLER();
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    QVERIFY2(cups_.Start(), qPrintable(cups_.error()));
    QVERIFY2(cups_.AddQueue(QStringLiteral("Test"), true), qPrintable(cups_.error()));
    QVERIFY2(cups_.AddQueue(QStringLiteral("Other"), false), qPrintable(cups_.error()));
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetPrintDialogHandler({});
    cups_.Stop();
  }
  void init() {
    errors_.clear();
    dialogs_.clear();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Click("ButtonCalc");
  }
  void cleanup() {
    form_.reset();
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('|'))));
  }

  void chosenPrinterGetsTheJob() {
    SetPrintDialogHandler([this](QPrintDialog& dialog) {
      dialogs_.append(dialog.printer()->printerName());
      dialog.printer()->setPrinterName(QStringLiteral("Other"));
      dialog.printer()->setCopyCount(3);
      return true;
    });
    const int last = cups_.LastJobId();
    QWidget* viewport = Find<QTextEdit>(*form_, QStringLiteral("RichEdit"))->viewport();
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      viewport->mapTo(form_.get(), viewport->rect().center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* print = menu->findChild<QAction*>(QStringLiteral("MenuItem_Print"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(print).center());

    QCOMPARE(dialogs_, QStringList{QStringLiteral("Test")});  // it opens on the default
    const int id = NextJob(last);
    QVERIFY2(id > 0, qPrintable(cups_.error()));
    QVERIFY2(cups_.PageLog().contains(QStringLiteral("%1 Other Расчет").arg(id)),
             qPrintable(cups_.PageLog().join(QLatin1Char('\n'))));
    // One copy sent, three asked of the spooler: not nine.
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(cups_.JobFile(id), &pdf));
    QCOMPARE(pdf.pages.size(), 1);
    QCOMPARE(CopiesAsked(id), 3);
    QVERIFY(testing::TextLines(pdf).contains(QStringLiteral("Общий вес: 4003.16 кг")));
  }

  void printButtonAsksNothing() {
    SetPrintDialogHandler([this](QPrintDialog& dialog) {
      dialogs_.append(dialog.printer()->printerName());
      return false;
    });
    const int last = cups_.LastJobId();
    Click("ButtonPrint");
    QCOMPARE(dialogs_, QStringList());
    const int id = NextJob(last);
    QVERIFY2(id > 0, qPrintable(cups_.error()));
    QVERIFY(cups_.PageLog().contains(QStringLiteral("%1 Test Расчет").arg(id)));
    QCOMPARE(CopiesAsked(id), 1);
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  // The spooler's address must be in place before Qt's print support first talks to CUPS.
  blockcalc::testing::PrivateCups cups;
  QApplication app(argc, argv);
  blockcalc::ReportMenuPrintTest test(cups);
  return QTest::qExec(&test, argc, argv);
}

#include "report_menu_print_test.moc"
