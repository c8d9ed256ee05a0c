#pragma once

// The rows of the window's groups: a caption at the left, the input in the middle and its
// unit at the right, at fixed places of a 96 dpi design. Qt scales them on denser screens.

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace blockcalc::rows {

inline constexpr int kCaptionX = 18;
inline constexpr int kCaptionWidth = 180;
inline constexpr int kInputX = 200;
inline constexpr int kInputWidth = 102;
inline constexpr int kUnitX = 308;
inline constexpr int kUnitWidth = 48;
inline constexpr int kWideListX = 80;
inline constexpr int kWideListWidth = 222;
inline constexpr int kHeight = 21;
inline constexpr int kListStep = 25;

// The top of row `index` of a group.
constexpr int Top(int index) {
  return 16 + index * 27;
}

// Gives a control its name and place on a row.
void Place(QWidget* control, const char* name, int x, int y, int width);

// The caption and unit labels of a row whose input is `input`; either text may be empty.
// The caption labels the input, and a screen reader names the input by its caption and unit
// ("Длина строения, м"); an input without a caption is named by whoever adds it.
void AddRowLabels(QWidget* input, const QString& caption, const QString& unit, int y);

// The name by which a screen reader knows `input`, given to its caption label as well: on
// Linux a list is announced by its current item, and its name is read from that label.
void SetAccessibleName(QWidget* input, const QString& name);

// The wheel over an input that the user is only scrolling past scrolls the column: a list or
// a count field takes the wheel only while it has the focus, and the wheel never gives it the
// focus.
void TakeWheelOnlyWithFocus(QWidget* input);

// A caption, an input and its unit on one row. The input is made a child of the group at
// once: reparenting a built control would style it a second time.
template <typename Control>
Control* AddRow(QWidget* group, const char* name, const QString& caption, const QString& unit,
                int y) {
  auto* input = new Control(group);
  Place(input, name, kInputX, y, kInputWidth);
  TakeWheelOnlyWithFocus(input);
  AddRowLabels(input, caption, unit, y);
  return input;
}

// The inputs are made empty: they show the form's values once they are bound to it.
QLineEdit* AddEdit(QWidget* group, const char* name, const QString& caption, const QString& unit,
                   int y);

// A list of items to pick from, which cannot be typed into.
QComboBox* AddList(QWidget* group, const char* name, const QString& caption, const QString& unit,
                   const QStringList& items, int y);

// A list in the wide form: "Размеры" at the left and the list from x 80. Several lists
// share that caption, so a screen reader knows each by `accessibleName` ("Размеры окон").
QComboBox* AddWideList(QWidget* group, const char* name, const QStringList& items, int y,
                       const QString& accessibleName);

// The box that switches a group to a typed total area; its field is on the same row. All
// such boxes read "Ввести общую площадь"; `area` says whose ("стен") to a screen reader.
QCheckBox* AddTotalBox(QWidget* group, const char* name, int y, const QString& area);

}  // namespace blockcalc::rows
