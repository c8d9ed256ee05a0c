/*
 * Turns scaled integers and exact fractions into Russian-style text, and typed text into scaled
 * integers, with no floating point on the way. Writing splits the whole part from the fraction,
 * groups the thousands and joins the two with a comma; the spaced and plain forms share one
 * routine and differ only in the separator passed in. Reading leaves the syntax to
 * ReadTypedNumberText and then shifts the decimal point digit by digit. Nothing here keeps state
 * between calls.
 */
#include "order/russian_numbers.h"

#include <algorithm>
#include <vector>

#include "text/typed_number.h"

namespace blockcalc::order_detail {

namespace {

std::string Digits(std::uint64_t n) {
  return std::to_string(n);
}

std::string GroupThousands(const std::string& digits, std::string_view space) {
  std::string out;
  // A length divisible by three starts with a full group, so no separator comes first: «12450»
  // starts with 2 digits, «124500» with 3.
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (std::size_t at = first; at < digits.size(); at += 3) {
    out.append(space);
    out.append(digits, at, 3);
  }
  return out;
}

// n must be at most 19: 10^20 no longer fits in 64 bits and would wrap.
std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::string Scaled(std::uint64_t scaled, int decimals, bool keepZeros, std::string_view space) {
  const std::uint64_t unit = PowerOfTen(decimals);
  std::string text = GroupThousands(Digits(scaled / unit), space);
  // Must come before the padding: the remainder «0» is one digit longer than zero places, and the
  // unsigned subtraction below would wrap.
  if (decimals == 0) return text;
  std::string fraction = Digits(scaled % unit);
  // Restores the zeros the remainder lost: 1205 with 2 decimals leaves 5, written «05», giving
  // «12,05».
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  if (!keepZeros) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  if (!fraction.empty()) text += "," + fraction;
  return text;
}

// Negates in unsigned arithmetic because the lowest int64_t has no positive counterpart, and -n
// would overflow.
std::uint64_t Magnitude(std::int64_t n) {
  return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

TypedNumber Scale(const std::string& plain, int decimals) {
  const std::size_t point = plain.find('.');
  const std::string whole = plain.substr(0, point);
  const std::string fraction = point == plain.npos ? std::string() : plain.substr(point + 1);
  // Trailing zeros don't count against the limit: «1.500» passes with 2 decimals and gives 150,
  // while «1.505» is refused.
  std::size_t significant = fraction.size();
  while (significant > 0 && fraction[significant - 1] == '0') --significant;
  if (significant > static_cast<std::size_t>(decimals)) return {TypedNumber::Kind::TooManyDecimals};
  std::uint64_t scaled = 0;
  bool tooLarge = false;
  const auto append = [&](char digit) {
    if (tooLarge) return;
    scaled = scaled * 10 + static_cast<std::uint64_t>(digit - '0');
    // Stopping at 10^18 keeps the next step below 10^19, which still fits in 64 bits; once set,
    // the flag ignores further digits.
    if (scaled >= kTooLarge) tooLarge = true;
  };
  for (const char c : whole) append(c);
  for (int i = 0; i < decimals; ++i) {
    append(static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)]
                                                         : '0');
  }
  return {TypedNumber::Kind::Number, tooLarge ? kTooLarge : scaled};
}

}  // namespace

std::string FormatScaled(std::uint64_t scaled, int decimals, bool keepZeros) {
  return Scaled(scaled, decimals, keepZeros, kNoBreakSpace);
}

std::string PlainScaled(std::uint64_t scaled, int decimals, bool keepZeros) {
  return Scaled(scaled, decimals, keepZeros, {});
}

std::string FormatKopecks(std::int64_t kopecks) {
  return (kopecks < 0 ? "-" : "") + FormatScaled(Magnitude(kopecks), 2, true);
}

std::string PlainKopecks(std::int64_t kopecks) {
  return (kopecks < 0 ? "-" : "") + PlainScaled(Magnitude(kopecks), 2, true);
}

std::string FormatFraction(const Fraction& value, int decimals) {
  std::string digits = (value * Fraction(PowerOfTen(decimals))).RoundedDigits();
  const auto places = static_cast<std::size_t>(decimals);
  // Guarantees a digit before the comma: 0.817 to 3 places arrives as «817» and becomes «0817», so
  // «0,817».
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string fraction = digits.substr(digits.size() - places);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = GroupThousands(digits.substr(0, digits.size() - places), kNoBreakSpace);
  return fraction.empty() ? text : text + "," + fraction;
}

std::string FormatWhole(std::uint64_t n) {
  return FormatScaled(n, 0, false);
}

TypedNumber ReadTypedNumber(std::string_view text, int decimals) {
  const TypedNumberText typed = ReadTypedNumberText(text);
  switch (typed.What) {
    case TypedNumberText::Kind::Empty:
      return {TypedNumber::Kind::Empty};
    case TypedNumberText::Kind::Number:
      return Scale(typed.Plain, decimals);
    case TypedNumberText::Kind::Negative:
      return {TypedNumber::Kind::Negative};
    case TypedNumberText::Kind::BadGroups:
      return {TypedNumber::Kind::BadGroups};
    case TypedNumberText::Kind::NotANumber:
      break;
  }
  return {TypedNumber::Kind::NotANumber};
}

}  // namespace blockcalc::order_detail
