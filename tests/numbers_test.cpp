// Reading, rounding and writing numbers: the cases a user meets in the fields and the report.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/numbers.h"
#include "tests/support/rounding_examples.h"

namespace blockcalc {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// An extended value no double holds, by its sign-and-exponent and its significand, so that the
// tables mean the same bits where long double is not the 80-bit type.
Ext Extended(std::uint16_t signExponent, std::uint64_t significand) {
#ifdef BLOCKCALC_PORTABLE_EXT
  // The portable build makes the value from the same two fields the native branch copies in, so
  // one row of a table gives the same bits in both builds.
  return Ext(Float80::FromBits(signExponent, significand));
#else
  // Clearing the whole object first gives the bytes beyond the ten written below a fixed content.
  // The copies rely on the little-endian x87 layout: eight bytes of significand, then two of sign
  // and exponent. For example 0x3FFF with 1 << 63 is 1.0.
  long double v = 0;
  std::memcpy(&v, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + sizeof significand, &signExponent,
              sizeof signExponent);
  return v;
#endif
}

// The inverse of Extended. Comparing the pair is stricter than comparing values: it tells -0 from
// 0, and it shows a difference in the last bit that fifteen printed digits would hide.
std::pair<std::uint16_t, std::uint64_t> BitsOf(Ext x) {
#ifdef BLOCKCALC_PORTABLE_EXT
  return {x.bits().SignExponent(), x.bits().Significand()};
#else
  const long double v = x.value();
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  // Just the ten bytes that carry the value are copied out, so padding in the native type cannot
  // make two equal numbers look different.
  std::memcpy(&significand, &v, sizeof significand);
  std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v) + sizeof significand,
              sizeof signExponent);
  return {signExponent, significand};
#endif
}

// One row of the reading table. The name becomes the end of the test's name, so it must be unique
// within the table and hold only letters, digits or underscores.
struct ParseCase {
  const char* name;
  const char* text;
  double expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name; without
// it a failing row would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseDecimalTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, ReadsTheLeadingNumber) {
  const ParseCase& c = GetParam();
  const double got = ParseDecimal(c.text);
  // Bit for bit: the sign of a zero matters as much as the last digit.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expected))
      << "text «" << c.text << "» read as " << got;
}

// The reader takes the longest number at the start and ignores the rest, and it never reports
// failure: a text with no number gives 0. So "1,000.5" is 1, because the comma is already the
// decimal point and the second point ends the number, and "0x1A" is 0, because reading stops at
// the x.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimalTest,
    testing::Values(
        ParseCase{"Integer", "7", 7}, ParseCase{"DecimalComma", "7,5", 7.5},
        ParseCase{"DecimalPoint", "7.5", 7.5}, ParseCase{"LeadingBlank", " 7.5", 7.5},
        ParseCase{"AllBlanksSkipped", "\t\n\v\f\r 2", 2},
        ParseCase{"NoBreakSpaceIsNotBlank",
                  "\xC2\xA0"
                  "2",
                  0},
        ParseCase{"TrailingUnitIgnored", "3.6 кг", 3.6}, ParseCase{"Minus", "-3", -3},
        ParseCase{"Plus", "+3", 3}, ParseCase{"LeadingPoint", ".5", 0.5},
        ParseCase{"TrailingPoint", "5.", 5}, ParseCase{"LeadingZeros", "05.50", 5.5},
        ParseCase{"SecondPointEnds", "1.2.3", 1.2}, ParseCase{"Exponent", "1e3", 1000},
        ParseCase{"NegativeExponent", "1E-2", 0.01}, ParseCase{"BareE", "1e", 1},
        ParseCase{"ESignWithoutDigits", "1e+", 1}, ParseCase{"ZeroComma", "0,5", 0.5},
        ParseCase{"Empty", "", 0}, ParseCase{"LoneSign", "-", 0}, ParseCase{"LonePoint", ".", 0},
        ParseCase{"SignPoint", "-.", 0}, ParseCase{"Word", "abc", 0},
        ParseCase{"ExponentOnly", "e5", 0}, ParseCase{"NoHex", "0x1A", 0},
        ParseCase{"LowerInf", "inf", 0}, ParseCase{"InfWithoutSign", "INF", 0},
        ParseCase{"MixedCaseInf", "-Inf", 0}, ParseCase{"MinusInf", "-INF", -kInf},
        ParseCase{"PlusInfinity", "+INFINITY", kInf}, ParseCase{"BeyondDouble", "1e400", kInf},
        ParseCase{"BeyondDoubleNegative", "-1e400", -kInf}, ParseCase{"BelowSmallest", "1e-400", 0},
        ParseCase{"NegativeZero", "-0", -0.0}, ParseCase{"NegativeUnderflow", "-1e-400", -0.0},
        ParseCase{"ThousandsSeparatorComma", "1,000.5", 1}, ParseCase{"ThousandsBlank", "1 500", 1},
        ParseCase{"LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        ParseCase{"SmallestSubnormal", "4.9406564584124654e-324",
                  std::numeric_limits<double>::denorm_min()},
        // Digits after the 19th only move the exponent: 1.0000000000000000005 is cut to
        // 1.000000000000000000 and reads as exactly 1.
        ParseCase{"TwentiethDigitIgnored", "1.0000000000000000009", 1},
        ParseCase{"DigitsBeyondNineteenScale", "12345678901234567890123", 1.2345678901234568e22},
        ParseCase{"HugeExponentTextSaturates", "1e99999999999999999999999", kInf},
        ParseCase{"ExponentBalancesLongFraction", "0.00000000000000000000000000000000000000001e41",
                  1},
        ParseCase{"Tenth", "0.1", 0.1}),
    [](const auto& row) { return std::string(row.param.name); });

