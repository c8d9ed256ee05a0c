#pragma once

// The estimate file: every input of an estimate as the form shows it, as strict, versioned
// JSON. The C++ standard library only, so the same reader runs in the desktop program, in its
// tests under Wine, and in the browser.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "estimate_file/form_values.h"

namespace blockcalc {

// The file's own name for its format, and the newest version of it this program writes and
// reads. Version 2 added the order sheet's settings ("order"); a version 1 file opens with
// their defaults.
inline constexpr char kEstimateFormatName[] = "blockcalc-estimate";
inline constexpr int kEstimateFormatVersion = 2;
// The largest file that is read at all.
inline constexpr std::size_t kMaxEstimateFileBytes = 1 << 20;

// A file that is no estimate this program can open. what() is the reason in Russian (UTF-8),
// as a sentence part without a full stop, naming a field as the window does:
// "нет поля «Периметр ограждающих конструкций → Длина строения»".
class EstimateFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The estimate as the file's bytes: UTF-8 JSON, indented for a person who opens it. A control
// character in a text is written as the blank a field shows it as, so the file opens again.
std::string WriteEstimateFile(const FormValues& values);
// A text as the file keeps it: each control character as that blank.
std::string KeptText(std::string text);

// The estimate a file holds. Strict: the bytes must be UTF-8 JSON of this format, of a
// version not newer than this program's, with every field present once, of its type and
// within what the window's field takes (a text without control characters or half a surrogate
// pair), every order setting one the sheet accepts, and nothing else. Throws
// EstimateFileError.
FormValues ReadEstimateFile(std::string_view bytes);

// The inputs in a few lines of Russian (UTF-8), each value as its field shows it: what a saved
// or printed report says it was calculated for.
std::vector<std::string> DescribeInputs(const FormValues& values);

}  // namespace blockcalc
