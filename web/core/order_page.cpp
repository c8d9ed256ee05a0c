#include "web/core/order_page.h"

#include "web/core/form_page.h"

namespace blockcalc::web {

namespace {

void Attribute(std::string& html, std::string_view name, std::string_view value) {
  html += ' ';
  html += name;
  html += "=\"";
  html += HtmlEscape(value);
  html += '"';
}

// What the attributes of a setting's input say: its id and name, its name for a screen
// reader, its refusal (empty until the core refuses it) and its hint as its description, and
// the hint as its tooltip.
void Described(std::string& html, const OrderSettingInfo& info) {
  const std::string id = OrderSettingId(info.Setting);
  Attribute(html, "id", id);
  Attribute(html, "name", id);
  Attribute(html, "aria-label", OrderSettingLabel(info.Setting));
  Attribute(html, "aria-describedby", id + "-refusal " + id + "-hint");
  Attribute(html, "title", info.Hint);
}

void Input(std::string& html, const OrderSettingInfo& info) {
  if (info.Kind == OrderSettingKind::List) {
    html += "<select";
    Described(html, info);
    html += '>';
    for (std::size_t i = 0; i < info.Items.size(); ++i) {
      html += "<option value=\"" + std::to_string(i) + "\"";
      if (static_cast<int>(i) == info.DefaultItem) html += " selected";
      html += '>';
      html += HtmlEscape(info.Items[i]);
      html += "</option>";
    }
    html += "</select>";
    return;
  }
  // Lengths are typed with words and signs ("1,0–3,0 через 0,1"): the full keyboard.
  html += "<input type=\"text\"";
  Attribute(html, "inputmode", info.Kind == OrderSettingKind::Lengths ? "text" : "decimal");
  html += " autocomplete=\"off\" spellcheck=\"false\"";
  Attribute(html, "value", info.Default);
  if (!info.WhenEmpty.empty()) Attribute(html, "placeholder", info.WhenEmpty);
  Described(html, info);
  html += '>';
}

void Row(std::string& html, const OrderSettingInfo& info) {
  const std::string id = OrderSettingId(info.Setting);
  html += info.Unit.empty() ? "<div class=\"row unitless\">" : "<div class=\"row\">";
  html += "<label class=\"caption\" for=\"" + id + "\">";
  html += HtmlEscape(info.Caption);
  html += "</label>";
  Input(html, info);
  if (!info.Unit.empty()) {
    html += "<span class=\"unit\" aria-hidden=\"true\">";
    html += HtmlEscape(info.Unit);
    html += "</span>";
  }
  // The hint's button out of the tab order, as the form's: Tab goes from setting to setting.
  html += "<button type=\"button\" class=\"hint-toggle\" tabindex=\"-1\" data-hint=\"" + id +
          "-hint\" aria-controls=\"" + id + "-hint\" aria-expanded=\"false\"";
  Attribute(html, "aria-label", "Подсказка: " + OrderSettingLabel(info.Setting));
  html += ">?</button>";
  html += "<p class=\"refusal\" id=\"" + id + "-refusal\" hidden></p>";
  html += "<p class=\"hint\" id=\"" + id + "-hint\" hidden>";
  html += HtmlEscape(info.Hint);
  html += "</p></div>";
}

}  // namespace

std::string OrderSettingId(OrderSetting setting) {
  return "Order_" + std::string(InfoOf(setting).Key);
}

std::string OrderSettingLabel(OrderSetting setting) {
  const OrderSettingInfo& info = InfoOf(setting);
  std::string label(info.Caption);
  if (!info.Unit.empty()) {
    label += ", ";
    label += info.Unit;
  }
  return label;
}

std::string OrderSettingsHtml() {
  std::string html;
  for (const OrderSection section : kOrderSections) {
    html += "<fieldset class=\"group\"><legend>";
    html += HtmlEscape(OrderSectionCaption(section));
    html += "</legend>";
    for (const OrderSettingInfo& info : kOrderSettings) {
      if (info.Section == section) Row(html, info);
    }
    html += "</fieldset>";
  }
  return html;
}

}  // namespace blockcalc::web
