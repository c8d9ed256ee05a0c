#include "engine/float80.h"

#include <bit>
#include <cstring>
#include <utility>

namespace blockcalc {

namespace {

__extension__ using U128 = unsigned __int128;

using Flags = Float80::Flags;

// std::bit_cast is missing from the libc++ of Debian's emscripten.
std::uint64_t BitsOf(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

double DoubleFrom(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr int kBias = 16383;
constexpr int kMaxExponent = 0x7FFE;  // the largest finite biased exponent
constexpr std::uint64_t kTopBit = Float80::kIntegerBit;

int Clz128(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}

// x >> count, with any bit shifted out ORed into the lowest bit so it still counts as
// "something below".
U128 ShiftRightJam(U128 x, int count) {
  if (count <= 0) return x;
  if (count >= 128) return x != 0 ? 1 : 0;
  const U128 lost = x & ((U128{1} << count) - 1);
  return (x >> count) | (lost != 0 ? 1 : 0);
}

// A finite nonzero operand as sig x 2^(exp - kBias - 63) with the integer bit of sig set; a
// subnormal operand gets an exponent below 1.
struct Unpacked {
  bool sign;
  int exp;
  std::uint64_t sig;
};

Unpacked Unpack(Float80 x) {
  Unpacked u{x.SignBit(), x.BiasedExponent(), x.Significand()};
  if (u.exp == 0) {
    // Denormals and pseudo-denormals alike sit at the smallest normal's exponent.
    const int shift = std::countl_zero(u.sig);
    u.sig <<= shift;
    u.exp = 1 - shift;
  }
  return u;
}

Float80 Pack(bool sign, int exp, std::uint64_t sig) {
  return Float80::FromBits(static_cast<std::uint16_t>((sign ? 0x8000 : 0) | exp), sig);
}

Float80 Zero(bool sign) {
  return Pack(sign, 0, 0);
}

// sig x 2^(exp - kBias - 63), with `extra` the bits below sig (its top bit the first of them),
// rounded to nearest, ties to even, into the format: the x87's rounding with its
// exponent range, its subnormals and tininess detected after rounding.
Float80 RoundPack(bool sign, int exp, std::uint64_t sig, std::uint64_t extra, Flags& flags) {
  constexpr std::uint64_t kHalf = kTopBit;
  if (exp <= 0) {
    // Tiny unless rounding to 64 bits with an unbounded exponent reaches the smallest normal.
    const bool tiny = exp < 0 || extra < kHalf || sig != ~std::uint64_t{0};
    const int shift = 1 - exp;
    if (shift >= 64) {
      // Nothing is left of sig but the rounding bit (its top bit, at a shift of exactly 64)
      // and the sticky bit.
      extra = shift == 64 ? sig | (extra != 0 ? 1 : 0) : (sig != 0 || extra != 0 ? 1 : 0);
      sig = 0;
    } else {
      extra = (sig << (64 - shift)) | (extra != 0 ? 1 : 0);
      sig >>= shift;
    }
    if (extra != 0) {
      flags |= Float80::kInexact;
      if (tiny) flags |= Float80::kUnderflow;
    }
    if (extra >= kHalf) {
      ++sig;
      if (extra == kHalf) sig &= ~std::uint64_t{1};
    }
    // Rounding up into the integer bit makes the smallest normal.
    return Pack(sign, (sig & kTopBit) ? 1 : 0, sig);
  }
  if (exp > kMaxExponent || (exp == kMaxExponent && sig == ~std::uint64_t{0} && extra >= kHalf)) {
    flags |= Float80::kOverflow | Float80::kInexact;
    return Float80::Infinity(sign);
  }
  if (extra != 0) flags |= Float80::kInexact;
  if (extra >= kHalf) {
    ++sig;
    if (sig == 0) {
      sig = kTopBit;
      ++exp;
    } else if (extra == kHalf) {
      sig &= ~std::uint64_t{1};
    }
  }
  return Pack(sign, exp, sig);
}

// s x 2^(exp - kBias - 127) for any nonzero s.
Float80 RoundPack128(bool sign, int exp, U128 s, Flags& flags) {
  const int shift = Clz128(s);
  s <<= shift;
  return RoundPack(sign, exp - shift, static_cast<std::uint64_t>(s >> 64),
                   static_cast<std::uint64_t>(s), flags);
}

bool IsSignalling(Float80 x) {
  return x.IsNaN() && (x.Significand() & Float80::kQuietBit) == 0;
}

Float80 Quiet(Float80 x) {
  return Float80::FromBits(x.SignExponent(), x.Significand() | Float80::kQuietBit);
}

// The NaN an operation with a NaN operand gives. With two NaNs the x87 keeps the larger
// significand (a quiet NaN's is always larger than a signalling one's), and on a tie the
// positive one.
Float80 PropagateNaN(Float80 a, Float80 b, Flags& flags) {
  if (IsSignalling(a) || IsSignalling(b)) flags |= Float80::kInvalid;
  if (a.IsNaN() && b.IsNaN()) {
    if (a.Significand() != b.Significand()) {
      return Quiet(a.Significand() > b.Significand() ? a : b);
    }
    return Quiet(a.SignExponent() < b.SignExponent() ? a : b);
  }
  return Quiet(a.IsNaN() ? a : b);
}

Float80 Invalid(Flags& flags) {
  flags |= Float80::kInvalid;
  return Float80::DefaultNaN();
}

// a + b with b's sign taken as `signB`; NaNs and unsupported operands are handled by the caller.
Float80 AddSigned(Float80 a, Float80 b, bool signB, Flags& flags) {
  const bool signA = a.SignBit();
  if (a.IsInf()) {
    if (b.IsInf() && signA != signB) return Invalid(flags);
    return a;
  }
  if (b.IsInf()) return Float80::Infinity(signB);
  if (a.IsZero() && b.IsZero()) return Zero(signA && signB);
  if (a.IsZero()) {
    const Unpacked ub = Unpack(b);
    return RoundPack(signB, ub.exp, ub.sig, 0, flags);
  }
  if (b.IsZero()) {
    const Unpacked ua = Unpack(a);
    return RoundPack(signA, ua.exp, ua.sig, 0, flags);
  }
  Unpacked ua = Unpack(a);
  Unpacked ub = Unpack(b);
  ub.sign = signB;
  if (ua.exp < ub.exp || (ua.exp == ub.exp && ua.sig < ub.sig)) std::swap(ua, ub);
  // The larger magnitude's significand with a spare bit above for a carry and 63 bits below;
  // the smaller one's bits shifted beyond those only need to be known to exist.
  const U128 big = U128{ua.sig} << 63;
  const U128 small = ShiftRightJam(U128{ub.sig} << 63, ua.exp - ub.exp);
  if (ua.sign == ub.sign) return RoundPack128(ua.sign, ua.exp + 1, big + small, flags);
  const U128 difference = big - small;
  if (difference == 0) return Zero(false);
  return RoundPack128(ua.sign, ua.exp + 1, difference, flags);
}

Float80 AddOrSubtract(Float80 a, Float80 b, bool subtract, Flags& flags) {
  if (a.IsUnsupported() || b.IsUnsupported()) return Invalid(flags);
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  return AddSigned(a, b, b.SignBit() != subtract, flags);
}

}  // namespace

Float80 Add(Float80 a, Float80 b, Flags& flags) {
  return AddOrSubtract(a, b, false, flags);
}

Float80 Subtract(Float80 a, Float80 b, Flags& flags) {
  return AddOrSubtract(a, b, true, flags);
}

Float80 Multiply(Float80 a, Float80 b, Flags& flags) {
  if (a.IsUnsupported() || b.IsUnsupported()) return Invalid(flags);
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  const bool sign = a.SignBit() != b.SignBit();
  if (a.IsInf() || b.IsInf()) {
    if (a.IsZero() || b.IsZero()) return Invalid(flags);
    return Float80::Infinity(sign);
  }
  if (a.IsZero() || b.IsZero()) return Zero(sign);
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  return RoundPack128(sign, ua.exp + ub.exp - kBias + 1, U128{ua.sig} * ub.sig, flags);
}

Float80 Divide(Float80 a, Float80 b, Flags& flags) {
  if (a.IsUnsupported() || b.IsUnsupported()) return Invalid(flags);
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b, flags);
  const bool sign = a.SignBit() != b.SignBit();
  if (a.IsInf()) return b.IsInf() ? Invalid(flags) : Float80::Infinity(sign);
  if (b.IsInf()) return Zero(sign);
  if (b.IsZero()) {
    if (a.IsZero()) return Invalid(flags);
    flags |= Float80::kDivideByZero;
    return Float80::Infinity(sign);
  }
  if (a.IsZero()) return Zero(sign);
  const Unpacked ua = Unpack(a);
  const Unpacked ub = Unpack(b);
  // A 64-bit quotient with its integer bit set, then the remainder tells the rounding.
  const bool smaller = ua.sig < ub.sig;
  const U128 dividend = U128{ua.sig} << (smaller ? 64 : 63);
  const auto quotient = static_cast<std::uint64_t>(dividend / ub.sig);
  const auto remainder = static_cast<std::uint64_t>(dividend % ub.sig);
  const U128 twice = U128{remainder} << 1;
  std::uint64_t extra = 0;
  if (twice >= ub.sig) extra |= kTopBit;
  if (twice != ub.sig && remainder != 0) extra |= 1;
  return RoundPack(sign, ua.exp - ub.exp + kBias - (smaller ? 1 : 0), quotient, extra, flags);
}

Float80 Float80::FromDouble(double value, Flags& flags) {
  const auto bits = BitsOf(value);
  const bool sign = (bits >> 63) != 0;
  const auto exp = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exp == 0x7FF) {
    if (fraction == 0) return Infinity(sign);
    const Float80 nan = Pack(sign, kExponentMask, kTopBit | (fraction << 11));
    if ((nan.Significand() & kQuietBit) == 0) {
      flags |= kInvalid;
      return Quiet(nan);
    }
    return nan;
  }
  if (exp == 0) {
    if (fraction == 0) return Zero(sign);
    const int shift = std::countl_zero(fraction);
    return Pack(sign, kBias + 63 - 1074 - shift, fraction << shift);
  }
  return Pack(sign, exp - 1023 + kBias, kTopBit | (fraction << 11));
}

Float80 Float80::FromUint64(std::uint64_t value) {
  if (value == 0) return Float80();
  const int shift = std::countl_zero(value);
  return Pack(false, kBias + 63 - shift, value << shift);
}

Float80 Float80::FromInt64(std::int64_t value) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  const Float80 r = FromUint64(magnitude);
  return negative ? r.Negated() : r;
}

