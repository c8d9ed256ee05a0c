// The window as a user drives it: its initial state, the rules that enable and collapse its
// groups, the count fields, the keyboard, and the calculation shown in the report box.

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <memory>

#include "desktop/app/shell.h"
#include "desktop/count_field.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "engine/numbers.h"
#include "engine/x87_control.h"
#include "tests/support/form_driver.h"
#include "tests/support/start_report.h"
#include "version/site_link.h"

namespace blockcalc {

using testing::Pick;
using testing::Type;
using testing::VerifyGroupState;
using enum testing::GroupState;

namespace {

// One call to the error box handler. The text tells which fault was raised, and the caption is
// compared with the application's display name.
struct CapturedError {
  QString caption;
  QString text;
};

// The report that the untouched start values give, one entry per line. Tests take lines out of it
// by position, such as 0 and 1 for the opening lines or the first five for a cut report, so a line
// added to the fixture near the top shifts what they compare.
const QStringList kStartReport = [] {
  QStringList lines;
  for (const std::string_view line : fixtures::kStartReport) {
    // The length is passed because a string_view need not end in a null character; the cast is
    // there because its size is unsigned and Qt's is signed.
    lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  return lines;
}();

// What a control shows: an edit's or count field's text, a list's selected item, a box's
// ticked state.
QString Shown(QWidget* w) {
  // None of these widget classes derives from another one in the list, so the order of the casts
  // does not affect the answer.
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<CountField*>(w)) return c->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* b = qobject_cast<QCheckBox*>(w)) return b->isChecked() ? "ticked" : "cleared";
  if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  // A widget of another class, such as a group box, gives a null string. The wheel test's row for
  // GroupBox_Front relies on that and expects QString().
  return {};
}

}  // namespace

// Drives a real, shown window through mouse and key events and reads the result back from its
// controls. Qt Test calls init() and cleanup() around every data row, not just every function, so
// each row starts with a new window and an empty error list. A test that provokes an error box has
// to check it and clear errors_ itself, or cleanup() fails it.
class FormCalcTest : public QObject {
  Q_OBJECT

 public slots:
  // QDesktopServices calls this by its name through the meta-object system, so it must stay a slot
  // taking one QUrl. It is public because Qt Test runs the private slots as tests.
  void CaptureUrl(const QUrl& url) { opened_.append(url.toString()); }

 private:
  // Grows for the whole run, as init() does not empty it. The site link test compares the complete
  // list, so another test that opened a link before it would upset it.
  QStringList opened_;
  std::unique_ptr<TFormCalc> form_;
  // Filled by the handler set in initTestCase(). Whatever is left here when a test ends counts as
  // an unexpected error.
  QList<CapturedError> errors_;

