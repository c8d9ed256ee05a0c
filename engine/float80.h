#pragma once

// The x87's 80-bit extended format in software: a 64-bit significand with an explicit integer
// bit and a 15-bit exponent, so an estimate gives the same bits on a processor without an x87.
// Each operation rounds to nearest, ties to even, as the x87 does with its precision control at
// 64 bits and every exception masked: subnormal results are rounded at their own position,
// an overflow gives infinity, an invalid operation the x87's default NaN ("real indefinite").
//
// Inputs in the encodings the x87 no longer makes are read as it reads them: a pseudo-denormal
// (exponent 0 with the integer bit set) has the value its bits say, with the exponent of the
// smallest normal; an unnormal, pseudo-infinity or pseudo-NaN is an invalid operand. Results
// are always in the x87's own encodings.

#include <cstdint>

namespace blockcalc {

class Float80 {
 public:
  // The exceptions an operation raised, in the bits of the x87 status word. The denormal
  // operand flag is not kept: nothing reads it.
  using Flags = std::uint8_t;
  static constexpr Flags kInvalid = 0x01;
  static constexpr Flags kDivideByZero = 0x04;
  static constexpr Flags kOverflow = 0x08;
  static constexpr Flags kUnderflow = 0x10;
  static constexpr Flags kInexact = 0x20;

  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr Float80() = default;  // +0
  static constexpr Float80 FromBits(std::uint16_t signExponent, std::uint64_t significand) {
    return Float80(signExponent, significand);
  }
  constexpr std::uint16_t SignExponent() const { return se_; }
  constexpr std::uint64_t Significand() const { return m_; }

  static constexpr Float80 Infinity(bool negative) {
    return Float80(static_cast<std::uint16_t>(kExponentMask | (negative ? 0x8000 : 0)),
                   kIntegerBit);
  }
  // What an invalid operation gives: negative, quiet, the payload's top bit only.
  static constexpr Float80 DefaultNaN() { return Float80(0xFFFF, kIntegerBit | kQuietBit); }

  // Exact, except that a signalling NaN is made quiet and raises kInvalid.
  static Float80 FromDouble(double value, Flags& flags);
  static Float80 FromDouble(double value) {
    Flags ignored = 0;
    return FromDouble(value, ignored);
  }
  static Float80 FromInt64(std::int64_t value);
  static Float80 FromUint64(std::uint64_t value);

  double ToDouble(Flags& flags) const;
  // Toward zero; a NaN, an infinity or a value out of range gives INT64_MIN and kInvalid.
  std::int64_t ToInt64Truncated(Flags& flags) const;

  friend Float80 Add(Float80 a, Float80 b, Flags& flags);
  friend Float80 Subtract(Float80 a, Float80 b, Flags& flags);
  friend Float80 Multiply(Float80 a, Float80 b, Flags& flags);
  friend Float80 Divide(Float80 a, Float80 b, Flags& flags);

  constexpr bool SignBit() const { return (se_ & 0x8000) != 0; }
  constexpr int BiasedExponent() const { return se_ & kExponentMask; }
  // Unnormals, pseudo-infinities and pseudo-NaNs: not values at all for the x87.
  constexpr bool IsUnsupported() const { return BiasedExponent() != 0 && (m_ & kIntegerBit) == 0; }
  constexpr bool IsNaN() const {
    return BiasedExponent() == kExponentMask && (m_ & kIntegerBit) && (m_ << 1) != 0;
  }
  constexpr bool IsInf() const { return BiasedExponent() == kExponentMask && m_ == kIntegerBit; }
  constexpr bool IsFinite() const { return BiasedExponent() != kExponentMask; }
  constexpr bool IsZero() const { return BiasedExponent() == 0 && m_ == 0; }
  constexpr Float80 Abs() const { return Float80(se_ & kExponentMask, m_); }
  constexpr Float80 Negated() const { return Float80(se_ ^ 0x8000, m_); }

  // Ordered comparisons are false when either side is a NaN (or not a value); +0 == -0.
  enum class Order { Less, Equal, Greater, Unordered };
  friend Order Compare(Float80 a, Float80 b);
  friend bool operator==(Float80 a, Float80 b) { return Compare(a, b) == Order::Equal; }
  friend bool operator<(Float80 a, Float80 b) { return Compare(a, b) == Order::Less; }
  friend bool operator>(Float80 a, Float80 b) { return Compare(a, b) == Order::Greater; }
  friend bool operator<=(Float80 a, Float80 b) {
    const Order o = Compare(a, b);
    return o == Order::Less || o == Order::Equal;
  }
  friend bool operator>=(Float80 a, Float80 b) {
    const Order o = Compare(a, b);
    return o == Order::Greater || o == Order::Equal;
  }

 private:
  constexpr Float80(int signExponent, std::uint64_t significand)
      : se_(static_cast<std::uint16_t>(signExponent)), m_(significand) {}

  std::uint16_t se_ = 0;
  std::uint64_t m_ = 0;
};

}  // namespace blockcalc
