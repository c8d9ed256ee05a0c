#pragma once

// The inputs of the estimate form, by the names their controls carry (`Edit_b`), and the
// values of all of them at once, as an estimate file keeps them. No Qt: the desktop window
// and the web page bind to these names alike.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The longest text a field holds, in UTF-16 code units as the window's fields count them.
inline constexpr std::size_t kMaxFieldText = 32767;
// The range a count field brings its value into when it is left or stepped.
inline constexpr int kMinCount = 0;
inline constexpr int kMaxCount = 9999;

// What one count group shows, as an estimate file keeps it: the count as the number it reads
// as.
struct CountGroupValues {
  int Count = 0;
  int SizeItem = 0;  // 0 in a group without a size list (the gables)
  std::string Width;
  std::string Height;
  bool UseTotalArea = false;
  std::string TotalArea;

  bool operator==(const CountGroupValues&) const = default;
};

// Every input of an estimate at once: texts exactly as typed (UTF-8), the item of each list,
// the ticks, the counts. Two estimates with equal values need no saving one over the other.
struct FormValues {
  std::string BuildingLength;
  std::string BuildingWidth;
  std::string CornerHeight;
  bool UseTotalWallArea = false;
  std::string TotalWallArea;

  int BlockItem = 0;  // 0 is "Свои размеры", then the catalogue's blocks
  std::string BlockLength;
  std::string BlockWidth;
  std::string BlockHeight;
  std::string BlockWeight;
  std::string BlockPrice;
  int WallThicknessItem = 0;
  int MortarJointItem = 0;
  int MeshIntervalItem = 0;

  CountGroupValues Gables;
  CountGroupValues Windows;
  CountGroupValues Doors;

  // The prices typed for the catalogue's blocks in the comparison, one text each in the
  // catalogue's order; empty where none were kept (a file written before they were).
  std::vector<std::string> BlockPrices;

  bool operator==(const FormValues&) const = default;
};

}  // namespace blockcalc
