// "Сравнение блоков" as its user meets it: opened from the menu, a row per block equal to the
// report the window writes for that block, live as the fields change, sorted by number with
// faulted rows last, prices typed in the table and kept in the estimate, copied and saved.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "catalogue/block_catalogue.h"
#include "estimate_file/estimate_file.h"
#include "report/block_comparison.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"
#include "ui/block_comparison.h"
#include "ui/count_field.h"
#include "ui/error_box.h"
#include "ui/form_calc.h"
#include "ui/user_dialogs.h"

namespace blockcalc {

using testing::Actions;
using testing::Apply;
using testing::Find;

namespace {

constexpr int kCatalogueRows = static_cast<int>(BlockCatalogue.size());
constexpr int kValues = static_cast<int>(kComparisonColumns.size());

}  // namespace

class ComparisonTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QString savePath_;
  std::unique_ptr<QTemporaryDir> dir_;

  BlockComparisonWindow* Open() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    auto* window = form_->findChild<BlockComparisonWindow*>(QStringLiteral("FormCompare"));
    if (window && !QTest::qWaitForWindowExposed(window)) qWarning("the comparison did not show");
    return window;
  }
  static QTableView* Table(BlockComparisonWindow* w) { return w->Table(); }
  // The row the model holds for a block: catalogue rows in its order, then the own row.
  static QStringList ModelRow(BlockComparisonWindow* w, int row) {
    QStringList cells;
    for (int c = 0; c < w->Model()->columnCount(); ++c) {
      cells.append(w->Model()->index(row, c).data().toString());
    }
    return cells;
  }
  // What the table shows from top to bottom in one column.
  static QStringList Column(BlockComparisonWindow* w, int column) {
    QStringList cells;
    QAbstractItemModel* shown = w->Table()->model();
    for (int r = 0; r < shown->rowCount(); ++r)
      cells.append(shown->index(r, column).data().toString());
    return cells;
  }
  QStringList Report() const { return testing::ReportLines(*form_); }
  void Calculate() { QTest::mouseClick(Find<QPushButton>(*form_, "ButtonCalc"), Qt::LeftButton); }

  // The row must say what the report says: every value is in the report as its line.
  void VerifyRowIsTheReport(const QStringList& row) {
    const QStringList report = Report();
    if (!errors_.isEmpty()) {
      QCOMPARE(row.value(BlockComparisonModel::kFirstValueColumn), errors_.last());
      errors_.clear();
      return;
    }
    for (int c = 0; c < kValues; ++c) {
      const ComparisonColumn& column = kComparisonColumns[static_cast<std::size_t>(c)];
      const QString line =
          QString::fromUtf8(column.Label.data(), static_cast<qsizetype>(column.Label.size())) +
          row.value(BlockComparisonModel::kFirstValueColumn + c) +
          QString::fromUtf8(column.Unit.data(), static_cast<qsizetype>(column.Unit.size()));
      QVERIFY2(report.contains(line), qPrintable(line + QStringLiteral(" is not in the report")));
    }
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    SetSaveFileNameHandler(
        [this](const QString&, const QString&, const QString&) { return savePath_; });
    SetSaveChangesHandler([](const QString&) { return SaveChangesAnswer::Discard; });
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetSaveFileNameHandler({});
    SetSaveChangesHandler({});
  }
  void init() {
    errors_.clear();
    dir_ = std::make_unique<QTemporaryDir>();
    savePath_ = dir_->filePath(QStringLiteral("сравнение.csv"));
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    form_.reset();
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  void opensBesideTheWindow() {
    BlockComparisonWindow* window = Open();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Сравнение блоков"));
    QCOMPARE(window->Model()->rowCount(), kCatalogueRows);
    QCOMPARE(Table(window)->accessibleName(), QStringLiteral("Таблица сравнения блоков"));
    const auto* item = Find<QMenuBar>(*form_, "MainMenu")->findChild<QAction*>("MenuItem_Compare");
    QCOMPARE(item->text(), QStringLiteral("&Сравнить блоки…"));
    // The main window goes on working while it is open.
    Calculate();
    QCOMPARE(Report().value(0), QStringLiteral("Периметр ограждающих конструкций: 30 м"));
  }

  // For several estimates: each block's row holds what the window's report says when that
  // block is picked and calculated, with the price typed in the table typed into the field.
  void rowsAreTheReports_data() {
    QTest::addColumn<Actions>("actions");
    QTest::newRow("the start values") << Actions{};
    QTest::newRow("gables, windows and doors") << Actions{{"Edit_b", "10"},
                                                          {"Edit_a", "12,5"},
                                                          {"Edit_h", "2,7"},
                                                          {"CSpinEdit_FrontCount", "2"},
                                                          {"Edit_FrontWidth", "12,5"},
                                                          {"Edit_FrontLong", "2,5"},
                                                          {"CSpinEdit_WindowCount", "6"},
                                                          {"ComboBox_Window", "1"},
                                                          {"CSpinEdit_DoorCount", "2"},
                                                          {"ComboBox_Door", "3"},
                                                          {"ComboBox_WallThickness", "2"},
                                                          {"ComboBox_SolutionThickness", "5"},
                                                          {"ComboBox_Masonrymesh", "1"}};
    QTest::newRow("a total wall area") << Actions{{"CheckBox_S", "click"}, {"Edit_S", "250,75"}};
    QTest::newRow("no perimeter: every block faults") << Actions{{"Edit_b", "0"}, {"Edit_a", "0"}};
  }
  void rowsAreTheReports() {
    QFETCH(Actions, actions);
    Apply(*form_, actions);
    BlockComparisonWindow* window = Open();
    QVERIFY(window);
    for (int k = 0; k < kCatalogueRows; ++k) {
      const QString price = QString::number(100 + 7 * k) + QStringLiteral(",5");
      window->Model()->setData(window->Model()->index(k, BlockComparisonModel::kPriceColumn), price,
                               Qt::EditRole);
      testing::Pick(Find<QComboBox>(*form_, "ComboBox_Brick"), k + 1);
      testing::Type(Find<QLineEdit>(*form_, "Edit_BrickPrice"), price);
      Calculate();
      VerifyRowIsTheReport(ModelRow(window, k));
    }
    // The user's own block, as its fields hold it.
    testing::Pick(Find<QComboBox>(*form_, "ComboBox_Brick"), 0);
    Apply(*form_, {{"Edit_BrickLong", "625"},
                   {"Edit_BrickWidth", "250"},
                   {"Edit_BrickWeight", "18,4"},
                   {"Edit_BrickPrice", "210"}});
    QCOMPARE(window->Model()->rowCount(), kCatalogueRows + 1);
    QCOMPARE(ModelRow(window, kCatalogueRows).value(0), QStringLiteral("Свои размеры"));
    Calculate();
    VerifyRowIsTheReport(ModelRow(window, kCatalogueRows));
  }

  // The table follows every change of a field at once; the report box stays as it was.
  void followsTheFieldsLive() {
    BlockComparisonWindow* window = Open();
    const QStringList before = ModelRow(window, 0);
    Apply(*form_, {{"Edit_b", "10"}});
    const QStringList after = ModelRow(window, 0);
    QVERIFY(before != after);
    QCOMPARE(Report(), QStringList{QString()});
    Calculate();
    VerifyRowIsTheReport(after);
    // The block picked in the window is the marked row.
    QVERIFY(window->Model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!window->Model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
  }

  void sortsByNumberWithFaultsLast() {
    testing::Pick(Find<QComboBox>(*form_, "ComboBox_Brick"), 0);
    Apply(*form_, {{"Edit_BrickLong", "0"}});  // the own block: a division by zero
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    const int weight = BlockComparisonModel::kFirstValueColumn + 2;  // "Вес блоков, кг"
    const int first = BlockComparisonModel::kFirstValueColumn;       // where a fault's text is
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      table->sortByColumn(weight, order);
      const QStringList shown = Column(window, weight);
      QCOMPARE(shown.size(), kCatalogueRows + 1);
      QCOMPARE(Column(window, first).last(), QStringLiteral("Floating point division by zero."));
      for (int r = 1; r + 1 < shown.size(); ++r) {
        const double a = shown[r - 1].toDouble();
        const double b = shown[r].toDouble();
        QVERIFY2(order == Qt::AscendingOrder ? a <= b : a >= b,
                 qPrintable(shown[r - 1] + QStringLiteral(" then ") + shown[r]));
      }
    }
    // By number, not by text: "2000" comes after "900" going up.
    table->sortByColumn(weight, Qt::AscendingOrder);
    // The sort stays as the fields change.
    Apply(*form_, {{"Edit_h", "5"}});
    const QStringList resorted = Column(window, weight);
    for (int r = 1; r + 1 < resorted.size(); ++r) {
      QVERIFY(resorted[r - 1].toDouble() <= resorted[r].toDouble());
    }
    QCOMPARE(Column(window, first).last(), QStringLiteral("Floating point division by zero."));
    QCOMPARE(table->columnSpan(static_cast<int>(resorted.size()) - 1, first), kValues);
  }

  // A price typed in the table prices that block's row, and is kept with the estimate.
  void pricesAreTypedAndKept() {
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(2, BlockComparisonModel::kPriceColumn));
    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = table->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("155,5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(window->Model()->Prices().value(2), QStringLiteral("155,5"));
    const QString count = ModelRow(window, 2).value(BlockComparisonModel::kFirstValueColumn + 1);
    const QString price = ModelRow(window, 2).value(BlockComparisonModel::kFirstValueColumn + 4);
    QCOMPARE(price.toDouble(), count.toDouble() * 155.5);

    savePath_ = dir_->filePath(QStringLiteral("дом.blockcalc"));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(ReadEstimateFile(file.readAll()).BlockPrices.value(2), QStringLiteral("155,5"));
    QTest::keyClick(form_->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(window->Model()->Prices().value(2), QStringLiteral("0"));
    form_->OpenEstimate(savePath_);
    QCOMPARE(window->Model()->Prices().value(2), QStringLiteral("155,5"));
  }

  // Ctrl+C: the selected rows, or all, as tab-separated text with a header, the decimal
  // point a comma as a Russian spreadsheet reads it.
  void copiesRows() {
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    lines.removeAll(QString());
    QCOMPARE(lines.size(), kCatalogueRows + 1);
    QCOMPARE(lines[0].split(QLatin1Char('\t')).value(0), QStringLiteral("Блок"));
    QCOMPARE(lines[0].count(QLatin1Char('\t')), 12);
    QStringList first = ModelRow(window, 0);
    for (QString& cell : first) cell.replace(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(lines[1].split(QLatin1Char('\t')), first);

    table->selectRow(3);
    table->selectionModel()->select(table->model()->index(5, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    lines.removeAll(QString());
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1].split(QLatin1Char('\t')).value(0),
             QString::fromUtf8(BlockCatalogue[3].Name.data()));
  }

  // CSV for a spreadsheet: UTF-8 with a byte-order mark, ";" between fields, "," as the
  // decimal point; read back, it is the table.
  void savesCsv() {
    BlockComparisonWindow* window = Open();
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonSaveCsv")),
                      Qt::LeftButton);
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    QCOMPARE(lines.size(), kCatalogueRows + 1);
    for (int r = 0; r < kCatalogueRows; ++r) {
      QStringList expected = ModelRow(window, r);
      for (QString& cell : expected) cell.replace(QLatin1Char('.'), QLatin1Char(','));
      QCOMPARE(lines[r + 1].split(QLatin1Char(';')), expected);
    }
    // Whole or not at all, with the reason.
    savePath_ = dir_->filePath(QStringLiteral("нет папки/сравнение.csv"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonSaveCsv")),
                      Qt::LeftButton);
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().endsWith(QStringLiteral("папка не найдена.")),
             qPrintable(errors_.first()));
    errors_.clear();
  }

  void savesPdfInLandscape() {
    if (!testing::PopplerInstalled()) QSKIP("poppler-utils is not installed");
    BlockComparisonWindow* window = Open();
    savePath_ = dir_->filePath(QStringLiteral("сравнение.pdf"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf")),
                      Qt::LeftButton);
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(savePath_, &pdf));
    QVERIFY2(pdf.info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("842 x 595")),
             qPrintable(pdf.info.value(QStringLiteral("Page size"))));
    const QString text = testing::TextLines(pdf).join(QLatin1Char('\n'));
    QVERIFY(text.contains(QStringLiteral("Исходные данные")));
    QVERIFY(text.contains(QString::fromUtf8(BlockCatalogue[10].Name.data())));
    QVERIFY(text.contains(ModelRow(window, 10).value(BlockComparisonModel::kFirstValueColumn + 2)));
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::ComparisonTest)
#include "comparison_test.moc"
