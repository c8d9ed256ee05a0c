// ParseDecimal on arbitrary bytes: bit for bit what the C-library oracle reads, 0 where the
// text holds no number, and never a crash or undefined behaviour.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/numbers.h"
#include "tests/support/number_oracles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double got = blockcalc::ParseDecimal(text);
  const double want = blockcalc::ParseOracle(text);
  if (!blockcalc::SameReading(got, want)) {
    std::fprintf(stderr, "«%s» read %a, the oracle %a\n", text.c_str(), got, want);
    std::abort();
  }
  // Without a digit the only numbers are the signed words; anything else reads as +0.
  if (text.find_first_of("0123456789") == std::string::npos && std::isfinite(got) &&
      std::bit_cast<std::uint64_t>(got) != 0) {
    std::fprintf(stderr, "«%s» holds no digit but read %a\n", text.c_str(), got);
    std::abort();
  }
  return 0;
}