// Kept out of the table because that compares every bit, while here just the sign of the NaN is
// fixed. As with INF, the word counts as a number when it carries a sign; bare "NAN" reads as 0.
TEST(ParseDecimalTest, SignedNotANumber) {
  const double minus = ParseDecimal("-NAN");
  const double plus = ParseDecimal("+NAN");
  EXPECT_TRUE(std::isnan(minus));
  EXPECT_TRUE(std::signbit(minus));
  EXPECT_TRUE(std::isnan(plus));
  EXPECT_FALSE(std::signbit(plus));
  EXPECT_EQ(ParseDecimal("NAN"), 0);
}

struct RoundCase {
  const char* name;
  Ext value;
  // The power of ten of the last place kept: -2 for hundredths, 0 for units. It is narrowed to
  // eight bits at the call, so a row must stay within -128 to 127.
  int digit;
  const char* expected;  // as the report writes it
};

void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << c.name;
}

class RoundToDigitTest : public testing::TestWithParam<RoundCase> {};

// The result is checked through FormatNumber, which keeps fifteen significant digits. A slip in
// the last bits would pass here; FactorsAreFormedInExtendedPrecision looks at those.
TEST_P(RoundToDigitTest, RoundsHalfAwayFromZero) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(FormatNumber(RoundToDigit(c.value, static_cast<std::int8_t>(c.digit))), c.expected);
}

// Joins the shared examples with a row of its own at the upper limit: 2^63 - 1.5 lies halfway,
// goes away from zero to 2^63 - 1, and that is the largest signed 64-bit integer. The fault table
// below starts one step further, at 2^63.
std::vector<RoundCase> RoundCases() {
  std::vector<RoundCase> cases;
  for (const auto& e : fixtures::kRoundingExamples) {
    cases.push_back({e.name, e.value, e.digit, e.shown});
  }
  // An extended value no double holds: 2^63 - 1.5.
  cases.push_back(
      {"LargestAtUnits", Extended(0x403D, 0xFFFFFFFFFFFFFFFD), 0, "9.22337203685478E18"});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, RoundToDigitTest, testing::ValuesIn(RoundCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RoundToDigitTest, FactorsAreFormedInExtendedPrecision) {
  // The result is n times 1/100 or 1/1000 in extended precision, not the double 0.01.
  EXPECT_EQ(BitsOf(RoundToDigit(1.23, -2)), BitsOf(Ext(123) * (Ext(1) / Ext(100))));
  // 1.2346 is 1234.6 thousandths, which rounds to 1235 before it is multiplied back by the factor.
  EXPECT_EQ(BitsOf(RoundToDigit(1.2346, -3)), BitsOf(Ext(1235) * (Ext(1) / Ext(1000))));
  // Guards the check itself: if the double 0.01 gave the same product, the two expectations above
  // could not tell the factors apart.
  EXPECT_NE(BitsOf(RoundToDigit(1.23, -2)), BitsOf(Ext(123) * Ext(0.01)));
}

struct FaultCase {
  const char* name;
  Ext value;
  int digit;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class RoundToDigitFaultTest : public testing::TestWithParam<FaultCase> {};

// FAIL is reached only when the call returns normally. An exception of another type is not caught
// here, and GoogleTest then reports it as a failure of the row.
TEST_P(RoundToDigitFaultTest, IsAnInvalidOperation) {
  const FaultCase& c = GetParam();
  try {
    RoundToDigit(c.value, static_cast<std::int8_t>(c.digit));
    FAIL() << "no fault";
  } catch (const FloatFault& fault) {
    EXPECT_EQ(fault.kind(), FloatFaultKind::InvalidOperation);
    EXPECT_STREQ(fault.what(), "Invalid floating point operation");
  }
}

// What must fit is the scaled number, not the input: 1e17 in hundredths is 1e19, and 1e16 in
// thousandths is 1e19 too, both above 2^63, about 9.22e18. The range is symmetric, so -2^63 faults
// although a signed 64-bit integer could hold it.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundToDigitFaultTest,
    testing::Values(FaultCase{"TenToSeventeenAtHundredths", 1e17, -2},
                    FaultCase{"TwoTo63AtUnits", Extended(0x403E, 1ULL << 63), 0},
                    FaultCase{"MinusTwoTo63AtUnits", Extended(0xC03E, 1ULL << 63), 0},
                    FaultCase{"TenToSixteenAtThousandths", 1e16, -3},
                    FaultCase{"Infinity", kInf, 0}, FaultCase{"MinusInfinity", -kInf, -2},
                    FaultCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), -3}),
    [](const auto& row) { return std::string(row.param.name); });

