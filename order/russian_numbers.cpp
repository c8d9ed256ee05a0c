#include "order/russian_numbers.h"

#include <algorithm>
#include <vector>

namespace blockcalc::order_detail {

namespace {

std::string Digits(std::uint64_t n) {
  return std::to_string(n);
}

std::string GroupThousands(const std::string& digits, std::string_view space) {
  std::string out;
  const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits, 0, first);
  for (std::size_t at = first; at < digits.size(); at += 3) {
    out.append(space);
    out.append(digits, at, 3);
  }
  return out;
}

std::uint64_t PowerOfTen(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::string Scaled(std::uint64_t scaled, int decimals, bool keepZeros, std::string_view space) {
  const std::uint64_t unit = PowerOfTen(decimals);
  std::string text = GroupThousands(Digits(scaled / unit), space);
  if (decimals == 0) return text;
  std::string fraction = Digits(scaled % unit);
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  if (!keepZeros) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  if (!fraction.empty()) text += "," + fraction;
  return text;
}

std::uint64_t Magnitude(std::int64_t n) {
  return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// The code points of a UTF-8 text, as far as a number needs them: anything not ASCII is one
// code point that no number has, except the spaces and the minus a number may carry.
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      out.push_back(c);
      ++at;
      continue;
    }
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - at);
    const std::string_view sequence = text.substr(at, length);
    if (sequence == "\u00A0") {
      out.push_back(0x00A0);
    } else if (sequence == "\u202F") {
      out.push_back(0x202F);
    } else if (sequence == "\u2212") {
      out.push_back(0x2212);
    } else {
      out.push_back(0xFFFD);
    }
    at += length;
  }
  return out;
}

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

bool IsGroupSpace(char32_t c) {
  return c == ' ' || c == 0x00A0 || c == 0x202F;
}

bool IsBlank(char32_t c) {
  return IsGroupSpace(c) || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The whole part: digits, or groups of three after the first, a space between.
bool IsWholePart(const std::vector<char32_t>& text) {
  if (text.empty()) return false;
  const bool grouped = std::any_of(text.begin(), text.end(), IsGroupSpace);
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++run;
    } else if (IsGroupSpace(text[i])) {
      if (run == 0 || run > 3 || (i > run && run != 3)) return false;
      run = 0;
    } else {
      return false;
    }
  }
  return grouped ? run == 3 : run > 0;
}

TypedNumber Read(std::vector<char32_t> text, int decimals) {
  while (!text.empty() && IsBlank(text.front())) text.erase(text.begin());
  while (!text.empty() && IsBlank(text.back())) text.pop_back();
  if (text.empty()) return {};
  using Kind = TypedNumber::Kind;
  if (text.front() == '-' || text.front() == 0x2212) {
    const TypedNumber rest = Read({text.begin() + 1, text.end()}, decimals);
    if (rest.What == Kind::Number || rest.What == Kind::TooManyDecimals) return {Kind::Negative};
    return {Kind::NotANumber};
  }
  const auto mark =
      std::find_if(text.begin(), text.end(), [](char32_t c) { return c == ',' || c == '.'; });
  const std::vector<char32_t> whole(text.begin(), mark);
  const std::vector<char32_t> fraction(mark == text.end() ? text.end() : mark + 1, text.end());
  const bool fractionDigits =
      mark == text.end() ||
      (!fraction.empty() && std::all_of(fraction.begin(), fraction.end(), IsDigit));
  if (!IsWholePart(whole) || !fractionDigits) {
    // Spaces in the wrong places of what would be a number otherwise.
    std::vector<char32_t> joined;
    for (const char32_t c : text) {
      if (!IsBlank(c)) joined.push_back(c);
    }
    if (joined.size() != text.size()) {
      const TypedNumber without = Read(joined, decimals);
      if (without.What == Kind::Number || without.What == Kind::TooManyDecimals) {
        return {Kind::BadGroups};
      }
    }
    return {Kind::NotANumber};
  }
  std::size_t significant = fraction.size();
  while (significant > 0 && fraction[significant - 1] == '0') --significant;
  if (significant > static_cast<std::size_t>(decimals)) return {Kind::TooManyDecimals};
  std::uint64_t scaled = 0;
  bool tooLarge = false;
  const auto append = [&](char32_t digit) {
    if (tooLarge) return;
    scaled = scaled * 10 + (digit - '0');
    if (scaled >= kTooLarge) tooLarge = true;
  };
  for (const char32_t c : whole) {
    if (IsDigit(c)) append(c);
  }
  for (int i = 0; i < decimals; ++i) {
    append(static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)]
                                                         : U'0');
  }
  return {Kind::Number, tooLarge ? kTooLarge : scaled};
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
  return Read(Decode(text), decimals);
}

}  // namespace blockcalc::order_detail
