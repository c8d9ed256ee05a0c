// Differential checks of reading and writing numbers against independent oracles built on the
// C library (glibc reads and prints long double correctly rounded), over generated texts and
// the public float-parsing corpus.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "engine/numbers.h"
#include "tests/support/number_oracles.h"

namespace blockcalc {
namespace {

std::uint64_t Bits(double d) {
  return std::bit_cast<std::uint64_t>(d);
}

// The oracles are only as good as the C library under them. With MinGW-w64 that is its own
// stdio and strtold (__USE_MINGW_ANSI_STDIO), not the Microsoft runtime's, which reads and
// prints long double as if it were a double.
TEST(OracleSelfCheckTest, CLibraryReadsAndPrintsExtendedCorrectly) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", 1.0L / 3);
  EXPECT_STREQ(buf, "3.33333333333333333e-01");
  std::snprintf(buf, sizeof buf, "%.17Le", std::numeric_limits<long double>::max());
  EXPECT_STREQ(buf, "1.18973149535723177e+4932");

  EXPECT_EQ(std::strtold("0.1", nullptr), 0.1L);
  // Halfway between two extended values: ties to even, and the least excess goes up.
  EXPECT_EQ(std::strtold("73786976294838345732", nullptr), 73786976294838345728.0L);
  EXPECT_EQ(std::strtold("73786976294838345732.000000000000000000001", nullptr),
            73786976294838345736.0L);
}

void ExpectSameAsOracle(const std::string& text) {
  const double got = ParseDecimal(text);
  const double want = ParseOracle(text);
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got) && std::signbit(got) == std::signbit(want)) << "«" << text << "»";
  } else {
    EXPECT_EQ(Bits(got), Bits(want)) << "«" << text << "» read " << got << ", oracle " << want;
  }
}

std::string RandomDigits(std::mt19937_64& rng, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

// Texts in the grammar, shaped to reach every path: blanks, signs, leading zeros, long
// mantissas, both decimal points, exponents near and beyond the double range, trailing text.
std::string GeneratedText(std::mt19937_64& rng) {
  std::string s;
  const char* blanks[] = {"", "", "", " ", "\t", "  \r\n"};
  s += blanks[rng() % 6];
  const char* signs[] = {"", "", "-", "+"};
  s += signs[rng() % 4];
  if (rng() % 3 == 0) s += std::string(rng() % 4, '0');
  const int intDigits = static_cast<int>(rng() % 25);
  s += RandomDigits(rng, intDigits);
  if (rng() % 2 || intDigits == 0) {
    s += rng() % 2 ? "." : ",";
    s += std::string(rng() % 3 == 0 ? rng() % 30 : 0, '0');
    s += RandomDigits(rng, static_cast<int>(rng() % 25) + (intDigits == 0 ? 1 : 0));
  }
  if (rng() % 2) {
    s += rng() % 2 ? "e" : "E";
    s += signs[rng() % 4];
    const unsigned magnitudes[] = {9, 30, 330, 400};
    s += std::to_string(rng() % magnitudes[rng() % 4]);
  }
  const char* tails[] = {"", "", " м", "e", "e-", ".5", "x"};
  s += tails[rng() % 7];
  return s;
}

// Decimal texts of arbitrary doubles and of midpoints between neighbouring doubles, where a
// wrong rounding step shows first.
std::string DoubleText(std::mt19937_64& rng) {
  char buf[64];
  const double d = std::bit_cast<double>(rng() & 0x7FEFFFFFFFFFFFFFULL);
  if (rng() % 2) {
    const long double mid = (static_cast<long double>(d) + std::nextafter(d, HUGE_VAL)) / 2;
    std::snprintf(buf, sizeof buf, "%.*Le", static_cast<int>(rng() % 25), mid);
  } else {
    std::snprintf(buf, sizeof buf, "%.*e", static_cast<int>(rng() % 20), d);
  }
  return buf;
}

TEST(ParseDecimalOracleTest, GeneratedTextsMatchBitForBit) {
  const std::uint64_t seed = 20261214;
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 150000; ++i) {
    const std::string text = i % 2 ? GeneratedText(rng) : DoubleText(rng);
    ExpectSameAsOracle(text);
    if (HasFailure()) {
      FAIL() << "seed " << seed << ", case " << i;
    }
  }
}

TEST(ParseDecimalOracleTest, PublicCorpusMatchesOracleAndLiesWithinOneUlp) {
  const char* dir = std::getenv("BLOCKCALC_TESTDATA");
  const std::string path = std::string(dir ? dir : "../shared/testdata") + "/parse-number-f64.txt";
  std::ifstream in(path);
  // CI always has the corpus beside the project: there, its absence is a fault of the set-up.
  const char* ci = std::getenv("CI");
  if (!in && ci && std::string(ci) == "true") {
    FAIL() << "the public corpus " << path << " is not there";
  }
  if (!in) GTEST_SKIP() << "skipped: the public corpus " << path << " is not there";

  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    ASSERT_GT(line.size(), 17u) << line;
    const std::uint64_t correct = std::stoull(line.substr(0, 16), nullptr, 16);
    const std::string text = line.substr(17);
    const double got = ParseDecimal(text);
    ASSERT_EQ(Bits(got), Bits(ParseOracle(text))) << "«" << text << "»";
    // Same sign, and at most one step apart (infinity counts as the step after the largest).
    const std::uint64_t g = Bits(got);
    ASSERT_EQ(g >> 63, correct >> 63) << "«" << text << "»";
    ASSERT_LE(g > correct ? g - correct : correct - g, 1u) << "«" << text << "»";
    ++count;
  }
  EXPECT_EQ(count, 45990);
}

TEST(FormatNumberOracleTest, MatchesOnDoublesAndReportValues) {
  const std::uint64_t seed = 1214;
  std::mt19937_64 rng(seed);
  for (int i = 0; i < 300000; ++i) {
    long double v = 0;
    switch (i % 4) {
      case 0:  // any finite double
        v = std::bit_cast<double>(rng() & 0xFFEFFFFFFFFFFFFFULL);
        break;
      case 1:  // values a report rounds: n x 10^-2 and n x 10^-3 in extended precision
        v = static_cast<long double>(static_cast<std::int64_t>(rng() >> (rng() % 64)) -
                                     (std::int64_t{1} << 30)) *
            (i % 8 == 1 ? 1.0L / 100 : 1.0L / 1000);
        break;
      case 2:  // short decimals typed by users, and sums of them
        v = static_cast<double>(rng() % 100000) / 100.0 + static_cast<double>(rng() % 1000) / 10.0;
        break;
      default:  // any finite extended value in a wide band
        v = std::ldexp(static_cast<long double>(rng()), static_cast<int>(rng() % 400) - 250);
        break;
    }
    ASSERT_EQ(FormatNumber(v), FormatOracle(v))
        << "seed " << seed << ", case " << i << ", " << static_cast<double>(v);
  }
}

TEST(FormatNumberOracleTest, ReadBackGivesTheSameText) {
  std::mt19937_64 rng(77);
  for (int i = 0; i < 100000; ++i) {
    const double d = std::bit_cast<double>(rng() & 0xFFEFFFFFFFFFFFFFULL);
    const std::string text = FormatNumber(d);
    ASSERT_EQ(FormatNumber(ParseDecimal(text)), text) << d;
  }
}

}  // namespace
}  // namespace blockcalc
