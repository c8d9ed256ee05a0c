#pragma once

// Driving the window as a user does, and reading back what it shows. Controls are found by
// their object names, as a user finds them by their captions.

#include <QtTest/qtestspontaneevent.h>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "desktop/count_field.h"
#include "desktop/count_group_box.h"
#include "desktop/form_calc.h"

#include <functional>

namespace blockcalc::testing {

// Runs `step` on the next modal dialog or popup of kind `Shown` that opens, as a user acting
// on it would. The dialog's own event loop runs the step.
template <typename Shown>
void WhenShown(std::function<void(Shown*)> step) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
    for (QWidget* w : {QApplication::activePopupWidget(), QApplication::activeModalWidget()}) {
      auto* shown = qobject_cast<Shown*>(w);
      if (!shown || !shown->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      step(shown);
      return;
    }
  });
  timer->start(20);
}

// Platform plugins say what they cannot do for every window they make: the offscreen one that
// it cannot pass size hints on to a window system, nor raise a menu or give it the keyboard
// (the menu works all the same), the Windows one under Wine that it cannot scale a frame by
// the screen's DPI. That is no concern of the window's tests.
inline void SilencePlatformNoise() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")) &&
            !message.startsWith(QLatin1String("This plugin does not support")) &&
            !message.contains(QLatin1String("EnableNonClientDpiScaling"))) {
          previous(type, context, message);
        }
      });
}

// The control of the window with this object name; a test cannot go on without it.
template <typename Control = QWidget>
Control* Find(const QWidget& form, const QString& name) {
  auto* control = form.findChild<Control*>(name);
  if (!control) qFatal("no control %s of the expected kind", qPrintable(name));
  return control;
}

// The user picks an item of a list.
inline void Pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The user selects a field's text and types over it, key by key, Cyrillic included. A
// leading minus is typed last, after Home: typed first it would stand alone, which a count
// field reads as 0 at once.
template <typename Field>
void Type(Field* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
  const bool signLast = text.size() > 1 && text.startsWith(QLatin1Char('-'));
  for (const QChar ch : signLast ? text.mid(1) : text) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  if (signLast) {
    QTest::keyClick(field, Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("-"), Qt::NoModifier);
  }
}

// What a user does to the window, control by control: a text typed into a field or count
// field, an item picked from a list (its index), a box clicked ("click").
using Actions = QList<QPair<QString, QString>>;

inline void Apply(TFormCalc& form, const Actions& actions) {
  for (const auto& [name, value] : actions) {
    QWidget* control = Find(form, name);
    if (auto* count = qobject_cast<CountField*>(control)) {
      Type(count, value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      Type(edit, value);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      Pick(list, value.toInt());
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->click();
    }
  }
}

// Where the style draws a spin box's up or down button.
inline QPoint StepButtonCentre(const QAbstractSpinBox* field, bool up) {
  QStyleOptionSpinBox option;
  option.initFrom(field);
  option.frame = field->hasFrame();
  option.buttonSymbols = field->buttonSymbols();
  option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                       QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const auto button = up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
  return field->style()->subControlRect(QStyle::CC_SpinBox, &option, button, field).center();
}

// The mouse wheel turned by `notches` (up is positive) with the pointer over the middle of
// `control`. It reaches the window as the window system's own event does, so the window picks
// the control under the pointer and hands the event on to its parents while it is ignored.
inline void TurnWheel(QWidget* control, int notches) {
  QWidget* window = control->window();
  const QPoint centre = control->rect().center();
  QWheelEvent event(control->mapTo(window, centre), control->mapToGlobal(centre), QPoint(),
                    QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  // sendEvent() would mark it as the application's own, which is never handed on.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::instance()->notify(window->windowHandle(), &event);
}

inline QStringList ReportLines(const TFormCalc& form) {
  return Find<QTextEdit>(form, QStringLiteral("RichEdit"))->toPlainText().split(QLatin1Char('\n'));
}

// The three count groups, top to bottom.
inline QList<CountGroupBox*> CountGroups(const TFormCalc& form) {
  return {Find<CountGroupBox>(form, QStringLiteral("GroupBox_Front")),
          Find<CountGroupBox>(form, QStringLiteral("GroupBox_Window")),
          Find<CountGroupBox>(form, QStringLiteral("GroupBox_Door"))};
}

enum class GroupState { Collapsed, Itemised, Total };

// Checks the heights and enabled controls of a count group against one of its three states.
inline void VerifyGroupState(const CountGroupBox* g, GroupState state) {
  const bool itemised = state == GroupState::Itemised;
  QCOMPARE(g->height(),
           state == GroupState::Collapsed ? CountGroupBox::kCollapsedHeight : g->ExpandedHeight());
  QCOMPARE(g->Count()->isEnabled(), state != GroupState::Total);
  if (g->SizeList()) QCOMPARE(g->SizeList()->isEnabled(), itemised);
  QCOMPARE(g->WidthEdit()->isEnabled(), itemised);
  QCOMPARE(g->HeightEdit()->isEnabled(), itemised);
  QCOMPARE(g->TotalBox()->isEnabled(), state != GroupState::Collapsed);
  QCOMPARE(g->TotalField()->isEnabled(), state == GroupState::Total);
  // A collapsed group never hides a ticked box.
  if (state == GroupState::Collapsed) QVERIFY(!g->TotalBox()->isChecked());
}

}  // namespace blockcalc::testing
