#include "desktop/hints.h"

#include <QWidget>

#include "desktop/qt_text.h"
#include "form/input_hints.h"

namespace blockcalc {

namespace {

// The count groups' total-area boxes have their hints with the window's layout, every other
// input when the window is created.
bool ComesWithTheLayout(Field input) {
  return input == Field::CheckBox_FrontS || input == Field::CheckBox_WindowS ||
         input == Field::CheckBox_DoorS;
}

QWidget* ControlOf(QWidget& window, Field input) {
  return window.findChild<QWidget*>(ToQString(NameOf(input)));
}

}  // namespace

void AssignLayoutHints(QWidget& window) {
  for (const InputHint& hint : kInputHints) {
    if (ComesWithTheLayout(hint.Input))
      ControlOf(window, hint.Input)->setToolTip(ToQString(hint.Text));
  }
}

// How long a hint stays is the window's own setting for each control that has one.
void AssignCreationHints(QWidget& window) {
  for (const InputHint& hint : kInputHints) {
    QWidget* control = ControlOf(window, hint.Input);
    if (!ComesWithTheLayout(hint.Input)) control->setToolTip(ToQString(hint.Text));
    control->setToolTipDuration(kHintShownMs);
  }
}

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace blockcalc
