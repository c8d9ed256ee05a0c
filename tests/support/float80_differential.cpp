#include "tests/support/float80_differential.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/float80.h"
#include "engine/x87_control.h"

namespace blockcalc::testing {

namespace {

// Exceptions the portable type reports, in the status word's bits (the denormal operand flag
// is not among them).
constexpr std::uint16_t kComparedFlags = 0x3D;

// Every exception masked, 64-bit precision: to nearest, the word an estimate runs under, and
// toward zero, which shows which way a result was rounded.
constexpr std::uint16_t kToNearest = 0x037F;
constexpr std::uint16_t kTowardZero = 0x0F7F;

// The stored result and the status word read right after it, so the flags belong to the same
// operation as the value.
struct X87Result {
  long double value;
  std::uint16_t status;
};

// The x87 instructions themselves, so the compiler can neither fold nor reorder them and the
// status word belongs to the one operation. Operands are loaded b then a, so st(0) is a.
X87Result X87Add(long double a, long double b) {
  X87Result r;
  // fnclex clears old flags first, because x87 flags are sticky and would otherwise carry over
  // from earlier work. Loading and storing the 80-bit format does not round, so the flags read at
  // the end come from the addition alone. The last fstp drops b, leaving the register stack as it
  // was found; a leftover entry per call would soon overflow its eight registers.
  __asm__ volatile(
      "fnclex\n\tfldt %3\n\tfldt %2\n\tfadd %%st(1), %%st\n\tfstpt %0\n\tfstp %%st(0)\n\t"
      "fnstsw %1"
      : "=m"(r.value), "=m"(r.status)
      : "m"(a), "m"(b));
  return r;
}

X87Result X87Subtract(long double a, long double b) {
  X87Result r;
  // Operand order matters here: with a in st(0) and b in st(1) this form leaves a - b in st(0).
  __asm__ volatile(
      "fnclex\n\tfldt %3\n\tfldt %2\n\tfsub %%st(1), %%st\n\tfstpt %0\n\tfstp %%st(0)\n\t"
      "fnstsw %1"
      : "=m"(r.value), "=m"(r.status)
      : "m"(a), "m"(b));
  return r;
}

X87Result X87Multiply(long double a, long double b) {
  X87Result r;
  __asm__ volatile(
      "fnclex\n\tfldt %3\n\tfldt %2\n\tfmul %%st(1), %%st\n\tfstpt %0\n\tfstp %%st(0)\n\t"
      "fnstsw %1"
      : "=m"(r.value), "=m"(r.status)
      : "m"(a), "m"(b));
  return r;
}

X87Result X87Divide(long double a, long double b) {
  X87Result r;
  // As with subtraction, st(0) is the dividend, so this computes a / b.
  __asm__ volatile(
      "fnclex\n\tfldt %3\n\tfldt %2\n\tfdiv %%st(1), %%st\n\tfstpt %0\n\tfstp %%st(0)\n\t"
      "fnstsw %1"
      : "=m"(r.value), "=m"(r.status)
      : "m"(a), "m"(b));
  return r;
}

X87Result X87Operation(DiffOp op, long double a, long double b) {
  switch (op) {
    case DiffOp::Add:
      return X87Add(a, b);
    case DiffOp::Subtract:
      return X87Subtract(a, b);
    case DiffOp::Multiply:
      return X87Multiply(a, b);
    default:
      return X87Divide(a, b);
  }
}

X87Result X87FromDouble(double d) {
  X87Result r;
  // The conversion happens in the load: widening a double is exact, but a signalling NaN raises
  // invalid there and comes out quiet. The 80-bit store that follows adds nothing.
  __asm__ volatile("fnclex\n\tfldl %2\n\tfstpt %0\n\tfnstsw %1"
                   : "=m"(r.value), "=m"(r.status)
                   : "m"(d));
  return r;
}

std::uint16_t X87Narrow(long double a, double& d) {
  std::uint16_t status;
  // Here the store does the converting, so rounding to 53 bits, overflow and underflow all show in
  // the status read after it.
  __asm__ volatile("fnclex\n\tfldt %2\n\tfstpl %0\n\tfnstsw %1" : "=m"(d), "=m"(status) : "m"(a));
  return status;
}

X87Result X87FromInt64(std::int64_t n) {
  X87Result r;
  // A 64-bit significand holds every 64-bit signed integer, so this load is always exact.
  __asm__ volatile("fnclex\n\tfildll %2\n\tfstpt %0\n\tfnstsw %1"
                   : "=m"(r.value), "=m"(r.status)
                   : "m"(n));
  return r;
}

std::uint16_t X87ToInt64(long double a, std::int64_t& n) {
  std::uint16_t status;
  // fisttp truncates toward zero whatever rounding mode the control word holds. A NaN or a value
  // out of range stores the most negative integer and raises invalid.
  __asm__ volatile("fnclex\n\tfldt %2\n\tfisttpll %0\n\tfnstsw %1"
                   : "=m"(n), "=m"(status)
                   : "m"(a));
  return status;
}

// Copies the ten bytes of the x87 format as they are: the significand in the low eight, sign and
// exponent in the next two. No arithmetic touches the value, so NaN payloads and irregular
// encodings arrive unchanged.
long double ToLongDouble(Float80 x) {
  long double v = 0;
  const std::uint64_t m = x.Significand();
  const std::uint16_t se = x.SignExponent();
  std::memcpy(&v, &m, 8);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &se, 2);
  return v;
}

// Reads back just the ten meaningful bytes; the padding that fills out a long double is ignored
// and cannot cause a false mismatch.
Float80 FromLongDouble(long double v) {
  std::uint64_t m = 0;
  std::uint16_t se = 0;
  std::memcpy(&m, &v, 8);
  std::memcpy(&se, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
  return Float80::FromBits(se, m);
}

// Stricter than ==: it tells +0 from -0 and one NaN payload from another, and lets a NaN match
// itself.
bool SameBits(Float80 a, Float80 b) {
  return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// xoshiro256** seeded through splitmix64: fast, and the same sequence on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    // xoshiro must not start from an all-zero state. The mixing steps are one-to-one and the four
    // inputs differ, so at most one of the four words can be zero.
    for (auto& s : s_) {
      seed += 0x9E3779B97F4A7C15;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
      s = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }
  // Uniform enough in [0, n) for a test's choices.
  std::uint32_t Below(std::uint32_t n) {
    // Scales the top 32 bits by n and keeps the high half, avoiding a division. With n = 4 and top
    // bits 0xC0000000 the product is 3 * 2^32, giving 3. The product of two 32-bit numbers cannot
    // overflow 64 bits.
    return static_cast<std::uint32_t>(((Next() >> 32) * n) >> 32);
  }
  // Both ends are included, and low must not exceed high: Between(-2, 2) draws 0 to 4 and adds -2.
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1)));
  }
  bool Coin() { return (Next() >> 63) != 0; }

 private:
  std::uint64_t s_[4];
};