  // For data rows, which name controls of different classes: it finds a widget by object name
  // whatever its type. C() below is for code that knows the class.
  QWidget* Control(const QString& name) {
    auto* w = form_->findChild<QWidget*>(name);
    // qFatal ends the whole program, so a misspelt name stops the run instead of failing one row.
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
  }
  // Inside this template Control means the widget class and hides the method of the same name
  // above.
  template <typename Control>
  Control* C(const char* name) const {
    return testing::Find<Control>(*form_, QString::fromLatin1(name));
  }
  // The tests index this list by position: 0 is the gables, 1 the windows and 2 the doors.
  QList<CountGroupBox*> Groups() const { return testing::CountGroups(*form_); }
  QStringList ReportLines() const { return testing::ReportLines(*form_); }
  // A real click, so the calculation runs through the button's own signal. The report can be read
  // as soon as this returns.
  void Calculate() { QTest::mouseClick(C<QPushButton>("ButtonCalc"), Qt::LeftButton); }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    // The handler collects the message in errors_, where the test and then cleanup() look at it.
    SetErrorBoxHandler([this](const QString& caption, const QString& text) {
      errors_.append({caption, text});
    });
  }
  // The handler captured this object, so it is replaced with an empty one before the object goes
  // away.
  void cleanupTestCase() { SetErrorBoxHandler({}); }
  void init() {
    errors_.clear();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    // If this check fails, Qt Test skips the test function. The tests depend on a shown window,
    // for instance when they ask whether a scroll bar is visible.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  void cleanup() {
    // The window is destroyed before the list is checked, so an error raised while it closes is
    // counted too.
    form_.reset();
    // A test that failed halfway may have returned before it cleared its expected error. Checking
    // currentTestFailed() keeps that from adding a second, misleading failure.
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), "an error box nobody expected");
  }

  void initialState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, bool enabled, const QString& shown) {
      QTest::newRow(name) << QString::fromLatin1(name) << enabled << shown;
    };
    row("Edit_b", true, "7");
    row("Edit_a", true, "8");
    row("Edit_h", true, "3");
    row("CheckBox_S", true, "cleared");
    // The building's total is disabled until CheckBox_S is ticked; buildingGroupStates() covers
    // the switch.
    row("Edit_S", false, "0");
    row("ComboBox_Brick", true, "600*100*300 (D400)");
    row("Edit_BrickLong", true, "600");
    row("Edit_BrickWidth", true, "100");
    row("Edit_BrickHeight", true, "300");
    row("Edit_BrickWeight", true, "6.7");
    row("Edit_BrickPrice", true, "0");
    row("ComboBox_WallThickness", true, "0,5");
    row("ComboBox_SolutionThickness", true, "10");
    row("ComboBox_Masonrymesh", true, "Через 5 рядов");
    for (const char* count :
         {"CSpinEdit_FrontCount", "CSpinEdit_WindowCount", "CSpinEdit_DoorCount"}) {
      row(count, true, "0");
    }
    // Every count starts at 0, so the three groups are closed and the sizes, lists, boxes and
    // totals in them are disabled. Only the count fields, which open the groups, are enabled.
    for (const char* size : {"Edit_FrontWidth", "Edit_FrontLong", "Edit_WindowWidth",
                             "Edit_WindowHeight", "Edit_DoorWidth", "Edit_DoorHeight"}) {
      row(size, false, "0");
    }
    row("ComboBox_Window", false, "Свои размеры");
    row("ComboBox_Door", false, "Свои размеры");
    for (const char* box : {"CheckBox_FrontS", "CheckBox_WindowS", "CheckBox_DoorS"}) {
      row(box, false, "cleared");
    }
    for (const char* total : {"Edit_FrontS", "Edit_WindowS", "Edit_DoorS"}) row(total, false, "0");
    row("ButtonCalc", true, "Расчитать");
    row("ButtonPrint", true, "Печать");
    row("RichEdit", true, "");
  }
  void initialState() {
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(QString, shown);
    // The rows mix edits, lists, boxes and buttons, so the control is looked up without a class
    // and Shown() finds out what it is.
    QWidget* control = Control(name);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(Shown(control), shown);
  }

  void initialWindow() {
    QCOMPARE(form_->windowTitle(),
             QStringLiteral("Калькулятор полистиролбетонных блоков. Версия ") +
                 QStringLiteral(BLOCKCALC_PROJECT_VERSION));
    // The client area keeps its size below the menu bar, which the window grows by.
    const int bar = C<QMenuBar>("MainMenu")->height();
    // The menu bar's height is measured because it depends on the style and font. The sizes below
    // add it to the fixed 567 px of the client area.
    QVERIFY(bar > 0);
    QCOMPARE(form_->size(), QSize(828, 567 + bar));
    QCOMPARE(C<QScrollArea>("ScrollBox1")->geometry(), QRect(0, bar, 389, 567));
    QCOMPARE(C<QScrollArea>("ScrollBox1")->width(), 389);
    // From top to bottom: the building, the block, the three closed count groups at 42 px each,
    // and the panel.
    const int heights[] = {125, 265, 42, 42, 42, 37};
    const QWidget* blocks[] = {
        C<QGroupBox>("GroupBox1"),          C<QGroupBox>("GroupBox6"),
        C<CountGroupBox>("GroupBox_Front"), C<CountGroupBox>("GroupBox_Window"),
        C<CountGroupBox>("GroupBox_Door"),  C<QWidget>("Panel1")};
    // The expected tops are running sums: 5, 130, 395, 437, 479 and 521. The last block is 37 px
    // high, so the column ends at 558.
    int y = 5;
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(blocks[i]->height(), heights[i]);
      QCOMPARE(blocks[i]->y(), y);  // stacked without gaps below the 5 px margin
      QCOMPARE(blocks[i]->x(), 5);
      y += heights[i];
    }
    // The closed column ends at 558 px, which fits in the 567 px of the scroll area, so no bar is
    // needed.
    QVERIFY(!C<QScrollArea>("ScrollBox1")->verticalScrollBar()->isVisible());
    QVERIFY(!C<QScrollArea>("ScrollBox1")->horizontalScrollBar()->isVisible());
    // Item 0 stands for the user's own sizes and items 1 to 11 are block types, which makes 11 the
    // last valid index. blockSelector() picks that one.
    QCOMPARE(C<QComboBox>("ComboBox_Brick")->count(), 12);
    QCOMPARE(C<QComboBox>("ComboBox_Brick")->itemText(0), QStringLiteral("Свои размеры"));
    QCOMPARE(C<QComboBox>("ComboBox_Brick")->itemText(11), QStringLiteral("600*400*300 (D500)"));
    QCOMPARE(C<QComboBox>("ComboBox_Window")->count(), 7);
    QCOMPARE(C<QComboBox>("ComboBox_Door")->count(), 4);
    QVERIFY(C<QTextEdit>("RichEdit")->isReadOnly());
    // Without a focus policy the link cannot be reached with Tab, which agrees with the order that
    // tabOrder() expects.
    QCOMPARE(C<QLabel>("LabelSite")->focusPolicy(), Qt::NoFocus);
    QCOMPARE(C<QLabel>("LabelSite")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(QApplication::focusWidget(), C<QLineEdit>("Edit_b"));
  }

  void countGroupStates_data() {
    QTest::addColumn<int>("group");
    QTest::newRow("gables") << 0;
    QTest::newRow("windows") << 1;
    QTest::newRow("doors") << 2;
  }
  // Walks one group through its states: closed, open by item, open by total, open by item again,
  // and closed. Only the count and the tick box move it between them.
  void countGroupStates() {
    QFETCH(int, group);
    CountGroupBox* g = Groups()[group];
    // The doors are the last entry in Groups(), so the block below them is Panel1; group + 1 would
    // run past the end of the list.
    const int below = group < 2 ? Groups()[group + 1]->y() : C<QWidget>("Panel1")->y();
    // The group is still closed and this edit disabled, but setText() works on a disabled field.
    // The text is put in first so that each later transition has something to lose.
    g->WidthEdit()->setText(QStringLiteral("1.5"));

    Type(g->Count(), QStringLiteral("2"));
    VerifyGroupState(g, Itemised);
    // The blocks below moved down at once.
    const int grown = g->ExpandedHeight() - CountGroupBox::kCollapsedHeight;
    // For the gables the difference is 125 - 42 = 83 px. The position is compared without waiting,
    // so the blocks must have moved by the time the typing returns.
    QCOMPARE(group < 2 ? Groups()[group + 1]->y() : C<QWidget>("Panel1")->y(), below + grown);

    // The tick changes how the group's area is given, while the count of 2 has to stay in its
    // field.
    g->TotalBox()->click();
    VerifyGroupState(g, Total);
    QCOMPARE(g->Count()->text(), QStringLiteral("2"));

    g->TotalBox()->click();
    VerifyGroupState(g, Itemised);
    QCOMPARE(g->WidthEdit()->text(), QStringLiteral("1.5"));  // texts survive every transition

    Type(g->Count(), QStringLiteral("-3"));
    VerifyGroupState(g, Itemised);  // a negative count keeps the group open

    // Zero is the one count here that closes the group. The width typed at the start must still be
    // there behind the closed box.
    Type(g->Count(), QStringLiteral("0"));
    VerifyGroupState(g, Collapsed);
    QCOMPARE(g->WidthEdit()->text(), QStringLiteral("1.5"));
    QCOMPARE(g->Count()->text(), QStringLiteral("0"));
  }

  void buildingGroupStates() {
    // Changed from the start value 8, so the last check shows that disabling and enabling the
    // field kept the user's text and did not restore the default.
    C<QLineEdit>("Edit_a")->setText(QStringLiteral("12"));
    C<QCheckBox>("CheckBox_S")->click();
    for (QWidget* w : {C<QLineEdit>("Edit_b"), C<QLineEdit>("Edit_a"), C<QLineEdit>("Edit_h")})
      QVERIFY(!w->isEnabled());
    QVERIFY(C<QLineEdit>("Edit_S")->isEnabled());
    // Unlike the count groups, the building's group keeps its height when its box is ticked; only
    // the enabled fields change.
    QCOMPARE(C<QGroupBox>("GroupBox1")->height(), 125);
    C<QCheckBox>("CheckBox_S")->click();
    for (QWidget* w : {C<QLineEdit>("Edit_b"), C<QLineEdit>("Edit_a"), C<QLineEdit>("Edit_h")})
      QVERIFY(w->isEnabled());
    QVERIFY(!C<QLineEdit>("Edit_S")->isEnabled());
    QCOMPARE(C<QLineEdit>("Edit_a")->text(), QStringLiteral("12"));
  }

  void allGroupsExpandedScrollTheColumn() {
    for (CountGroupBox* g : Groups()) g->Count()->SetText(QStringLiteral("1"));
    // Taking away the 5 px top margin leaves the heights of all the blocks together. Closed they
    // add up to 553, so opening the three groups adds 303 px and the column no longer fits in 567.
    QCOMPARE(C<QWidget>("Panel1")->y() + C<QWidget>("Panel1")->height() - 5, 856);
    // The scroll bar appears only after the layout has gone through the event loop, hence the
    // waiting form of the check.
    QTRY_VERIFY(C<QScrollArea>("ScrollBox1")->verticalScrollBar()->isVisible());
    QVERIFY(!C<QScrollArea>("ScrollBox1")->horizontalScrollBar()->isVisible());
    // A count set by code closes the group just as a typed one does.
    for (CountGroupBox* g : Groups()) g->Count()->SetText(QStringLiteral("0"));
    QTRY_VERIFY(!C<QScrollArea>("ScrollBox1")->verticalScrollBar()->isVisible());
  }

  void sizeLists_data() {
    QTest::addColumn<bool>("window");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    // clang-format off
    QTest::newRow("window own sizes")   << true  << 0 << "7,7"  << "8,8";
    // The size texts are compared as written, so "1.90" must not turn into "1.9".
    QTest::newRow("window 1")           << true  << 1 << "1.15" << "1.90";
    QTest::newRow("window 2")           << true  << 2 << "0.85" << "1.15";
    // Windows 1 and 3 have the same sizes, so the edits cannot tell them apart. The check of the
    // current index shows that the pick stayed on 3.
    QTest::newRow("window 3 repeats 1") << true  << 3 << "1.15" << "1.90";
    QTest::newRow("window 4")           << true  << 4 << "1.30" << "2.20";
    QTest::newRow("window 5")           << true  << 5 << "1.50" << "1.90";
    QTest::newRow("window 6")           << true  << 6 << "2.40" << "2.10";
    QTest::newRow("door own sizes")     << false << 0 << "7,7"  << "8,8";
    QTest::newRow("door 1")             << false << 1 << "0.6"  << "2";
    QTest::newRow("door 2")             << false << 2 << "0.7"  << "2";
    QTest::newRow("door 3")             << false << 3 << "0.8"  << "2";
    // clang-format on
  }
  void sizeLists() {
    QFETCH(bool, window);
    QFETCH(int, index);
    QFETCH(QString, width);
    QFETCH(QString, height);
    CountGroupBox* g = Groups()[window ? 1 : 2];
    // The list is disabled while the count is 0, so the group has to be opened before an item can
    // be picked.
    g->Count()->SetText(QStringLiteral("1"));
    // No item in the lists has these sizes. If they are still there after the pick, it wrote
    // nothing, which is what item 0 must do; any other item must replace both.
    g->WidthEdit()->setText(QStringLiteral("7,7"));
    g->HeightEdit()->setText(QStringLiteral("8,8"));
    Pick(g->SizeList(), index);
    QCOMPARE(g->WidthEdit()->text(), width);
    QCOMPARE(g->HeightEdit()->text(), height);
    QCOMPARE(g->SizeList()->currentIndex(), index);
    VerifyGroupState(g, Itemised);
    QCOMPARE(g->Count()->text(), QStringLiteral("1"));
  }

  void blockSelector() {
    // A typed price does not survive a pick: the block brings its own texts for all five fields,
    // and its price is 0.
    C<QLineEdit>("Edit_BrickPrice")->setText(QStringLiteral("150"));
    Pick(C<QComboBox>("ComboBox_Brick"), 11);
    const QStringList fields = {"600", "400", "300", "34.8", "0"};
    const QList<QLineEdit*> edits = {
        C<QLineEdit>("Edit_BrickLong"), C<QLineEdit>("Edit_BrickWidth"),
        C<QLineEdit>("Edit_BrickHeight"), C<QLineEdit>("Edit_BrickWeight"),
        C<QLineEdit>("Edit_BrickPrice")};
    for (int i = 0; i < 5; ++i) QCOMPARE(edits[i]->text(), fields[i]);
    // Own sizes keep the values as a starting point; editing keeps the selection.
    C<QLineEdit>("Edit_BrickWeight")->setText(QStringLiteral("30"));
    // Item 0 writes nothing, so the edited weight of 30 stays and so do the lengths of the block
    // picked before.
    Pick(C<QComboBox>("ComboBox_Brick"), 0);
    QCOMPARE(C<QLineEdit>("Edit_BrickWeight")->text(), QStringLiteral("30"));
    QCOMPARE(C<QLineEdit>("Edit_BrickLong")->text(), QStringLiteral("600"));
    // Picking the same type again undoes the edit.
    Pick(C<QComboBox>("ComboBox_Brick"), 11);
    // The list already stands at 11, so the next pick does not change its index. The form must
    // answer to the pick itself, or the weight would stay at 31.
    C<QLineEdit>("Edit_BrickWeight")->setText(QStringLiteral("31"));
    Pick(C<QComboBox>("ComboBox_Brick"), 11);
    QCOMPARE(C<QLineEdit>("Edit_BrickWeight")->text(), QStringLiteral("34.8"));
    // Nothing else changes.
    QCOMPARE(C<QComboBox>("ComboBox_WallThickness")->currentIndex(), 0);
    // The block's fields stay open for editing while a type from the list is selected.
    QVERIFY(C<QLineEdit>("Edit_BrickLong")->isEnabled());
  }

  void wallThicknessChangesNothingElse() {
    const QString before = C<QComboBox>("ComboBox_SolutionThickness")->currentText();
    Pick(C<QComboBox>("ComboBox_WallThickness"), 4);
    QCOMPARE(C<QComboBox>("ComboBox_SolutionThickness")->currentText(), before);
    // Item 0 shows "0,5" and item 4 is read as 2.5 blocks, so the calculation gets the thickness
    // and not the item's index.
    QCOMPARE(form_->ReadEstimateInput().WallThicknessBlocks, 2.5);
  }

  void countFieldLetterConfirmedWithEnterReadsZero() {
    // Opened first, so that finding the group closed below proves that the letter closed it.
    Groups()[2]->Count()->SetText(QStringLiteral("2"));  // doors expanded
    VerifyGroupState(Groups()[2], Itemised);
    Type(C<CountField>("CSpinEdit_DoorCount"), QStringLiteral("д"));
    // Typing the letter already read the count: 0, the field reset to "0", the group closed.
    QCOMPARE(C<CountField>("CSpinEdit_DoorCount")->text(), QStringLiteral("0"));
    VerifyGroupState(Groups()[2], Collapsed);
    // A letter that slipped in unnoticed is read, and reset, by the calculation itself.
    {
      // With its signals blocked the field tells nobody about the new text, so the letter stays in
      // it. The blocker lives only in this scope, and signals work again before Enter is pressed.
      const QSignalBlocker quiet(C<CountField>("CSpinEdit_DoorCount"));
      C<CountField>("CSpinEdit_DoorCount")->SetText(QStringLiteral("д"));
    }
    // Enter starts the calculation, which reads every count. That read is what turns the letter
    // into "0" here.
    QTest::keyClick(C<CountField>("CSpinEdit_DoorCount"), Qt::Key_Return);
    QCOMPARE(C<CountField>("CSpinEdit_DoorCount")->text(), QStringLiteral("0"));
    VerifyGroupState(Groups()[2], Collapsed);
    // With the doors back at 0 all the inputs equal the start values, so the full start report is
    // expected.
    QCOMPARE(ReportLines(), kStartReport);
  }

  // The walls are 2 x (7 + 8) x 3 = 90 m2 and one window is 1.15 x 1.90 = 2.185 m2. A count of -1
  // subtracts -2.185, which gives 92.185 and is shown as 92.19.
  void countFieldNegativeReachesTheCalculation() {
    C<QLineEdit>("Edit_WindowWidth")->setText(QStringLiteral("1.15"));
    C<QLineEdit>("Edit_WindowHeight")->setText(QStringLiteral("1.90"));
    Type(C<CountField>("CSpinEdit_WindowCount"), QStringLiteral("-1"));
    QTest::keyClick(C<CountField>("CSpinEdit_WindowCount"), Qt::Key_Enter);
    // Enter leaves the text alone. A negative count is brought up to 0 only when the focus leaves
    // the field, which the next test covers.
    QCOMPARE(C<CountField>("CSpinEdit_WindowCount")->text(), QStringLiteral("-1"));
    QCOMPARE(form_->ReadEstimateInput().WindowCount, -1);
    // No window lines, and the negative area is added to the walls.
    QCOMPARE(ReportLines().mid(0, 4),
             (QStringList{kStartReport[0], kStartReport[1], QString(),
                          QStringLiteral("Общая площадь стен: 92.19 м2")}));
  }

  // Leaving the field limits the count to 0 to 9999. Each row gives the text typed, the text while
  // the focus is still there, and the text after it has gone.
  void countFieldIsBroughtIntoRangeOnLeaving_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");  // while the field has the focus
    QTest::addColumn<QString>("left");
    // clang-format off
    QTest::newRow("above")         << "12000" << "12000" << "9999";
    QTest::newRow("negative")      << "-1"    << "-1"    << "0";
    QTest::newRow("in range")      << "15"    << "15"    << "15";
    // The value 7 is in range, so the field is not rewritten and keeps its zeros.
    QTest::newRow("leading zeros") << "007"   << "007"   << "007";
    // Texts that are no whole number are read, and reset, as soon as they are typed.
    QTest::newRow("letter")        << "x"     << "0"     << "0";
    QTest::newRow("lone sign")     << "-"     << "0"     << "0";
    QTest::newRow("emptied")       << ""      << "0"     << "0";
    // clang-format on
  }
  void countFieldIsBroughtIntoRangeOnLeaving() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, left);
    // Focus changes reach the widgets only in an active window, and init() shows the window
    // without activating it.
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    Type(C<CountField>("CSpinEdit_FrontCount"), typed);
    QCOMPARE(C<CountField>("CSpinEdit_FrontCount")->text(), shown);
    // Moving the focus to another field is the event that brings the count into range.
    C<QLineEdit>("Edit_b")->setFocus();
    QTRY_COMPARE(C<CountField>("CSpinEdit_FrontCount")->text(), left);
  }

  void countFieldSteps() {
    // Both ways of stepping, the arrow keys and the buttons, must give the same results, open the
    // group at the first step up from 0 and close it on the return to 0.
    CountField* field = C<CountField>("CSpinEdit_FrontCount");
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("1"));
    QCOMPARE(C<CountGroupBox>("GroupBox_Front")->height(), 125);
    QTest::mouseClick(field, Qt::LeftButton, {}, testing::StepButtonCentre(field, true));
    QCOMPARE(field->text(), QStringLiteral("2"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::mouseClick(field, Qt::LeftButton, {}, testing::StepButtonCentre(field, false));
    QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(C<CountGroupBox>("GroupBox_Front")->height(), 42);
    // At the lower end a step down changes nothing; the count does not go to -1.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("0"));
    // Text set by code may lie above the range. A step from there lands on the nearest limit, so
    // even a step up takes 12000 down to 9999.
    field->SetText(QStringLiteral("12000"));
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("9999"));
  }

  // A wheel over a list or a count field changes it only while it has the focus; otherwise
  // it scrolls the column, as it does over a label, and gives the control no focus.
  void wheelChangesOnlyTheFocusedInput_data() {
    // Positive notches turn the wheel up and negative ones down. Each row gives what the control
    // must show afterwards.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("shown");
    QTest::newRow("count field, another field focused")
        << "CSpinEdit_FrontCount" << false << -2 << "2";
    // The count starts at 2 and two notches up make it 4.
    QTest::newRow("count field, focused") << "CSpinEdit_FrontCount" << true << 2 << "4";
    QTest::newRow("list, another field focused")
        << "ComboBox_Masonrymesh" << false << -1 << "Через 5 рядов";
    // Turning up moves to the item before, from every 5 rows to every 4.
    QTest::newRow("list, focused") << "ComboBox_Masonrymesh" << true << 1 << "Через 4 ряда";
    QTest::newRow("block list, another field focused")
        << "ComboBox_WallThickness" << false << -3 << "0,5";
    // A group box has no value of its own, so Shown() returns the null string expected here, and
    // the row is about the scrolling alone.
    QTest::newRow("a label: scrolls") << "GroupBox_Front" << false << -2 << QString();
  }
  void wheelChangesOnlyTheFocusedInput() {
    QFETCH(QString, name);
    QFETCH(bool, focused);
    QFETCH(int, notches);
    QFETCH(QString, shown);
    // Every group open, so the column has somewhere to scroll.
    Type(C<CountField>("CSpinEdit_FrontCount"), QStringLiteral("2"));
    Type(C<CountField>("CSpinEdit_WindowCount"), QStringLiteral("1"));
    Type(C<CountField>("CSpinEdit_DoorCount"), QStringLiteral("1"));
    QScrollBar* scroll = C<QScrollArea>("ScrollBox1")->verticalScrollBar();
    // The column scrolls only once it is taller than the area. Without this wait the wheel could
    // turn before the layout has caught up.
    QTRY_VERIFY(scroll->isVisible());
    QWidget* control = Control(name);
    // When the control under the wheel is not to have the focus, Edit_b holds it, and it must
    // still hold it after the wheel has turned.
    QWidget* focus = focused ? control : C<QWidget>("Edit_b");
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    testing::TurnWheel(control, notches);

    QCOMPARE(Shown(control), shown);
    QVERIFY(focus->hasFocus());
    // Turned down over anything but the focused input, the column scrolls down.
    QCOMPARE(scroll->value() > 0, !focused);
  }

  void startValuesReport() {
    Calculate();
    QCOMPARE(ReportLines(), kStartReport);
  }

  void faultKeepsTheEnvelopeLinesAndShowsTheError() {
    Calculate();  // a previous report that the next calculation replaces
    // A block with no length, width or height makes the calculation divide by zero after the lines
    // about the building are already in the box.
    for (QLineEdit* e : {C<QLineEdit>("Edit_BrickLong"), C<QLineEdit>("Edit_BrickWidth"),
                         C<QLineEdit>("Edit_BrickHeight")}) {
      Type(e, QStringLiteral("0"));
    }
    Calculate();
    // The five lines written before the fault stay, and nothing follows them.
    QCOMPARE(ReportLines(), kStartReport.mid(0, 5));
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(errors_[0].text, QStringLiteral("Floating point division by zero."));
    QCOMPARE(errors_[0].caption, QGuiApplication::applicationDisplayName());
    // The error was expected and has been checked, so it is removed before cleanup() looks at the
    // list.
    errors_.clear();
    // The window goes on working: the next calculation replaces the cut report.
    Pick(C<QComboBox>("ComboBox_Brick"), 1);
    // Picking item 1 wrote the block's sizes over the three zeros, so the inputs equal the start
    // values again.
    Calculate();
    QCOMPARE(ReportLines(), kStartReport);
  }

  // Here the fault comes before the report box is emptied, so the old report stays whole. In the
  // test above the box had already been emptied and partly filled.
  void faultBeforeTheBoxIsEmptiedKeepsThePreviousReport() {
    Calculate();
    // Each length fits in a double, whose limit is about 1.8e308, but their sum of 2e308 does not.
    Type(C<QLineEdit>("Edit_b"), QStringLiteral("1e308"));
    Type(C<QLineEdit>("Edit_a"), QStringLiteral("1e308"));
    Calculate();
    QCOMPARE(ReportLines(), kStartReport);
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(errors_[0].text, QStringLiteral("Floating point overflow."));
    errors_.clear();
  }

  void secondCalculationReplacesTheFirst() {
    Calculate();
    Type(C<CountField>("CSpinEdit_FrontCount"), QStringLiteral("2"));
    Type(C<QLineEdit>("Edit_FrontWidth"), QStringLiteral("8"));
    // The comma is read as a decimal separator. A gable is a triangle of 8 x 2.5 / 2 = 10 m2, so
    // two of them make 20.
    Type(C<QLineEdit>("Edit_FrontLong"), QStringLiteral("2,5"));
    Calculate();
    const QStringList lines = ReportLines();
    // The whole length is checked, so a second report added after the first one would be noticed.
    QCOMPARE(lines.size(), 31);
    QCOMPARE(
        lines.mid(3, 4),
        (QStringList{QStringLiteral("Фронтоны: 2 шт"), QStringLiteral("Площадь фронтона: 10 м2"),
                     QStringLiteral("Общая площадь фронтонов: 20 м2"), QString()}));
    // The gables' three lines and an empty one push the wall total from position 3, where the
    // start report has it, to 7. The total is 90 + 20 = 110.
    QCOMPARE(lines[7], QStringLiteral("Общая площадь стен: 110 м2"));
  }

  void disabledFieldsAreStillRead() {
    // The gable count is 0, so this field is disabled; setText() fills it all the same.
    C<QLineEdit>("Edit_FrontS")->setText(QStringLiteral("20"));
    C<QLineEdit>("Edit_b")->setText(QStringLiteral("9"));
    C<QCheckBox>("CheckBox_S")->click();  // the dimensions are disabled, the total is used
    Type(C<QLineEdit>("Edit_S"), QStringLiteral("100"));
    const EstimateInput in = form_->ReadEstimateInput();
    // Reading the form takes every field, enabled or not. Which of them count is decided later by
    // flags such as UseTotalWallArea and by the counts.
    QCOMPARE(in.BuildingLength, 9.0);
    QCOMPARE(in.TotalGableArea, 20.0);
    QVERIFY(in.UseTotalWallArea);
    Calculate();
    // The total of 100 is used and not 2 x (9 + 8) x 3 = 102 from the dimensions. The gables' 20
    // m2 is not added either, as their count is 0.
    QCOMPARE(ReportLines()[3], QStringLiteral("Общая площадь стен: 100 м2"));
  }

