#pragma once

// The order sheet's settings ("Что купить") as the page shows them: a field or a list for each
// setting of the core's table (order/order_settings.h), with its caption, unit, what an empty
// field means, and its hint, in a group per section. The markup is written at build time, so the
// settings show before the page's script has run; the values and refusals come from the core.

#include <string>
#include <string_view>

#include "order/order_settings.h"

namespace blockcalc::web {

// The id of a setting's input on the page: "Order_blockReserve", after its key in the file.
std::string OrderSettingId(OrderSetting setting);

// The name a screen reader gives a setting's input: its caption, and its unit after a comma
// ("Запас на подрезку и бой, %").
std::string OrderSettingLabel(OrderSetting setting);

// The settings' markup: a fieldset per section, each setting in a row as the form's inputs are,
// at its default.
std::string OrderSettingsHtml();

}  // namespace blockcalc::web
