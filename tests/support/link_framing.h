#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// A shared link's frame written independently of the program's own writer, so that the
// tests and the fuzzer can build links (and damage them) that the reader must judge.
namespace blockcalc::fixtures {

// CRC-32 bit by bit, as the standard defines it.
inline std::uint32_t Crc32(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const char ch : text) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320 : 0);
  }
  return ~crc;
}

// Base64 with the URL's alphabet and no padding.
inline std::string Base64Url(std::string_view bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    }
    for (std::size_t k = 0; k <= n; ++k) text += kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
  }
  return text;
}

// A link around `body` (the part after the version's "."), with its check.
inline std::string Framed(const std::string& head, const std::string& body) {
  const std::string checked = head + "." + body;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(checked));
  return checked + "." + hex;
}

}  // namespace blockcalc::fixtures
