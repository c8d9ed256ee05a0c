/*
 * Writes the estimate form as HTML from constant tables of groups and rows, and gives the page its
 * title and site link. FormHtml walks the tables beside a newly made EstimateForm, which supplies
 * the texts, ticks, list items and enabled states the page starts with. Each row goes through the
 * Row overload that takes an Html, which places the caption or tick box, the control, the unit and
 * the hints. Labels, step buttons and hints find their control by its NameOf text, so these ids
 * must agree across the helpers.
 */
#include "web/core/form_page.h"

#include <array>

#include "catalogue/form_captions.h"
#include "form/estimate_form.h"
#include "form/input_hints.h"
#include "version/site_link.h"
#include "version/version_text.h"

namespace blockcalc::web {

namespace {

namespace c = captions;

constexpr std::string_view kMetres = "м";
constexpr std::string_view kSquareMetres = "м2";
constexpr std::string_view kMillimetres = "мм";
constexpr std::string_view kPieces = "шт";

// "Длина строения, м", as the window names an input by its caption and unit.
std::string Named(std::string_view caption, std::string_view unit) {
  std::string name(caption);
  // Without a unit the name is the bare caption, with no trailing comma.
  if (!unit.empty()) {
    name += ", ";
    name += unit;
  }
  return name;
}

std::string Joined(std::string_view a, std::string_view b) {
  std::string text(a);
  text += ' ';
  text += b;
  return text;
}

FormRow Row(Field input, std::string_view caption, std::string_view unit) {
  return {input, caption, unit, Named(caption, unit), {}, {}, false, false};
}

// The box of a total area and its field, named for what the total is of ("стен").
FormRow TotalRow(Field box, Field field, std::string_view totalName, std::string_view counted) {
  // The caption stays empty because the tick box stands in its column. The name describes the
  // number field, while the joined text describes the box, so the two controls are announced
  // differently.
  return {field,         {},
          kSquareMetres, Named(totalName, kSquareMetres),
          box,           Joined(c::kTotalAreaBox, counted),
          false,         false};
}

// The visible caption is the same for every size list; the joined word ("окон", "дверей") tells
// them apart in the accessible name.
FormRow SizeList(Field list, std::string_view counted, bool wide) {
  return {list, c::kSizeList, {}, Joined(c::kSizeList, counted), {}, {}, wide, false};
}

// The row tables stand above kGroups because constants of one file are initialised from top to
// bottom, and kGroups is built from them.
const std::array<FormRow, 4> kBuildingRows{
    Row(Field::Edit_b, c::kBuildingLength, kMetres),
    Row(Field::Edit_a, c::kBuildingWidth, kMetres),
    Row(Field::Edit_h, c::kCornerHeight, kMetres),
    TotalRow(Field::CheckBox_S, Field::Edit_S, c::kTotalWallArea, "стен"),
};

// Filled by a lambda because one row needs a flag that the Row helper always leaves false.
const std::array<FormRow, 9> kBlockRows = [] {
  std::array<FormRow, 9> rows{
      SizeList(Field::ComboBox_Brick, "блока", true),
      Row(Field::Edit_BrickLong, c::kBlockLength, kMillimetres),
      Row(Field::Edit_BrickWidth, c::kBlockWidth, kMillimetres),
      Row(Field::Edit_BrickHeight, c::kBlockHeight, kMillimetres),
      Row(Field::Edit_BrickWeight, c::kBlockWeight, "кг"),
      Row(Field::Edit_BrickPrice, c::kBlockPrice, "р"),
      Row(Field::ComboBox_WallThickness, c::kWallThickness, "бл."),
      Row(Field::ComboBox_SolutionThickness, c::kMortarJoint, kMillimetres),
      Row(Field::ComboBox_Masonrymesh, c::kMeshInterval, {}),
  };
  // Index 6 is the wall thickness row, counting the size list as 0. A row inserted above it shifts
  // this index.
  rows[6].Separated = true;
  return rows;
}();

// The count row has to come first in this table and the two below: a collapsed group shows its
// first row and hides the rest. Edit_FrontLong carries the height caption despite its name.
const std::array<FormRow, 4> kGableRows{
    Row(Field::CSpinEdit_FrontCount, c::kGables.Count, kPieces),
    Row(Field::Edit_FrontWidth, c::kGables.Width, kMetres),
    Row(Field::Edit_FrontLong, c::kGables.Height, kMetres),
    TotalRow(Field::CheckBox_FrontS, Field::Edit_FrontS, c::kGables.TotalArea, "фронтонов"),
};

const std::array<FormRow, 5> kWindowRows{
    Row(Field::CSpinEdit_WindowCount, c::kWindows.Count, kPieces),
    SizeList(Field::ComboBox_Window, "окон", true),
    Row(Field::Edit_WindowWidth, c::kWindows.Width, kMetres),
    Row(Field::Edit_WindowHeight, c::kWindows.Height, kMetres),
    TotalRow(Field::CheckBox_WindowS, Field::Edit_WindowS, c::kWindows.TotalArea, "окон"),
};

const std::array<FormRow, 5> kDoorRows{
    Row(Field::CSpinEdit_DoorCount, c::kDoors.Count, kPieces),
    SizeList(Field::ComboBox_Door, "дверей", false),
    Row(Field::Edit_DoorWidth, c::kDoors.Width, kMetres),
    Row(Field::Edit_DoorHeight, c::kDoors.Height, kMetres),
    TotalRow(Field::CheckBox_DoorS, Field::Edit_DoorS, c::kDoors.TotalArea, "дверей"),
};

// The order here is the order on the page. A group with std::nullopt is always open; one with a
// CountGroup starts open or collapsed as the form reports.
const std::array<FormGroup, 5> kGroups{{
    {"GroupBox1", c::kBuildingGroup, std::nullopt, kBuildingRows},
    {"GroupBox6", c::kBlockGroup, std::nullopt, kBlockRows},
    {"GroupBox_Front", c::kGables.Group, CountGroup::Gables, kGableRows},
    {"GroupBox_Window", c::kWindows.Group, CountGroup::Windows, kWindowRows},
    {"GroupBox_Door", c::kDoors.Group, CountGroup::Doors, kDoorRows},
}};

std::string Id(Field field) {
  return std::string(NameOf(field));
}

// Gathers the page in one string. There are two ways in: operator<< adds markup and ids unchanged,
// and Text escapes what it is given. Both return the object, so a closing quote or tag can be
// chained straight after an escaped value.
class Html {
 public:
  Html& operator<<(std::string_view text) {
    out_ += text;
    return *this;
  }
  // An attribute's or an element's text.
  Html& Text(std::string_view text) {
    out_ += HtmlEscape(text);
    return *this;
  }
  // Moves the string out, so it is meant as the last call on the object.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// What the attributes of an input say: its name as the window gives it ("Длина строения, м",
// the unit being shown apart, beside the input), whether it is disabled, and its hint.
void NameStateAndHint(Html& html, const EstimateForm& form, Field field, std::string_view name) {
  html << " aria-label=\"";
  html.Text(name) << "\"";
  if (!form.Enabled(field)) html << " disabled";
  // The reference is written under the same condition as the paragraph in HintParagraph, so it
  // does not point to a missing id. For Edit_b the id would be "Edit_b-hint".
  if (!HintOf(field).empty()) {
    html << " aria-describedby=\"" << Id(field) << "-hint\" title=\"";
    html.Text(HintOf(field)) << "\"";
  }
}

// The button that shows a hint below its row, and the hint itself, which is also the input's
// description. Out of the tab order, as the counts' steps are: Tab goes from input to input
// as in the window, and a screen reader reads the hint as the input's description.
void HintToggle(Html& html, Field field, std::string_view name) {
  if (HintOf(field).empty()) return;
  html << "<button type=\"button\" class=\"hint-toggle\" tabindex=\"-1\" data-hint=\"" << Id(field)
       << "-hint\" aria-controls=\"" << Id(field)
       << "-hint\" aria-expanded=\"false\" aria-label=\"Подсказка: ";
  html.Text(name) << "\">?</button>";
}

void HintParagraph(Html& html, Field field) {
  if (HintOf(field).empty()) return;
  // Starts hidden, matching the aria-expanded="false" of its button. A hidden element can still
  // serve as the input's description.
  html << "<p class=\"hint\" id=\"" << Id(field) << "-hint\" hidden>";
  html.Text(HintOf(field)) << "</p>";
}

// The caption as the input's label: a click on it goes to the input.
void Caption(Html& html, const FormRow& row) {
  html << "<label class=\"caption\" for=\"" << Id(row.Input) << "\">";
  html.Text(row.Caption) << "</label>";
}

void Input(Html& html, const EstimateForm& form, const FormRow& row) {
  const Field field = row.Input;
  const std::string id = Id(field);
  switch (KindOf(field)) {
    case FieldKind::Text:
      html << "<input id=\"" << id << "\" name=\"" << id
           << "\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" spellcheck=\"false\""
           << " value=\"";
      html.Text(form.Text(field)) << "\"";
      NameStateAndHint(html, form, field, row.Name);
      html << ">";
      break;
    // A count is a text field between two step buttons. The buttons name their field in data-for
    // and carry -1 or 1 in data-step, and they are disabled together with it. The attribute
    // aria-valuenow takes the number the text reads as, while value keeps the text itself.
    case FieldKind::Count:
      html << "<span class=\"count\"><button type=\"button\" class=\"step\" tabindex=\"-1\" "
              "data-for=\""
           << id << "\" data-step=\"-1\" aria-label=\"Уменьшить\"";
      if (!form.Enabled(field)) html << " disabled";
      html << ">−</button><input id=\"" << id << "\" name=\"" << id
           << "\" type=\"text\" inputmode=\"numeric\" autocomplete=\"off\" role=\"spinbutton\" "
              "aria-valuemin=\""
           << std::to_string(kMinCount) << "\" aria-valuemax=\"" << std::to_string(kMaxCount)
           << "\" aria-valuenow=\"" << std::to_string(form.CountValue(field)) << "\" value=\"";
      html.Text(form.Text(field)) << "\"";
      NameStateAndHint(html, form, field, row.Name);
      html << "><button type=\"button\" class=\"step\" tabindex=\"-1\" data-for=\"" << id
           << "\" data-step=\"1\" aria-label=\"Увеличить\"";
      if (!form.Enabled(field)) html << " disabled";
      html << ">+</button></span>";
      break;
    case FieldKind::List: {
      html << "<select id=\"" << id << "\" name=\"" << id << "\"";
      NameStateAndHint(html, form, field, row.Name);
      html << ">";
      const auto items = EstimateForm::Items(field);
      for (std::size_t i = 0; i < items.size(); ++i) {
        // The option's value is its index in the list, the same number that form.Item returns, so
        // the selected item is found by comparing the two.
        html << "<option value=\"" << std::to_string(i) << "\"";
        if (static_cast<int>(i) == form.Item(field)) html << " selected";
        html << ">";
        html.Text(items[i]) << "</option>";
      }
      html << "</select>";
      break;
    }
    // A box has no control of its own here: Row writes it in the caption column of the total field
    // it belongs to.
    case FieldKind::Box:
      break;
  }
}

// Unlike the Row above, which describes a row, this one writes it.
void Row(Html& html, const EstimateForm& form, const FormRow& row, bool shown) {
  html << "<div class=\"row";
  if (row.Wide) html << " wide";
  if (row.Separated) html << " separated";
  // A list without a unit takes the unit's column too: "Через 5 рядов" is wider than a number.
  if (row.Unit.empty()) html << " unitless";
  html << "\"";
  // A row that is not shown is still written in full, so its inputs exist in the page while the
  // group is collapsed.
  if (!shown) html << " hidden";
  html << ">";
  if (row.Box) {
    const std::string box = Id(*row.Box);
    html << "<span class=\"caption box\"><input type=\"checkbox\" id=\"" << box << "\" name=\""
         << box << "\"";
    if (form.Ticked(*row.Box)) html << " checked";
    NameStateAndHint(html, form, *row.Box, row.Description);
    html << "><label for=\"" << box << "\">";
    html.Text(c::kTotalAreaBox) << "</label></span>";
  } else {
    Caption(html, row);
  }
  Input(html, form, row);
  if (!row.Unit.empty()) {
    // Hidden from screen readers because the input's aria-label already ends with the unit.
    html << "<span class=\"unit\" aria-hidden=\"true\">";
    html.Text(row.Unit) << "</span>";
  }
  // Both buttons come before both paragraphs, so the hints follow the row's controls. The box and
  // its field have separate hints with separate ids.
  if (row.Box) HintToggle(html, *row.Box, row.Description);
  HintToggle(html, row.Input, row.Name);
  if (row.Box) HintParagraph(html, *row.Box);
  HintParagraph(html, row.Input);
  html << "</div>";
}

}  // namespace

// The span refers to the constant table, so callers own nothing and may keep it while the program
// runs.
std::span<const FormGroup> FormGroups() {
  return kGroups;
}

std::string WindowTitle() {
  return "Калькулятор полистиролбетонных блоков. Версия " + ReadVersionText();
}

std::string SiteLink() {
  // The qualification is needed: an unqualified SiteLink would find this function, which takes no
  // argument, and hide the outer one.
  return blockcalc::SiteLink(ReadVersionText());
}

std::string FormHtml() {
  const EstimateForm form;
  Html html;
  for (const FormGroup& group : kGroups) {
    html << "<fieldset class=\"group\" id=\"" << group.Id << "\"";
    if (group.Counted) html << " data-counted";
    html << "><legend>";
    html.Text(group.Caption) << "</legend>";
    // Groups without a count are always open. For a collapsed one, `first` lets only the count row
    // through as shown.
    const bool open = !group.Counted || form.Expanded(*group.Counted);
    bool first = true;
    for (const FormRow& row : group.Rows) {
      Row(html, form, row, open || first);
      first = false;
    }
    html << "</fieldset>";
  }
  return html.Take();
}

// Works byte by byte, which leaves UTF-8 intact because the bytes of a multi-byte character never
// equal these four ASCII signs. The apostrophe passes unchanged, so attribute values must be
// written in double quotes.
std::string HtmlEscape(std::string_view text) {
  std::string out;
  // Only a lower bound: each replacement is longer than the character it stands for, and the
  // string grows as needed.
  out.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

}  // namespace blockcalc::web