#if defined(__x86_64__) || defined(__i386__)
  // A thread may hold the x87 at 53 bits (as Windows starts its threads), and the wall area
  // 2 x (6.45 + 11.7) x 2.85 = 103.455 then rounds the other way: the calculation behind the
  // button holds extended precision itself and gives the window its control word back.
  void calculationKeepsExtendedPrecisionWhateverTheThreadHolds() {
    Type(C<QLineEdit>("Edit_b"), QStringLiteral("6,45"));
    Type(C<QLineEdit>("Edit_a"), QStringLiteral("11,7"));
    Type(C<QLineEdit>("Edit_h"), QStringLiteral("2,85"));
    // Kept so that the thread can be put back as it was, because later tests run on the same
    // thread.
    const std::uint16_t saved = X87ControlWord();
    // Clears the precision and rounding fields, then sets the precision to 53 bits. Rounding is
    // left at its zero value, to nearest.
    const auto doublePrecision =
        static_cast<std::uint16_t>((saved & ~kX87PrecisionAndRoundingBits) | 0x0200);
    SetX87ControlWord(doublePrecision);
    Calculate();
    // Read straight after the click to see whether the calculation gave back the control word it
    // found.
    const std::uint16_t after = X87ControlWord();
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the thread at 53 bits.
    SetX87ControlWord(saved);
    QCOMPARE(after, doublePrecision);
    // 103.455 has no exact binary form, so the last digit shown depends on which side of it the
    // computed value falls. Extended precision gives 103.45.
    QCOMPARE(ReportLines()[1], QStringLiteral("Площадь стен: 103.45 м2"));
    QCOMPARE(ReportLines()[3], QStringLiteral("Общая площадь стен: 103.45 м2"));
  }
