// "Что купить" as its user meets it: opened from the menu bar, its key and the report box's
// menu; live as the main window's fields change; its settings typed and picked in it, a
// refused one marked with the reason; why there is no sheet; copied, saved as CSV and as a
// PDF; kept in the estimate file, and asked about before a change of a setting alone is lost.
// The expected sheets are worked out by hand, as the core's own tests work them out.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPrintDialog>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <memory>

#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/guide_window.h"
#include "desktop/order_sheet_window.h"
#include "desktop/user_dialogs.h"
#include "estimate_file/estimate_file.h"
#include "form/estimate_form.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"

namespace blockcalc {

using testing::Actions;
using testing::Apply;
using testing::Find;

namespace {

const QDate kToday(2026, 12, 31);

// A text with "~" for each no-break space, as the sheet writes between a number and its unit.
QString Nb(const char* text) {
  return QString::fromUtf8(text).replace(QLatin1Char('~'), QChar(0x00A0));
}

// The house the core's own tests work out by hand: 10 × 8 × 3 m, two gables of 8 × 2,5 m,
// six windows of 1,15 × 1,90 m, two doors of 0,8 × 2 m, the catalogue's 600*300*300 (D500),
// a 5 mm joint. Its report: 605 blocks, 0,817 m³ of joint, 59,02 m of mesh.
const Actions kTypicalHouse{{"Edit_b", "10"},
                            {"Edit_a", "8"},
                            {"Edit_h", "3"},
                            {"ComboBox_Brick", "8"},
                            {"ComboBox_SolutionThickness", "1"},
                            {"CSpinEdit_FrontCount", "2"},
                            {"Edit_FrontWidth", "8"},
                            {"Edit_FrontLong", "2,5"},
                            {"CSpinEdit_WindowCount", "6"},
                            {"ComboBox_Window", "1"},
                            {"CSpinEdit_DoorCount", "2"},
                            {"ComboBox_Door", "3"}};

// The settings' fields as a user fills them: a text typed, or a list's item by its index.
const Actions kTypicalPrices{{"ComboBox_BlockPriceUnit", "1"}, {"Edit_BlockPrice", "4 500"},
                             {"Edit_PalletDeposit", "250"},    {"Edit_BagPrice", "450"},
                             {"Edit_MeshRollPrice", "1 200"},  {"Edit_LintelPrice", "1 250"},
                             {"Edit_TripPrice", "9 000"}};

// The typical house's sheet with those prices, worked out by hand. Blocks: 605 × 1,05 =
// 635,25 → 636, 33 a pallet (1,8 / 0,054 = 33,3) → 20 pallets → 660; 660 × 0,054 = 35,64 m³
// × 4 500 = 160 380. Deposit 20 × 250 = 5 000. Glue 0,817 × 1 600 × 1,1 = 1 437,92 kg → 58
// bags × 450 = 26 100. Mesh 59,02 / 49,7 → 2 rolls × 1 200 = 2 400. Lintels: doors 0,8 + 0,5
// → 1,3 m, windows 1,15 + 0,5 = 1,65 → 1,7 m, 1 250 each: 2 500 and 7 500. One trip: 9 000.
// In all 212 880.
QList<QStringList> TypicalSheet() {
  const auto row = [](const char* what, const char* quantity, const char* price, const char* cost,
                      const char* note) {
    return QStringList{Nb(what), Nb(quantity), Nb(price), Nb(cost), Nb(note)};
  };
  return {
      row("Блоки 600×300×300~мм", "660~шт", "4~500,00~р за м³", "160~380,00~р",
          "по отчёту 605~шт, с запасом 5~% — 636~шт; 20~поддонов по 33~шт — столько целых "
          "блоков в 1,8~м³, сверх запаса 24~шт; 35,64~м³, 17~160~кг; за штуку 243,00~р"),
      row("Залог за поддоны", "20~шт", "250,00~р за поддон", "5~000,00~р",
          "возвращается, когда поддоны отдают продавцу"),
      row("Клей для блоков, мешки 25~кг", "58~шт", "450,00~р за мешок", "26~100,00~р",
          "шов по отчёту 0,817~м³ × 1~600~кг/м³, с запасом 10~% — 1~437,92~кг; в мешках "
          "1~450~кг"),
      row("Кладочная сетка, рулоны 50~м", "2~шт", "1~200,00~р за рулон", "2~400,00~р",
          "по отчёту 59,02~м, с рулона 49,7~м за вычетом нахлёста 0,3~м"),
      row("Перемычки 1,3~м", "2~шт", "1~250,00~р за шт", "2~500,00~р",
          "двери шириной 0,8~м, нужна не короче 1,3~м: 2~шт"),
      row("Перемычки 1,7~м", "6~шт", "1~250,00~р за шт", "7~500,00~р",
          "окна шириной 1,15~м, нужна не короче 1,65~м: 6~шт; вес 43,333~кг на метр, как у "
          "блоков в ряд"),
      row("Доставка, машина 20~т, 33~места", "1~рейс", "9~000,00~р за рейс", "9~000,00~р",
          "груз 19,665~т: блоки 17~160~кг, поддоны 500~кг, клей 1~450~кг, перемычки 554,7~кг; "
          "20~поддонов на 33~места в машине; рейсов по весу 1, по местам 1; не взвешены: сетка — "
          "вес рулона не задан"),
  };
}

const QString kTypicalTotal = Nb("Итого: 212~880,00~р, из них возвратный залог 5~000,00~р");

// Which way the sheet is asked for.
enum class Opening { MenuBar, KeysInAField, KeysInTheReport, ReportMenu };

}  // namespace

}  // namespace blockcalc

