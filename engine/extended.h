#pragma once

// Checked 80-bit arithmetic. An estimate stops at the first invalid operation, division by
// zero or overflow, as an x87 with those exceptions unmasked would trap. The stops come from
// explicit tests, because GCC neither honours FENV_ACCESS nor keeps x87 operations on their
// side of fetestexcept at -O2.

#include <cmath>
#include <limits>

#include "engine/float_fault.h"

#ifdef __FAST_MATH__
#error "The estimate depends on IEEE semantics for NaN, infinities and rounding: no -ffast-math."
#endif

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit format (64-bit significand)");
static_assert(std::numeric_limits<long double>::is_iec559);
static_assert(std::numeric_limits<double>::is_iec559);

namespace blockcalc {

// An extended-precision intermediate. Each operation rounds to extended precision and
// throws FloatFault where the x87 would have trapped; quiet NaNs and infinities that arrive
// from the fields pass through until such an operation meets them.
class Ext {
 public:
  constexpr Ext(long double v) : v_(v) {}  // NOLINT: implicit, so formulas read as written
  constexpr long double value() const { return v_; }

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

}  // namespace blockcalc
