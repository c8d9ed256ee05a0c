/*
 * Validates, decodes, measures and cuts UTF-8 through string views, without allocating. Only
 * IsValid rejects malformed bytes; the other functions that read text rely on it being valid and
 * find where characters start from the lead bytes.
 */
#include "text/utf8_text.h"

namespace blockcalc::utf8 {

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

bool IsValid(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;  // the smallest code point that needs this many bytes
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
      least = 0x10000;
    } else {
      return false;  // a continuation byte first, an overlong two-byte form, or beyond
    }
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (!IsContinuation(byte)) return false;
      code = (code << 6) | (byte & 0x3Fu);
    }
    // The lead byte's range does not rule out every bad form: E0 80 80 decodes to 0, below least,
    // and F4 90 80 80 to 0x110000, past the last code point.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Needs at < text.size(); on valid text it leaves at on the next lead byte, or at the end.
char32_t Next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The shift keeps the lead's own code bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t code = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length && at < text.size(); ++k) {
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
  }
  return code;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16.
    if (!IsContinuation(byte)) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string_view CutToUtf16Length(std::string_view text, std::size_t units) {
  std::size_t taken = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsContinuation(byte)) continue;
    taken += byte >= 0xF0 ? 2 : 1;
    // i is at the lead byte of the character that does not fit, so none is split: with one unit
    // left, a four-byte character is dropped whole.
    if (taken > units) return text.substr(0, i);
  }
  return text;
}

bool IsBlank(char32_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace blockcalc::utf8
