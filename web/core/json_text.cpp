#include "web/core/json_text.h"

#include <cstdio>

namespace blockcalc::web {

namespace {

// How many bytes of `text` from `at` make one well-formed UTF-8 character; 0 where they do not,
// and `taken` then says how many bytes begin the character that is broken or cut short: the
// bytes a browser's decoder replaces by one U+FFFD.
std::size_t CharacterLength(std::string_view text, std::size_t at, std::size_t& taken) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  }
  taken = 1;
  if (length == 0) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (at + k >= text.size()) return 0;
    const unsigned char next = byte(k);
    if (k == 1 ? next < low || next > high : next < 0x80 || next > 0xBF) return 0;
    taken = k + 1;
  }
  return length;
}

}  // namespace

void JsonText::AppendString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      std::size_t taken = 0;
      if (const std::size_t length = CharacterLength(text, i, taken); length > 0) {
        out.append(text.substr(i, length));
        i += length;
      } else {
        // JSON text is Unicode: bytes that are no UTF-8 become U+FFFD, as a browser decodes
        // them and as the estimate file is written.
        out += "\xEF\xBF\xBD";
        i += taken;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
    ++i;
  }
  out += '"';
}

// For {"a":1,"b":2}, Key("a") marks the object as written, Int(1) only clears the flag, and
// Key("b") finds the mark and adds the comma.
void JsonText::Separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!written_.empty()) {
    if (written_.back()) text_ += ',';
    written_.back() = true;
  }
}

JsonText& JsonText::BeginObject() {
  Separate();
  text_ += '{';
  written_.push_back(false);
  return *this;
}

JsonText& JsonText::EndObject() {
  text_ += '}';
  // Needs a matching BeginObject(): pop_back on an empty vector is undefined.
  written_.pop_back();
  return *this;
}

JsonText& JsonText::BeginArray() {
  Separate();
  text_ += '[';
  written_.push_back(false);
  return *this;
}

JsonText& JsonText::EndArray() {
  text_ += ']';
  written_.pop_back();
  return *this;
}

JsonText& JsonText::Key(std::string_view key) {
  Separate();
  AppendString(text_, key);
  text_ += ':';
  afterKey_ = true;
  return *this;
}

JsonText& JsonText::String(std::string_view text) {
  Separate();
  AppendString(text_, text);
  return *this;
}

JsonText& JsonText::Bool(bool value) {
  Separate();
  text_ += value ? "true" : "false";
  return *this;
}

JsonText& JsonText::Int(long long value) {
  Separate();
  text_ += std::to_string(value);
  return *this;
}

JsonText& JsonText::Null() {
  Separate();
  text_ += "null";
  return *this;
}

JsonText& JsonText::Strings(const std::vector<std::string>& texts) {
  BeginArray();
  for (const std::string& text : texts) String(text);
  return EndArray();
}

}  // namespace blockcalc::web
