/*
 * Exact arithmetic on unsigned fractions, each a numerator and a denominator held as big integers,
 * so nothing is rounded until a whole number is asked for. ReadReportNumber turns decimal text
 * into such a fraction through Decimal, and keeps the sign beside it. The operators take out no
 * common factor, so numbers grow with each step. Floor, Ceil and Rounded all go through Divide and
 * return nothing above the caller's limit, while RoundedDigits writes results of any size.
 */
#include "order/exact_fraction.h"

#include <algorithm>
#include <utility>

namespace blockcalc::order_detail {

using detail::BigUint;

namespace {

BigUint PowerOfTen(int exponent) {
  BigUint power(1);
  power.MulPow10(exponent);
  return power;
}

}  // namespace

// The value is digits times 10^exponent: 25 with -1 becomes 25/10, and 3 with 2 becomes 300/1.
Fraction Fraction::Decimal(BigUint digits, int exponent) {
  if (exponent >= 0) {
    digits.MulPow10(exponent);
    return {std::move(digits), BigUint(1)};
  }
  return {std::move(digits), PowerOfTen(-exponent)};
}

Fraction operator+(const Fraction& a, const Fraction& b) {
  // Sums are mostly of fractions with one denominator (weights in the same decimals).
  if (Compare(a.den_, b.den_) == 0) {
    BigUint num = a.num_;
    num.Add(b.num_);
    return {std::move(num), a.den_};
  }
  BigUint num = a.num_ * b.den_;
  num.Add(b.num_ * a.den_);
  return {std::move(num), a.den_ * b.den_};
}

// The result has no sign, so a must be at least b.
Fraction operator-(const Fraction& a, const Fraction& b) {
  if (Compare(a.den_, b.den_) == 0) {
    BigUint num = a.num_;
    num.Subtract(b.num_);
    return {std::move(num), a.den_};
  }
  BigUint num = a.num_ * b.den_;
  num.Subtract(b.num_ * a.den_);
  return {std::move(num), a.den_ * b.den_};
}

Fraction operator*(const Fraction& a, const Fraction& b) {
  return {a.num_ * b.num_, a.den_ * b.den_};
}

// b must not be zero, since its numerator becomes part of the new denominator.
Fraction operator/(const Fraction& a, const Fraction& b) {
  return {a.num_ * b.den_, a.den_ * b.num_};
}

int Compare(const Fraction& a, const Fraction& b) {
  if (Compare(a.den_, b.den_) == 0) return Compare(a.num_, b.num_);
  // Cross-multiplying keeps the order because denominators are positive: 1/2 against 2/3 compares
  // 3 with 4.
  return Compare(a.num_ * b.den_, b.num_ * a.den_);
}

std::optional<Fraction::Division> Fraction::Divide(std::uint64_t limit) const {
  // A quotient of 2^64 or more has at least 65 bits more than the denominator.
  const int spare = num_.BitLength() - den_.BitLength();
  if (spare > 64) return std::nullopt;
  Division out;
  if (num_.BitLength() <= 64 && den_.BitLength() <= 63) {
    // Most quantities of a real order are small: in machine words.
    const std::uint64_t num = num_.Low64();
    const std::uint64_t den = den_.Low64();
    out.Quotient = num / den;
    const std::uint64_t rest = num % den;
    out.Remainder = rest != 0;
    // Half tells how the rest compares with half the denominator: -1 below, 0 equal, 1 above. The
    // rest is less than a denominator of at most 63 bits, so doubling it cannot overflow.
    out.Half = rest * 2 < den ? -1 : rest * 2 == den ? 0 : 1;
  } else {
    // Long division, a bit at a time, the divisor shifted down as it goes.
    BigUint rest = num_;
    BigUint step = den_;
    // With a negative spare the loop is skipped: the quotient stays 0 and the whole numerator is
    // the rest.
    step.ShiftLeft(std::max(spare, 0));
    for (int bit = spare; bit >= 0; --bit, step.ShiftRightOne()) {
      if (Compare(rest, step) < 0) continue;
      // A spare of 64 may still give a quotient that fits; only a divisor that goes in at bit 64
      // proves it does not.
      if (bit >= 64) return std::nullopt;
      rest.Subtract(step);
      out.Quotient |= std::uint64_t{1} << bit;
    }
    out.Remainder = !rest.IsZero();
    rest.ShiftLeft(1);
    out.Half = Compare(rest, den_);
  }
  if (out.Quotient > limit) return std::nullopt;
  return out;
}

std::optional<std::uint64_t> Fraction::Floor(std::uint64_t limit) const {
  const auto d = Divide(limit);
  if (!d) return std::nullopt;
  return d->Quotient;
}

std::optional<std::uint64_t> Fraction::Ceil(std::uint64_t limit) const {
  const auto d = Divide(limit);
  if (!d) return std::nullopt;
  if (!d->Remainder) return d->Quotient;
  // Rounding up would pass the limit: 21/2 with a limit of 10 has the floor 10 but no ceiling.
  if (d->Quotient >= limit) return std::nullopt;
  return d->Quotient + 1;
}

std::optional<std::uint64_t> Fraction::Rounded(std::uint64_t limit) const {
  const auto d = Divide(limit);
  if (!d) return std::nullopt;
  // An exact half goes up, so 5/2 gives 3.
  if (d->Half < 0) return d->Quotient;
  if (d->Quotient >= limit) return std::nullopt;
  return d->Quotient + 1;
}

std::string Fraction::RoundedDigits() const {
  if (const auto small = Rounded(~std::uint64_t{0} - 1)) return std::to_string(*small);
  // The same long division as in Divide, but the quotient is a big integer, so no bit is out of
  // reach.
  BigUint quotient;
  BigUint rest = num_;
  const int spare = num_.BitLength() - den_.BitLength();
  BigUint step = den_;
  step.ShiftLeft(std::max(spare, 0));
  for (int bit = spare; bit >= 0; --bit, step.ShiftRightOne()) {
    if (Compare(rest, step) < 0) continue;
    rest.Subtract(step);
    BigUint one(1);
    one.ShiftLeft(bit);
    quotient.Add(one);
  }
  rest.ShiftLeft(1);
  if (Compare(rest, den_) >= 0) quotient.Add(BigUint(1));
  return quotient.TakeDecimalDigits();
}

std::optional<SignedFraction> ReadReportNumber(std::string_view text) {
  SignedFraction out;
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    out.Negative = true;
    ++at;
  }
  BigUint digits;
  int exponent = 0;
  bool any = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits.MulSmall(10);
      digits.Add(BigUint(static_cast<std::uint64_t>(c - '0')));
      // "12.50" gathers the digits 1250 and the exponent -2, that is 1250/100.
      if (point) --exponent;
      any = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return std::nullopt;
  if (at < text.size() && text[at] == 'E') {
    ++at;
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
      negative = true;
      ++at;
    }
    int power = 0;
    bool powerDigits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      power = power * 10 + (text[at] - '0');
      powerDigits = true;
      // Stopping here keeps power from overflowing an int and bounds the power of ten to be built.
      if (power > 100000) return std::nullopt;
    }
    if (!powerDigits) return std::nullopt;
    exponent += negative ? -power : power;
  }
  if (at != text.size()) return std::nullopt;
  out.Magnitude = Fraction::Decimal(std::move(digits), exponent);
  // A zero carries no sign, so "-0" reads the same as "0".
  if (out.Magnitude.IsZero()) out.Negative = false;
  return out;
}

}  // namespace blockcalc::order_detail
