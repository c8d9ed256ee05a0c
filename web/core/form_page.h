#pragma once

// The estimate form as the page shows it: its groups in the window's order, each input with
// the caption, unit, name and hint the window gives it, and the page's HTML made from them.
// The rules stay in the form model; this only says what each input is called and where it
// stands.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/form_fields.h"

namespace blockcalc::web {

// One row of a group: a caption, the input and its unit. A total-area row has the box in the
// caption's place.
struct FormRow {
  Field Input;
  std::string_view Caption;  // empty on a total-area row and on the wide lists
  std::string_view Unit;
  // The name a screen reader gives the input, as the window names it ("Длина строения, м").
  std::string Name;
  std::optional<Field> Box;  // the total-area box of the row
  std::string Description;   // the box's name, on a total-area row
  bool Wide = false;         // a wide list, the block's and the windows' sizes
  bool Separated = false;    // the line above it, between the block's data and the wall's
};

struct FormGroup {
  std::string_view Id;  // the window's group name (GroupBox1, GroupBox_Front)
  std::string_view Caption;
  std::optional<CountGroup> Counted;  // a group that collapses to its count row
  std::span<const FormRow> Rows;
};

std::span<const FormGroup> FormGroups();

// The window's title with the version; the address the site link opens, with this build's
// version.
std::string WindowTitle();
std::string SiteLink();

// The form's markup: the groups as fieldsets with the window's start values, each input
// named by its control's name (id="Edit_b"), labelled and described by its hint.
std::string FormHtml();

// Text as HTML: &, <, > and quotes escaped.
std::string HtmlEscape(std::string_view text);

}  // namespace blockcalc::web