// The biased exponent of 1.0. The format stores its integer bit explicitly, so 1.0 is Make(false,
// kBias, kTop).
constexpr int kBias = 16383;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The exponent must already lie in 0 to 0x7FFF, since a larger or negative one would spill into
// the sign bit. The significand is taken as given, integer bit included, which lets callers build
// irregular encodings on purpose.
Float80 Make(bool sign, int exp, std::uint64_t sig) {
  return Float80::FromBits(static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exp), sig);
}

// A significand with the integer bit set: fully random, or with only its top bits random so
// that sums and products land exactly on ties.
std::uint64_t RandomSignificand(Random& rng) {
  std::uint64_t sig = rng.Next() | kTop;
  switch (rng.Below(4)) {
    case 0: {
      const int kept = rng.Between(1, 63);
      // Keeps the top `kept` bits: with kept = 2, the low 62 are cleared and only bits 63 and 62
      // can be set.
      sig &= ~((std::uint64_t{1} << (64 - kept)) - 1);
      break;
    }
    case 1:  // runs of ones, where a rounding carry travels far
      sig |= (std::uint64_t{1} << rng.Between(1, 63)) - 1;
      break;
    default:
      break;
  }
  return sig | kTop;
}

Float80 RandomOperand(Random& rng) {
  const bool sign = rng.Coin();
  switch (rng.Below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      return Make(sign, kBias + rng.Between(-80, 80), RandomSignificand(rng));
    case 5:
    case 6:
      return Make(sign, rng.Between(1, 0x7FFE), RandomSignificand(rng));
    case 7:
    case 8: {  // subnormal operands
      // The shift of at least one clears the integer bit, making a true subnormal; since bit 63
      // was set, even a shift by 63 leaves 1, never zero.
      const std::uint64_t sig = RandomSignificand(rng) >> rng.Between(1, 63);
      return Make(sign, 0, sig);
    }
    case 9:
    case 10:  // just above the smallest normal
      return Make(sign, rng.Between(1, 70), RandomSignificand(rng));
    case 11:
    case 12:  // near the largest finite
      return Make(sign, rng.Between(0x7FFE - 70, 0x7FFE), RandomSignificand(rng));
    case 13:  // whole numbers
      // Shifting by at least one keeps the number within the positive signed range, so the
      // multiplication by -1 cannot overflow.
      return Float80::FromInt64(static_cast<std::int64_t>(rng.Next() >> rng.Between(1, 63)) *
                                (sign ? -1 : 1));
    case 14: {  // NaNs, quiet and signalling, with their payloads
      std::uint64_t payload = rng.Next() >> rng.Between(1, 63);
      if (rng.Coin()) payload &= ~Float80::kQuietBit;
      if (rng.Coin()) payload |= Float80::kQuietBit;
      // An empty payload would encode infinity rather than a NaN, so it is replaced by 1.
      if ((payload << 1) == 0) payload = 1;
      if (rng.Below(8) == 0) return Float80::DefaultNaN();
      return Make(sign, 0x7FFF, kTop | payload);
    }
    case 15:
      return Float80::Infinity(sign);
    case 16:
      return Make(sign, 0, 0);
    case 17:  // the extremes
      // In order: the smallest subnormal, the largest finite value, the smallest normal and the
      // largest subnormal.
      switch (rng.Below(4)) {
        case 0:
          return Make(sign, 0, 1);
        case 1:
          return Make(sign, 0x7FFE, ~std::uint64_t{0});
        case 2:
          return Make(sign, 1, kTop);
        default:
          return Make(sign, 0, kTop - 1);
      }
    case 18:  // a pseudo-denormal
      // Exponent 0 with the integer bit set; the x87 accepts it and reads it with the scale of
      // exponent 1.
      return Make(sign, 0, kTop | (rng.Next() >> rng.Between(1, 63)));
    default:  // an encoding the x87 refuses: unnormal, pseudo-infinity, pseudo-NaN
      // The shift clears the integer bit while the exponent is not zero, which is what makes these
      // encodings invalid.
      return Make(sign, rng.Coin() ? 0x7FFF : rng.Between(1, 0x7FFE),
                  rng.Next() >> rng.Between(1, 63));
  }
}

