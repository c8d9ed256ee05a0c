/*
 * Holds two constant tables, one describing the form's inputs and one the count groups, and
 * answers lookups in them. An enumeration value is itself the row index, so going from a field to
 * its name or kind is a plain array access, while going from a name back to a field scans the
 * rows. Both tables must therefore keep the order of their enumerations.
 */
#include "form/form_fields.h"

namespace blockcalc {

namespace {

struct FieldInfo {
  std::string_view Name;
  FieldKind Kind;
};

using K = FieldKind;

// In the order of the enumeration.
constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"Edit_b", K::Text},
    {"Edit_a", K::Text},
    {"Edit_h", K::Text},
    {"CheckBox_S", K::Box},
    {"Edit_S", K::Text},
    {"ComboBox_Brick", K::List},
    {"Edit_BrickLong", K::Text},
    {"Edit_BrickWidth", K::Text},
    {"Edit_BrickHeight", K::Text},
    {"Edit_BrickWeight", K::Text},
    {"Edit_BrickPrice", K::Text},
    {"ComboBox_WallThickness", K::List},
    {"ComboBox_SolutionThickness", K::List},
    {"ComboBox_Masonrymesh", K::List},
    {"CSpinEdit_FrontCount", K::Count},
    {"Edit_FrontWidth", K::Text},
    {"Edit_FrontLong", K::Text},
    {"CheckBox_FrontS", K::Box},
    {"Edit_FrontS", K::Text},
    {"CSpinEdit_WindowCount", K::Count},
    {"ComboBox_Window", K::List},
    {"Edit_WindowWidth", K::Text},
    {"Edit_WindowHeight", K::Text},
    {"CheckBox_WindowS", K::Box},
    {"Edit_WindowS", K::Text},
    {"CSpinEdit_DoorCount", K::Count},
    {"ComboBox_Door", K::List},
    {"Edit_DoorWidth", K::Text},
    {"Edit_DoorHeight", K::Text},
    {"CheckBox_DoorS", K::Box},
    {"Edit_DoorS", K::Text},
}};

// Catches a field appended to the enumeration without raising kFieldCount, but not swapped rows; a
// missing row would compile as an empty name with kind Text.
static_assert(static_cast<std::size_t>(Field::Edit_DoorS) + 1 == kFieldCount);

// Rows follow CountGroup, so Windows (1) is the second. Gables put Edit_FrontLong in the Height
// slot.
const std::array<CountGroupMembers, 3> kGroups{{
    {"GroupBox_Front", Field::CSpinEdit_FrontCount, std::nullopt, Field::Edit_FrontWidth,
     Field::Edit_FrontLong, Field::CheckBox_FrontS, Field::Edit_FrontS},
    {"GroupBox_Window", Field::CSpinEdit_WindowCount, Field::ComboBox_Window,
     Field::Edit_WindowWidth, Field::Edit_WindowHeight, Field::CheckBox_WindowS,
     Field::Edit_WindowS},
    {"GroupBox_Door", Field::CSpinEdit_DoorCount, Field::ComboBox_Door, Field::Edit_DoorWidth,
     Field::Edit_DoorHeight, Field::CheckBox_DoorS, Field::Edit_DoorS},
}};

const FieldInfo& Info(Field field) {
  return kFields[static_cast<std::size_t>(field)];
}

}  // namespace

FieldKind KindOf(Field field) {
  return Info(field).Kind;
}

std::string_view NameOf(Field field) {
  return Info(field).Name;
}

// Matches the whole name, case included: "Edit_a" is found at row 1, which cast back is
// Field::Edit_a.
std::optional<Field> FieldNamed(std::string_view name) {
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (kFields[i].Name == name) return static_cast<Field>(i);
  }
  return std::nullopt;
}

// The reference is to a constant of static lifetime, so callers may keep it.
const CountGroupMembers& MembersOf(CountGroup group) {
  return kGroups[static_cast<std::size_t>(group)];
}

}  // namespace blockcalc
