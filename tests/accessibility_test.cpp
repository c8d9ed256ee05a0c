// The window as a screen reader sees it, through Qt's accessibility interfaces: every input
// named by its caption and unit, with its role, value and state, and the error box an alert.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

#include "catalogue/form_captions.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

using testing::Find;
using testing::Type;

namespace {

// Never returns null: qFatal ends the whole program, so callers dereference the result at once. Qt
// keeps the interface in its own cache, and nothing here deletes it.
QAccessibleInterface* Accessible(QWidget* widget) {
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (!iface) qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
  return iface;
}

// How a screen reader names a control. Qt on Unix names a list by its current item and
// gives its label through a relation, as AT-SPI expects; elsewhere the name is the label.
QString ReaderName(QAccessibleInterface* iface) {
#ifdef Q_OS_UNIX
  // Only lists take the detour through the relation. Edits, count fields, boxes and buttons fall
  // through to the plain name below, on Unix too.
  if (iface->role() == QAccessible::ComboBox) {
    // Each relation pairs another object's interface with the kind of link. The kind was already
    // chosen by the argument, so only the role is looked at, to pick out the text label.
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
      if (label->role() == QAccessible::StaticText) return label->text(QAccessible::Name);
    }
    // A list without a label comes back empty, which everyInputHasItsOwnName rejects.
    return {};
  }
#endif
  return iface->text(QAccessible::Name);
}

}  // namespace