double Float80::ToDouble(Flags& flags) const {
  const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
  if (IsUnsupported()) {
    flags |= kInvalid;
    return DoubleFrom(std::uint64_t{0xFFF8000000000000});
  }
  if (IsNaN()) {
    if ((m_ & kQuietBit) == 0) flags |= kInvalid;
    const std::uint64_t fraction = ((m_ | kQuietBit) >> 11) & ((std::uint64_t{1} << 52) - 1);
    return DoubleFrom(sign | (std::uint64_t{0x7FF} << 52) | fraction);
  }
  if (IsInf()) return DoubleFrom(sign | (std::uint64_t{0x7FF} << 52));
  if (IsZero()) return DoubleFrom(sign);

  const Unpacked u = Unpack(*this);
  // The double's biased exponent, and how many of the 64 bits fall below its last place.
  const int exp = u.exp - kBias + 1023;
  const auto overflow = [&] {
    flags |= kOverflow | kInexact;
    return DoubleFrom(sign | (std::uint64_t{0x7FF} << 52));
  };
  if (exp >= 0x7FF) return overflow();
  const int drop = exp >= 1 ? 11 : 11 + (1 - exp);
  const auto roundUp = [](std::uint64_t sig, int count, bool& inexact) {
    // sig >> count, rounded to nearest with ties to even.
    if (count >= 65) {
      inexact = true;
      return std::uint64_t{0};
    }
    const std::uint64_t kept = count == 64 ? 0 : sig >> count;
    const std::uint64_t rest = count == 64 ? sig : sig & ((std::uint64_t{1} << count) - 1);
    const std::uint64_t half = std::uint64_t{1} << (count - 1);
    inexact = rest != 0;
    if (rest > half || (rest == half && (kept & 1))) return kept + 1;
    return kept;
  };
  bool inexact = false;
  const std::uint64_t kept = roundUp(u.sig, drop, inexact);
  if (exp < 1) {
    // Tiny unless rounding to 53 bits with an unbounded exponent reaches the smallest normal.
    bool unused = false;
    const bool tiny = exp < 0 || roundUp(u.sig, 11, unused) != (std::uint64_t{1} << 53);
    if (inexact) flags |= tiny ? kInexact | kUnderflow : kInexact;
    // A subnormal that rounds up to 2^52 becomes the smallest normal through the carry.
    return DoubleFrom(sign | kept);
  }
  // The integer bit lands in the exponent field: store the exponent less one. A carry to 2^53
  // raises the exponent as it should.
  const std::uint64_t bits = (static_cast<std::uint64_t>(exp - 1) << 52) + kept;
  if (bits >= (std::uint64_t{0x7FF} << 52)) return overflow();
  if (inexact) flags |= kInexact;
  return DoubleFrom(sign | bits);
}

