#pragma once

// A small writer of JSON text: what the page's core hands the page is a JSON value, built here
// without a library, since it only ever writes.

#include <string>
#include <string_view>
#include <vector>

namespace blockcalc::web {

class JsonText {
 public:
  // A text as a JSON string: quotes, backslashes and control characters escaped, the rest
  // UTF-8 as it is, and each broken UTF-8 sequence one U+FFFD.
  static void AppendString(std::string& out, std::string_view text);

  JsonText& BeginObject();
  JsonText& EndObject();
  JsonText& BeginArray();
  JsonText& EndArray();
  // The key of the next value in an object.
  JsonText& Key(std::string_view key);
  JsonText& String(std::string_view text);
  JsonText& Bool(bool value);
  JsonText& Int(long long value);
  JsonText& Null();
  JsonText& Strings(const std::vector<std::string>& texts);

  const std::string& Text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  void Separate();

  std::string text_;
  // Per open object or array: whether a value has been written in it yet.
  std::vector<bool> written_;
  bool afterKey_ = false;
};

}  // namespace blockcalc::web
