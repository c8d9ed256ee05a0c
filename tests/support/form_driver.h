#pragma once

// Driving the window as a user does, and reading back what it shows.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "ui/count_field.h"
#include "ui/form_calc.h"

namespace blockcalc::testing {

// The offscreen platform cannot pass size hints on to a window system, and says so for every
// window; that is no concern of the window's tests.
inline void SilenceOffscreenSizeHintWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
          previous(type, context, message);
      });
}

// The user picks an item of a list.
inline void Pick(QComboBox* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The user selects a field's text and types over it, key by key, Cyrillic included. A
// leading minus is typed last, after Home: typed first it would stand alone, which a count
// field reads as 0 at once.
inline void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
  const bool signLast = text.size() > 1 && text.startsWith(QLatin1Char('-'));
  for (const QChar ch : signLast ? text.mid(1) : text) {
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  if (signLast) {
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("-"), Qt::NoModifier);
  }
}

inline QStringList ReportLines(const TFormCalc& form) {
  return form.RichEdit->toPlainText().split(QLatin1Char('\n'));
}

enum class GroupState { Collapsed, Itemised, Total };

// Checks the heights and enabled controls of a count group against one of its three states.
inline void VerifyGroupState(const TFormCalc::CountGroup& g, GroupState state) {
  const bool itemised = state == GroupState::Itemised;
  QCOMPARE(g.group->height(),
           state == GroupState::Collapsed ? TFormCalc::kCollapsedHeight : g.expandedHeight);
  QCOMPARE(g.count->isEnabled(), state != GroupState::Total);
  if (g.sizeList) QCOMPARE(g.sizeList->isEnabled(), itemised);
  QCOMPARE(g.width->isEnabled(), itemised);
  QCOMPARE(g.height->isEnabled(), itemised);
  QCOMPARE(g.totalBox->isEnabled(), state != GroupState::Collapsed);
  QCOMPARE(g.totalField->isEnabled(), state == GroupState::Total);
  // A collapsed group never hides a ticked box.
  if (state == GroupState::Collapsed) QVERIFY(!g.totalBox->isChecked());
}

}  // namespace blockcalc::testing
