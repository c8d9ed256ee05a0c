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

// General format with 15 significant digits, FormatDecimalSeparator as the separator,
// fixed notation for 1e-4 <= |x| < 1e15 and scientific notation outside it.
std::string FormatNumber(long double value);

// The separator FormatNumber writes: the user's decimal symbol between calculations,
// "." during one. Process-wide and touched only by the UI thread.
extern char32_t FormatDecimalSeparator;

// Holds FormatDecimalSeparator at "." for its lifetime and puts the saved one back on
// every way out, a fault included.
class PointSeparatorScope {
 public:
  PointSeparatorScope() : saved_(FormatDecimalSeparator) { FormatDecimalSeparator = U'.'; }
  ~PointSeparatorScope() { FormatDecimalSeparator = saved_; }
  PointSeparatorScope(const PointSeparatorScope&) = delete;
  PointSeparatorScope& operator=(const PointSeparatorScope&) = delete;

 private:
  char32_t saved_;
};

// A count field's text read as a whole number with an optional sign; nothing when the
// text is not one (empty, a lone sign, other characters, beyond 32 bits).
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

}  // namespace blockcalc
