// The engine's results must not depend on the x87 control word its caller leaves behind:
// Windows x64 starts a thread with 53-bit precision, and other code may change the rounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/estimate.h"
#include "engine/numbers.h"
#include "engine/x87_control.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

// All with every exception masked.
constexpr std::uint16_t kExtendedNearest = 0x037F;  // Linux, and the MinGW-w64 main thread
constexpr std::uint16_t kDoubleNearest = 0x027F;    // a thread that Windows x64 starts
constexpr std::uint16_t kExtendedUpward = 0x0B7F;
constexpr std::uint16_t kSingleTowardZero = 0x0C7F;

class ControlWordScope {
 public:
  explicit ControlWordScope(std::uint16_t word) : saved_(X87ControlWord()) {
    SetX87ControlWord(word);
  }
  ~ControlWordScope() { SetX87ControlWord(saved_); }

 private:
  std::uint16_t saved_;
};

std::string Hex(const void* data, std::size_t size) {
  std::string out;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = size; i-- > 0;) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", bytes[i]);
    out += buf;
  }
  return out;
}

std::string Hex(double d) {
  return Hex(&d, sizeof d);
}
// The ten bytes of the 80-bit format, without the padding.
std::string Hex(Ext x) {
  const long double v = x.value();
  return Hex(&v, 10);
}

using fixtures::StartValues;

std::string Digest(const EstimateOutcome& out) {
  std::string s = Hex(&out.Result, sizeof out.Result);
  s += " stage " + std::to_string(static_cast<int>(out.Completed));
  if (out.Fault) s += std::string(" ") + out.Fault->what();
  return s;
}

// Noinline with volatile operands, so the division runs under the word set at the call.
[[gnu::noinline]] std::string RawThird() {
  volatile long double one = 1;
  volatile long double three = 3;
  return Hex(Ext(one / three));
}

struct PrecisionCase {
  const char* name;
  std::function<std::string()> run;
  // The result under extended precision, to nearest, where a known answer pins it down.
  const char* expected = nullptr;
};

void PrintTo(const PrecisionCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryPointPrecisionTest : public testing::TestWithParam<PrecisionCase> {};

TEST(X87ControlTest, ChangedControlWordReallyChangesRawArithmetic) {
  std::string extended;
  {
    const ControlWordScope word(kExtendedNearest);
    extended = RawThird();
  }
  const ControlWordScope word(kDoubleNearest);
  EXPECT_EQ(extended, "3ffdaaaaaaaaaaaaaaab");
  EXPECT_EQ(RawThird(), "3ffdaaaaaaaaaaaaa800");
}

TEST_P(EntryPointPrecisionTest, SameResultWhateverTheCallerLeft) {
  std::string reference;
  {
    const ControlWordScope word(kExtendedNearest);
    reference = GetParam().run();
  }
  if (GetParam().expected) {
    EXPECT_EQ(reference, GetParam().expected);
  }
  for (const std::uint16_t callers : {kDoubleNearest, kExtendedUpward, kSingleTowardZero}) {
    const ControlWordScope word(callers);
    EXPECT_EQ(GetParam().run(), reference) << "control word " << std::hex << callers;
    EXPECT_EQ(X87ControlWord(), callers) << "the caller's control word is given back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoints, EntryPointPrecisionTest,
    testing::Values(
        // Rounded to extended first, this lands on the midpoint of two doubles and then goes
        // to the even one; rounded straight to 53 bits it would go up.
        PrecisionCase{"ParseDecimalRoundsTwice",
                      [] { return Hex(ParseDecimal("73786976294838345730")); }, "4410000000000008"},
        PrecisionCase{"ParseDecimalLongMantissa",
                      [] { return Hex(ParseDecimal("1234567890123456789e-25")); }},
        PrecisionCase{"ParseDecimalBigExponent",
                      [] { return Hex(ParseDecimal("9999999999999999999e280")); }},
        PrecisionCase{"RoundToDigitHundredths", [] { return Hex(RoundToDigit(1.23, -2)); }},
        PrecisionCase{"RoundToDigitThousandths", [] { return Hex(RoundToDigit(1.2346, -3)); }},
        PrecisionCase{"RoundToDigitLargestAtUnits",
                      [] { return Hex(RoundToDigit(9223372036854775807.0L - 0.5L, 0)); },
                      "403dfffffffffffffffe"},
        PrecisionCase{"FormatNumberBelowTwoTo64",
                      [] { return FormatNumber(18446744073709551615.0L); }, "1.84467440737096E19"},
        PrecisionCase{"FormatNumberLargestExtended",
                      [] { return FormatNumber(std::numeric_limits<long double>::max()); },
                      "1.18973149535723E4932"},
        PrecisionCase{"ComputeEstimateStartValues",
                      [] { return Digest(ComputeEstimate(StartValues())); }},
        PrecisionCase{"ComputeEstimateFault",
                      [] {
                        EstimateInput in = StartValues();
                        in.BlockHeightMm = 0;
                        in.MortarThicknessMm = 0;
                        return Digest(ComputeEstimate(in));
                      }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(X87ControlTest, FaultGivesTheCallersControlWordBack) {
  const ControlWordScope word(kDoubleNearest);
  EXPECT_THROW(RoundToDigit(1e17, -2), FloatFault);
  EXPECT_EQ(X87ControlWord(), kDoubleNearest);
}

}  // namespace
}  // namespace blockcalc