int ExponentOf(Float80 x) {
  return x.BiasedExponent();
}

// A second operand made to meet the first at a hard place for the operation.
Float80 PartnerOperand(Random& rng, DiffOp op, Float80 a) {
  const bool sign = rng.Coin();
  // Exponent 0 has the same scale as exponent 1, so distances from a are measured from 1.
  const int ea = ExponentOf(a) == 0 ? 1 : ExponentOf(a);
  switch (op) {
    case DiffOp::Add:
    case DiffOp::Subtract:
      switch (rng.Below(3)) {
        case 0: {  // near a's last place: ties and sticky bits at the 64th bit
          constexpr std::uint64_t kNearHalf[] = {kTop, kTop | 1, ~std::uint64_t{0}};
          const std::uint32_t shape = rng.Below(4);
          // A distance of 64 with significand kTop is exactly half of a's last place. For a = 1.0
          // the last place is 2^-63 and the partner is 2^-64. kTop | 1 is just over half, and all
          // ones is almost a whole unit. The other distances move the same shapes around that
          // point.
          return Make(sign, std::max(0, ea - rng.Between(62, 67)),
                      shape < 3 ? kNearHalf[shape] : RandomSignificand(rng));
        }
        case 1: {  // cancellation: almost a itself
          // The delta stays below 2^44, so when the magnitudes subtract, at least the leading bits
          // usually cancel and the result must be normalised a long way.
          const std::uint64_t delta = rng.Next() >> rng.Between(20, 63);
          const std::uint64_t sig = rng.Coin() ? a.Significand() + delta : a.Significand() - delta;
          // Adding or subtracting the delta can disturb the integer bit, so it is set again unless
          // the exponent is 0.
          return Make(sign, ExponentOf(a), sig | (ExponentOf(a) != 0 ? kTop : 0));
        }
        default:
          return Make(sign, std::clamp(ea + rng.Between(-3, 3), 0, 0x7FFE), RandomSignificand(rng));
      }
    case DiffOp::Multiply: {
      // The product's exponent near the bottom of the subnormals, the smallest normal or
      // the top of the range.
      const int target = rng.Coin() ? rng.Between(-70, 3) : rng.Between(0x7FFE - 2, 0x7FFE + 2);
      // A product's biased exponent is about ea + eb - kBias, solved here for eb. With ea = 8000
      // and target 0, eb is 8383. The clamp keeps the partner a normal number when a alone cannot
      // reach the target.
      return Make(sign, std::clamp(target - ea + kBias, 1, 0x7FFE), RandomSignificand(rng));
    }
    case DiffOp::Divide: {
      const int target = rng.Coin() ? rng.Between(-70, 3) : rng.Between(0x7FFE - 2, 0x7FFE + 2);
      // A quotient's exponent is about ea - eb + kBias. With ea = 8000 and target 0, eb is 24383.
      // If the caller swaps the operands, the quotient has exponent 24383 - 8000 + 16383 = 32766,
      // so it lands at the top of the range instead.
      return Make(sign, std::clamp(ea - target + kBias, 1, 0x7FFE), RandomSignificand(rng));
    }
    default:
      return RandomOperand(rng);
  }
}