struct FormatCase {
  const char* name;
  Ext value;
  const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class FormatNumberTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesGeneralFormat) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().expected);
}

// Fifteen significant digits at most, trailing zeros dropped. Fixed notation runs from 0.0001 to
// just under 1E15, and the choice is made after rounding: 999999999999999.9 becomes 1E15. A
// negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTest,
    testing::Values(
        FormatCase{"Whole", 30, "30"}, FormatCase{"OneDecimal", 3189.2, "3189.2"},
        FormatCase{"Hundredth", 0.01, "0.01"}, FormatCase{"SmallestFixed", 0.0001, "0.0001"},
        FormatCase{"LargestScientificSmall", 0.00001, "1E-5"},
        FormatCase{"FifteenDigits", 123456789012345.0, "123456789012345"},
        FormatCase{"TenToFifteen", 1e15, "1E15"},
        FormatCase{"SixteenDigits", 1234567890123456.0, "1.23456789012346E15"},
        FormatCase{"CarryIntoNextPower", 999999999999999.9, "1E15"},
        FormatCase{"Third", Extended(0x3FFD, 0xAAAAAAAAAAAAAAAB), "0.333333333333333"},
        FormatCase{"DoubleSum", 0.1 + 0.2, "0.3"}, FormatCase{"Negative", -12.5, "-12.5"},
        FormatCase{"Zero", 0.0, "0"}, FormatCase{"NegativeZero", -0.0, "0"},
        FormatCase{"PaddedWithZeros", 1500, "1500"}, FormatCase{"Scientific", 1.5e20, "1.5E20"},
        FormatCase{"NegativeScientific", -2.5e-7, "-2.5E-7"},
        FormatCase{"LargestDouble", std::numeric_limits<double>::max(), "1.79769313486232E308"},
        FormatCase{"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
                   "4.94065645841247E-324"},
        FormatCase{"LargestExtended", Extended(0x7FFE, ~0ULL), "1.18973149535723E4932"},
        // 0.44444444444444444995...: 18 digits give ...444500, whose 16th digit 5 then
        // rounds up; rounding straight to 15 digits would give ...444.
        FormatCase{"TwoStepRounding", Extended(0x3FFD, 0xE38E38E38E38EB81), "0.444444444444445"},
        FormatCase{"Infinity", kInf, "INF"}, FormatCase{"MinusInfinity", -kInf, "-INF"},
        FormatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const auto& row) { return std::string(row.param.name); });

struct WholeCase {
  const char* name;
  const char* text;
  // Empty means the text is refused, which keeps a refusal apart from a typed 0.
  std::optional<std::int32_t> expected;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
  *os << c.name;
}

class ParseWholeNumberTest : public testing::TestWithParam<WholeCase> {};

TEST_P(ParseWholeNumberTest, ReadsCountFieldText) {
  EXPECT_EQ(ParseWholeNumber(GetParam().text), GetParam().expected);
}

// Unlike ParseDecimal, the whole text must be the number, so "3a" and " 3" are refused instead of
// cut or skipped. The limits are those of a 32-bit integer; 12000 passes, so a field's own range
// is not checked here. The smallest value is written as -2147483647 - 1 because the literal
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseWholeNumberTest,
    testing::Values(
        WholeCase{"Zero", "0", 0}, WholeCase{"Two", "2", 2}, WholeCase{"Negative", "-1", -1},
        WholeCase{"Plus", "+7", 7}, WholeCase{"AboveRange", "12000", 12000},
        WholeCase{"LargestInt", "2147483647", 2147483647},
        WholeCase{"SmallestInt", "-2147483648", -2147483647 - 1},
        WholeCase{"BeyondInt", "2147483648", std::nullopt},
        WholeCase{"FarBeyondInt", "99999999999999999999", std::nullopt},
        WholeCase{"Empty", "", std::nullopt}, WholeCase{"LoneMinus", "-", std::nullopt},
        WholeCase{"Letter", "a", std::nullopt}, WholeCase{"TrailingLetter", "3a", std::nullopt},
        WholeCase{"Decimal", "1.5", std::nullopt}, WholeCase{"Blank", " 3", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace blockcalc
