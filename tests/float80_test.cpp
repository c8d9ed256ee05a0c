// The portable extended type: the hard cases by name, each the x87's own answer (checked
// against the hardware where there is one), then the random differential against the x87.

#include "engine/float80.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#ifdef BLOCKCALC_HAVE_X87_DIFFERENTIAL
#include "tests/support/float80_differential.h"
#endif

namespace blockcalc {
namespace {

// Checks Float80 through tables of named cases, direct tests of conversions and comparisons, and a
// seeded random run. Operands and results are written as raw sign-exponent and significand pairs
// and become Float80 values inside the tests, so a row can hold odd encodings such as unnormals
// and signalling NaNs. Each table test compares the exact bits and flags; when
// BLOCKCALC_HAVE_X87_DIFFERENTIAL is defined, it puts the same row to the x87 as well, and the
// random run is compiled in.
struct Bits {
  std::uint16_t se;
  std::uint64_t m;
  Float80 value() const { return Float80::FromBits(se, m); }
};

// Tests compare this text instead of the values, because == calls the two zeros equal and a NaN
// unequal to itself. One comes out as 3FFF:8000000000000000.
std::string Hex(Float80 x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04X:%016" PRIX64, x.SignExponent(), x.Significand());
  return buf;
}

// The order must match the first four of testing::DiffOp, since the hardware check casts one to
// the other by value.
enum class Op { Add, Subtract, Multiply, Divide };

struct ArithmeticCase {
  const char* name;
  Op op;
  Bits a;
  Bits b;
  Bits expected;
  // Compared for equality, so an extra flag fails a row just as a missing one does.
  Float80::Flags flags;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ArithmeticCase& c, std::ostream* os) {
  *os << c.name;
}

Float80 Apply(Op op, Float80 a, Float80 b, Float80::Flags& flags) {
  switch (op) {
    case Op::Add:
      return Add(a, b, flags);
    case Op::Subtract:
      return Subtract(a, b, flags);
    case Op::Multiply:
      return Multiply(a, b, flags);
    case Op::Divide:
      return Divide(a, b, flags);
  }
  return {};
}

constexpr Float80::Flags kIE = Float80::kInvalid;
constexpr Float80::Flags kZE = Float80::kDivideByZero;
constexpr Float80::Flags kOE = Float80::kOverflow;
constexpr Float80::Flags kUE = Float80::kUnderflow;
constexpr Float80::Flags kPE = Float80::kInexact;

// The exponent is biased by 0x3FFF and the significand's top bit is the explicit integer bit, so
// this is 1.0 times 2^0; kTwo differs only by an exponent one higher.
constexpr Bits kOne{0x3FFF, 0x8000000000000000};
constexpr Bits kTwo{0x4000, 0x8000000000000000};
constexpr Bits kInf{0x7FFF, 0x8000000000000000};
constexpr Bits kZero{0x0000, 0};
constexpr Bits kMinusZero{0x8000, 0};
// The negative quiet NaN that the x87 itself gives as the result of an invalid operation.
constexpr Bits kIndefinite{0xFFFF, 0xC000000000000000};

class Float80Arithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(Float80Arithmetic, GivesTheX87sBitsAndFlags) {
  const ArithmeticCase& c = GetParam();
  Float80::Flags flags = 0;
  const Float80 r = Apply(c.op, c.a.value(), c.b.value(), flags);
  EXPECT_EQ(Hex(r), Hex(c.expected.value()));
  EXPECT_EQ(flags, c.flags);
#ifdef BLOCKCALC_HAVE_X87_DIFFERENTIAL
  // The row itself is the hardware's answer.
  Float80::Flags x87Flags = 0;
  // The cast relies on Op and DiffOp numbering the four operations alike; otherwise the hardware
  // would be asked a different question from the row's.
  const Float80 x87 = testing::X87Arithmetic(static_cast<testing::DiffOp>(c.op), c.a.value(),
                                             c.b.value(), x87Flags);
  EXPECT_EQ(Hex(x87), Hex(c.expected.value()));
  EXPECT_EQ(x87Flags, c.flags);
#endif
}

// Each name becomes part of a test's name, so it must be unique and hold only letters and digits.
// The tie rows add 2^-64 (exponent 0x3FBF), half of the last place of 1: an even last bit stays,
// while a significand ending in 1 goes up to 2. At the smallest normal, a product of 64 ones fits
// the significand unrounded and so counts as tiny, raising underflow; 65 ones round up to the
// normal first and raise only inexact.
INSTANTIATE_TEST_SUITE_P(
    HardCases, Float80Arithmetic,
    ::testing::Values(
        ArithmeticCase{"OneThird",
                       Op::Divide,
                       kOne,
                       {0x4000, 0xC000000000000000},
                       {0x3FFD, 0xAAAAAAAAAAAAAAAB},
                       kPE},
        ArithmeticCase{
            "TieToEvenStaysDown", Op::Add, kOne, {0x3FBF, 0x8000000000000000}, kOne, kPE},
        ArithmeticCase{"TieToEvenGoesUp",
                       Op::Add,
                       {0x3FFF, 0x8000000000000001},
                       {0x3FBF, 0x8000000000000000},
                       {0x3FFF, 0x8000000000000002},
                       kPE},
        ArithmeticCase{"StickyBitBeyondTheTie",
                       Op::Add,
                       kOne,
                       {0x3FBF, 0x8000000000000001},
                       {0x3FFF, 0x8000000000000001},
                       kPE},
        ArithmeticCase{
            "StickyBitFarBelow", Op::Subtract, kOne, {0x3F00, 0x8000000000000000}, kOne, kPE},
        ArithmeticCase{"StickyBitBelowTheTie",
                       Op::Subtract,
                       kOne,
                       {0x3FBE, 0x8000000000000001},
                       {0x3FFE, 0xFFFFFFFFFFFFFFFF},
                       kPE},
        ArithmeticCase{"ProductTie",
                       Op::Multiply,
                       {0x3FFF, 0xC000000000000000},
                       {0x3FFF, 0x8000000000000001},
                       {0x3FFF, 0xC000000000000002},
                       kPE},
        ArithmeticCase{"ExactCancellationIsPlusZero", Op::Subtract, kOne, kOne, kZero, 0},
        ArithmeticCase{"MinusZeroSum", Op::Add, kMinusZero, kMinusZero, kMinusZero, 0},
        ArithmeticCase{"InfinityMinusInfinity", Op::Subtract, kInf, kInf, kIndefinite, kIE},
        ArithmeticCase{"ZeroTimesInfinity", Op::Multiply, kZero, kInf, kIndefinite, kIE},
        ArithmeticCase{"ZeroByZero", Op::Divide, kZero, kMinusZero, kIndefinite, kIE},
        ArithmeticCase{
            "DivisionByMinusZero", Op::Divide, kOne, kMinusZero, {0xFFFF, 0x8000000000000000}, kZE},
        ArithmeticCase{"LargerNaNWins",
                       Op::Add,
                       {0x7FFF, 0xC000000000000001},
                       {0xFFFF, 0xC000000000000002},
                       {0xFFFF, 0xC000000000000002},
                       0},
        ArithmeticCase{"PositiveNaNWinsATie",
                       Op::Multiply,
                       {0xFFFF, 0xC000000000000001},
                       {0x7FFF, 0xC000000000000001},
                       {0x7FFF, 0xC000000000000001},
                       0},
        ArithmeticCase{"SignallingNaNIsQuietened",
                       Op::Subtract,
                       {0x7FFF, 0x8000000000000005},
                       kOne,
                       {0x7FFF, 0xC000000000000005},
                       kIE},
        ArithmeticCase{"QuietNaNBeatsSignalling",
                       Op::Divide,
                       {0xFFFF, 0xBFFFFFFFFFFFFFFF},
                       {0x7FFF, 0xC000000000000000},
                       {0x7FFF, 0xC000000000000000},
                       kIE},
        ArithmeticCase{
            "Overflow", Op::Multiply, {0x7FFE, 0xFFFFFFFFFFFFFFFF}, kTwo, kInf, kOE | kPE},
        ArithmeticCase{"JustBelowOverflow",
                       Op::Add,
                       {0x7FFE, 0xFFFFFFFFFFFFFFFF},
                       {0x7FBC, 0xFFFFFFFFFFFFFFFF},
                       {0x7FFE, 0xFFFFFFFFFFFFFFFF},
                       kPE},
        ArithmeticCase{"SubnormalTieToEvenZero", Op::Divide, {0x0000, 1}, kTwo, kZero, kUE | kPE},
        ArithmeticCase{
            "SubnormalTieToEvenUp", Op::Divide, {0x0000, 3}, kTwo, {0x0000, 2}, kUE | kPE},
        ArithmeticCase{
            "ExactSubnormalRaisesNothing", Op::Divide, {0x0000, 4}, kTwo, {0x0000, 2}, 0},
        ArithmeticCase{"RoundsUpToTheSmallestNormal",
                       Op::Multiply,
                       {0x3FFE, 0xFFFFFFFFFFFFFFFF},
                       {0x0001, 0x8000000000000000},
                       {0x0001, 0x8000000000000000},
                       kUE | kPE},
        // 65 ones: tiny before rounding, but not after, when the exponent is unbounded.
        ArithmeticCase{"RoundsUpToTheSmallestNormalNotTiny",
                       Op::Multiply,
                       {0x3FFE, 0xF800000000000000},
                       {0x0001, 0x8421084210842108},
                       {0x0001, 0x8000000000000000},
                       kPE},
        // Far less than half a unit below: rounding to 64 bits reaches it outright.
        ArithmeticCase{"RoundsUpToTheSmallestNormalFromJustBelow",
                       Op::Multiply,
                       {0x3FFE, 0x8000000000000001},
                       {0x0001, 0xFFFFFFFFFFFFFFFE},
                       {0x0001, 0x8000000000000000},
                       kPE},
        ArithmeticCase{"SubnormalsAdd",
                       Op::Add,
                       {0x0000, 0x7FFFFFFFFFFFFFFF},
                       {0x0000, 1},
                       {0x0001, 0x8000000000000000},
                       0},
        ArithmeticCase{"PseudoDenormalReadAsItsValue",
                       Op::Add,
                       {0x0000, 0x8000000000000000},
                       kZero,
                       {0x0001, 0x8000000000000000},
                       0},
        ArithmeticCase{"UnnormalIsInvalid",
                       Op::Multiply,
                       {0x3FFF, 0x4000000000000000},
                       kOne,
                       kIndefinite,
                       kIE}),
    [](const auto& row) { return std::string(row.param.name); });

struct NarrowingCase {
  const char* name;
  Bits value;
  // The double's raw bits, so that NaN payloads and the sign of zero are compared too.
  std::uint64_t expected;
  Float80::Flags flags;
};

void PrintTo(const NarrowingCase& c, std::ostream* os) {
  *os << c.name;
}

class Float80Narrowing : public ::testing::TestWithParam<NarrowingCase> {};

TEST_P(Float80Narrowing, GivesTheX87sDouble) {
  const NarrowingCase& c = GetParam();
  Float80::Flags flags = 0;
  const double d = c.value.value().ToDouble(flags);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(d), c.expected);
  EXPECT_EQ(flags, c.flags);
  // Back again, a double is exact.
  if (!c.value.value().IsNaN()) {
    // The extended format holds every finite double exactly, subnormals included, so widening and
    // narrowing must return the same bits. One variable serves both conversions, and neither may
    // raise a flag; infinity from the overflow row makes the trip too.
    Float80::Flags back = 0;
    const double again = Float80::FromDouble(d, back).ToDouble(back);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(again), c.expected);
    EXPECT_EQ(back, 0);
  }
#ifdef BLOCKCALC_HAVE_X87_DIFFERENTIAL
  Float80::Flags x87Flags = 0;
  EXPECT_EQ(std::bit_cast<std::uint64_t>(testing::X87ToDouble(c.value.value(), x87Flags)),
            c.expected);
  EXPECT_EQ(x87Flags, c.flags);
#endif
}

