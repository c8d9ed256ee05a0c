#pragma once

// The hints of the form's inputs, word for word as both front ends show them ("\n" where a
// line breaks): the window as tooltips, the page as each input's description.

#include <array>
#include <string_view>

#include "form/form_fields.h"

namespace blockcalc {

struct InputHint {
  Field Input;
  std::string_view Text;  // UTF-8
};

// In the order the window assigns them: those it gives its inputs when it is created, then
// those of the count groups' total-area boxes, which come with its layout.
inline constexpr std::array<InputHint, 15> kInputHints{{
    {Field::Edit_a,
     "Введите параметр ширина строения (по наружной стороне стены).\n"
     "Единицы измерения — метры."},
    {Field::Edit_b,
     "Введите параметр длина строения (по наружной стороне стены).\n"
     "Единицы измерения — метры."},
    {Field::Edit_h,
     "Введите параметр высота конструкции по углам.\n"
     "В случае если высота стен разная, укажите среднюю высоту (сложите высоты стен и поделите "
     "на их количество).\n"
     "Единицы измерения — метры."},
    {Field::ComboBox_SolutionThickness,
     "Выберите толщину раствора в кладке.\n"
     "Зависти от геометрии блока (на сколько он ровный) и вида кладки."},
    {Field::ComboBox_Masonrymesh,
     "Кладочная сетка необходима для усиления несущей способности стены.\n"
     "Не обязательный параметр.\n"
     "По умолчнанию расчитывается через каждые 5 рядов."},
    {Field::CSpinEdit_FrontCount,
     "При желании учесть фронтоны введите их количестово, если фронтоны учитывать не надо, "
     "оставьте значение \"0\"."},
    {Field::Edit_FrontWidth, "Введите параметр ширина фронтона.\nЕдиницы измерения — метры."},
    {Field::Edit_FrontLong, "Введите параметр длина фронтона.\nЕдиницы измерения — метры."},
    {Field::CSpinEdit_WindowCount,
     "При желании учесть окна введите их количестово, если окна учитывать не надо, оставьте "
     "значение \"0\"."},
    {Field::ComboBox_Window,
     "Выберете размеры окон.\nЕсли необходимых размеров нет, введите свои значения ниже.\n"
     "Единицы измерения — метры."},
    {Field::CSpinEdit_DoorCount,
     "При желании учесть дверные проемы введите их количестово, если дверные проемы учитывать "
     "не надо, оставьте значение \"0\"."},
    {Field::ComboBox_Door,
     "Выберете размеры дверных проемов.\nЕсли необходимых размеров нет, введите свои значения "
     "ниже.\nЕдиницы измерения — метры."},
    {Field::CheckBox_FrontS, "Если у вас фронтоны в форме трапеции, то введите их общую площадь."},
    {Field::CheckBox_WindowS, "Если у вас окна разных размеров, то введите их общую площадь."},
    {Field::CheckBox_DoorS, "Если у вас двери разных размеров, то введите их общую площадь."},
}};

// The hint of `input`; empty for an input without one.
constexpr std::string_view HintOf(Field input) {
  for (const InputHint& hint : kInputHints) {
    if (hint.Input == input) return hint.Text;
  }
  return {};
}

}  // namespace blockcalc