__extension__ using U128 = unsigned __int128;

// Two operands whose exact product or quotient lies just below the smallest normal number,
// 2^-16382, in magnitude: within a unit of the 64th bit, rounding to nearest carries it up to
// exactly the smallest normal, with no underflow where rounding with an unbounded exponent
// already reaches it (tininess is judged after rounding) and with underflow where only the
// subnormals' coarser last place does. (A sum or difference there is a multiple of the
// smallest subnormal, so exact: neither can round up to it.)
std::pair<Float80, Float80> BelowTheSmallestNormal(Random& rng, DiffOp op) {
  const bool signA = rng.Coin();
  const bool signB = rng.Coin();
  if (op == DiffOp::Multiply) {
    switch (rng.Below(16)) {
      case 0:  // 2^127 - 2^62 = (2^65 - 1) 2^62: 65 ones, half a unit below, not tiny
        return {Make(signA, kBias - 1, std::uint64_t{145295143558111} << 16),
                Make(signB, 1, std::uint64_t{253921} << 46)};
      case 1:  // 2^127 - 2^63: 64 ones, a whole unit below, tiny, a tie among the subnormals
        return {Make(signA, kBias - 1, ~std::uint64_t{0}), Make(signB, 1, kTop)};
      default:
        break;
    }
    // a = sa x 2^(ea - kBias - 63) with its integer bit set, a subnormal one too. With
    // sb = floor((2^127 - 1) / sa) the product sa sb is at most sa, under two units of the
    // 64th bit, below 2^127, and ea + eb = kBias puts 2^127 at the smallest normal.
    std::uint64_t sa = RandomSignificand(rng);
    int ea = rng.Between(1, kBias - 1);
    Float80 a = Make(signA, ea, sa);
    if (rng.Below(4) == 0) {
      const int shift = rng.Between(1, 63);
      a = Make(signA, 0, sa >> shift);
      sa = (sa >> shift) << shift;
      ea = 1 - shift;
    }
    U128 sb = ((U128{1} << 127) - 1) / sa;
    // Now and then a unit of sb off: up to four units of the 64th bit below, or just above.
    if (rng.Below(4) == 0) sb = rng.Coin() ? sb - 1 : sb + 1;
    sb = std::clamp(sb, U128{kTop}, U128{~std::uint64_t{0}});
    const Float80 b = Make(signB, kBias - ea, static_cast<std::uint64_t>(sb));
    return rng.Coin() ? std::pair{a, b} : std::pair{b, a};
  }
  // A quotient of two 64-bit significands below a power of two is at least a unit of the 64th
  // bit below it, and exactly one only as (2^64 - 1) / 2^63: the tie among the subnormals,
  // tiny, that rounds up to even. Beside it, quotients a few units below, which round down.
  const int ea = rng.Between(1, kBias);
  if (rng.Coin()) {
    const std::uint64_t sa = ~std::uint64_t{0} - rng.Below(2) * rng.Below(4);
    return {Make(signA, ea, sa), Make(signB, ea + kBias, kTop)};
  }
  const std::uint64_t sb = RandomSignificand(rng) | 0xF;
  return {Make(signA, ea, sb - rng.Below(4)), Make(signB, ea + kBias - 1, sb)};
}

