#pragma once

// The program's version as its window title and site link show it: read from the version
// resource of the running executable, as an 8-bit text in the system's ANSI code page
// (plain ASCII for this program's own resource). Empty when there is no version to read.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace blockcalc {

// The queries ReadVersionText makes of a version resource; each one may fail.
class VersionInfoSource {
 public:
  virtual ~VersionInfoSource() = default;

  // The value of "\VarFileInfo\Translation": pairs of 16-bit little-endian words, language
  // then code page.
  virtual std::optional<std::vector<std::uint8_t>> Translation() const = 0;

  // A string value by its sub-block path, e.g. "\StringFileInfo\041904E3\FileVersion",
  // without its terminating zero.
  virtual std::optional<std::string> String(const std::string& subBlock) const = 0;
};

// The key of a string table: language x 65536 + code page as eight upper-case hexadecimal
// digits, 0x0419 and 0x04E3 giving "041904E3".
std::string StringTableKey(std::uint16_t language, std::uint16_t codePage);

// The file version of the first translation's string table, or its product name where the
// file version is missing; empty when the translation is missing or too short or neither
// value is there.
std::string ReadVersionText(const VersionInfoSource& source);

// The version text of the running program, read afresh on every call. On Windows from the
// executable's version resource; elsewhere the version the program was built as.
std::string ReadVersionText();

}  // namespace blockcalc
