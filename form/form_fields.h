#pragma once

// The inputs of the estimate form, by the names their controls carry (`Edit_b`). No Qt: the
// desktop window and the web page bind to these names alike. The values of all of them at
// once, as an estimate file keeps them, are FormValues.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "estimate_file/form_values.h"

namespace blockcalc {

// Every input of the form, in the order the calculation reads the groups: building, block,
// gables, windows, doors. The names are the controls' object names.
enum class Field : std::uint8_t {
  Edit_b,
  Edit_a,
  Edit_h,
  CheckBox_S,
  Edit_S,
  ComboBox_Brick,
  Edit_BrickLong,
  Edit_BrickWidth,
  Edit_BrickHeight,
  Edit_BrickWeight,
  Edit_BrickPrice,
  ComboBox_WallThickness,
  ComboBox_SolutionThickness,
  ComboBox_Masonrymesh,
  CSpinEdit_FrontCount,
  Edit_FrontWidth,
  Edit_FrontLong,
  CheckBox_FrontS,
  Edit_FrontS,
  CSpinEdit_WindowCount,
  ComboBox_Window,
  Edit_WindowWidth,
  Edit_WindowHeight,
  CheckBox_WindowS,
  Edit_WindowS,
  CSpinEdit_DoorCount,
  ComboBox_Door,
  Edit_DoorWidth,
  Edit_DoorHeight,
  CheckBox_DoorS,
  Edit_DoorS,
};

inline constexpr std::size_t kFieldCount = 31;

// What kind of control shows a field, and so what it holds: a text as typed (an edit box),
// a text read as a whole number (a count field), an item of a fixed list, a tick.
enum class FieldKind : std::uint8_t { Text, Count, List, Box };

FieldKind KindOf(Field field);
// The control's object name.
std::string_view NameOf(Field field);
std::optional<Field> FieldNamed(std::string_view name);

// The three groups that collapse to their count row while the count is 0.
enum class CountGroup : std::uint8_t { Gables, Windows, Doors };

inline constexpr std::array<CountGroup, 3> kCountGroups{CountGroup::Gables, CountGroup::Windows,
                                                        CountGroup::Doors};

// The members of one count group. Gables have no size list.
struct CountGroupMembers {
  std::string_view Name;  // the group box's object name
  Field Count;
  std::optional<Field> SizeList;
  Field Width;
  Field Height;
  Field TotalBox;
  Field TotalField;
};

const CountGroupMembers& MembersOf(CountGroup group);

}  // namespace blockcalc
