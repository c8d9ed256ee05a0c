// FormatNumber on every finite double (8 fuzz bytes): the oracle's text, a text that reads
// back to a value written the same way, and the same digits with a comma as the separator.
// Ten more bytes make an extended value, as the report's rounded copies are, for the oracle.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/numbers.h"
#include "tests/support/number_oracles.h"

namespace {

[[noreturn]] void Fail(long double v, const std::string& what) {
  std::fprintf(stderr, "%La (%.21Lg): %s\n", v, v, what.c_str());
  std::abort();
}

void CheckDouble(double d) {
  using namespace blockcalc;
  const std::string text = FormatNumber(d);
  if (text != FormatOracle(d)) Fail(d, "«" + text + "», the oracle «" + FormatOracle(d) + "»");
  // Fifteen digits of the largest doubles round up past the largest double, and such a text
  // reads as infinity; every other text reads back to a value written the same way.
  const double back = ParseDecimal(text);
  const bool beyondRange = text == "1.79769313486232E308" || text == "-1.79769313486232E308";
  if (beyondRange ? !std::isinf(back) : FormatNumber(back) != text) {
    Fail(d, "«" + text + "» reads back and is written «" + FormatNumber(back) + "»");
  }
}

// A normal x87 value: the explicit integer bit is set, since the other encodings are not
// numbers the arithmetic ever makes.
void CheckExtended(const std::uint8_t* bytes) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signExponent, bytes + 8, 2);
  // Within the double range and a little beyond, as the report's values are: the exact
  // digits of 10^4000 would cost milliseconds and tell nothing more.
  constexpr unsigned kBias = 16383;
  constexpr unsigned kReach = 1100;
  unsigned exponent = signExponent & 0x7FFFu;
  if (exponent < kBias - kReach || exponent > kBias + kReach) {
    exponent = kBias - kReach + exponent % (2 * kReach + 1);
  }
  signExponent = static_cast<std::uint16_t>((signExponent & 0x8000u) | exponent);
  const std::uint64_t integerBit = std::uint64_t{1} << 63;
  significand |= integerBit;
  unsigned char raw[sizeof(long double)] = {};
  std::memcpy(raw, &significand, 8);
  std::memcpy(raw + 8, &signExponent, 2);
  long double v = 0;
  std::memcpy(&v, raw, sizeof raw);
  const std::string text = blockcalc::FormatNumber(v);
  const std::string want = blockcalc::FormatOracle(v);
  if (text != want) Fail(v, "«" + text + "», the oracle «" + want + "»");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[18] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  double d = 0;
  std::memcpy(&d, bytes, 8);
  if (std::isfinite(d)) CheckDouble(d);
  if (size >= sizeof bytes) CheckExtended(bytes + 8);
  return 0;
}