// Values at the edges of double's range, and ties at its 53rd bit, for narrowing.
Float80 NarrowingOperand(Random& rng) {
  const bool sign = rng.Coin();
  std::uint64_t sig = RandomSignificand(rng);
  if (rng.Coin()) {
    // A tie, or one unit away, at the place the rounding will cut.
    const int cut = rng.Between(11, 64);
    const std::uint64_t low = cut == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cut) - 1;
    sig &= ~low;
    if (cut < 64) sig |= std::uint64_t{1} << (cut - 1);
    if (rng.Coin()) sig += rng.Coin() ? 1 : ~std::uint64_t{0};
    sig |= kTop;
  }
  switch (rng.Below(5)) {
    case 4: {
      // Just below double's smallest normal, 2^-1022: the top 52 bits ones, then the 53rd
      // and the rest. From 0xC00 rounding to 53 bits reaches 2^-1022 (not tiny); from 0x800
      // only the subnormals' last place does (tiny); below, it rounds down.
      constexpr std::uint64_t kEdges[] = {0x7FF, 0x800, 0x801, 0xBFF, 0xC00, 0xC01, 0xFFF};
      const std::uint64_t low = rng.Coin() ? (rng.Next() >> 52) | (rng.Coin() ? 0x800 : 0)
                                           : kEdges[rng.Below(std::size(kEdges))];
      return Make(sign, kBias - 1023, (~std::uint64_t{0} << 12) | low);
    }
    case 0:  // the overflow edge
      return Make(sign, kBias + 1023 + rng.Between(-2, 2), sig);
    case 1:  // double's subnormals and below
      return Make(sign, kBias - 1022 - rng.Between(-2, 56), sig);
    case 2:
      return Make(sign, kBias + rng.Between(-1100, 1100), sig);
    default:
      return RandomOperand(rng);
  }
}

double RandomDouble(Random& rng) {
  const std::uint64_t sign = rng.Next() & kTop;
  std::uint64_t fraction = rng.Next() >> 12;
  // A shift by 52 empties the fraction, which is how exact zeros and infinities come up beside
  // subnormals and NaNs.
  if (rng.Coin()) fraction >>= rng.Between(0, 52);
  std::uint64_t exp = 0;
  switch (rng.Below(6)) {
    case 0:
      exp = 0;  // subnormals and zeros
      break;
    case 1:
      exp = 0x7FF;  // infinities and NaNs, quiet and signalling
      break;
    case 2:
      exp = static_cast<std::uint64_t>(rng.Between(0x7FF - 4, 0x7FE));
      break;
    case 3:
      exp = static_cast<std::uint64_t>(rng.Between(1, 4));
      break;
    default:
      exp = static_cast<std::uint64_t>(rng.Between(1, 0x7FE));
      break;
  }
  return std::bit_cast<double>(sign | (exp << 52) | fraction);
}

