// The hints and how long they take to appear and stay.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>

#include "ui/count_group_box.h"
#include "ui/form_calc.h"

namespace blockcalc {

namespace {

constexpr int kHintDelayMs = 250;
constexpr int kHintShownMs = 5000;

// Qt takes the delay before a hint appears from the style.
class HintTimingStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

void SetHint(QWidget* control, const QString& hint) {
  control->setToolTip(hint);
  control->setToolTipDuration(kHintShownMs);
}

}  // namespace

// The delay is the application's style: installed before the window has a single control, as a
// later change of style would restyle every control once more.
void TFormCalc::InstallHintTiming() {
  if (!dynamic_cast<HintTimingStyle*>(QApplication::style())) {
    QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
  }
}

void TFormCalc::AssignHints() {
  SetHint(widthEdit_,
          QStringLiteral("Введите параметр ширина строения (по наружной стороне стены).\n"
                         "Единицы измерения — метры."));
  SetHint(lengthEdit_,
          QStringLiteral("Введите параметр длина строения (по наружной стороне стены).\n"
                         "Единицы измерения — метры."));
  SetHint(cornerHeightEdit_,
          QStringLiteral("Введите параметр высота конструкции по углам.\n"
                         "В случае если высота стен разная, укажите среднюю высоту (сложите "
                         "высоты стен и поделите на их количество).\n"
                         "Единицы измерения — метры."));
  SetHint(mortarJointList_,
          QStringLiteral("Выберите толщину раствора в кладке.\n"
                         "Зависти от геометрии блока (на сколько он ровный) и вида кладки."));
  SetHint(meshIntervalList_,
          QStringLiteral("Кладочная сетка необходима для усиления несущей способности стены.\n"
                         "Не обязательный параметр.\n"
                         "По умолчнанию расчитывается через каждые 5 рядов."));
  for (CountGroupBox* group : {gableGroup_, windowGroup_, doorGroup_}) {
    group->AssignHints(kHintShownMs);
  }
}

}  // namespace blockcalc
