// The hints and how long they take to appear and stay.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>

#include "ui/count_field.h"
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
  for (QCheckBox* box : {CheckBox_FrontS, CheckBox_WindowS, CheckBox_DoorS}) {
    box->setToolTipDuration(kHintShownMs);
  }

  SetHint(Edit_a, QStringLiteral("Введите параметр ширина строения (по наружной стороне стены).\n"
                                 "Единицы измерения — метры."));
  SetHint(Edit_b, QStringLiteral("Введите параметр длина строения (по наружной стороне стены).\n"
                                 "Единицы измерения — метры."));
  SetHint(Edit_h,
          QStringLiteral("Введите параметр высота конструкции по углам.\n"
                         "В случае если высота стен разная, укажите среднюю высоту (сложите "
                         "высоты стен и поделите на их количество).\n"
                         "Единицы измерения — метры."));
  SetHint(ComboBox_SolutionThickness,
          QStringLiteral("Выберите толщину раствора в кладке.\n"
                         "Зависти от геометрии блока (на сколько он ровный) и вида кладки."));
  SetHint(ComboBox_Masonrymesh,
          QStringLiteral("Кладочная сетка необходима для усиления несущей способности стены.\n"
                         "Не обязательный параметр.\n"
                         "По умолчнанию расчитывается через каждые 5 рядов."));
  SetHint(CSpinEdit_FrontCount,
          QStringLiteral("При желании учесть фронтоны введите их количестово, если фронтоны "
                         "учитывать не надо, оставьте значение \"0\"."));
  SetHint(Edit_FrontWidth, QStringLiteral("Введите параметр ширина фронтона.\n"
                                          "Единицы измерения — метры."));
  SetHint(Edit_FrontLong, QStringLiteral("Введите параметр длина фронтона.\n"
                                         "Единицы измерения — метры."));
  SetHint(CSpinEdit_WindowCount,
          QStringLiteral("При желании учесть окна введите их количестово, если окна учитывать "
                         "не надо, оставьте значение \"0\"."));
  SetHint(ComboBox_Window,
          QStringLiteral("Выберете размеры окон.\n"
                         "Если необходимых размеров нет, введите свои значения ниже.\n"
                         "Единицы измерения — метры."));
  SetHint(CSpinEdit_DoorCount,
          QStringLiteral("При желании учесть дверные проемы введите их количестово, если "
                         "дверные проемы учитывать не надо, оставьте значение \"0\"."));
  SetHint(ComboBox_Door,
          QStringLiteral("Выберете размеры дверных проемов.\n"
                         "Если необходимых размеров нет, введите свои значения ниже.\n"
                         "Единицы измерения — метры."));
}

}  // namespace blockcalc