// Qt Test finds the private slots by itself: a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row. Each run gets a window of its own from init(),
// so a test may type, pick and click without putting anything back.
class AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  // Set only between init() and cleanup(). The _data slots run before init(), so they can't touch
  // the window and pass object names instead of widgets.
  std::unique_ptr<TFormCalc> form_;

  // Enough where only the accessible side matters. Tests that need a class's own calls, such as
  // click() or title(), use Find with that class.
  QWidget* Control(const QString& name) const { return Find<QWidget>(*form_, name); }

 private slots:
  void initTestCase() { testing::SilencePlatformNoise(); }
  // Runs before every data row, not once per test. If the window isn't exposed in time, QVERIFY
  // fails here and the test itself is skipped.
  void init() {
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Runs after a failed check as well, since a failed QVERIFY or QCOMPARE only returns from its
  // own function, so no window lives on into the next row.
  void cleanup() { form_.reset(); }

  // Every input, the buttons and the report box, as the window opens.
  void controlsAsTheWindowOpens_data() {
    // The columns must keep the order and types in which the row helper below streams its values,
    // and the names that QFETCH asks for.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("disabled");
    using R = QAccessible::Role;
    // The object name is also the row's tag, so a failure names the control. Object names are
    // plain ASCII, while captions and values hold Cyrillic and must be read as UTF-8.
    const auto row = [](const char* name, const char* accessibleName, R role, const char* value,
                        bool disabled) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(accessibleName) << role
                          << QString::fromUtf8(value) << disabled;
    };
    // clang-format off
    row("Edit_b", "Длина строения, м", R::EditableText, "7", false);
    row("Edit_a", "Ширина строения, м", R::EditableText, "8", false);
    row("Edit_h", "Высота конструкции по углам, м", R::EditableText, "3", false);
    // A check box has no value text. Whether it is ticked shows in its state, which
    // countFieldsAndStatesFollowTheUser checks.
    row("CheckBox_S", "Ввести общую площадь стен", R::CheckBox, "", false);
    row("Edit_S", "Общая площадь стен, м2", R::EditableText, "0", true);
    row("ComboBox_Brick", "Размеры блока", R::ComboBox, "600*100*300 (D400)", false);
    // The block's fields agree with the list item selected above: 600*100*300 gives 600, 100 and
    // 300.
    row("Edit_BrickLong", "Длина, мм", R::EditableText, "600", false);
    row("Edit_BrickWidth", "Ширина, мм", R::EditableText, "100", false);
    row("Edit_BrickHeight", "Высота, мм", R::EditableText, "300", false);
    row("Edit_BrickWeight", "Вес, кг", R::EditableText, "6.7", false);
    row("Edit_BrickPrice", "Цена, р", R::EditableText, "0", false);
    // Values are compared as text, so the decimal mark counts: list items are written with a
    // comma, as here, and the edits with a point, as in "6.7".
    row("ComboBox_WallThickness", "Толщина стен, бл.", R::ComboBox, "0,5", false);
    row("ComboBox_SolutionThickness", "Толщина раствора в кладке, мм", R::ComboBox, "10", false);
    row("ComboBox_Masonrymesh", "Кладочная сетка", R::ComboBox, "Через 5 рядов", false);
    row("CSpinEdit_FrontCount", "Количество фронтонов, шт", R::SpinBox, "0", false);
    // With a count of 0 the rest of the group is disabled, and the same goes for windows and doors
    // below.
    row("Edit_FrontWidth", "Ширина фронтона, м", R::EditableText, "0", true);
    row("Edit_FrontLong", "Высота фронтона, м", R::EditableText, "0", true);
    row("CheckBox_FrontS", "Ввести общую площадь фронтонов", R::CheckBox, "", true);
    row("Edit_FrontS", "Общая площадь фронтонов, м2", R::EditableText, "0", true);
    row("CSpinEdit_WindowCount", "Количество окон, шт", R::SpinBox, "0", false);
    row("ComboBox_Window", "Размеры окон", R::ComboBox, "Свои размеры", true);
    row("Edit_WindowWidth", "Ширина окна, м", R::EditableText, "0", true);
    row("Edit_WindowHeight", "Высота окна, м", R::EditableText, "0", true);
    row("CheckBox_WindowS", "Ввести общую площадь окон", R::CheckBox, "", true);
    row("Edit_WindowS", "Общая площадь окон, м2", R::EditableText, "0", true);
    row("CSpinEdit_DoorCount", "Количество дверей, шт", R::SpinBox, "0", false);
    row("ComboBox_Door", "Размеры дверей", R::ComboBox, "Свои размеры", true);
    row("Edit_DoorWidth", "Ширина двери, м", R::EditableText, "0", true);
    row("Edit_DoorHeight", "Высота двери, м", R::EditableText, "0", true);
    row("CheckBox_DoorS", "Ввести общую площадь дверей", R::CheckBox, "", true);
    row("Edit_DoorS", "Общая площадь дверей, м2", R::EditableText, "0", true);
    row("ButtonCalc", "Расчитать", R::Button, "", false);
    row("ButtonPrint", "Печать", R::Button, "", false);
    // The role is that of an editable text although the user can't type here; reportBoxIsReadOnly
    // checks the state that tells them apart.
    row("RichEdit", "Отчёт", R::EditableText, "", false);
    // clang-format on
  }
  void controlsAsTheWindowOpens() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, value);
    QFETCH(bool, disabled);
    QAccessibleInterface* iface = Accessible(Control(name));
    QCOMPARE(ReaderName(iface), accessibleName);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Value), value);
    // The state's flags are one-bit integer fields, and the cast gives both sides of the
    // comparison the same type.
    QCOMPARE(bool(iface->state().disabled), disabled);
  }

  // A refused file names an input by its group's caption and its own, from a list of its own
  // that must be the window's letter for letter: a caption, a box's text, or the name a
  // screen reader gives a total-area field, which has no caption.
  void captionsAsTheFileReaderNamesThem_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("groupCaption");
    QTest::addColumn<QString>("caption");
    using namespace captions;
    const auto row = [](const char* group, const char* input, std::string_view groupCaption,
                        std::string_view caption) {
      // A string_view need not end in a zero byte, so its length is passed along.
      const auto text = [](std::string_view t) {
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
      };
      QTest::newRow(input) << QString::fromLatin1(group) << QString::fromLatin1(input)
                           << text(groupCaption) << text(caption);
    };
    row("GroupBox1", "Edit_b", kBuildingGroup, kBuildingLength);
    row("GroupBox1", "Edit_a", kBuildingGroup, kBuildingWidth);
    row("GroupBox1", "Edit_h", kBuildingGroup, kCornerHeight);
    row("GroupBox1", "CheckBox_S", kBuildingGroup, kTotalAreaBox);
    row("GroupBox1", "Edit_S", kBuildingGroup, kTotalWallArea);
    row("GroupBox6", "ComboBox_Brick", kBlockGroup, kSizeList);
    row("GroupBox6", "Edit_BrickLong", kBlockGroup, kBlockLength);
    row("GroupBox6", "Edit_BrickWidth", kBlockGroup, kBlockWidth);
    row("GroupBox6", "Edit_BrickHeight", kBlockGroup, kBlockHeight);
    row("GroupBox6", "Edit_BrickWeight", kBlockGroup, kBlockWeight);
    row("GroupBox6", "Edit_BrickPrice", kBlockGroup, kBlockPrice);
    row("GroupBox6", "ComboBox_WallThickness", kBlockGroup, kWallThickness);
    row("GroupBox6", "ComboBox_SolutionThickness", kBlockGroup, kMortarJoint);
    row("GroupBox6", "ComboBox_Masonrymesh", kBlockGroup, kMeshInterval);
    // Gables, windows and doors share one layout, so each group is one entry here and the loop
    // below turns it into rows. Gables have no list of sizes, hence the nullptr. With the 14 rows
    // above, the loop's 5 + 6 + 6 make 31, one for every input.
    const struct {
      const char* group;
      const char* count;
      const char* sizes;
      const char* width;
      const char* height;
      const char* box;
      const char* total;
      const CountGroup& captions;
    } counted[] = {
        {"GroupBox_Front", "CSpinEdit_FrontCount", nullptr, "Edit_FrontWidth", "Edit_FrontLong",
         "CheckBox_FrontS", "Edit_FrontS", kGables},
        {"GroupBox_Window", "CSpinEdit_WindowCount", "ComboBox_Window", "Edit_WindowWidth",
         "Edit_WindowHeight", "CheckBox_WindowS", "Edit_WindowS", kWindows},
        {"GroupBox_Door", "CSpinEdit_DoorCount", "ComboBox_Door", "Edit_DoorWidth",
         "Edit_DoorHeight", "CheckBox_DoorS", "Edit_DoorS", kDoors},
    };
    for (const auto& c : counted) {
      row(c.group, c.count, c.captions.Group, c.captions.Count);
      if (c.sizes) row(c.group, c.sizes, c.captions.Group, kSizeList);
      row(c.group, c.width, c.captions.Group, c.captions.Width);
      row(c.group, c.height, c.captions.Group, c.captions.Height);
      row(c.group, c.box, c.captions.Group, kTotalAreaBox);
      row(c.group, c.total, c.captions.Group, c.captions.TotalArea);
    }
  }
  // The caption is looked for in three places, in turn: a label whose buddy is the control, a
  // check box's own text, and last the accessible name without its unit.
  void captionsAsTheFileReaderNamesThem() {
    QFETCH(QString, group);
    QFETCH(QString, input);
    QFETCH(QString, groupCaption);
    QFETCH(QString, caption);
    const auto* box = Find<QGroupBox>(*form_, group);
    QCOMPARE(box->title(), groupCaption);
    // Searched for inside the group box, not the whole window, so the input must also sit in the
    // group it is listed under.
    QWidget* control = Find<QWidget>(*box, input);
    QString shown;
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (label->buddy() == control) shown = label->text();
    }
    if (const auto* check = qobject_cast<QCheckBox*>(control)) shown = check->text();
    // Cuts at the first comma and space: "Общая площадь стен, м2" gives "Общая площадь стен".
    if (shown.isEmpty()) shown = control->accessibleName().section(QStringLiteral(", "), 0, 0);
    QCOMPARE(shown, caption);
  }

  // Each input has a name of its own: none is known only as "Размеры" or by a bare unit.
  void everyInputHasItsOwnName() {
    QStringList names;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      // Chosen by class, so that an input added to the window is checked without being listed
      // here. The report box is none of these classes and stays out.
      if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
          !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QAbstractSpinBox*>(w)) {
        continue;
      }
      if (qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;  // a count field's edit
      if (qobject_cast<QMenuBar*>(w->parentWidget())) continue;  // the bar's own overflow button
      names.append(ReaderName(Accessible(w)));
    }
    // Guards the filter above: a control wrongly skipped, or an inner widget let in, changes the
    // count. A new input means raising the 31.
    QCOMPARE(names.size(), 31 + 2);  // the inputs and the two buttons
    // An empty name equals QString() too, so this catches a nameless control; the message lists
    // all the names.
    QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char('|'))));
    // The set drops repeats: two alike among 33 names would leave 32.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
  }

  // A count field reports its whole-number value and range; the rules' enabling and
  // disabling shows in the states.
  void countFieldsAndStatesFollowTheUser() {
    auto* count = Find<CountField>(*form_, QStringLiteral("CSpinEdit_WindowCount"));
    QAccessibleInterface* iface = Accessible(count);
    QAccessibleValueInterface* value = iface->valueInterface();
    // valueInterface() is null for a widget that reports no numeric value, so this must come
    // before the calls below.
    QVERIFY(value);
    QCOMPARE(value->currentValue(), QVariant(0));
    QCOMPARE(value->minimumValue(), QVariant(0));
    QCOMPARE(value->maximumValue(), QVariant(9999));
    QCOMPARE(value->minimumStepSize(), QVariant(1));

    // The interfaces fetched above are not fetched again: they answer for the widget as it is now,
    // so the new number must show through both.
    Type(count, QStringLiteral("12"));
    QCOMPARE(value->currentValue(), QVariant(12));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("12"));

    auto* sizes = Control(QStringLiteral("ComboBox_Window"));
    auto* width = Control(QStringLiteral("Edit_WindowWidth"));
    auto* box = Find<QCheckBox>(*form_, QStringLiteral("CheckBox_WindowS"));
    // Both were disabled at a count of 0, as the table of the opening window has them.
    QVERIFY(!Accessible(sizes)->state().disabled);
    QVERIFY(!Accessible(width)->state().disabled);
    // The picked size must reach the width field, and in that field's own notation: "0,85" in the
    // list, "0.85" in the edit.
    testing::Pick(Find<QComboBox>(*form_, QStringLiteral("ComboBox_Window")), 2);
    QCOMPARE(Accessible(sizes)->text(QAccessible::Value),
             QStringLiteral("0,85 х 1,15 м Одностворчатые"));
    QCOMPARE(Accessible(width)->text(QAccessible::Value), QStringLiteral("0.85"));

    QVERIFY(!Accessible(box)->state().checked);
    // Ticking the box swaps the ways of input: the count and the sizes are disabled and the total
    // area is enabled. state() returns a copy, so it is asked for again after the click.
    box->click();
    QVERIFY(Accessible(box)->state().checked);
    QVERIFY(Accessible(count)->state().disabled);
    QVERIFY(Accessible(width)->state().disabled);
    QVERIFY(!Accessible(Control(QStringLiteral("Edit_WindowS")))->state().disabled);
  }

  void reportBoxIsReadOnly() {
    QAccessibleInterface* report = Accessible(Control(QStringLiteral("RichEdit")));
    QVERIFY(report->state().readOnly);
    // An ordinary input for contrast, so that a flag set on every field would not pass.
    QVERIFY(!Accessible(Control(QStringLiteral("Edit_b")))->state().readOnly);
    QTest::mouseClick(Find<QPushButton>(*form_, QStringLiteral("ButtonCalc")), Qt::LeftButton);
    // The perimeter comes from the start values, a length of 7 and a width of 8: 2 * (7 + 8) = 30.
    QVERIFY(report->text(QAccessible::Value)
                .startsWith(QStringLiteral("Периметр ограждающих конструкций: 30 м")));
  }

  // The error box is the platform's own critical message box, which a screen reader
  // announces as an alert. It is looked at and closed as soon as it shows.
  void errorBoxIsAnAlert() {
    // Filled in by the timer while the box is up and compared only afterwards: a failed QCOMPARE
    // inside the lambda would leave the lambda alone, not the test. NoRole stays if no box was
    // seen.
    QAccessible::Role role = QAccessible::NoRole;
    QString text;
    QTimer watcher;
    watcher.setInterval(10);
    connect(&watcher, &QTimer::timeout, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // The timer may fire before the box is up; the next tick, 10 ms later, looks again.
      if (!box) return;
      role = Accessible(box)->role();
      text = box->text();
      // Closed last, once the role and text are copied out, since the box need not outlive this
      // call.
      box->close();
    });
    // Must run before ShowErrorBox: the box is there to be looked at only during that call.
    watcher.start();
    ShowErrorBox(QStringLiteral("Floating point division by zero"));
    watcher.stop();
    QCOMPARE(role, QAccessible::AlertMessage);
    // The text passed in has no full stop; the box adds it.
    QCOMPARE(text, QStringLiteral("Floating point division by zero."));
  }
};

}  // namespace blockcalc

// The QApplication must exist before any widget does, and so before the test makes its window.
// qExec returns the number of failed tests, so the exit code is 0 only when all pass.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  blockcalc::AccessibilityTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "accessibility_test.moc"