Float80 TruncationOperand(Random& rng) {
  const bool sign = rng.Coin();
  switch (rng.Below(3)) {
    case 0:  // around +-2^63, the edge of the range
      // At exponent 63 only -2^63 itself fits. At exponent 62 with all bits set the value is 2^63
      // - 0.5, which must truncate to the largest integer without going out of range.
      return Make(sign, kBias + 63 + rng.Between(-1, 0),
                  RandomSignificand(rng) | (rng.Coin() ? 0 : ~std::uint64_t{0}));
    case 1:
      return Make(sign, kBias + rng.Between(-3, 62), RandomSignificand(rng));
    default:
      return RandomOperand(rng);
  }
}

std::string Hex(Float80 x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04X:%016" PRIX64, x.SignExponent(), x.Significand());
  return buf;
}

// Prints the bits rather than a decimal number, so signed zeros and NaN payloads stay
// distinguishable.
std::string Hex(double d) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016" PRIX64, std::bit_cast<std::uint64_t>(d));
  return buf;
}

std::string Hex(std::uint64_t n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016" PRIX64, n);
  return buf;
}

std::string Describe(std::uint64_t seed, std::uint64_t index, DiffOp op,
                     const std::string& operands, const std::string& x87, unsigned x87Flags,
                     const std::string& portable, unsigned portableFlags) {
  char buf[400];
  // snprintf cuts an overlong message short instead of running past the buffer.
  std::snprintf(buf, sizeof buf,
                "seed %" PRIu64 ", operation #%" PRIu64
                ": %s(%s)\n  x87:      %s flags %02X\n"
                "  portable: %s flags %02X",
                seed, index, DiffOpName(op), operands.c_str(), x87.c_str(), x87Flags,
                portable.c_str(), portableFlags);
  return buf;
}

const char* OrderName(Float80::Order o) {
  switch (o) {
    case Float80::Order::Less:
      return "less";
    case Float80::Order::Equal:
      return "equal";
    case Float80::Order::Greater:
      return "greater";
    case Float80::Order::Unordered:
      return "unordered";
  }
  return "?";
}

// A result rounded up to exactly the smallest normal number, with or without underflow.
void TallyRoundedUp(DifferentialRun& run, DiffOp op, Float80::Flags flags) {
  auto& count = run.roundedUpToSmallestNormal[static_cast<std::size_t>(op)];
  ++((flags & Float80::kUnderflow) != 0 ? count.tiny : count.notTiny);
}

// Each test adds 0 or 1. The counts come from the portable result's flags, and the caller tallies
// before comparing, so a mismatching operation is counted as well.
void TallyFlags(DifferentialRun& run, Float80::Flags flags) {
  run.invalid += (flags & Float80::kInvalid) != 0;
  run.divideByZero += (flags & Float80::kDivideByZero) != 0;
  run.overflow += (flags & Float80::kOverflow) != 0;
  run.underflow += (flags & Float80::kUnderflow) != 0;
  run.inexact += (flags & Float80::kInexact) != 0;
}

// The smaller operand is exactly half a unit in the larger's last place: a tie for the sum or
// difference, unless it carries into the next binade or borrows from the one below.
bool IsHalfUnitPair(Float80 a, Float80 b) {
  // Exponent 0 is left out because its scale is that of exponent 1, so the difference of exponents
  // below would not measure the distance.
  if (!a.IsFinite() || !b.IsFinite() || a.BiasedExponent() == 0 || b.BiasedExponent() == 0) {
    return false;
  }
  const bool aSmaller = a.BiasedExponent() < b.BiasedExponent();
  const Float80 big = aSmaller ? b : a;
  const Float80 small = aSmaller ? a : b;
  // For example 1.0 has exponent 16383 and 2^-64 has 16319: 64 apart, with only the integer bit
  // set in the smaller.
  return big.BiasedExponent() - small.BiasedExponent() == 64 && small.Significand() == kTop;
}

