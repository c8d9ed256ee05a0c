// The names the save dialog suggests for the files of a day come from one clock (the day a
// saved PDF's heading gives is the one its name was suggested with): set, it gives every one
// of them the same day, midnight or not.

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "desktop/block_comparison.h"
#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

class DatedNamesTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TFormCalc> form_;
  QStringList suggested_;
  QStringList errors_;

  // The name the save dialog suggested when the main menu's item `item` was chosen, or the
  // comparison's `button` clicked; the dialog is cancelled.
  QString SuggestedBy(const char* item) {
    suggested_.clear();
    form_->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    return suggested_.value(0);
  }
  QString SuggestedByComparison(const char* button) {
    suggested_.clear();
    auto* window = form_->findChild<BlockComparisonWindow*>(QStringLiteral("FormCompare"));
    if (!window) return QStringLiteral("no comparison");
    window->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    return suggested_.value(0);
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    SetSaveFileNameHandler([this](const QString&, const QString& suggestedPath, const QString&) {
      suggested_.append(suggestedPath);
      return QString();
    });
  }
  void cleanupTestCase() {
    SetSaveFileNameHandler({});
    SetErrorBoxHandler({});
    SetTodayHandler({});
  }
  void init() {
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->findChild<QAction*>(QStringLiteral("MenuItem_Compare"))->trigger();
  }
  void cleanup() {
    form_.reset();
    SetTodayHandler({});
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('|')));
  }

  void everyDatedNameTakesTheClocksDay_data() {
    QTest::addColumn<QDate>("day");
    QTest::newRow("the last day of a year") << QDate(2026, 12, 31);
    QTest::newRow("the first of the next") << QDate(2027, 1, 1);
    QTest::newRow("a leap day") << QDate(2028, 2, 29);
  }
  void everyDatedNameTakesTheClocksDay() {
    QFETCH(QDate, day);
    SetTodayHandler([day] { return day; });
    const QString date = day.toString(Qt::ISODate);
    QCOMPARE(SuggestedBy("MenuItem_FileSavePdf"),
             QDir(DialogFolder()).filePath(QStringLiteral("Расчёт %1.pdf").arg(date)));
    const QDir documents(DocumentsFolder());
    QCOMPARE(SuggestedByComparison("ButtonSaveCsv"),
             documents.filePath(QStringLiteral("Сравнение блоков %1.csv").arg(date)));
    QCOMPARE(SuggestedByComparison("ButtonSavePdf"),
             documents.filePath(QStringLiteral("Сравнение блоков %1.pdf").arg(date)));
  }

  // Without a day set, the system's.
  void theSystemsDayOtherwise() {
    const QDate before = QDate::currentDate();
    const QDate today = Today();
    QVERIFY(today == before || today == QDate::currentDate());
    SetTodayHandler([] { return QDate(2030, 6, 1); });
    QCOMPARE(Today(), QDate(2030, 6, 1));
    SetTodayHandler({});
    QVERIFY(Today() == today || Today() == QDate::currentDate());
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::DatedNamesTest)
#include "dated_names_test.moc"
