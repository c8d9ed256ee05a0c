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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "catalogue/block_catalogue.h"
#include "desktop/block_comparison.h"
#include "desktop/count_field.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/user_dialogs.h"
#include "estimate_file/estimate_file.h"
#include "report/block_comparison.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"

Q_DECLARE_METATYPE(blockcalc::FloatFaultKind)

namespace blockcalc {

using testing::Actions;
using testing::Apply;
using testing::Find;

namespace {

constexpr int kCatalogueRows = static_cast<int>(BlockCatalogue.size());
constexpr int kValues = static_cast<int>(kComparisonColumns.size());

// The main window and the comparison as a user finds them on the screen, written as JSON on
// standard output: the comparison opened with Ctrl+B over the window as it opens.
int OpenComparisonAndReport(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::SilencePlatformNoise();
  TFormCalc form;
  form.show();
  if (!QTest::qWaitForWindowActive(&form)) return 2;
  QTest::keyClick(form.windowHandle(), Qt::Key_B, Qt::ControlModifier);
  auto* window = form.findChild<BlockComparisonWindow*>(QStringLiteral("FormCompare"));
  if (!window || !QTest::qWaitForWindowExposed(window)) return 3;
  QCoreApplication::processEvents();
  const auto rect = [](const QRect& r) { return QJsonArray{r.x(), r.y(), r.width(), r.height()}; };
  // What the user types into: every field, list and box of the column, as much as shows.
  QJsonArray inputs;
  for (QWidget* w :
       form.findChild<QWidget*>(QStringLiteral("ScrollBox1"))->findChildren<QWidget*>()) {
    if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QCheckBox*>(w) || qobject_cast<CountField*>(w))) {
      continue;
    }
    if (qobject_cast<CountField*>(w->parentWidget())) continue;  // a count field's own text
    const QRect shown = w->visibleRegion().boundingRect();
    if (!shown.isEmpty()) inputs.append(rect(QRect(w->mapToGlobal(shown.topLeft()), shown.size())));
  }
  QHeaderView* header = window->Table()->horizontalHeader();
  const QJsonObject seen{
      {"available", rect(form.screen()->availableGeometry())},
      {"main", rect(form.frameGeometry())},
      {"comparison", rect(window->frameGeometry())},
      {"inputs", inputs},
      {"columns", header->length()},
      {"room", window->Table()->viewport()->width()},
      {"sideways", window->Table()->horizontalScrollBar()->isVisible()},
  };
  std::fputs(QJsonDocument(seen).toJson(QJsonDocument::Compact).constData(), stdout);
  return 0;
}

}  // namespace

class ComparisonTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList errorCaptions_;
  QString savePath_;
  std::unique_ptr<QTemporaryDir> dir_;

  BlockComparisonWindow* Open() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    auto* window = form_->findChild<BlockComparisonWindow*>(QStringLiteral("FormCompare"));
    // A test cannot go on without it, as without any control it looks for.
    if (!window || !QTest::qWaitForWindowExposed(window)) qFatal("the comparison did not show");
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

  // The model rows marked as the window's block.
  static QList<int> MarkedRows(BlockComparisonWindow* w) {
    QList<int> rows;
    for (int r = 0; r < w->Model()->rowCount(); ++r) {
      if (w->Model()->index(r, 0).data(BlockComparisonModel::kWindowBlockRole).toBool()) {
        rows.append(r);
      }
    }
    return rows;
  }
  // The editor open over a cell; those closed before may wait to be deleted.
  static QLineEdit* Editor(QTableView* table) {
    for (QLineEdit* editor : table->findChildren<QLineEdit*>()) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }
  // The user picks a price cell of the table's row `viewRow`, presses F2, types `text` over
  // the price key by key and presses Enter.
  static void TypePrice(QTableView* table, int viewRow, const QString& text) {
    table->setFocus();
    table->setCurrentIndex(table->model()->index(viewRow, BlockComparisonModel::kPriceColumn));
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = Editor(table);
    QVERIFY(editor);
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    for (const QChar ch : text) {
      QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once it has handled the key itself.
    const QPointer<QLineEdit> closing(editor);
    QTRY_VERIFY(!closing || !closing->isVisible());
  }
  // A click on a column's heading.
  static void ClickHeading(QTableView* table, int column) {
    QHeaderView* header = table->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
               header->height() / 2));
  }
  QByteArray SaveCsv(BlockComparisonWindow* w) {
    savePath_ = dir_->filePath(QStringLiteral("сравнение.csv"));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ButtonSaveCsv")), Qt::LeftButton);
    QFile file(savePath_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The row must say what the report says: every value is in the report as its line, and a
  // fault that the error box shows in its own English words is that fault in the table's.
  void VerifyRowIsTheReport(const QStringList& row) {
    const QStringList report = Report();
    if (!errors_.isEmpty()) {
      QString fault;
      for (const FloatFaultKind kind : {FloatFaultKind::InvalidOperation,
                                        FloatFaultKind::DivisionByZero, FloatFaultKind::Overflow}) {
        if (errors_.last() == QString::fromUtf8(FloatFaultMessage(kind).data()) + '.') {
          fault = QString::fromUtf8(ComparisonFaultText(kind).data());
        }
      }
      QVERIFY2(!fault.isEmpty(), qPrintable(errors_.last()));
      QCOMPARE(row.value(BlockComparisonModel::kFirstValueColumn), fault);
      errors_.clear();
      return;
    }
    for (int c = 0; c < kValues; ++c) {
      const ComparisonColumn& column = kComparisonColumns[static_cast<std::size_t>(c)];
      QString value = row.value(BlockComparisonModel::kFirstValueColumn + c);
      // Without a price the table has no cost where the report, as it always has, says 0 р.
      if (value.isEmpty() &&
          c + BlockComparisonModel::kFirstValueColumn == BlockComparisonModel::kPriceTotalColumn) {
        value = QStringLiteral("0");
      }
      const QString line =
          QString::fromUtf8(column.Label.data(), static_cast<qsizetype>(column.Label.size())) +
          value + QString::fromUtf8(column.Unit.data(), static_cast<qsizetype>(column.Unit.size()));
      QVERIFY2(report.contains(line), qPrintable(line + QStringLiteral(" is not in the report")));
    }
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString& caption, const QString& text) {
      errorCaptions_.append(caption);
      errors_.append(text);
    });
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

  // Beside the main window where the screen has room for it, otherwise where it hides the
  // fewest of the window's inputs; either way on the screen, its columns sharing its width.
  // Each screen is the offscreen platform's, in a process of its own.
  void opensBesideTheWindowOnEveryScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("beside");
    QTest::newRow("1600x1000") << QSize(1600, 1000) << true;
    QTest::newRow("1366x768") << QSize(1366, 768) << false;
  }
  void opensBesideTheWindowOnEveryScreen() {
    QFETCH(QSize, screen);
    QFETCH(bool, beside);
    QTemporaryDir dir;
    QFile configuration(dir.filePath(QStringLiteral("screens.json")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{QJsonObject{
                                                                  {"name", "test"},
                                                                  {"width", screen.width()},
                                                                  {"height", screen.height()}}}}})
                            .toJson());
    configuration.close();
    QProcess child;
    child.setWorkingDirectory(dir.path());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--open-comparison"), QStringLiteral("-platform"),
                 QStringLiteral("offscreen:configfile=screens.json")});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
    const QJsonObject seen = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    const auto rect = [](const QJsonValue& value) {
      const QJsonArray r = value.toArray();
      return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    };
    const QRect available = rect(seen["available"]);
    const QRect main = rect(seen["main"]);
    const QRect comparison = rect(seen["comparison"]);
    QList<QRect> inputs;
    for (const QJsonValue& input : seen["inputs"].toArray()) inputs.append(rect(input));
    QVERIFY(inputs.size() >= 10);
    const auto hidden = [&](const QRect& place) {
      return std::count_if(inputs.begin(), inputs.end(),
                           [&](const QRect& input) { return input.intersects(place); });
    };
    const QString where = QStringLiteral("main %1,%2 %3x%4, comparison %5,%6 %7x%8")
                              .arg(main.x())
                              .arg(main.y())
                              .arg(main.width())
                              .arg(main.height())
                              .arg(comparison.x())
                              .arg(comparison.y())
                              .arg(comparison.width())
                              .arg(comparison.height());
    QVERIFY2(available.contains(comparison), qPrintable(where));
    QCOMPARE(!comparison.intersects(main), beside);
    // No place of its size on the screen hides fewer.
    auto fewest = hidden(comparison);
    for (int x = available.left(); x + comparison.width() <= available.right() + 1; ++x) {
      for (int y = available.top(); y + comparison.height() <= available.bottom() + 1; ++y) {
        fewest = std::min(fewest, hidden(QRect(QPoint(x, y), comparison.size())));
      }
    }
    QVERIFY2(
        hidden(comparison) == fewest,
        qPrintable(
            where +
            QStringLiteral(": %1 inputs hidden, %2 would do").arg(hidden(comparison)).arg(fewest)));
    if (!beside) QVERIFY(hidden(comparison) < inputs.size() / 2);
    // The width taken, and every column in view wherever the screen has room for them all; a
    // screen narrower than the columns (1366 px with Windows' Tahoma) scrolls them sideways.
    const int columns = seen["columns"].toInt();
    const int room = seen["room"].toInt();
    QVERIFY2(columns >= room,
             qPrintable(QStringLiteral("%1 px of columns in %2").arg(columns).arg(room)));
    QCOMPARE(seen["sideways"].toBool(), columns > room);
