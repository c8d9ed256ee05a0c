#pragma once

// Exact non-negative fractions for the order sheet: what is bought is rounded up from
// quantities that are decimals (the report's values as it writes them, the numbers the buyer
// typed), so the sheet computes with them as they are written, never in binary floating point,
// and rounds once, at the end. 476 × 105 / 100 is 499.8 and buys 500; 400 × 125 / 100 is 500
// and buys 500, on every processor alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/big_uint.h"

namespace blockcalc::order_detail {

class Fraction {
 public:
  Fraction() : num_(0), den_(1) {}
  // n / d, for d > 0.
  Fraction(std::uint64_t n, std::uint64_t d = 1) : num_(n), den_(d) {}  // NOLINT: implicit

  // digits × 10^exponent.
  static Fraction Decimal(detail::BigUint digits, int exponent);

  bool IsZero() const { return num_.IsZero(); }

  friend Fraction operator+(const Fraction& a, const Fraction& b);
  // Requires a >= b.
  friend Fraction operator-(const Fraction& a, const Fraction& b);
  friend Fraction operator*(const Fraction& a, const Fraction& b);
  // Requires b > 0.
  friend Fraction operator/(const Fraction& a, const Fraction& b);
  friend int Compare(const Fraction& a, const Fraction& b);
  friend bool operator<(const Fraction& a, const Fraction& b) { return Compare(a, b) < 0; }
  friend bool operator==(const Fraction& a, const Fraction& b) { return Compare(a, b) == 0; }

  // The whole number below, above, or nearest (a half goes up); nothing when it exceeds
  // `limit`.
  std::optional<std::uint64_t> Floor(std::uint64_t limit) const;
  std::optional<std::uint64_t> Ceil(std::uint64_t limit) const;
  std::optional<std::uint64_t> Rounded(std::uint64_t limit) const;
  // The nearest whole number (a half up) in decimal digits, of any size.
  std::string RoundedDigits() const;

 private:
  Fraction(detail::BigUint num, detail::BigUint den) : num_(std::move(num)), den_(std::move(den)) {}
  // The whole part, when it is at most `limit`, and whether anything is left over: twice the
  // remainder against the denominator (-1 below a half, 0 a half, 1 above).
  struct Division {
    std::uint64_t Quotient = 0;
    bool Remainder = false;
    int Half = -1;
  };
  std::optional<Division> Divide(std::uint64_t limit) const;

  detail::BigUint num_;
  detail::BigUint den_;
};

// A decimal as the report writes one (FormatNumber: "-12.5", "0.428", "1.5E20"), its sign and
// its magnitude exactly; nothing for a text that is none (an infinity cannot reach the report).
struct SignedFraction {
  bool Negative = false;
  Fraction Magnitude;

  bool Positive() const { return !Negative && !Magnitude.IsZero(); }
};
std::optional<SignedFraction> ReadReportNumber(std::string_view text);

}  // namespace blockcalc::order_detail
