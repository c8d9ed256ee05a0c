#pragma once

// UTF-8 texts as the window's fields hold them, which count UTF-16 code units: a character
// beyond the basic plane takes two.

#include <cstddef>
#include <string_view>

namespace blockcalc::utf8 {

// Whether `text` is UTF-8 as a strict decoder takes it: no byte sequence cut short, no
// overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsValid(std::string_view text);

// The code point that starts at `text[at]` of a valid UTF-8 text; `at` moves past it.
char32_t Next(std::string_view text, std::size_t& at);

// How many UTF-16 code units the valid UTF-8 `text` takes.
std::size_t Utf16Length(std::string_view text);

// The longest start of the valid UTF-8 `text` that takes at most `units` UTF-16 code units;
// never cuts a character in half.
std::string_view CutToUtf16Length(std::string_view text, std::size_t units);

// Whether a code point is a blank as the window trims texts: the ASCII and Latin-1 spaces and
// controls for tab, line and page breaks, and the Unicode space, line and paragraph
// separators.
bool IsBlank(char32_t c);

}  // namespace blockcalc::utf8
