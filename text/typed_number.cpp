/*
 * Turns typed UTF-8 text into plain ASCII digits or a reason why it is no number. The bytes are
 * validated, then decoded to code points, and Read trims and classifies them, calling itself again
 * on what follows a minus or on the text without its blanks.
 */
#include "text/typed_number.h"

#include <algorithm>

#include "text/utf8_text.h"

namespace blockcalc {

namespace {

using Kind = TypedNumberText::Kind;

bool IsDigit(char32_t c) {
  return c >= '0' && c <= '9';
}

bool IsGroupSpace(char32_t c) {
  return c == 0x0020 || c == 0x00A0 || c == 0x202F;
}

// The whole part: digits, or groups of three after the first, a space between.
bool IsWholePart(std::u32string_view text) {
  if (text.empty()) return false;
  const bool grouped = std::any_of(text.begin(), text.end(), IsGroupSpace);
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++run;
    } else if (IsGroupSpace(text[i])) {
      // i > run holds for every group but the first, which may have one to three digits; the later
      // ones need exactly three. In «1 234 567» the second space comes at i = 5 with run = 3.
      if (run == 0 || run > 3 || (i > run && run != 3)) return false;
      run = 0;
    } else {
      return false;
    }
  }
  return grouped ? run == 3 : run > 0;
}

TypedNumberText Read(std::u32string_view text) {
  while (!text.empty() && utf8::IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && utf8::IsBlank(text.back())) text.remove_suffix(1);
  if (text.empty()) return {};
  if (text.front() == U'-' || text.front() == 0x2212) {
    // A lone minus, a second minus or badly grouped digits after the first all end as NotANumber.
    return {Read(text.substr(1)).What == Kind::Number ? Kind::Negative : Kind::NotANumber, {}};
  }
  // A second mark stays in the fraction and fails its digit test, so «1,234.5» is no number.
  const std::size_t mark = text.find_first_of(U".,");
  const std::u32string_view whole = text.substr(0, mark);
  const std::u32string_view fraction =
      mark == text.npos ? std::u32string_view() : text.substr(mark + 1);
  const bool fractionDigits =
      mark == text.npos ||
      (!fraction.empty() && std::all_of(fraction.begin(), fraction.end(), IsDigit));
  if (IsWholePart(whole) && fractionDigits) {
    // Only ASCII digits and the point are left.
    std::string plain;
    for (const char32_t c : whole) {
      if (IsDigit(c)) plain += static_cast<char>(c);
    }
    if (mark != text.npos) {
      plain += '.';
      for (const char32_t c : fraction) plain += static_cast<char>(c);
    }
    return {Kind::Number, std::move(plain)};
  }
  // Spaces in the wrong places of what would be a number otherwise.
  std::u32string joined;
  for (const char32_t c : text) {
    if (!utf8::IsBlank(c)) joined += c;
  }
  // The size check ends the recursion: joined has no blanks left, so the inner call stops here.
  if (joined.size() != text.size() && Read(joined).What == Kind::Number) {
    return {Kind::BadGroups, {}};
  }
  return {Kind::NotANumber, {}};
}

}  // namespace

TypedNumberText ReadTypedNumberText(std::string_view text) {
  // Next does not check the bytes it decodes, so invalid text has to be turned away first.
  if (!utf8::IsValid(text)) return {Kind::NotANumber, {}};
  std::u32string decoded;
  for (std::size_t at = 0; at < text.size();) decoded += utf8::Next(text, at);
  return Read(decoded);
}

}  // namespace blockcalc
