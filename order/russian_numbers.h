#pragma once

// Numbers as a Russian reader writes them, for the order sheet's own texts: a no-break space
// between thousands («12 450,50»), a decimal comma; and numbers as a buyer types them.

#include <cstdint>
#include <string>
#include <string_view>

#include "order/exact_fraction.h"

namespace blockcalc::order_detail {

// The no-break space: between the thousands, and between a number and its unit, so that a
// line never breaks inside an amount.
inline constexpr std::string_view kNoBreakSpace = "\u00A0";

// `scaled` in units of 10^-decimals: «12 450,50» with the zeros kept, «1,8» without them.
std::string FormatScaled(std::uint64_t scaled, int decimals, bool keepZeros);
// The same with no space between the thousands, as a spreadsheet reads a number: «12450,50».
std::string PlainScaled(std::uint64_t scaled, int decimals, bool keepZeros);
// Kopecks as roubles, «12 450,50»; a minus first for a negative amount.
std::string FormatKopecks(std::int64_t kopecks);
std::string PlainKopecks(std::int64_t kopecks);
// An exact value rounded half up to `decimals` and written without trailing zeros, «0,817»;
// of any size.
std::string FormatFraction(const Fraction& value, int decimals);
// A whole number, «1 000 000».
std::string FormatWhole(std::uint64_t n);

// A number as typed (text/typed_number.h, as the comparison reads a price), in units of
// 10^-decimals.
struct TypedNumber {
  enum class Kind {
    Empty,            // nothing but blanks
    Number,           // Scaled holds it
    NotANumber,       // anything else
    Negative,         // a number with a minus
    BadGroups,        // a number but for the spaces inside it
    TooManyDecimals,  // a number with more digits after the comma than `decimals`
  };
  Kind What = Kind::Empty;
  // In units of 10^-decimals, at most kTooLarge.
  std::uint64_t Scaled = 0;
};
// A number beyond what any setting takes reads as this.
inline constexpr std::uint64_t kTooLarge = 1'000'000'000'000'000'000;
TypedNumber ReadTypedNumber(std::string_view text, int decimals);

}  // namespace blockcalc::order_detail