std::int64_t Float80::ToInt64Truncated(Flags& flags) const {
  constexpr auto kIndefinite = static_cast<std::int64_t>(std::uint64_t{1} << 63);
  if (IsUnsupported() || !IsFinite()) {
    flags |= kInvalid;
    return kIndefinite;
  }
  if (IsZero()) return 0;
  const Unpacked u = Unpack(*this);
  const int shift = kBias + 63 - u.exp;  // the bits below the units place
  if (shift <= 0) {
    // 2^63 or more: only -2^63 itself fits.
    if (shift == 0 && u.sign && u.sig == kTopBit) return kIndefinite;
    flags |= kInvalid;
    return kIndefinite;
  }
  std::uint64_t magnitude = 0;
  if (shift >= 64) {
    flags |= kInexact;
  } else {
    magnitude = u.sig >> shift;
    if ((u.sig << (64 - shift)) != 0) flags |= kInexact;
  }
  return u.sign ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
}

Float80::Order Compare(Float80 a, Float80 b) {
  if (a.IsNaN() || b.IsNaN() || a.IsUnsupported() || b.IsUnsupported()) {
    return Float80::Order::Unordered;
  }
  if (a.IsZero() && b.IsZero()) return Float80::Order::Equal;
  // Ordered by magnitude through the normalised exponent and significand, then by sign.
  const auto key = [](Float80 x) {
    if (x.IsZero()) return U128{0};
    if (x.IsInf()) return ~U128{0};
    const Unpacked u = Unpack(x);
    return (static_cast<U128>(static_cast<std::uint64_t>(u.exp + 64)) << 64) | u.sig;
  };
  const U128 ka = key(a);
  const U128 kb = key(b);
  const bool negA = a.SignBit() && !a.IsZero();
  const bool negB = b.SignBit() && !b.IsZero();
  if (negA != negB) return negA ? Float80::Order::Less : Float80::Order::Greater;
  if (ka == kb) return Float80::Order::Equal;
  return (ka < kb) != negA ? Float80::Order::Less : Float80::Order::Greater;
}

}  // namespace blockcalc