// Runs operation number `index`; the disagreement, if any.
std::optional<std::string> RunOne(Random& rng, std::uint64_t seed, std::uint64_t index, DiffOp op,
                                  DifferentialRun& run) {
  Float80::Flags flags = 0;
  switch (op) {
    case DiffOp::Add:
    case DiffOp::Subtract:
    case DiffOp::Multiply:
    case DiffOp::Divide: {
      std::pair<Float80, Float80> operands;
      if ((op == DiffOp::Multiply || op == DiffOp::Divide) && rng.Below(8) == 0) {
        operands = BelowTheSmallestNormal(rng, op);
      } else {
        const Float80 a = RandomOperand(rng);
        const Float80 b = rng.Below(3) == 0 ? RandomOperand(rng) : PartnerOperand(rng, op, a);
        operands = rng.Coin() ? std::pair{a, b} : std::pair{b, a};
      }
      const auto [first, second] = operands;
      const long double x = ToLongDouble(first);
      const long double y = ToLongDouble(second);
      const X87Result hw = X87Operation(op, x, y);
      const Float80 sw = op == DiffOp::Add        ? Add(first, second, flags)
                         : op == DiffOp::Subtract ? Subtract(first, second, flags)
                         : op == DiffOp::Multiply ? Multiply(first, second, flags)
                                                  : Divide(first, second, flags);
      const Float80 hwValue = FromLongDouble(hw.value);
      TallyFlags(run, flags);
      if (sw.BiasedExponent() == 1 && sw.Significand() == kTop && (flags & Float80::kInexact)) {
        SetX87ControlWord(kTowardZero);
        const bool roundedUp = !SameBits(FromLongDouble(X87Operation(op, x, y).value), sw);
        SetX87ControlWord(kToNearest);
        if (roundedUp) TallyRoundedUp(run, op, flags);
      }
      run.subnormalResults += sw.BiasedExponent() == 0 && !sw.IsZero();
      run.nanResults += sw.IsNaN();
      if (op == DiffOp::Add || op == DiffOp::Subtract) run.ties += IsHalfUnitPair(first, second);
      if (!SameBits(hwValue, sw) || (hw.status & kComparedFlags) != flags) {
        return Describe(seed, index, op, Hex(first) + ", " + Hex(second), Hex(hwValue),
                        hw.status & kComparedFlags, Hex(sw), flags);
      }
      return std::nullopt;
    }
    case DiffOp::FromDouble: {
      const double d = RandomDouble(rng);
      const X87Result hw = X87FromDouble(d);
      const Float80 sw = Float80::FromDouble(d, flags);
      const Float80 hwValue = FromLongDouble(hw.value);
      if (!SameBits(hwValue, sw) || (hw.status & kComparedFlags) != flags) {
        return Describe(seed, index, op, Hex(d), Hex(hwValue), hw.status & kComparedFlags, Hex(sw),
                        flags);
      }
      return std::nullopt;
    }
    case DiffOp::ToDouble: {
      const Float80 a = NarrowingOperand(rng);
      double hw = 0;
      const unsigned hwFlags = X87Narrow(ToLongDouble(a), hw) & kComparedFlags;
      const double sw = a.ToDouble(flags);
      TallyFlags(run, flags);
      if (std::fabs(sw) == std::numeric_limits<double>::min() && (flags & Float80::kInexact)) {
        SetX87ControlWord(kTowardZero);
        double truncated = 0;
        X87Narrow(ToLongDouble(a), truncated);
        SetX87ControlWord(kToNearest);
        if (truncated != sw) TallyRoundedUp(run, op, flags);
      }
      if (std::bit_cast<std::uint64_t>(hw) != std::bit_cast<std::uint64_t>(sw) ||
          hwFlags != flags) {
        return Describe(seed, index, op, Hex(a), Hex(hw), hwFlags, Hex(sw), flags);
      }
      return std::nullopt;
    }
    case DiffOp::FromInt64:
    case DiffOp::FromUint64: {
      std::uint64_t n = rng.Next() >> rng.Between(0, 63);
      if (rng.Coin()) n = ~n + 1;
      Float80 hwValue;
      Float80 sw;
      if (op == DiffOp::FromInt64) {
        const X87Result hw = X87FromInt64(static_cast<std::int64_t>(n));
        hwValue = FromLongDouble(hw.value);
        sw = Float80::FromInt64(static_cast<std::int64_t>(n));
      } else {
        volatile std::uint64_t held = n;  // the compiler's own conversion, at run time
        hwValue = FromLongDouble(static_cast<long double>(held));
        sw = Float80::FromUint64(n);
      }
      if (!SameBits(hwValue, sw)) {
        return Describe(seed, index, op, Hex(n), Hex(hwValue), 0, Hex(sw), 0);
      }
      return std::nullopt;
    }
    case DiffOp::ToInt64: {
      const Float80 a = TruncationOperand(rng);
      std::int64_t hw = 0;
      const unsigned hwFlags = X87ToInt64(ToLongDouble(a), hw) & kComparedFlags;
      const std::int64_t sw = a.ToInt64Truncated(flags);
      if (hw != sw || hwFlags != flags) {
        return Describe(seed, index, op, Hex(a), Hex(static_cast<std::uint64_t>(hw)), hwFlags,
                        Hex(static_cast<std::uint64_t>(sw)), flags);
      }
      return std::nullopt;
    }
    case DiffOp::Compare: {
      const Float80 a = RandomOperand(rng);
      const Float80 b = rng.Coin() ? RandomOperand(rng) : PartnerOperand(rng, DiffOp::Add, a);
      volatile long double x = ToLongDouble(a);
      volatile long double y = ToLongDouble(b);
      const Float80::Order hw = x < y    ? Float80::Order::Less
                                : x == y ? Float80::Order::Equal
                                : x > y  ? Float80::Order::Greater
                                         : Float80::Order::Unordered;
      const Float80::Order sw = Compare(a, b);
      const bool swOperators = (a < b) == (hw == Float80::Order::Less) && (a <= b) == (x <= y) &&
                               (a > b) == (x > y) && (a >= b) == (x >= y) && (a == b) == (x == y);
      if (hw != sw || !swOperators) {
        return Describe(seed, index, op, Hex(a) + ", " + Hex(b), OrderName(hw), 0, OrderName(sw),
                        0);
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

const char* DiffOpName(DiffOp op) {
  switch (op) {
    case DiffOp::Add:
      return "Add";
    case DiffOp::Subtract:
      return "Subtract";
    case DiffOp::Multiply:
      return "Multiply";
    case DiffOp::Divide:
      return "Divide";
    case DiffOp::FromDouble:
      return "FromDouble";
    case DiffOp::ToDouble:
      return "ToDouble";
    case DiffOp::FromInt64:
      return "FromInt64";
    case DiffOp::FromUint64:
      return "FromUint64";
    case DiffOp::ToInt64:
      return "ToInt64";
    case DiffOp::Compare:
      return "Compare";
  }
  return "?";
}

Float80 X87Arithmetic(DiffOp op, Float80 a, Float80 b, Float80::Flags& flags) {
  const std::uint16_t saved = X87ControlWord();
  SetX87ControlWord(kToNearest);
  const X87Result r = X87Operation(op, ToLongDouble(a), ToLongDouble(b));
  SetX87ControlWord(saved);
  flags = static_cast<Float80::Flags>(r.status & kComparedFlags);
  return FromLongDouble(r.value);
}

double X87ToDouble(Float80 a, Float80::Flags& flags) {
  const std::uint16_t saved = X87ControlWord();
  SetX87ControlWord(kToNearest);
  double d = 0;
  flags = static_cast<Float80::Flags>(X87Narrow(ToLongDouble(a), d) & kComparedFlags);
  SetX87ControlWord(saved);
  return d;
}

DifferentialRun RunDifferential(std::uint64_t seed, std::uint64_t count) {
  const std::uint16_t saved = X87ControlWord();
  SetX87ControlWord(kToNearest);
  Random rng(seed);
  DifferentialRun run;
  for (std::uint64_t i = 0; i < count; ++i) {
    // Arithmetic carries the weight; conversions and comparisons get a share each.
    const std::uint32_t pick = rng.Below(18);
    const DiffOp op = pick < 12 ? static_cast<DiffOp>(pick % 4) : static_cast<DiffOp>(pick - 8);
    run.perOperation[static_cast<std::size_t>(op)]++;
    ++run.operations;
    if (auto mismatch = RunOne(rng, seed, i, op, run)) {
      run.mismatch = std::move(mismatch);
      break;
    }
  }
  SetX87ControlWord(saved);
  return run;
}

}  // namespace blockcalc::testing
