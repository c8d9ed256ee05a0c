#include "version/version_text.h"

#include <cstdio>

namespace blockcalc {

std::string StringTableKey(std::uint16_t language, std::uint16_t codePage) {
  const std::uint32_t key = std::uint32_t{language} << 16 | codePage;
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(key));
  return text;
}

std::string ReadVersionText(const VersionInfoSource& source) {
  const auto translation = source.Translation();
  if (!translation || translation->size() < 4) return {};
  // Only the first pair counts, however many the list holds.
  const auto& t = *translation;
  const auto language = static_cast<std::uint16_t>(t[0] | t[1] << 8);
  const auto codePage = static_cast<std::uint16_t>(t[2] | t[3] << 8);
  const std::string table = "\\StringFileInfo\\" + StringTableKey(language, codePage) + "\\";

  std::string text;
  if (auto productName = source.String(table + "ProductName")) text = std::move(*productName);
  // The file version wins whenever it is there.
  if (auto fileVersion = source.String(table + "FileVersion")) text = std::move(*fileVersion);
  return text;
}

}  // namespace blockcalc