#endif

  // The report writes numbers with a point whatever the user's locale says.
  void reportWritesThePointUnderACommaLocale() {
    // A default-constructed QLocale is a copy of the current default, kept here to be put back.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    Calculate();
    // Put back before the comparison, which returns on failure and would leave the Russian locale
    // set for the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(ReportLines(), kStartReport);
  }

  void enterPressesCalculate_data() {
    QTest::addColumn<QString>("name");
    // One or more of each kind of input: edits, lists, a tick box and a count field. Edit_S is
    // disabled at the start, and Enter sent to it is expected to calculate as well.
    for (const char* name : {"Edit_b", "Edit_S", "Edit_BrickWeight", "ComboBox_Masonrymesh",
                             "CheckBox_S", "CSpinEdit_FrontCount", "ComboBox_Brick"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }
  void enterPressesCalculate() {
    QFETCH(QString, name);
    QTest::keyClick(Control(name), Qt::Key_Return);
    QCOMPARE(ReportLines(), kStartReport);
  }

  // Enter with a modifier is not a confirmation: Shift+Enter and Ctrl+Enter calculate nothing.
  void enterWithAModifierDoesNothing_data() {
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift") << int(Qt::ShiftModifier);
    QTest::newRow("Control") << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::AltModifier);
  }
  void enterWithAModifierDoesNothing() {
    QFETCH(int, modifier);
    for (const char* name : {"Edit_b", "CSpinEdit_FrontCount", "ComboBox_Brick"}) {
      // Each press must leave the report box empty. That can be checked only while nothing has
      // been calculated, so the Enter that does work comes after the loop.
      QTest::keyClick(Control(name), Qt::Key_Return, Qt::KeyboardModifiers(modifier));
      QCOMPARE(C<QTextEdit>("RichEdit")->toPlainText(), QString());
    }
    // The keypad's Enter is Enter all the same.
    QTest::keyClick(C<QLineEdit>("Edit_b"), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(ReportLines(), kStartReport);
  }

  void enterOnTheButtons() {
    C<QPushButton>("ButtonCalc")->setFocus();
    QTest::keyClick(C<QPushButton>("ButtonCalc"), Qt::Key_Return);
    QCOMPARE(ReportLines(), kStartReport);
    // A changed length makes a recalculation visible: the perimeter would become 2 x (9 + 8) = 34
    // m in place of 30 m.
    Type(C<QLineEdit>("Edit_b"), QStringLiteral("9"));
    // The tests see no print server, so "Печать" meets no default printer: the error box,
    // and the report exactly as it was, not recalculated.
    QTest::keyClick(C<QPushButton>("ButtonPrint"), Qt::Key_Return);
    QCOMPARE(errors_.size(), 1);
    QCOMPARE(errors_[0].text, QStringLiteral("There is no default printer currently selected."));
    errors_.clear();
    // The old report is still there although Edit_b now says 9, so the print button did not
    // calculate.
    QCOMPARE(ReportLines(), kStartReport);
  }

  void tabOrder_data() {
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<QStringList>("order");
    // Disabled fields are skipped, so the closed groups show only their counts. The first name is
    // repeated at the end to check that Tab goes round.
    QTest::newRow("as opened") << false
                               << QStringList{"Edit_b",
                                              "Edit_a",
                                              "Edit_h",
                                              "CheckBox_S",
                                              "ComboBox_Brick",
                                              "Edit_BrickLong",
                                              "Edit_BrickWidth",
                                              "Edit_BrickHeight",
                                              "Edit_BrickWeight",
                                              "Edit_BrickPrice",
                                              "ComboBox_WallThickness",
                                              "ComboBox_SolutionThickness",
                                              "ComboBox_Masonrymesh",
                                              "CSpinEdit_FrontCount",
                                              "CSpinEdit_WindowCount",
                                              "CSpinEdit_DoorCount",
                                              "ButtonCalc",
                                              "ButtonPrint",
                                              "RichEdit",
                                              "Edit_b"};
    // The ticked building total drops Edit_b, Edit_a and Edit_h and brings in Edit_S. The doors
    // are given by total too, so their count, list and sizes are skipped. In the window group the
    // height comes before the width.
    QTest::newRow("groups open, building by total") << true
                                                    << QStringList{"CheckBox_S",
                                                                   "Edit_S",
                                                                   "ComboBox_Brick",
                                                                   "Edit_BrickLong",
                                                                   "Edit_BrickWidth",
                                                                   "Edit_BrickHeight",
                                                                   "Edit_BrickWeight",
                                                                   "Edit_BrickPrice",
                                                                   "ComboBox_WallThickness",
                                                                   "ComboBox_SolutionThickness",
                                                                   "ComboBox_Masonrymesh",
                                                                   "CSpinEdit_FrontCount",
                                                                   "Edit_FrontWidth",
                                                                   "Edit_FrontLong",
                                                                   "CheckBox_FrontS",
                                                                   "CSpinEdit_WindowCount",
                                                                   "ComboBox_Window",
                                                                   "Edit_WindowHeight",
                                                                   "Edit_WindowWidth",
                                                                   "CheckBox_WindowS",
                                                                   "CheckBox_DoorS",
                                                                   "Edit_DoorS",
                                                                   "ButtonCalc",
                                                                   "ButtonPrint",
                                                                   "RichEdit",
                                                                   "CheckBox_S"};
  }
  void tabOrder() {
    QFETCH(bool, expanded);
    QFETCH(QStringList, order);
    // QApplication::focusWidget() returns a widget only while the window is active, and the walk
    // below depends on it.
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
    if (expanded) {
      // The groups have to be open before CheckBox_DoorS is clicked, because a click on a disabled
      // box does nothing.
      for (CountGroupBox* g : Groups()) g->Count()->SetText(QStringLiteral("1"));
      C<QCheckBox>("CheckBox_S")->click();
      C<QCheckBox>("CheckBox_DoorS")->click();
    }
    Control(order.first())->setFocus();
    QStringList walked;
    for (qsizetype i = 0; i < order.size(); ++i) {
      // Asked again at every step, because the Tab at the end of the loop moved the focus.
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus);
      // The focus may be in the edit inside a count field. Its parent, the field, is put in its
      // place because the expected order uses the field's name.
      if (auto* count = qobject_cast<CountField*>(focus->parentWidget())) focus = count;
      walked.append(focus->objectName());
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    // The names are compared only after the whole walk, so a failure does not cut the walk short.
    QCOMPARE(walked, order);
  }

  void hints_data() {
    // The hints are compared character for character, line breaks included, so a change to a hint
    // in the form has to be made here too.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    const QString metres = QStringLiteral("Единицы измерения — метры.");
    // The + binds tighter than <<, so the line about the units is joined to the hint before the
    // text goes into the row.
    QTest::newRow("Edit_a") << "Edit_a"
                            << "Введите параметр ширина строения (по наружной стороне стены).\n" +
                                   metres;
    QTest::newRow("Edit_b") << "Edit_b"
                            << "Введите параметр длина строения (по наружной стороне стены).\n" +
                                   metres;
    QTest::newRow("Edit_h")
        << "Edit_h"
        << "Введите параметр высота конструкции по углам.\nВ случае если высота "
           "стен разная, укажите среднюю высоту (сложите высоты стен и поделите "
           "на их количество).\n" +
               metres;
    QTest::newRow("ComboBox_SolutionThickness")
        << "ComboBox_SolutionThickness"
        << "Выберите толщину раствора в кладке.\nЗависти от геометрии блока (на сколько он ровный) "
           "и вида кладки.";
    QTest::newRow("ComboBox_Masonrymesh")
        << "ComboBox_Masonrymesh"
        << "Кладочная сетка необходима для усиления несущей способности стены.\nНе обязательный "
           "параметр.\nПо умолчнанию расчитывается через каждые 5 рядов.";
    QTest::newRow("CSpinEdit_FrontCount")
        << "CSpinEdit_FrontCount"
        << "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
           "оставьте значение \"0\".";
    QTest::newRow("Edit_FrontWidth") << "Edit_FrontWidth"
                                     << "Введите параметр ширина фронтона.\n" + metres;
    QTest::newRow("Edit_FrontLong") << "Edit_FrontLong"
                                    << "Введите параметр длина фронтона.\n" + metres;
    QTest::newRow("CSpinEdit_WindowCount")
        << "CSpinEdit_WindowCount"
        << "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
           "значение \"0\".";
    QTest::newRow("ComboBox_Window")
        << "ComboBox_Window"
        << "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения ниже.\n" +
               metres;
    QTest::newRow("CSpinEdit_DoorCount") << "CSpinEdit_DoorCount"
                                         << "При желании учесть дверные проемы введите их "
                                            "количестово, если дверные проемы учитывать "
                                            "не надо, оставьте значение \"0\".";
    QTest::newRow("ComboBox_Door")
        << "ComboBox_Door"
        << "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои "
           "значения ниже.\n" +
               metres;
    QTest::newRow("CheckBox_FrontS")
        << "CheckBox_FrontS"
        << "Если у вас фронтоны в форме трапеции, то введите их общую площадь.";
    QTest::newRow("CheckBox_WindowS")
        << "CheckBox_WindowS"
        << "Если у вас окна разных размеров, то введите их общую площадь.";
    QTest::newRow("CheckBox_DoorS")
        << "CheckBox_DoorS"
        << "Если у вас двери разных размеров, то введите их общую площадь.";
  }
  void hints() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QWidget* control = Control(name);
    QCOMPARE(control->toolTip(), hint);
    // In milliseconds: a hint stays for five seconds.
    QCOMPARE(control->toolTipDuration(), 5000);
    // The delay before a hint appears is a property of the style, so it is asked of the control's
    // style. It is 250 ms because main() creates the program's own application object.
    QCOMPARE(control->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, control), 250);
  }

  void siteLinkOpensTheSiteWithTheVersion() {
    // Both schemes are caught, so the clicks end up in CaptureUrl() and start no browser,
    // whichever scheme the address has.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "CaptureUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "CaptureUrl");
    // The label shows only the host, while the click opens the full address with the query added.
    QCOMPARE(C<QLabel>("LabelSite")->text(), QUrl(QString::fromUtf8(SiteAddress())).host());
    const QPoint inside = C<QLabel>("LabelSite")->rect().center();
    QTest::mouseClick(C<QLabel>("LabelSite"), Qt::LeftButton, {}, inside);
    QTest::mouseClick(C<QLabel>("LabelSite"), Qt::LeftButton, {}, inside);
    // The handlers are removed before the final comparison, which would return early if it failed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // The query is fixed except for its last value, the project's version, so the expected text
    // follows a version change by itself.
    const QString expected = QString::fromUtf8(SiteAddress()) +
                             "?utm_source=calc&utm_medium=win&utm_campaign=vardemolt&utm_term=" +
                             BLOCKCALC_PROJECT_VERSION;
    QCOMPARE(opened_, (QStringList{expected, expected}));  // every click makes its own request
  }

  void noOtherControlHasAHint() {
    QStringList hinted;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->toolTip().isEmpty()) hinted.append(w->objectName());
    }
    hinted.sort();
    // The number of rows in hints_data(). A control that gains a hint needs a row there and a
    // higher number here.
    QCOMPARE(hinted.size(), 15);
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  // The program's own application object, which sets how soon a hint appears.
  blockcalc::CalculatorApplication app(argc, argv);
  // Declared after the application, so it is destroyed first. Any window it still held would go
  // with it, as widgets must not outlive the application object.
  blockcalc::FormCalcTest test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "form_calc_test.moc"
