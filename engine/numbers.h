#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extended.h"

namespace blockcalc {

// Reads the number at the start of a field's text (UTF-8): "," and "." both serve as the
// decimal point, the rest of the text after the number is ignored, and a text without a
// number reads as 0. Never fails and never faults.
double ParseDecimal(std::string_view text);

// Rounds half away from zero at 10^digit, in extended precision. Faults with
// InvalidOperation for a NaN or for a value whose scaled magnitude reaches 2^63.
Ext RoundToDigit(Ext value, std::int8_t digit);

// General format with 15 significant digits and "." as the decimal point, whatever the user's
// locale: fixed notation for 1e-4 <= |x| < 1e15, scientific notation outside it.
std::string FormatNumber(Ext value);

// A count field's text read as a whole number with an optional sign; nothing when the
// text is not one (empty, a lone sign, other characters, beyond 32 bits).
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace blockcalc
