// The window as a view of the estimate form's model: what the user does to a control reaches
// the model, and every control then shows what the model says, its text, item, tick and
// whether it is enabled, and every count group the height the model's open or closed group
// has. The rules themselves are tested against the model (form_model_test).

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "form/estimate_form.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

namespace {

// One thing a user does: what form_driver's Apply() does (a text typed, an item picked, a box
// clicked), or on a count field "up" and "down" (its keys) and "leave" (the focus moved on);
// on a list "set" followed by an item, the list set by code without the user's pick.
using Actions = testing::Actions;

void Do(TFormCalc& form, const Actions& actions) {
  for (const auto& action : actions) {
    const auto& [name, value] = action;
    QWidget* control = testing::Find(form, name);
    if (auto* count = qobject_cast<CountField*>(control);
        count && (value == QLatin1String("up") || value == QLatin1String("down"))) {
      count->setFocus();
      QTest::keyClick(count, value == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
    } else if (count && value == QLatin1String("leave")) {
      count->setFocus();
      testing::Find(form, QStringLiteral("Edit_b"))->setFocus();
    } else if (auto* list = qobject_cast<QComboBox*>(control);
               list && value.startsWith(QLatin1String("set "))) {
      list->setCurrentIndex(value.mid(4).toInt());
    } else {
      testing::Apply(form, {action});
    }
  }
}

// Every control as the model has it, and every count group's height.
void VerifyWindowShowsTheModel(const TFormCalc& form) {
  const EstimateForm& model = form.Form();
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const auto field = static_cast<Field>(i);
    const QString name = QString::fromLatin1(NameOf(field).data());
    QWidget* control = testing::Find(form, name);
    const QByteArray what = name.toLatin1();
    QVERIFY2(control->isEnabled() == model.Enabled(field), what.data());
    switch (KindOf(field)) {
      case FieldKind::Text:
        QVERIFY2(qobject_cast<QLineEdit*>(control)->text().toStdString() == model.Text(field),
                 what.data());
        break;
      case FieldKind::Count:
        QVERIFY2(qobject_cast<CountField*>(control)->text().toStdString() == model.Text(field),
                 what.data());
        break;
      case FieldKind::List:
        QVERIFY2(qobject_cast<QComboBox*>(control)->currentIndex() == model.Item(field),
                 what.data());
        break;
      case FieldKind::Box:
        QVERIFY2(qobject_cast<QCheckBox*>(control)->isChecked() == model.Ticked(field),
                 what.data());
        break;
    }
  }
  for (const CountGroup group : kCountGroups) {
    const auto* box =
        testing::Find<CountGroupBox>(form, QString::fromLatin1(MembersOf(group).Name.data()));
    QCOMPARE(box->height(),
             model.Expanded(group) ? box->ExpandedHeight() : CountGroupBox::kCollapsedHeight);
  }
}

}  // namespace

class FormBindingTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
  }
  void cleanupTestCase() { SetErrorBoxHandler({}); }
  void init() {
    errors_.clear();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QTRY_VERIFY(form_->isActiveWindow());
  }
  void cleanup() {
    form_.reset();
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  // Each edit reaches the model as the model takes it, and the window shows the model again:
  // what the model's rules wrote elsewhere, and what they made of the edit itself.
  void editsReachTheModelAndComeBack_data() {
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QString>("field");     // a field the model holds
    QTest::addColumn<QString>("expected");  // what the model holds in it afterwards
    const auto row = [](const char* name, const Actions& actions, const char* field,
                        const QString& expected) {
      QTest::newRow(name) << actions << QString::fromLatin1(field) << expected;
    };
    row("the start", {}, "Edit_BrickWeight", "6.7");
    row("a text typed", {{"Edit_b", "12,5"}}, "Edit_b", "12,5");
    row("a text in Cyrillic", {{"Edit_BrickPrice", "150 р"}}, "Edit_BrickPrice", "150 р");
    row("a field emptied", {{"Edit_h", ""}}, "Edit_h", "");
    row("a block picked", {{"ComboBox_Brick", "8"}}, "Edit_BrickWeight", "26");
    row("own sizes keep the block's texts",
        {{"ComboBox_Brick", "8"}, {"Edit_BrickWeight", "30"}, {"ComboBox_Brick", "0"}},
        "Edit_BrickWeight", "30");
    row("a block picked again undoes an edit",
        {{"ComboBox_Brick", "8"}, {"Edit_BrickWeight", "30"}, {"ComboBox_Brick", "8"}},
        "Edit_BrickWeight", "26");
    row("a list set by code runs no rule", {{"ComboBox_Brick", "set 8"}}, "Edit_BrickWeight",
        "6.7");
    row("a wall thickness picked", {{"ComboBox_WallThickness", "4"}}, "ComboBox_WallThickness",
        "4");
    row("a count opens its group", {{"CSpinEdit_WindowCount", "3"}}, "CSpinEdit_WindowCount", "3");
    row("a letter in a count shows 0", {{"CSpinEdit_DoorCount", "д"}}, "CSpinEdit_DoorCount", "0");
    row("a negative count", {{"CSpinEdit_FrontCount", "-2"}}, "CSpinEdit_FrontCount", "-2");
    row("a window size picked", {{"CSpinEdit_WindowCount", "1"}, {"ComboBox_Window", "4"}},
        "Edit_WindowHeight", "2.20");
    row("a door size picked", {{"CSpinEdit_DoorCount", "1"}, {"ComboBox_Door", "2"}},
        "Edit_DoorWidth", "0.7");
    row("the building's total ticked", {{"CheckBox_S", "click"}, {"Edit_S", "100"}}, "Edit_S",
        "100");
    row("a group's total ticked",
        {{"CSpinEdit_WindowCount", "2"}, {"CheckBox_WindowS", "click"}, {"Edit_WindowS", "6"}},
        "CheckBox_WindowS", "ticked");
    row("a group's total cleared again",
        {{"CSpinEdit_WindowCount", "2"},
         {"CheckBox_WindowS", "click"},
         {"CheckBox_WindowS", "click"}},
        "CheckBox_WindowS", "cleared");
    row("a count stepped up", {{"CSpinEdit_FrontCount", "up"}, {"CSpinEdit_FrontCount", "up"}},
        "CSpinEdit_FrontCount", "2");
    row("a count stepped down at 0", {{"CSpinEdit_FrontCount", "down"}}, "CSpinEdit_FrontCount",
        "0");
    row("a count stepped down from above",
        {{"CSpinEdit_DoorCount", "12000"}, {"CSpinEdit_DoorCount", "down"}}, "CSpinEdit_DoorCount",
        "9999");
    row("a count left above the range",
        {{"CSpinEdit_WindowCount", "12000"}, {"CSpinEdit_WindowCount", "leave"}},
        "CSpinEdit_WindowCount", "9999");
    row("a count typed above the range stays", {{"CSpinEdit_WindowCount", "12000"}},
        "CSpinEdit_WindowCount", "12000");
    row("a group closed again",
        {{"CSpinEdit_DoorCount", "1"}, {"Edit_DoorWidth", "0,9"}, {"CSpinEdit_DoorCount", "0"}},
        "Edit_DoorWidth", "0,9");
  }
  void editsReachTheModelAndComeBack() {
    QFETCH(Actions, actions);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    Do(*form_, actions);
    const EstimateForm& model = form_->Form();
    const Field f = *FieldNamed(field.toStdString());
    QString held;
    switch (KindOf(f)) {
      case FieldKind::List:
        held = QString::number(model.Item(f));
        break;
      case FieldKind::Box:
        held = model.Ticked(f) ? QStringLiteral("ticked") : QStringLiteral("cleared");
        break;
      default:
        held = QString::fromStdString(model.Text(f));
    }
    QCOMPARE(held, expected);
    VerifyWindowShowsTheModel(*form_);
  }

  // The count field offers the steps the model says change the count: its arrow keys do
  // nothing at the end of the range.
  void countFieldOffersTheModelsSteps() {
    auto* count = testing::Find<CountField>(*form_, QStringLiteral("CSpinEdit_WindowCount"));
    QCOMPARE(count->stepEnabled(), QAbstractSpinBox::StepUpEnabled);
    Do(*form_, {{"CSpinEdit_WindowCount", "9999"}});
    QCOMPARE(count->stepEnabled(), QAbstractSpinBox::StepDownEnabled);
    Do(*form_, {{"CSpinEdit_WindowCount", "up"}});
    QCOMPARE(count->text(), QStringLiteral("9999"));
    Do(*form_, {{"CheckBox_WindowS", "click"}});
    QCOMPARE(count->stepEnabled(), QAbstractSpinBox::StepNone);
    VerifyWindowShowsTheModel(*form_);
  }

  // What the calculation reads is the model's, whichever way the fields were filled.
  void calculationReadsTheModel() {
    Do(*form_, {{"Edit_b", "10"},
                {"CSpinEdit_WindowCount", "2"},
                {"ComboBox_Window", "1"},
                {"ComboBox_SolutionThickness", "0"}});
    const EstimateInput in = form_->ReadEstimateInput();
    QCOMPARE(in.BuildingLength, 10.0);
    QCOMPARE(in.WindowCount, 2);
    QCOMPARE(in.WindowWidth, 1.15);
    QCOMPARE(in.MortarThicknessMm, 2.0);
    QTest::mouseClick(testing::Find<QPushButton>(*form_, QStringLiteral("ButtonCalc")),
                      Qt::LeftButton);
    QCOMPARE(testing::ReportLines(*form_).value(0),
             QStringLiteral("Периметр ограждающих конструкций: 36 м"));
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::FormBindingTest)
#include "form_binding_test.moc"