// Narrowing drops the low 11 of 64 significand bits, so 0x400 is half a unit of the double: 0x400
// ties down to even, 0xC00 ties up to 2, and 0x401 lies just above the tie and gives 1. Exponent
// 0x3C00 is 2^-1023, just under the smallest normal: there 53 ones (F800) fit a double's precision
// and stay tiny, while 54 ones (FC00) round up to the normal without underflow.
INSTANTIATE_TEST_SUITE_P(
    HardCases, Float80Narrowing,
    ::testing::Values(
        NarrowingCase{"Exact", kOne, 0x3FF0000000000000, 0},
        NarrowingCase{"TieToEvenDown", {0x3FFF, 0x8000000000000400}, 0x3FF0000000000000, kPE},
        NarrowingCase{"TieToEvenUp", {0x3FFF, 0x8000000000000C00}, 0x3FF0000000000002, kPE},
        NarrowingCase{"StickyAboveTheTie", {0x3FFF, 0x8000000000000401}, 0x3FF0000000000001, kPE},
        NarrowingCase{"Overflow", {0x43FE, 0xFFFFFFFFFFFFFC00}, 0x7FF0000000000000, kOE | kPE},
        NarrowingCase{"LargestDouble", {0xC3FE, 0xFFFFFFFFFFFFFBFF}, 0xFFEFFFFFFFFFFFFF, kPE},
        NarrowingCase{"HalfTheSmallestSubnormal", {0x3BCC, 0x8000000000000000}, 0, kUE | kPE},
        NarrowingCase{
            "SubnormalTieUp", {0x3BCD, 0xC000000000000000}, 0x0000000000000002, kUE | kPE},
        // Tininess is judged after rounding, as if the exponent were unbounded.
        NarrowingCase{
            "RoundsUpToTheSmallestNormal", {0x3C00, 0xFFFFFFFFFFFFFC00}, 0x0010000000000000, kPE},
        NarrowingCase{"RoundsUpToTheSmallestNormalAboveTheTie",
                      {0x3C00, 0xFFFFFFFFFFFFFC01},
                      0x0010000000000000,
                      kPE},
        NarrowingCase{"TinyYetRoundsToTheSmallestNormal",
                      {0x3C00, 0xFFFFFFFFFFFFF800},
                      0x0010000000000000,
                      kUE | kPE},
        NarrowingCase{"SignallingNaN", {0x7FFF, 0x8000000000000001}, 0x7FF8000000000000, kIE},
        NarrowingCase{
            "NaNPayloadKeepsItsTop", {0xFFFF, 0xC123456789ABCDEF}, 0xFFF82468ACF13579, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// A 64-bit significand holds any 64-bit integer without rounding. INT64_MIN is -2^63, hence
// exponent 0x3FFF + 63 = 0x403E with the sign bit set, and UINT64_MAX fills all 64 bits.
TEST(Float80, ConversionsFromIntegersAreExact) {
  EXPECT_EQ(Hex(Float80::FromInt64(INT64_MIN)), "C03E:8000000000000000");
  EXPECT_EQ(Hex(Float80::FromInt64(-3)), "C000:C000000000000000");
  EXPECT_EQ(Hex(Float80::FromInt64(0)), "0000:0000000000000000");
  EXPECT_EQ(Hex(Float80::FromUint64(UINT64_MAX)), "403E:FFFFFFFFFFFFFFFF");
}

TEST(Float80, TruncationToInt64) {
  Float80::Flags flags = 0;
  EXPECT_EQ(Float80::FromBits(0xC03E, 0x8000000000000000).ToInt64Truncated(flags), INT64_MIN);
  EXPECT_EQ(flags, 0);
  // Plus 2^63 is one past INT64_MAX, so the answer is INT64_MIN with invalid raised; the same bits
  // without the flag, as above, mean a true -2^63.
  EXPECT_EQ(Float80::FromBits(0x403E, 0x8000000000000000).ToInt64Truncated(flags), INT64_MIN);
  EXPECT_EQ(flags, kIE);
  flags = 0;
  // This is -1.75 times 2, or -3.5: truncation goes toward zero to -3 and reports the lost half as
  // inexact.
  EXPECT_EQ(Float80::FromBits(0xC000, 0xE000000000000000).ToInt64Truncated(flags), -3);
  EXPECT_EQ(flags, kPE);
}

TEST(Float80, ComparisonsTreatZerosAlikeAndNaNsAsUnordered) {
  const Float80 nan = kIndefinite.value();
  EXPECT_TRUE(kZero.value() == kMinusZero.value());
  EXPECT_FALSE(nan == nan);
  // Both orderings are false for a NaN, so >= must not be written as the negation of <.
  EXPECT_FALSE(nan < kOne.value() || nan >= kOne.value());
  EXPECT_TRUE(Float80::FromInt64(-2) < Float80::FromInt64(-1));
  EXPECT_TRUE(Float80::FromBits(0x0000, 1) > kMinusZero.value());
  // With exponent field 0 and the integer bit set, a number has the same scale as with field 1, so
  // two different encodings are one value.
  EXPECT_TRUE(Float80::FromBits(0x0000, 0x8000000000000000) ==
              Float80::FromBits(0x0001, 0x8000000000000000));
}

#ifdef BLOCKCALC_HAVE_X87_DIFFERENTIAL

// An empty variable counts as unset and gives the fallback.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// Random operands, weighted toward ties, subnormals, the overflow edge, cancellation and NaNs,
// through the x87 and the portable type. BLOCKCALC_FLOAT80_OPS sets the count (CI runs the
// standalone float80_differential at 10^8), BLOCKCALC_FLOAT80_SEED repeats a run.
TEST(Float80Differential, AgreesWithTheX87BitForBit) {
  const std::uint64_t seed = FromEnvironment(
      "BLOCKCALC_FLOAT80_SEED",
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  const std::uint64_t count = FromEnvironment("BLOCKCALC_FLOAT80_OPS", 300'000);
  // Printed before the run in the form of the variables that repeat it, so the log has them even
  // if the run crashes.
  std::printf("BLOCKCALC_FLOAT80_SEED=%" PRIu64 " BLOCKCALC_FLOAT80_OPS=%" PRIu64 "\n", seed,
              count);
  RecordProperty("seed", std::to_string(seed));
  const testing::DifferentialRun run = testing::RunDifferential(seed, count);
  // The message is evaluated only when the check fails, so the mismatch is dereferenced only when
  // there is one.
  EXPECT_FALSE(run.mismatch) << *run.mismatch;
  EXPECT_EQ(run.operations, count);
  // The weighting reaches results rounded up to the smallest normal with underflow and
  // without, wherever they can be made (a quotient only through its one tie).
  const auto& up = run.roundedUpToSmallestNormal;
  using testing::DiffOp;
  // Sums and differences are absent because below the smallest normal they are exact multiples of
  // the smallest subnormal and never round. The tallies need a large enough count: a handful of
  // operations would leave some at zero and fail here.
  for (const DiffOp op : {DiffOp::Multiply, DiffOp::Divide, DiffOp::ToDouble}) {
    EXPECT_GT(up[static_cast<std::size_t>(op)].tiny, 0U) << testing::DiffOpName(op);
  }
  // Divide is left out: its one tie is a quotient of 64 ones, which fits the significand and is
  // therefore tiny.
  for (const DiffOp op : {DiffOp::Multiply, DiffOp::ToDouble}) {
    EXPECT_GT(up[static_cast<std::size_t>(op)].notTiny, 0U) << testing::DiffOpName(op);
  }
}

#endif

}  // namespace
}  // namespace blockcalc
