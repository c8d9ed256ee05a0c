#include "desktop/hints.h"

#include <QWidget>

namespace blockcalc {

namespace {

struct Hint {
  const char* Control;  // its object name
  const char* Text;     // UTF-8
};

// Assigned when the window is created, in this order.
constexpr Hint kCreationHints[] = {
    {"Edit_a",
     "Введите параметр ширина строения (по наружной стороне стены).\n"
     "Единицы измерения — метры."},
    {"Edit_b",
     "Введите параметр длина строения (по наружной стороне стены).\n"
     "Единицы измерения — метры."},
    {"Edit_h",
     "Введите параметр высота конструкции по углам.\n"
     "В случае если высота стен разная, укажите среднюю высоту (сложите высоты стен и поделите "
     "на их количество).\n"
     "Единицы измерения — метры."},
    {"ComboBox_SolutionThickness",
     "Выберите толщину раствора в кладке.\n"
     "Зависти от геометрии блока (на сколько он ровный) и вида кладки."},
    {"ComboBox_Masonrymesh",
     "Кладочная сетка необходима для усиления несущей способности стены.\n"
     "Не обязательный параметр.\n"
     "По умолчнанию расчитывается через каждые 5 рядов."},
    {"CSpinEdit_FrontCount",
     "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
     "оставьте значение \"0\"."},
    {"Edit_FrontWidth", "Введите параметр ширина фронтона.\nЕдиницы измерения — метры."},
    {"Edit_FrontLong", "Введите параметр длина фронтона.\nЕдиницы измерения — метры."},
    {"CSpinEdit_WindowCount",
     "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
     "значение \"0\"."},
    {"ComboBox_Window",
     "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения ниже.\n"
     "Единицы измерения — метры."},
    {"CSpinEdit_DoorCount",
     "При желании учесть дверные проемы введите их количестово, если дверные проемы учитывать "
     "не надо, оставьте значение \"0\"."},
    {"ComboBox_Door",
     "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
};

// The total-area boxes of the count groups have theirs from the start, with the layout.
constexpr Hint kLayoutHints[] = {
    {"CheckBox_FrontS", "Если у вас фронтоны в форме трапеции, то введите их общую площадь."},
    {"CheckBox_WindowS", "Если у вас окна разных размеров, то введите их общую площадь."},
    {"CheckBox_DoorS", "Если у вас двери разных размеров, то введите их общую площадь."},
};

}  // namespace

void AssignLayoutHints(QWidget& window) {
  for (const Hint& hint : kLayoutHints) {
    window.findChild<QWidget*>(QString::fromLatin1(hint.Control))
        ->setToolTip(QString::fromUtf8(hint.Text));
  }
}

// How long a hint stays is the window's own setting for each control that has one.
void AssignCreationHints(QWidget& window) {
  for (const Hint& hint : kCreationHints) {
    QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(hint.Control));
    control->setToolTip(QString::fromUtf8(hint.Text));
    control->setToolTipDuration(kHintShownMs);
  }
  for (const Hint& hint : kLayoutHints) {
    window.findChild<QWidget*>(QString::fromLatin1(hint.Control))->setToolTipDuration(kHintShownMs);
  }
}

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
  if (hint == SH_ToolTip_WakeUpDelay) return kHintDelayMs;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace blockcalc
