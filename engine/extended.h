#pragma once

// Checked 80-bit arithmetic. An estimate stops at the first invalid operation, division by
// zero or overflow, as an x87 with those exceptions unmasked would trap. The stops come from
// explicit tests, because GCC neither honours FENV_ACCESS nor keeps x87 operations on their
// side of fetestexcept at -O2.
//
// Two backends give the same bits: the x87's own long double where there is one, and the
// portable Float80 elsewhere (or anywhere with BLOCKCALC_PORTABLE_EXT).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/float80.h"
#include "engine/float_fault.h"

#ifdef __FAST_MATH__
#error "The estimate depends on IEEE semantics for NaN, infinities and rounding: no -ffast-math."
#endif

static_assert(std::numeric_limits<double>::is_iec559);

#if defined(__x86_64__) || defined(__i386__)
#define BLOCKCALC_HAVE_X87 1
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (64-bit significand)");
static_assert(std::numeric_limits<long double>::is_iec559);
#endif

#if !defined(BLOCKCALC_HAVE_X87) && !defined(BLOCKCALC_PORTABLE_EXT)
#define BLOCKCALC_PORTABLE_EXT 1
#endif

namespace blockcalc {

#ifndef BLOCKCALC_PORTABLE_EXT

// An extended-precision intermediate. Each operation rounds to extended precision and
// throws FloatFault where the x87 would have trapped; quiet NaNs and infinities that arrive
// from the fields pass through until such an operation meets them.
class Ext {
 public:
  constexpr Ext(long double v) : v_(v) {}  // NOLINT: implicit, so formulas read as written
  constexpr long double value() const { return v_; }

  // m x 2^exp exactly, for an m and exp whose value is a normal number.
  static Ext Scaled(std::uint64_t m, int exp) {
    return std::ldexp(static_cast<long double>(m), exp);
  }
  bool IsNaN() const { return std::isnan(v_); }
  bool IsInf() const { return std::isinf(v_); }
  bool IsZero() const { return v_ == 0; }
  Ext Abs() const { return std::fabs(v_); }
  // Toward zero, for a value known to be within the range of int64.
  std::int64_t Truncated() const { return static_cast<std::int64_t>(v_); }
  // |value| = significand x 2^exponent, for a finite nonzero value.
  void Decompose(std::uint64_t& significand, int& exponent) const {
    const long double fraction = std::frexp(std::fabs(v_), &exponent);
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent -= 64;
  }

  friend Ext operator+(Ext a, Ext b) { return Checked(a.v_ + b.v_, a.v_, b.v_); }
  friend Ext operator-(Ext a, Ext b) { return Checked(a.v_ - b.v_, a.v_, b.v_); }
  friend Ext operator*(Ext a, Ext b) { return Checked(a.v_ * b.v_, a.v_, b.v_); }
  friend Ext operator/(Ext a, Ext b) {
    if (b.v_ == 0 && !std::isnan(a.v_) && !std::isinf(a.v_)) {
      throw FloatFault(a.v_ == 0 ? FloatFaultKind::InvalidOperation
                                 : FloatFaultKind::DivisionByZero);
    }
    return Checked(a.v_ / b.v_, a.v_, b.v_);
  }
  friend bool operator<(Ext a, Ext b) { return a.v_ < b.v_; }
  friend bool operator>=(Ext a, Ext b) { return a.v_ >= b.v_; }

  // To the nearest double without a check: reading a number never faults.
  double Narrowed() const { return static_cast<double>(v_); }

 private:
  // A NaN made from non-NaN operands is an invalid operation (inf - inf, 0 * inf,
  // inf / inf); an infinity made from finite operands is an overflow.
  static Ext Checked(long double r, long double a, long double b) {
    if (std::isnan(r)) {
      if (!std::isnan(a) && !std::isnan(b)) throw FloatFault(FloatFaultKind::InvalidOperation);
    } else if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) {
      throw FloatFault(FloatFaultKind::Overflow);
    }
    return r;
  }

  long double v_;
};

// Narrowing to double is where a named quantity is stored, and where a finite value that is
// too large for a double overflows.
inline double Store(Ext x) {
  const long double v = x.value();
  const double d = static_cast<double>(v);
  if (std::isinf(d) && std::isfinite(v)) throw FloatFault(FloatFaultKind::Overflow);
  return d;
}

#else