#ifndef Q_OS_WIN
    QCOMPARE(columns, room);  // the Linux font fits them all at both sizes
#endif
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
      QCOMPARE(Column(window, first).last(), QStringLiteral("Деление на ноль"));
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
    QCOMPARE(Column(window, first).last(), QStringLiteral("Деление на ноль"));
    QCOMPARE(table->columnSpan(static_cast<int>(resorted.size()) - 1, first), kValues);
  }

  // The marked row is the block the window's report is about, and says what that report says:
  // the picked catalogue block's row while the window's fields are the catalogue's, otherwise
  // a row of its own, after the catalogue's, while the catalogue's row keeps the catalogue's
  // values.
  void markedRowIsTheWindowsReport_data() {
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QString>("tablePrice");  // typed in the table for the picked block
    QTest::addColumn<QString>("edited");      // what the window's own row says it changed
    const Actions building{{"Edit_b", "10"},
                           {"Edit_a", "12,5"},
                           {"Edit_h", "2,7"},
                           {"CSpinEdit_FrontCount", "2"},
                           {"Edit_FrontWidth", "12,5"},
                           {"Edit_FrontLong", "2,5"},
                           {"CSpinEdit_WindowCount", "6"},
                           {"ComboBox_Masonrymesh", "5"}};
    QTest::newRow("the catalogue's block") << building << QString() << QString();
    QTest::newRow("the example file: its weight changed to 26")
        << building + Actions{{"Edit_BrickWeight", "26"}} << QString() << QStringLiteral("вес");
    QTest::newRow("a size and a price typed in the window")
        << building + Actions{{"Edit_BrickHeight", "250"}, {"Edit_BrickPrice", "120"}} << QString()
        << QStringLiteral("высота, цена");
    QTest::newRow("a price typed in the table only")
        << building << QStringLiteral("1 300") << QStringLiteral("цена");
    QTest::newRow("the same price in the window and the table")
        << building + Actions{{"Edit_BrickPrice", "1300,5"}} << QStringLiteral("1 300.5")
        << QString();
    QTest::newRow("a size changed and changed back")
        << building + Actions{{"Edit_BrickLong", "625"}, {"Edit_BrickLong", "600,0"}} << QString()
        << QString();
  }
  void markedRowIsTheWindowsReport() {
    QFETCH(Actions, actions);
    QFETCH(QString, tablePrice);
    QFETCH(QString, edited);
    const int picked = 6;  // 600*300*300 (D400), item 7 of the list
    testing::Pick(Find<QComboBox>(*form_, "ComboBox_Brick"), picked + 1);
    BlockComparisonWindow* window = Open();
    Apply(*form_, actions);
    const QStringList catalogue = ModelRow(window, picked);
    if (!tablePrice.isEmpty()) {
      window->Model()->setData(window->Model()->index(picked, BlockComparisonModel::kPriceColumn),
                               tablePrice, Qt::EditRole);
    }
    const QList<int> marked = MarkedRows(window);
    QCOMPARE(marked.size(), 1);
    QCOMPARE(window->Model()->rowCount(), kCatalogueRows + (edited.isEmpty() ? 0 : 1));
    Calculate();
    VerifyRowIsTheReport(ModelRow(window, marked[0]));
    if (QTest::currentTestFailed()) return;
    QVERIFY(window->Model()->index(marked[0], 0).data(Qt::FontRole).value<QFont>().bold());
    const QString name = QString::fromUtf8(BlockCatalogue[picked].Name.data());
    if (edited.isEmpty()) {
      QCOMPARE(marked[0], picked);
      return;
    }
    // The window's own row, named as the window's, after its catalogue row in catalogue order.
    QCOMPARE(marked[0], kCatalogueRows);
    QCOMPARE(ModelRow(window, kCatalogueRows).value(0), name + QStringLiteral(", из окна расчёта"));
    QVERIFY2(
        window->Model()
            ->index(kCatalogueRows, 0)
            .data(Qt::ToolTipRole)
            .toString()
            .contains(QStringLiteral("отличается: ") + edited + '.'),
        qPrintable(window->Model()->index(kCatalogueRows, 0).data(Qt::ToolTipRole).toString()));
    // A price typed in the table moves no row; the next input sorts the new row in.
    if (!tablePrice.isEmpty()) Apply(*form_, {{"Edit_h", "2,7"}});
    const QStringList names = Column(window, BlockComparisonModel::kNameColumn);
    QCOMPARE(names.indexOf(ModelRow(window, kCatalogueRows).value(0)), names.indexOf(name) + 1);
    // The catalogue's row as the catalogue has it, unmarked.
    QVERIFY(!window->Model()->index(picked, 0).data(Qt::FontRole).value<QFont>().bold());
    const QStringList after = ModelRow(window, picked);
    for (int c = BlockComparisonModel::kFirstValueColumn; c < after.size(); ++c) {
      if (c != BlockComparisonModel::kPriceTotalColumn) QCOMPARE(after[c], catalogue[c]);
    }
  }

  // The example estimate as a user opens it: 600*300*300 (D400) picked, its weight field
  // changed to 26. The marked row is the window's report; the catalogue's row keeps 21 kg.
  void exampleEstimatesMarkedRowIsItsReport() {
    const QString path = QFINDTESTDATA("data/estimate-version-1.blockcalc");
    QVERIFY2(!path.isEmpty(), "the example estimate cannot be found from here");
    BlockComparisonWindow* window = Open();
    form_->OpenEstimate(path);
    QCOMPARE(MarkedRows(window), QList<int>{kCatalogueRows});
    VerifyRowIsTheReport(ModelRow(window, kCatalogueRows));
    const QStringList catalogue = ModelRow(window, 6);
    QCOMPARE(catalogue.value(0), QStringLiteral("600*300*300 (D400)"));
    QCOMPARE(catalogue.value(BlockComparisonModel::kFirstValueColumn + 2).toDouble(),
             catalogue.value(BlockComparisonModel::kFirstValueColumn + 1).toDouble() * 21);
  }

  // The price column is the comparison's own: a number with spaces between thousands and a
  // comma or a point is read; anything else is refused where it was typed, with its reason,
  // and leaves the row without a price in all, never a price of 0 or below.
  void pricesAreReadOrRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("price");  // -1: none
    QTest::addColumn<QString>("reason");
    const double none = -1;
    // clang-format off
    QTest::newRow("whole") << "1250" << 1250.0 << QString();
    QTest::newRow("zero: no price") << "0" << none << QString();
    QTest::newRow("zero with kopecks: no price") << "0,00" << none << QString();
    QTest::newRow("a kopeck") << "0,01" << 0.01 << QString();
    QTest::newRow("a comma") << "0,5" << 0.5 << QString();
    QTest::newRow("a point") << "99.95" << 99.95 << QString();
    QTest::newRow("thousands, a space") << "1 000" << 1000.0 << QString();
    QTest::newRow("thousands, a no-break space") << "12\u00A0500" << 12500.0 << QString();
    QTest::newRow("thousands, a narrow no-break space") << "1\u202F000\u202F000,25" << 1000000.25 << QString();
    QTest::newRow("spaces around") << " 7 " << 7.0 << QString();
    QTest::newRow("nothing: no price") << "" << none << QString();
    QTest::newRow("letters") << "abc" << none << "числом";
    QTest::newRow("a unit after it") << "120р" << none << "числом";
    QTest::newRow("negative") << "-5" << none << "отрицательной";
    QTest::newRow("negative, a minus sign") << "\u22125" << none << "отрицательной";
    QTest::newRow("a plus") << "+5" << none << "числом";
    QTest::newRow("a group of two") << "1 00" << none << "тысячи";
    QTest::newRow("a group of four") << "1000 000" << none << "тысячи";
    QTest::newRow("two spaces") << "1  000" << none << "тысячи";
    QTest::newRow("a space in the fraction") << "1,000 5" << none << "тысячи";
    QTest::newRow("nothing after the comma") << "5," << none << "числом";
    QTest::newRow("two commas") << "1,2,3" << none << "числом";
    QTest::newRow("an exponent") << "1e5" << none << "числом";
    QTest::newRow("other digits") << "\u0661\u0662" << none << "числом";
    // clang-format on
  }
  void pricesAreReadOrRefused() {
    QFETCH(QString, typed);
    QFETCH(double, price);
    QFETCH(QString, reason);
    const ComparisonTable::PriceReading reading = ComparisonTable::ReadPrice(typed.toStdString());
    const QString refusal = QString::fromStdString(reading.Refusal);
    QCOMPARE(reading.Value.has_value(), price >= 0);
    if (reading.Value) QCOMPARE(*reading.Value, price);
    QVERIFY2(reason.isEmpty() ? refusal.isEmpty() : refusal.contains(reason), qPrintable(refusal));

    // Typed in the table, as a user types it.
    BlockComparisonWindow* window = Open();
    TypePrice(Table(window), 3, typed);
    QCOMPARE(window->Model()->Prices().value(3), typed);
    const QModelIndex cell = window->Model()->index(3, BlockComparisonModel::kPriceColumn);
    const QString total = ModelRow(window, 3).value(BlockComparisonModel::kPriceTotalColumn);
    const double count =
        ModelRow(window, 3).value(BlockComparisonModel::kFirstValueColumn + 1).toDouble();
    if (price >= 0) {
      QCOMPARE(total.toDouble(), count * price);
    } else {
      QCOMPARE(total, QString());
    }
    QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), !reason.isEmpty());
    if (!reason.isEmpty()) QCOMPARE(cell.data(Qt::ToolTipRole).toString(), refusal);
    // No cost says why, in its tooltip and to a screen reader.
    const QModelIndex cost = window->Model()->index(3, BlockComparisonModel::kPriceTotalColumn);
    const QString why = cost.data(Qt::ToolTipRole).toString();
    QCOMPARE(why.endsWith(QStringLiteral(": стоимость не считается.")), price < 0);
    QCOMPARE(cost.data(Qt::AccessibleDescriptionRole).toString(), why);
    // The spreadsheet gets the same: no price in all where there is none.
    const QStringList csv = QString::fromUtf8(SaveCsv(window).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(csv.value(4).split(';').value(BlockComparisonModel::kPriceTotalColumn),
             QString(total).replace('.', ','));
  }

  // The catalogue's "0" is no price: a block without one has no cost, an empty cell whose
  // tooltip says why, and sorts last by its cost or its price, either way, never first as the
  // cheapest; the CSV has the empty cell too. The window's own block has none while its price
  // field reads 0, and the report still says «Общая цена блоков: 0 р».
  void blocksWithoutAPriceHaveNoCost() {
    Apply(*form_, {{"Edit_BrickWeight", "7"}});  // the window's own row, at its price 0
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    const int total = BlockComparisonModel::kPriceTotalColumn;
    const int price = BlockComparisonModel::kPriceColumn;
    // (The own row stands after its catalogue row: the view's rows 2, 5 and 7 are the
    // catalogue's 1, 4 and 6.)
    const QStringList before = Column(window, BlockComparisonModel::kNameColumn);
    const QString names[] = {before[2], before[5]};
    TypePrice(table, 2, QStringLiteral("150"));
    TypePrice(table, 5, QStringLiteral("90"));
    TypePrice(table, 7, QStringLiteral("0,00"));
    QCOMPARE(window->Model()->Prices().value(6), QStringLiteral("0,00"));
    for (const int column : {total, price}) {
      for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        table->sortByColumn(column, order);
        const QStringList shown = Column(window, BlockComparisonModel::kNameColumn);
        const QStringList costs = Column(window, total);
        QCOMPARE(shown.size(), kCatalogueRows + 1);
        const bool up = order == Qt::AscendingOrder;
        QCOMPARE(shown.mid(0, 2), (QStringList{names[up ? 1 : 0], names[up ? 0 : 1]}));
        QVERIFY(!costs[0].isEmpty() && !costs[1].isEmpty());
        QCOMPARE(costs.mid(2), QStringList(kCatalogueRows - 1, QString()));
      }
    }
    const auto tip = [&](int row) {
      return window->Model()->index(row, total).data(Qt::ToolTipRole).toString();
    };
    QCOMPARE(tip(0), QStringLiteral("Цена 1 блока 0, то есть не указана: стоимость не считается."));
    QCOMPARE(tip(6), tip(0));
    QCOMPARE(tip(kCatalogueRows),
             QStringLiteral("В окне расчёта цена блока 0, то есть не указана: стоимость не "
                            "считается."));
    QCOMPARE(tip(1), QString());
    const QStringList csv = QString::fromUtf8(SaveCsv(window).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(csv.value(1).split(';').value(total), ModelRow(window, 1).value(total));
    QCOMPARE(csv.value(3).split(';').value(total), QString());
    Calculate();
    QVERIFY(Report().contains(QStringLiteral("Общая цена блоков: 0 р")));
  }

  // A row stays where it is while its price is typed, whatever the price does to the row;
  // the table is sorted again when an input changes or a heading is clicked.
  void rowsStayPutWhilePricesAreTyped() {
    Apply(*form_, {{"Edit_BrickPrice", "100"}});  // the picked block's price in the table
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    for (int k = 0; k < kCatalogueRows; ++k) {
      window->Model()->setData(window->Model()->index(k, BlockComparisonModel::kPriceColumn),
                               QString::number(100 + 10 * k), Qt::EditRole);
    }
    const int total = BlockComparisonModel::kPriceTotalColumn;
    ClickHeading(table, total);
    QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), total);
    const Qt::SortOrder order = table->horizontalHeader()->sortIndicatorOrder();
    const QStringList before = Column(window, BlockComparisonModel::kNameColumn);
    const QString moved = before.value(1);
    // No price in all, a price in all too large to calculate, the lowest price: each would
    // send the row elsewhere at once.
    for (const QString& price :
         {QStringLiteral("abc"), QStringLiteral("1") + QString(400, '0'), QStringLiteral("1")}) {
      TypePrice(table, 1, price);
      QCOMPARE(table->model()->index(1, BlockComparisonModel::kPriceColumn).data().toString(),
               price);
      QCOMPARE(Column(window, BlockComparisonModel::kNameColumn), before);
      QCOMPARE(table->currentIndex().row(), 1);
      if (price.size() > 100)
        QVERIFY(table->model()->index(1, 0).data(BlockComparisonModel::kFaultRole).toBool());
    }
    // An input changes: sorted again, the cheapest first (or last, going down).
    Apply(*form_, {{"Edit_h", "4"}});
    const QStringList resorted = Column(window, BlockComparisonModel::kNameColumn);
    QCOMPARE(order == Qt::AscendingOrder ? resorted.first() : resorted.last(), moved);
    // Priced out again and left in place; a click on the heading sorts.
    const int at = static_cast<int>(resorted.indexOf(moved));
    TypePrice(table, at, QStringLiteral("abc"));
    QCOMPARE(Column(window, BlockComparisonModel::kNameColumn), resorted);
    ClickHeading(table, total);
    ClickHeading(table, total);
    QCOMPARE(table->horizontalHeader()->sortIndicatorOrder(), order);
    QCOMPARE(Column(window, BlockComparisonModel::kNameColumn).last(), moved);
  }

  // The calculation's faults in the comparison's own words, in the table, its CSV and its
  // PDF; the window's error box keeps its own.
  void faultsAreInRussian_data() {
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<FloatFaultKind>("fault");
    QTest::newRow("no perimeter") << Actions{{"Edit_b", "0"}, {"Edit_a", "0"}}
                                  << FloatFaultKind::InvalidOperation;
    QTest::newRow("a block 0 mm long") << Actions{{"ComboBox_Brick", "0"}, {"Edit_BrickLong", "0"}}
                                       << FloatFaultKind::DivisionByZero;
    QTest::newRow("a building too large")
        << Actions{{"Edit_b", "1e308"}, {"Edit_a", "1e308"}} << FloatFaultKind::Overflow;
  }
  void faultsAreInRussian() {
    QFETCH(Actions, actions);
    QFETCH(FloatFaultKind, fault);
    Apply(*form_, actions);
    BlockComparisonWindow* window = Open();
    const QString russian = QString::fromUtf8(ComparisonFaultText(fault).data());
    const QList<int> marked = MarkedRows(window);
    QCOMPARE(marked.size(), 1);
    QCOMPARE(ModelRow(window, marked[0]).value(BlockComparisonModel::kFirstValueColumn), russian);
    Calculate();
    QCOMPARE(errors_, QStringList{QString::fromUtf8(FloatFaultMessage(fault).data()) + '.'});
    errors_.clear();
    const QString csv = QString::fromUtf8(SaveCsv(window));
    QVERIFY(csv.contains(russian));
    QVERIFY(!csv.contains(QStringLiteral("point")));
    BLOCKCALC_REQUIRE_POPPLER();
    savePath_ = dir_->filePath(QStringLiteral("сравнение.pdf"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf")),
                      Qt::LeftButton);
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(savePath_, &pdf));
    const QString text = testing::TextLines(pdf).join(QLatin1Char(' '));
    for (const QString& word : russian.split(' ')) QVERIFY2(text.contains(word), qPrintable(word));
    QVERIFY(!text.contains(QStringLiteral("point")));
  }

  // Esc closes the window; while a price is being typed it only drops the typing.
  void escapeCloses() {
    BlockComparisonWindow* window = Open();
    QTableView* table = Table(window);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(2, BlockComparisonModel::kPriceColumn));
    QTest::keyClick(table, Qt::Key_F2);
    QLineEdit* editor = Editor(table);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("77"));
    QTest::keyClick(editor, Qt::Key_Escape);
    const QPointer<QLineEdit> closing(editor);
    QTRY_VERIFY(!closing || !closing->isVisible());
    QVERIFY(window->isVisible());
    QCOMPARE(window->Model()->Prices().value(2), QStringLiteral("0"));
    QCOMPARE(window->focusWidget(), table);
    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Opened again from the main window, it is the same window.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(Open(), window);
    QVERIFY(window->isVisible());
  }

  // No arrow on «Блок» while the table is in catalogue order; a sort the user chose shows one.
  void sortArrowOnlyForTheUsersSort() {
    BlockComparisonWindow* window = Open();
    QHeaderView* header = Table(window)->horizontalHeader();
    QVERIFY(!header->isSortIndicatorShown());
    ClickHeading(Table(window), BlockComparisonModel::kFirstValueColumn + 2);
    QVERIFY(header->isSortIndicatorShown());
    // The arrow takes room in its own heading only: every column still in view.
    QCOMPARE(header->length(), Table(window)->viewport()->width());
    QVERIFY(!Table(window)->horizontalScrollBar()->isVisible());
    ClickHeading(Table(window), BlockComparisonModel::kNameColumn);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(!header->isSortIndicatorShown());
    QCOMPARE(Column(window, 0).first(), QString::fromUtf8(BlockCatalogue[0].Name.data()));
    ClickHeading(Table(window), BlockComparisonModel::kNameColumn);
    QVERIFY(header->isSortIndicatorShown());
    QCOMPARE(Column(window, 0).first(), QString::fromUtf8(BlockCatalogue.back().Name.data()));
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
    QCOMPARE(
        QString::fromStdString(ReadEstimateFile(file.readAll().toStdString()).BlockPrices.at(2)),
        QStringLiteral("155,5"));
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

  // The window's own block is the row whose values need not be whole: a width of 187,5 mm
  // makes a wall 187.5 mm thick, which leaves the table with a comma, selected and copied or
  // saved, as every other value does.
  void copiesAndSavesTheWindowsOwnRowWithACommaToo() {
    Apply(*form_, {{"Edit_BrickWidth", "187,5"}, {"Edit_BrickPrice", "7"}});
    BlockComparisonWindow* window = Open();
    QCOMPARE(window->Model()->rowCount(), kCatalogueRows + 1);
    QStringList expected = ModelRow(window, kCatalogueRows);
    QCOMPARE(expected.value(BlockComparisonModel::kFirstValueColumn), QStringLiteral("187.5"));
    for (QString& cell : expected) cell.replace(QLatin1Char('.'), QLatin1Char(','));
    QCOMPARE(expected.value(BlockComparisonModel::kFirstValueColumn), QStringLiteral("187,5"));
    const int shown = static_cast<int>(Column(window, 0).indexOf(expected.value(0)));
    QVERIFY(shown >= 0);

    QTableView* table = Table(window);
    table->setFocus();
    table->selectRow(shown);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList copied = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(copied.size(), 3);  // the header, the row, and after the last line end nothing
    QCOMPARE(copied[1].split(QLatin1Char('\t')), expected);

    const QStringList saved =
        QString::fromUtf8(SaveCsv(window).mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(saved.value(1 + shown).split(QLatin1Char(';')), expected);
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
    // Every line ends with CR LF, the last one too.
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    QCOMPARE(bytes.count("\r\n"), kCatalogueRows + 1);
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    QCOMPARE(lines.size(), kCatalogueRows + 1);
    // The two prices named apart.
    const QStringList heading = lines[0].split(QLatin1Char(';'));
    QCOMPARE(heading.value(BlockComparisonModel::kPriceColumn), QStringLiteral("Цена 1 блока, р"));
    QCOMPARE(heading.value(BlockComparisonModel::kPriceTotalColumn),
             QStringLiteral("Стоимость блоков, р"));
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
    // A box of ours, under the program's name.
    QCOMPARE(errorCaptions_.last(), QString::fromUtf16(kProgramName));
    errors_.clear();
  }

  void savesPdfInLandscape() {
    BLOCKCALC_REQUIRE_POPPLER();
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
    // Every word of every heading whole: lines break between words only.
    QSet<QString> words;
    for (const testing::PdfPage& page : pdf.pages) {
      for (const testing::PdfWord& word : page.words) words.insert(word.text);
    }
    for (int c = 0; c < window->Model()->columnCount(); ++c) {
      const QString heading =
          window->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      for (const QString& word : heading.split(QRegularExpression(QStringLiteral("\\s+")))) {
        QVERIFY2(words.contains(word), qPrintable(word + QStringLiteral(" is broken")));
      }
    }
    // Into a folder that is not there: nothing written, the reason in a box of ours.
    savePath_ = dir_->filePath(QStringLiteral("нет папки/сравнение.pdf"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("ButtonSavePdf")),
                      Qt::LeftButton);
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().endsWith(QStringLiteral("папка не найдена.")),
             qPrintable(errors_.first()));
    QCOMPARE(errorCaptions_.last(), QString::fromUtf16(kProgramName));
    QVERIFY(!QFileInfo::exists(savePath_));
    errors_.clear();
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  if (argc > 1 && !std::strcmp(argv[1], "--open-comparison")) {
    return blockcalc::OpenComparisonAndReport(argc, argv);
  }
  QApplication app(argc, argv);
  blockcalc::ComparisonTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "comparison_test.moc"
