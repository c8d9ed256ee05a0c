/*
 * Appends JSON to one string in the order of the calls, with no tree in between. Begin calls push
 * an entry on a stack and End calls pop it; keys and values go through Separate(), which decides
 * from that stack and the after-key flag whether a comma is due.
 */
#include "web/core/json_text.h"

#include <cstdio>

namespace blockcalc::web {

void JsonText::AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test below
    // 0x20; as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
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