// The same checked type over the portable Float80, with the same faults at the same
// operations.
class Ext {
 public:
  Ext(double v) : v_(Float80::FromDouble(v)) {}  // NOLINT: implicit, as above
  template <std::integral I>
  Ext(I n)  // NOLINT: implicit, so `x * 2` reads as written
      : v_(std::is_signed_v<I> ? Float80::FromInt64(static_cast<std::int64_t>(n))
                               : Float80::FromUint64(static_cast<std::uint64_t>(n))) {}
  explicit Ext(Float80 v) : v_(v) {}
  Float80 bits() const { return v_; }

#ifdef BLOCKCALC_HAVE_X87
  // Side by side with the x87 build: the same ten bytes as the hardware's long double.
  Ext(long double v) {  // NOLINT: implicit, as above
    std::uint64_t m = 0;
    std::uint16_t se = 0;
    std::memcpy(&m, &v, sizeof m);
    std::memcpy(&se, reinterpret_cast<const unsigned char*>(&v) + sizeof m, sizeof se);
    v_ = Float80::FromBits(se, m);
  }
  long double value() const {
    long double v = 0;
    const std::uint64_t m = v_.Significand();
    const std::uint16_t se = v_.SignExponent();
    std::memcpy(&v, &m, sizeof m);
    std::memcpy(reinterpret_cast<unsigned char*>(&v) + sizeof m, &se, sizeof se);
    return v;
  }
#endif

  static Ext Scaled(std::uint64_t m, int exp) {
    const Float80 n = Float80::FromUint64(m);
    return Ext(
        Float80::FromBits(static_cast<std::uint16_t>(n.SignExponent() + exp), n.Significand()));
  }
  // An unnormal reads as a NaN, as the x87's comparisons see it.
  bool IsNaN() const {
    return v_.IsNaN() || v_.IsUnsupported();
  }
  bool IsInf() const {
    return v_.IsInf();
  }
  bool IsZero() const {
    return v_.IsZero();
  }
  Ext Abs() const {
    return Ext(v_.Abs());
  }
  std::int64_t Truncated() const {
    Float80::Flags ignored = 0;
    return v_.ToInt64Truncated(ignored);
  }
  void Decompose(std::uint64_t& significand, int& exponent) const {
    significand = v_.Significand();
    exponent = (v_.BiasedExponent() == 0 ? 1 : v_.BiasedExponent()) - 16383 - 63;
  }

  friend Ext operator+(Ext a, Ext b) {
    Float80::Flags flags = 0;
    return Checked(Add(a.v_, b.v_, flags), a, b);
  }
  friend Ext operator-(Ext a, Ext b) {
    Float80::Flags flags = 0;
    return Checked(Subtract(a.v_, b.v_, flags), a, b);
  }
  friend Ext operator*(Ext a, Ext b) {
    Float80::Flags flags = 0;
    return Checked(Multiply(a.v_, b.v_, flags), a, b);
  }
  friend Ext operator/(Ext a, Ext b) {
    if (b.v_.IsZero() && !a.IsNaN() && !a.IsInf()) {
      throw FloatFault(a.v_.IsZero() ? FloatFaultKind::InvalidOperation
                                     : FloatFaultKind::DivisionByZero);
    }
    Float80::Flags flags = 0;
    return Checked(Divide(a.v_, b.v_, flags), a, b);
  }
  friend bool operator<(Ext a, Ext b) {
    return a.v_ < b.v_;
  }
  friend bool operator>=(Ext a, Ext b) {
    return a.v_ >= b.v_;
  }

  double Narrowed() const {
    Float80::Flags ignored = 0;
    return v_.ToDouble(ignored);
  }

 private:
  static Ext Checked(Float80 r, Ext a, Ext b) {
    const Ext result(r);
    if (result.IsNaN()) {
      if (!a.IsNaN() && !b.IsNaN()) throw FloatFault(FloatFaultKind::InvalidOperation);
    } else if (r.IsInf() && a.v_.IsFinite() && b.v_.IsFinite()) {
      throw FloatFault(FloatFaultKind::Overflow);
    }
    return result;
  }

  Float80 v_;
};

inline double Store(Ext x) {
  Float80::Flags ignored = 0;
  const double d = x.bits().ToDouble(ignored);
  if (std::isinf(d) && x.bits().IsFinite()) throw FloatFault(FloatFaultKind::Overflow);
  return d;
}

#endif

}  // namespace blockcalc