Q_DECLARE_METATYPE(blockcalc::Opening)

namespace blockcalc {

class OrderWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList errorCaptions_;
  QStringList unexpectedDialogs_;
  QString savePath_;
  QString suggested_;
  QStringList questions_;
  SaveChangesAnswer answer_ = SaveChangesAnswer::Cancel;
  std::unique_ptr<QTemporaryDir> dir_;

  OrderSheetWindow* Window() const {
    return form_->findChild<OrderSheetWindow*>(QStringLiteral("FormOrder"));
  }
  // "Что купить…" by its key, as a user asks for it most often.
  OrderSheetWindow* Open() {
    QTest::keyClick(form_->windowHandle(), Qt::Key_L, Qt::ControlModifier);
    OrderSheetWindow* window = Window();
    // A test cannot go on without it, as without any control it looks for.
    if (!window || !QTest::qWaitForWindowExposed(window)) qFatal("the order sheet did not show");
    return window;
  }
  // The user fills the order window's fields: texts typed key by key, items picked.
  static void Set(OrderSheetWindow* window, const Actions& actions) {
    for (const auto& [name, value] : actions) {
      QWidget* field = Find(*window, name);
      if (auto* list = qobject_cast<QComboBox*>(field)) {
        testing::Pick(list, value.toInt());
      } else {
        testing::Type(qobject_cast<QLineEdit*>(field), value);
      }
    }
  }
  // What the table shows, row by row.
  static QList<QStringList> Rows(const OrderSheetWindow* window) {
    QList<QStringList> rows;
    const QAbstractItemModel* shown = window->Table()->model();
    // The view has as many rows as its model says: it was told of every change.
    const int viewRows = window->Table()->verticalHeader()->count();
    if (viewRows != shown->rowCount()) {
      return {
          {QStringLiteral("the view shows %1 rows of %2").arg(viewRows).arg(shown->rowCount())}};
    }
    for (int r = 0; r < shown->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < shown->columnCount(); ++c)
        cells.append(shown->index(r, c).data().toString());
      rows.append(cells);
    }
    return rows;
  }
  // The sheet the core makes of what the main window holds now.
  OrderSheet CoreSheet() const {
    return CalculateOrderSheet(form_->ReadEstimateInput(), form_->Form().Order());
  }
  // The core's sheet as the table should show it.
  static QList<QStringList> RowsOf(const OrderSheet& sheet) {
    QList<QStringList> rows;
    for (const OrderLine& line : sheet.Lines) {
      rows.append({QString::fromStdString(line.What), QString::fromStdString(line.QuantityText),
                   QString::fromStdString(line.PriceText), QString::fromStdString(line.CostText),
                   QString::fromStdString(line.NoteText)});
    }
    return rows;
  }
  static QLabel* Label(const OrderSheetWindow* window, const char* name) {
    return Find<QLabel>(*window, QString::fromLatin1(name));
  }
  static QLineEdit* Edit(const OrderSheetWindow* window, const char* name) {
    return Find<QLineEdit>(*window, QString::fromLatin1(name));
  }
  static bool Marked(const QWidget* field) {
    return field->palette().color(QPalette::Base) == QColor(255, 205, 205);
  }
  void Click(const OrderSheetWindow* window, const char* button) {
    QTest::mouseClick(Find<QPushButton>(*window, QString::fromLatin1(button)), Qt::LeftButton);
  }
  QStringList ReportLines() const { return testing::ReportLines(*form_); }
  void ActivateMainWindow() {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  // A save into a folder that is not there: the error box says why, and nothing is written.
  void SaveIntoAMissingFolder(const OrderSheetWindow* window, const char* button,
                              const QString& name) {
    savePath_ = dir_->filePath(QStringLiteral("нет папки/") + name);
    Click(window, button);
    QCOMPARE(errors_.size(), 1);
    QVERIFY2(errors_.first().startsWith(QStringLiteral("Не удалось сохранить заказ в файл «")) &&
                 errors_.first().endsWith(QStringLiteral("папка не найдена.")),
             qPrintable(errors_.first()));
    QCOMPARE(errorCaptions_.last(), QString::fromUtf16(kProgramName));
    QVERIFY(!QFileInfo::exists(savePath_));
    errors_.clear();
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString& caption, const QString& text) {
      errorCaptions_.append(caption);
      errors_.append(text);
    });
    SetSaveFileNameHandler([this](const QString&, const QString& suggested, const QString&) {
      suggested_ = suggested;
      if (savePath_.isEmpty()) unexpectedDialogs_.append(QStringLiteral("save"));
      return savePath_;
    });
    SetOpenFileNameHandler([this](const QString&, const QString&, const QString&) {
      if (savePath_.isEmpty()) unexpectedDialogs_.append(QStringLiteral("open"));
      return savePath_;
    });
    SetSaveChangesHandler([this](const QString& document) {
      questions_.append(document);
      return answer_;
    });
    SetPrintDialogHandler([this](QPrintDialog&) {
      unexpectedDialogs_.append(QStringLiteral("print"));
      return false;
    });
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetSaveFileNameHandler({});
    SetOpenFileNameHandler({});
    SetSaveChangesHandler({});
    SetPrintDialogHandler({});
    SetTodayHandler({});
  }
  void init() {
    SetTodayHandler([] { return kToday; });
    errors_.clear();
    errorCaptions_.clear();
    unexpectedDialogs_.clear();
    questions_.clear();
    savePath_.clear();
    suggested_.clear();
    answer_ = SaveChangesAnswer::Cancel;
    dir_ = std::make_unique<QTemporaryDir>();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // Nothing is left to save: the window closes without asking.
    answer_ = SaveChangesAnswer::Discard;
    form_.reset();
    QVERIFY2(unexpectedDialogs_.isEmpty(), qPrintable(unexpectedDialogs_.join(QLatin1Char('|'))));
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  // The menu bar's item, its key from a field or from the report, and the report box's menu:
  // each opens the one window, beside the main one and not modal, with the sheet made.
  void opens_data() {
    QTest::addColumn<Opening>("opening");
    QTest::newRow("Расчёт → Что купить…") << Opening::MenuBar;
    QTest::newRow("Ctrl+L in a field") << Opening::KeysInAField;
    QTest::newRow("Ctrl+L in the report") << Opening::KeysInTheReport;
    QTest::newRow("the report box's menu") << Opening::ReportMenu;
  }
  void opens() {
    QFETCH(Opening, opening);
    QVERIFY(!Window());
    auto* length = Find<QLineEdit>(*form_, QStringLiteral("Edit_b"));
    switch (opening) {
      case Opening::MenuBar:
        Find<QMenuBar>(*form_, QStringLiteral("MainMenu"))
            ->findChild<QAction*>(QStringLiteral("MenuItem_Order"))
            ->trigger();
        break;
      case Opening::KeysInAField:
        length->setFocus();
        length->setCursorPosition(0);
        QTest::keyClick(length, Qt::Key_L, Qt::ControlModifier);
        // The key is the menu's, not the field's: nothing typed or deleted.
        QCOMPARE(length->text(), QStringLiteral("7"));
        break;
      case Opening::KeysInTheReport: {
        auto* report = Find<QTextEdit>(*form_, QStringLiteral("RichEdit"));
        report->setFocus();
        QTest::keyClick(report, Qt::Key_L, Qt::ControlModifier);
        break;
      }
      case Opening::ReportMenu: {
        QWidget* viewport = Find<QTextEdit>(*form_, QStringLiteral("RichEdit"))->viewport();
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          viewport->mapTo(form_.get(), viewport->rect().center()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* item = menu->findChild<QAction*>(QStringLiteral("MenuItem_ReportOrder"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Что купить…"));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        break;
      }
    }
    OrderSheetWindow* window = Window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isWindow());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Что купить"));
    // The start values' sheet: 7 × 8 × 3 m of 600*100*300 (D400).
    QCOMPARE(Rows(window).value(0).value(0), Nb("Блоки 600×100×300~мм"));
    QCOMPARE(Rows(window), RowsOf(CoreSheet()));
    // Asked for again, it is the same window.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(Open(), window);
    QCOMPARE(form_->findChildren<OrderSheetWindow*>().size(), 1);
  }

  // Ctrl+L is the sheet's alone: no other item of the window has it, and no key of a field
  // (Qt's standard keys) is it.
  void itsKeyIsItsOwn() {
    const auto* item = Find<QMenuBar>(*form_, QStringLiteral("MainMenu"))
                           ->findChild<QAction*>(QStringLiteral("MenuItem_Order"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("&Что купить…"));
    const QKeySequence keys(Qt::CTRL | Qt::Key_L);
    QCOMPARE(item->shortcut(), keys);
    QCOMPARE(item->parent()->objectName(), QStringLiteral("MenuEstimate"));
    // The report box's menu is made when first asked for.
    QWidget* viewport = Find<QTextEdit>(*form_, QStringLiteral("RichEdit"))->viewport();
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      viewport->mapTo(form_.get(), viewport->rect().center()));
    QVERIFY(QApplication::activePopupWidget());
    QApplication::activePopupWidget()->close();
    QStringList withTheKeys;
    QSet<QKeySequence> shortcuts;
    for (const QAction* action : form_->findChildren<QAction*>()) {
      if (action->shortcut().isEmpty()) continue;
      if (action->shortcut() == keys) withTheKeys.append(action->objectName());
      // The report box's menu shows the menu bar's keys again; the bar has each once.
      if (action->parent()->parent() == Find(*form_, QStringLiteral("MainMenu"))) {
        QVERIFY2(!shortcuts.contains(action->shortcut()), qPrintable(action->objectName()));
        shortcuts.insert(action->shortcut());
      }
    }
    withTheKeys.sort();
    QCOMPARE(withTheKeys, (QStringList{QStringLiteral("MenuItem_Order"),
                                       QStringLiteral("MenuItem_ReportOrder")}));
    const QMetaEnum standard = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < standard.keyCount(); ++i) {
      const auto key = static_cast<QKeySequence::StandardKey>(standard.value(i));
      QVERIFY2(!QKeySequence::keyBindings(key).contains(keys), standard.key(i));
    }
  }

  // Every change of a field shows at once, without "Расчитать"; the sheet counts from the
  // report that the same fields give.
  void followsTheFieldsAtOnce() {
    OrderSheetWindow* window = Open();
    for (const auto& action : kTypicalHouse) {
      Apply(*form_, {action});
      QCOMPARE(Rows(window), RowsOf(CoreSheet()));
    }
    QCOMPARE(ReportLines(), QStringList{QString()});
    // No price typed: no deposit either, each line says it has no price, and the blocks' note
    // gives no other price.
    QList<QStringList> expected = TypicalSheet();
    expected.removeAt(1);
    for (QStringList& row : expected) {
      row[2] = QStringLiteral("цена не указана");
      row[3] = QStringLiteral("нет цены");
    }
    const QString perPiece = Nb("; за штуку 243,00~р");
    QVERIFY(expected[0][4].endsWith(perPiece));
    expected[0][4].chop(perPiece.size());
    QCOMPARE(Rows(window), expected);
    QCOMPARE(Label(window, "LabelOrderTotal")->text(), QStringLiteral("Итого: цены не указаны"));
    QVERIFY(!Label(window, "LabelOrderNotes")->isVisible());
    // The report the same fields give has the 605 blocks the sheet counts from.
    QTest::mouseClick(Find<QPushButton>(*form_, QStringLiteral("ButtonCalc")), Qt::LeftButton);
    QVERIFY(ReportLines().contains(QStringLiteral("Общее количество блоков: 605 шт")));
  }

  // The typical house with a price for every line, as the window shows it.
  void typicalHouseWithPrices() {
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, kTypicalPrices);
    QCOMPARE(Rows(window), TypicalSheet());
    QCOMPARE(Label(window, "LabelOrderTotal")->text(), kTypicalTotal);
    QVERIFY(window->Table()->isVisible());
    QVERIFY(!Label(window, "LabelOrderReason")->isVisible());
    const QAbstractItemModel* shown = window->Table()->model();
    QStringList headings;
    for (int c = 0; c < shown->columnCount(); ++c) {
      headings.append(shown->headerData(c, Qt::Horizontal).toString());
    }
    QCOMPARE(headings, (QStringList{QStringLiteral("Что"), QStringLiteral("Количество"),
                                    QStringLiteral("Цена"), QStringLiteral("Стоимость"),
                                    QStringLiteral("Примечание")}));
    // A price in the main window's «Цена» is the blocks' price while the sheet's own is
    // empty: 660 × 250 = 165 000.
    Set(window, {{"ComboBox_BlockPriceUnit", "0"}, {"Edit_BlockPrice", ""}});
    Apply(*form_, {{"Edit_BrickPrice", "250"}});
    QCOMPARE(Rows(window).value(0).mid(1, 3),
             (QStringList{Nb("660~шт"), Nb("250,00~р за шт"), Nb("165~000,00~р")}));
  }

  // A setting typed or picked changes the sheet at once: the row it changes, cell by cell.
  void settingsChangeTheSheet_data() {
    QTest::addColumn<Actions>("settings");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");  // what, quantity and the note's beginning
    // 605 × 1,1 = 665,5 → 666; 666 / 33 = 20,2 → 21 pallets of 33: 693.
    QTest::newRow("a reserve of 10 %")
        << Actions{{"Edit_BlockReserve", "10"}} << 0
        << QStringList{Nb("Блоки 600×300×300~мм"), Nb("693~шт"),
                       Nb("по отчёту 605~шт, с запасом 10~% — 666~шт; 21~поддон по 33~шт")};
    QTest::newRow("loose pieces")
        << Actions{{"ComboBox_BuyBy", "1"}} << 0
        << QStringList{Nb("Блоки 600×300×300~мм"), Nb("636~шт"),
                       Nb("по отчёту 605~шт, с запасом 5~% — 636~шт; поштучно, на 20~поддонов")};
    // 0,817 × 1 800 × 1,1 = 1 617,66 kg: 64,7 → 65 bags.
    QTest::newRow("the mix against a 5 mm joint")
        << Actions{{"ComboBox_Binder", "2"}} << 1
        << QStringList{Nb("Цементно-песчаная смесь, мешки 25~кг"), Nb("65~шт"),
                       Nb("шов по отчёту 0,817~м³ × 1~800~кг/м³, с запасом 10~% — 1~617,66~кг")};
    // 1 437,92 kg in bags of 50: 28,8 → 29.
    QTest::newRow("bags of 50 kg")
        << Actions{{"ComboBox_BagWeight", "3"}} << 1
        << QStringList{Nb("Клей для блоков, мешки 50~кг"), Nb("29~шт"), Nb("шов по отчёту")};
    // 1,3 m for the doors: 1,5; 1,65 m for the windows: 2.
    QTest::newRow("the seller's lengths")
        << Actions{{"Edit_LintelLengths", "1,5; 2"}} << 4
        << QStringList{Nb("Перемычки 2~м"), Nb("6~шт"), Nb("окна шириной 1,15~м")};
    // 20 pallets on 10 places: 2 trips.
    QTest::newRow("a lorry of 10 places")
        << Actions{{"Edit_LorryPlaces", "10"}} << 5
        << QStringList{Nb("Доставка, машина 20~т, 10~мест"), Nb("2~рейса"), Nb("груз 19,665~т")};
  }
  void settingsChangeTheSheet() {
    QFETCH(Actions, settings);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, settings);
    const QStringList shown = Rows(window).value(row);
    QCOMPARE(shown.value(0), cells[0]);
    QCOMPARE(shown.value(1), cells[1]);
    QVERIFY2(shown.value(4).startsWith(cells[2]), qPrintable(shown.value(4)));
    // The setting is the estimate's: the main window's form holds it.
    const auto& [name, value] = settings.first();
    const OrderSettingInfo* info = nullptr;
    for (const OrderSettingInfo& i : kOrderSettings) {
      if (OrderSettingControlName(i.Setting) == name) info = &i;
    }
    QVERIFY(info);
    if (info->Kind == OrderSettingKind::List) {
      QCOMPARE(form_->Form().OrderSettingItem(info->Setting), value.toInt());
    } else {
      QCOMPARE(QString::fromStdString(form_->Form().OrderSettingText(info->Setting)), value);
    }
  }

  // A setting the sheet cannot take is marked with the core's reason, and the sheet says why
  // there is none; typed right again, the mark goes and the sheet comes back.
  void refusedSettingIsMarked_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("accepted");
    QTest::newRow("a reserve beyond 30 %")
        << "Edit_BlockReserve"
        << "40"
        << Nb("Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть от 0 до 30~%.")
        << "5";
    QTest::newRow("a reserve that is no number")
        << "Edit_BlockReserve"
        << "abc"
        << "Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть числом, например: 5."
        << "5";
    QTest::newRow("an overlap longer than 10 m")
        << "Edit_MeshOverlap"
        << "60"
        << Nb("Поле «Что купить → Кладочная сетка → Нахлёст на рулон» должно быть от 0 до 10~м.")
        << "0,3";
    QTest::newRow("lengths that are no list")
        << "Edit_LintelLengths"
        << "1,0–x"
        << "Поле «Что купить → Перемычки → Длины перемычек» должно быть списком длин в метрах "
           "через «;», например: 1,2; 1,5; 2,0 или 1,0–3,0 через 0,1."
        << "1,0–3,0 через 0,1";
  }
  void refusedSettingIsMarked() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(QString, accepted);
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    QLineEdit* edit = Find<QLineEdit>(*window, field);
    const QString hint = edit->toolTip();
    QVERIFY(!Marked(edit));
    testing::Type(edit, text);
    QVERIFY(Marked(edit));
    QCOMPARE(edit->toolTip(), refusal + QLatin1Char('\n') + hint);
    QCOMPARE(edit->accessibleDescription(), refusal);
    QVERIFY(!window->Table()->isVisible());
    QVERIFY(!Label(window, "LabelOrderTotal")->isVisible());
    QLabel* reason = Label(window, "LabelOrderReason");
    QVERIFY(reason->isVisible());
    QCOMPARE(reason->text(),
             QStringLiteral("Заказ не составлен: не все настройки приняты.\n") + refusal);
    // Only the refused field is marked.
    for (QLineEdit* other : window->findChildren<QLineEdit*>()) {
      if (other != edit) QVERIFY2(!Marked(other), qPrintable(other->objectName()));
    }
    // Another refused one: both said, in the sheet's order.
    QLineEdit* payload = Edit(window, "Edit_LorryPayload");
    testing::Type(payload, QStringLiteral("0"));
    QVERIFY(Marked(payload));
    QCOMPARE(reason->text().split(QLatin1Char('\n')).size(), 3);
    QCOMPARE(reason->text().split(QLatin1Char('\n')).value(1), refusal);
    testing::Type(payload, QStringLiteral("20"));
    QVERIFY(!Marked(payload));
    testing::Type(edit, accepted);
    QVERIFY(!Marked(edit));
    QCOMPARE(edit->toolTip(), hint);
    QCOMPARE(edit->accessibleDescription(), QString());
    QVERIFY(window->Table()->isVisible());
    QVERIFY(!reason->isVisible());
    QCOMPARE(Rows(window).size(), 6);
  }

  // Windows of a total area have no width to lay a lintel over: the sheet says so.
  void windowsAsATotalAreaHaveNoLintels() {
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Apply(*form_, {{"CheckBox_WindowS", "click"}, {"Edit_WindowS", "13,11"}});
    QStringList whats;
    for (const QStringList& row : Rows(window)) whats.append(row.value(0));
    // The doors' lintels are still there; the windows' are gone.
    QCOMPARE(whats, (QStringList{Nb("Блоки 600×300×300~мм"), Nb("Клей для блоков, мешки 25~кг"),
                                 Nb("Кладочная сетка, рулоны 50~м"), Nb("Перемычки 1,3~м"),
                                 Nb("Доставка, машина 20~т, 33~места")}));
    QLabel* notes = Label(window, "LabelOrderNotes");
    QVERIFY(notes->isVisible());
    QCOMPARE(notes->text(),
             QStringLiteral("Окна заданы общей площадью: перемычки над ними не посчитать без "
                            "ширины окна."));
  }

  // A calculation that faults has no sheet, and the sheet says which fault; no error box,
  // and the report is left as it was.
  void calculationFaultSaysWhy_data() {
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a block 0 mm long")
        << Actions{{"ComboBox_Brick", "0"}, {"Edit_BrickLong", "0"}}
        << "Заказ не составлен: расчёт остановлен ошибкой «Деление на ноль».";
    QTest::newRow("a building too large")
        << Actions{{"Edit_b", "1e308"}, {"Edit_a", "1e308"}}
        << "Заказ не составлен: расчёт остановлен ошибкой «Переполнение при вычислении».";
  }
  void calculationFaultSaysWhy() {
    QFETCH(Actions, actions);
    QFETCH(QString, reason);
    OrderSheetWindow* window = Open();
    QTest::mouseClick(Find<QPushButton>(*form_, QStringLiteral("ButtonCalc")), Qt::LeftButton);
    const QStringList report = ReportLines();
    Apply(*form_, actions);
    QVERIFY(!window->Table()->isVisible());
    QCOMPARE(Label(window, "LabelOrderReason")->text(), reason);
    QVERIFY(Label(window, "LabelOrderReason")->isVisible());
    QCOMPARE(errors_, QStringList());
    QCOMPARE(ReportLines(), report);
    // Copied and saved, the sheet says the same.
    Click(window, "ButtonOrderCopy");
    QVERIFY(QApplication::clipboard()->text().contains(reason));
  }

  // "Копировать" and Ctrl+C put the sheet on the clipboard as a spreadsheet takes it; Ctrl+C
  // in a field copies the field's own text.
  void copies() {
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, kTypicalPrices);
    const auto copied = [] { return QApplication::clipboard()->text().split(QLatin1Char('\n')); };
    QApplication::clipboard()->clear();
    Click(window, "ButtonOrderCopy");
    QStringList lines = copied();
    QCOMPARE(lines.value(0), QStringLiteral("Что\tКоличество\tЕд.\tЦена, р\tЦена за\tСтоимость, "
                                            "р\tПримечание"));
    QCOMPARE(lines.value(5), Nb("Перемычки 1,3~м\t2\tшт\t1250,00\tшт\t2500,00\tдвери шириной "
                                "0,8~м, нужна не короче 1,3~м: 2~шт"));
    QCOMPARE(lines.value(8), QStringLiteral("Итого\t\t\t\t\t212880,00\t"));
    QCOMPARE(lines.size(), 10);  // a heading, 7 lines, the total, and nothing after the last end
    const QString text = QApplication::clipboard()->text();
    QApplication::clipboard()->clear();
    window->Table()->setFocus();
    QTest::keyClick(window->Table(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QLineEdit* bag = Edit(window, "Edit_BagPrice");
    bag->setFocus();
    bag->selectAll();
    QTest::keyClick(bag, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("450"));
  }

  // The CSV of the comparison's kind: its name dated, the bytes the sheet's, written whole or
  // not at all.
  void savesCsv() {
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, kTypicalPrices);
    savePath_ = dir_->filePath(QStringLiteral("заказ.csv"));
    const QString folder = DialogFolder();
    Click(window, "ButtonOrderSaveCsv");
    QCOMPARE(suggested_, QDir(folder).filePath(QStringLiteral("Что купить 2026-12-31.csv")));
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0),
             QStringLiteral("Что;Количество;Ед.;Цена, р;Цена за;Стоимость, р;Примечание"));
    QCOMPARE(lines.value(2), Nb("Залог за поддоны;20;шт;250,00;поддон;5000,00;возвращается, "
                                "когда поддоны отдают продавцу"));
    QCOMPARE(lines.value(8), QStringLiteral("Итого;;;;;212880,00;"));
    QCOMPARE(lines.size(), 10);
    QCOMPARE(bytes, QByteArray::fromStdString(OrderSheetCsv(window->Sheet())));

    SaveIntoAMissingFolder(window, "ButtonOrderSaveCsv", QStringLiteral("заказ.csv"));
  }

  // A4 PDF: the title and date, the inputs, the settings, then the sheet's printed lines,
  // each under its heading; written whole or not at all.
  void savesPdf() {
    BLOCKCALC_REQUIRE_POPPLER();
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, kTypicalPrices);
    savePath_ = dir_->filePath(QStringLiteral("заказ.pdf"));
    const QString folder = DialogFolder();
    Click(window, "ButtonOrderSavePdf");
    QCOMPARE(suggested_, QDir(folder).filePath(QStringLiteral("Что купить 2026-12-31.pdf")));
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(savePath_, &pdf));
    QVERIFY2(pdf.info.value(QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")),
             qPrintable(pdf.info.value(QStringLiteral("Page size"))));
    // Long lines wrap: the text is read as one run of words.
    const auto words = [](QString text) {
      return text.replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
    };
    const QString text = words(testing::TextLines(pdf).join(QLatin1Char(' ')));
    QStringList expected{
        QStringLiteral("Что купить — Калькулятор полистиролбетонных блоков. "
                       "Версия " BLOCKCALC_PROJECT_VERSION),
        QStringLiteral("31.12.2026"),
        QStringLiteral("Исходные данные"),
        QStringLiteral("Строение: длина 10 м, ширина 8 м, высота по углам 3 м"),
        QStringLiteral("Блок: 600*300*300 (D500)"),
        QStringLiteral("Настройки заказа"),
        QStringLiteral("Блоки. Запас на подрезку и бой: 5 %; Объём поддона: 1,8 м³;"),
        QStringLiteral("Цена блоков указана: за 1 м³; Цена блоков: 4 500 р;"),
        QStringLiteral("Доставка. Вес поддона: 25 кг; Грузоподъёмность машины: 20 т; Мест для "
                       "поддонов: 33 шт; Цена рейса: 9 000 р."),
        QStringLiteral("Что купить"),
    };
    for (const QStringList& row : TypicalSheet()) expected.append(row.value(0));
    expected.append(kTypicalTotal);
    qsizetype at = 0;
    for (const QString& part : expected) {
      const qsizetype found = text.indexOf(words(part), at);
      QVERIFY2(found >= 0, qPrintable(part + QStringLiteral(" is not after ") + text.left(at)));
      at = found + words(part).size();
    }
    // Every printed line of the sheet, whole.
    for (const std::string& line : OrderSheetPrintLines(window->Sheet())) {
      QVERIFY2(text.contains(words(QString::fromStdString(line))), line.c_str());
    }

    SaveIntoAMissingFolder(window, "ButtonOrderSavePdf", QStringLiteral("заказ.pdf"));
  }

  // Esc closes it, a list that is open takes Esc first; F1 there opens the guide.
  void escClosesAndF1OpensTheGuide() {
    OrderSheetWindow* window = Open();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
    auto* guide = form_->findChild<GuideWindow*>(QStringLiteral("FormGuide"));
    QVERIFY(guide);
    QTRY_VERIFY(guide->isVisible());
    guide->close();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit* reserve = Edit(window, "Edit_BlockReserve");
    reserve->setFocus();
    QTest::keyClick(reserve, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    // Closed, it still follows when shown again.
    Apply(*form_, {{"Edit_b", "10"}});
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(Open(), window);
    QCOMPARE(Rows(window), RowsOf(CoreSheet()));
  }

  // The settings are the estimate's: saved with it ("Сохранить"), gone with a new one, back
  // when it is opened ("Открыть"). A refused one is saved at its default, which the field
  // then shows.
  void settingsAreSavedAndOpened() {
    Apply(*form_, kTypicalHouse);
    OrderSheetWindow* window = Open();
    Set(window, {{"Edit_BlockReserve", "7"},
                 {"ComboBox_Binder", "2"},
                 {"Edit_LintelLengths", "1,5; 2"},
                 {"Edit_TripPrice", "9 000"},
                 {"Edit_LorryPayload", "abc"}});
    // The payload is refused: no sheet until it is saved at its default.
    QVERIFY(Rows(window).isEmpty());
    savePath_ = dir_->filePath(QStringLiteral("дом.blockcalc"));
    // The main window's keys are its own: the user goes back to it to save.
    ActivateMainWindow();
    QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains("\"blockReserve\": \"7\""), bytes.constData());
    const OrderSettings saved = ReadEstimateFile(bytes.toStdString()).Order;
    QCOMPARE(saved.Text(OrderSetting::BlockReserve), std::string("7"));
    QCOMPARE(saved.Item(OrderSetting::Binder), kBinderMix);
    QCOMPARE(saved.Text(OrderSetting::LintelLengths), std::string("1,5; 2"));
    QCOMPARE(saved.Text(OrderSetting::TripPrice), std::string("9 000"));
    QCOMPARE(saved.Text(OrderSetting::LorryPayload), std::string("20"));
    QLineEdit* payload = Edit(window, "Edit_LorryPayload");
    QCOMPARE(payload->text(), QStringLiteral("20"));
    QVERIFY(!Marked(payload));
    QVERIFY(window->Table()->isVisible());
    QVERIFY(!form_->isWindowModified());
    const QList<QStringList> savedRows = Rows(window);
    QCOMPARE(savedRows, RowsOf(CoreSheet()));

    QTest::keyClick(form_->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(questions_, QStringList());
    QCOMPARE(Edit(window, "Edit_BlockReserve")->text(), QStringLiteral("5"));
    QCOMPARE(Find<QComboBox>(*window, QStringLiteral("ComboBox_Binder"))->currentIndex(), 0);
    QCOMPARE(Edit(window, "Edit_TripPrice")->text(), QString());
    QCOMPARE(Rows(window), RowsOf(CoreSheet()));

    Find<QMenuBar>(*form_, QStringLiteral("MainMenu"))
        ->findChild<QAction*>(QStringLiteral("MenuItem_Open"))
        ->trigger();
    QCOMPARE(Edit(window, "Edit_BlockReserve")->text(), QStringLiteral("7"));
    QCOMPARE(Find<QComboBox>(*window, QStringLiteral("ComboBox_Binder"))->currentIndex(),
             kBinderMix);
    QCOMPARE(Edit(window, "Edit_LintelLengths")->text(), QStringLiteral("1,5; 2"));
    QCOMPARE(Rows(window), savedRows);
    QVERIFY(Rows(window).value(1).value(0).startsWith(QStringLiteral("Цементно-песчаная смесь")));
    QVERIFY(!form_->isWindowModified());
  }

  // A change of a setting alone is a change of the estimate: the title's mark shows it, and
  // a new estimate asks first; typed back as it was saved, nothing is asked.
  void onlyASettingChangedAsksBeforeItIsLost() {
    savePath_ = dir_->filePath(QStringLiteral("дом.blockcalc"));
    QTest::keyClick(form_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFileInfo::exists(savePath_));
    OrderSheetWindow* window = Open();
    QLineEdit* bag = Edit(window, "Edit_BagPrice");
    testing::Type(bag, QStringLiteral("450"));
    QVERIFY(form_->isWindowModified());
    answer_ = SaveChangesAnswer::Cancel;
    ActivateMainWindow();
    QTest::keyClick(form_->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(questions_, QStringList{QStringLiteral("дом")});
    QCOMPARE(bag->text(), QStringLiteral("450"));
    QVERIFY(form_->isWindowModified());
    // A list picked and picked back, a text typed away and back: nothing to save.
    testing::Type(bag, QString());
    auto* binder = Find<QComboBox>(*window, QStringLiteral("ComboBox_Binder"));
    testing::Pick(binder, 1);
    QVERIFY(form_->isWindowModified());
    testing::Pick(binder, 0);
    QVERIFY(!form_->isWindowModified());
    questions_.clear();
    ActivateMainWindow();
    QTest::keyClick(form_->windowHandle(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(questions_, QStringList());
  }

  // Every field is the core's setting: its caption and unit beside it and as its name for a
  // screen reader, its hint, what an empty one means, its section's group, its list's items.
  void fieldsAreTheCoresSettings() {
    OrderSheetWindow* window = Open();
    QSet<QString> names;
    for (const OrderSettingInfo& info : kOrderSettings) {
      const QString name = OrderSettingControlName(info.Setting);
      QWidget* field = Find(*window, name);
      QCOMPARE(window->SettingField(info.Setting), field);
      const QString caption =
          QString::fromUtf8(info.Caption.data(), qsizetype(info.Caption.size()));
      const QString unit = QString::fromUtf8(info.Unit.data(), qsizetype(info.Unit.size()));
      const QString spoken = unit.isEmpty() ? caption : caption + QStringLiteral(", ") + unit;
      QCOMPARE(field->accessibleName(), spoken);
      names.insert(spoken);
      QCOMPARE(field->toolTip(), QString::fromUtf8(info.Hint.data(), qsizetype(info.Hint.size())));
      const auto* group = qobject_cast<const QGroupBox*>(field->parentWidget());
      QVERIFY(group);
      QCOMPARE(group->title(), QString::fromUtf8(OrderSectionCaption(info.Section).data()));
      QStringList labels;
      for (const QLabel* label : group->findChildren<QLabel*>()) {
        if (label->buddy() == field) labels.append(label->text());
      }
      QCOMPARE(labels, QStringList{caption});
      if (auto* list = qobject_cast<QComboBox*>(field)) {
        QCOMPARE(info.Kind, OrderSettingKind::List);
        QCOMPARE(list->count(), qsizetype(info.Items.size()));
        QCOMPARE(list->currentIndex(), info.DefaultItem);
        for (int i = 0; i < list->count(); ++i) {
          QCOMPARE(list->itemText(i), QString::fromUtf8(info.Items[std::size_t(i)].data()));
        }
      } else {
        auto* edit = qobject_cast<QLineEdit*>(field);
        QVERIFY2(edit, qPrintable(name));
        QCOMPARE(edit->placeholderText(),
                 QString::fromUtf8(info.WhenEmpty.data(), qsizetype(info.WhenEmpty.size())));
        QCOMPARE(edit->text(),
                 QString::fromUtf8(info.Default.data(), qsizetype(info.Default.size())));
      }
    }
    QCOMPARE(names.size(), qsizetype(kOrderSettings.size()));
    // A few as the buyer reads them.
    QCOMPARE(Edit(window, "Edit_BlockReserve")->accessibleName(),
             QStringLiteral("Запас на подрезку и бой, %"));
    QCOMPARE(Edit(window, "Edit_PiecesPerPallet")->placeholderText(),
             QStringLiteral("по объёму поддона"));
    QCOMPARE(Find(*window, QStringLiteral("ComboBox_BagWeight"))->accessibleName(),
             QStringLiteral("Мешок, кг"));
    QCOMPARE(Find(*window, QStringLiteral("ComboBox_BuyBy"))->accessibleName(),
             QStringLiteral("Покупать"));
    QCOMPARE(Find<QGroupBox>(*window, QStringLiteral("GroupBox_OrderLintels"))->title(),
             QStringLiteral("Перемычки"));
    // The table and the buttons have names of their own too.
    QCOMPARE(window->Table()->accessibleName(), QStringLiteral("Таблица заказа"));
    QStringList buttons;
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
      buttons.append(button->objectName() + QLatin1Char('=') + button->text());
    }
    QCOMPARE(buttons, (QStringList{QStringLiteral("ButtonOrderCopy=Копировать"),
                                   QStringLiteral("ButtonOrderSaveCsv=Сохранить в CSV…"),
                                   QStringLiteral("ButtonOrderSavePdf=Сохранить в PDF…"),
                                   QStringLiteral("ButtonOrderPrint=Печать…")}));
    // A screen reader is told the names, and a refused field's reason.
    QLineEdit* reserve = Edit(window, "Edit_BlockReserve");
    testing::Type(reserve, QStringLiteral("31"));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(reserve);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Запас на подрезку и бой, %"));
    QCOMPARE(spoken->text(QAccessible::Description),
             Nb("Поле «Что купить → Блоки → Запас на подрезку и бой» должно быть от 0 до 30~%."));
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  blockcalc::OrderWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "order_window_test.moc"
