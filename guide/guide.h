#pragma once

// The user's guide (docs/guide.md) as both front ends show it: its name, and the anchors of
// its sections, which its table of contents links to. The anchors are the same in the
// program's guide window, on the site's guide page, and where a Git forge shows the Markdown
// (it makes its anchors from the headings by the same rule), so the contents work wherever
// the guide is read.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace blockcalc {

// What the menu item, the window's title and the page's title call it.
inline constexpr std::string_view kGuideName = "Руководство";

// A heading's anchor, from its UTF-8 text: Latin and Russian letters lowered, digits, '-' and
// '_' kept, each blank made a '-', and everything else (punctuation, quotes, dashes, signs
// such as ² or №) left out: "Толщина стен, бл." gives "толщина-стен-бл". Letters of other
// alphabets are left out too: the guide's headings are Russian, with a Latin word or two.
inline std::string SectionAnchor(std::string_view heading) {
  std::string anchor;
  const auto append = [&anchor](char32_t c) {
    if (c < 0x80) {
      anchor += static_cast<char>(c);
    } else {
      anchor += static_cast<char>(0xC0 | (c >> 6));
      anchor += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (std::size_t at = 0; at < heading.size();) {
    const auto byte = static_cast<unsigned char>(heading[at]);
    // One code point; a byte that starts none is skipped.
    char32_t c = byte;
    std::size_t length = 1;
    if (byte >= 0xC0 && byte < 0xE0) {
      c = byte & 0x1F;
      length = 2;
    } else if (byte >= 0xE0 && byte < 0xF0) {
      c = byte & 0x0F;
      length = 3;
    } else if (byte >= 0xF0 && byte < 0xF8) {
      c = byte & 0x07;
      length = 4;
    } else if (byte >= 0x80) {
      ++at;
      continue;
    }
    bool whole = at + length <= heading.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      const auto next = static_cast<unsigned char>(heading[at + i]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!whole) {
      ++at;
      continue;
    }
    at += length;
    if (c >= 'A' && c <= 'Z') {
      append(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      append(c);
    } else if (c == ' ') {
      append('-');
    } else if (c >= 0x0410 && c <= 0x042F) {  // А..Я
      append(c + 0x20);
    } else if (c >= 0x0400 && c <= 0x040F) {  // Ѐ..Џ, Ё among them
      append(c + 0x50);
    } else if (c >= 0x0430 && c <= 0x045F) {  // а..я, ѐ..џ
      append(c);
    }
  }
  return anchor;
}

// The anchors of one document's headings, in their order: a heading whose anchor an earlier
// one has already gets "-1", "-2", … after it.
class SectionAnchors {
 public:
  std::string Next(std::string_view heading) {
    const std::string plain = SectionAnchor(heading);
    std::string anchor = plain;
    while (seen_.count(anchor)) anchor = plain + '-' + std::to_string(++seen_[plain]);
    seen_.emplace(anchor, 0);
    return anchor;
  }

 private:
  // Each anchor given, with the last number put after it.
  std::map<std::string, int> seen_;
};

}  // namespace blockcalc
