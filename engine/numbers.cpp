#include "engine/numbers.h"

#include <array>
#include <bit>
#include <cmath>

#include "engine/big_uint.h"
#include "engine/x87_control.h"

namespace blockcalc {

namespace {

using detail::BigUint;
__extension__ using U128 = unsigned __int128;

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// The comma is read as a decimal point, so a Russian user's "7,5" reads as 7.5.
constexpr bool IsPoint(char c) {
  return c == '.' || c == ',';
}

constexpr int kMaxSignificantDigits = 19;
// Saturation for absurd exponent texts; far beyond any exponent that can still matter.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;
// Decimal exponents outside this band are far outside the double range: they read as
// infinity or zero without exact arithmetic.
constexpr std::int64_t kDecimalExponentBand = 400;

// 5^0 .. 5^27 fit in 64 bits, so 10^0 .. 10^27 are exact in extended precision and one
// multiplication or division by them is correctly rounded. Each is formed exactly as
// 5^k x 2^k, never by a product that the x87's precision at the time could round.
constexpr std::array<std::uint64_t, 28> kPow5 = [] {
  std::array<std::uint64_t, 28> t{};
  std::uint64_t p = 1;
  for (auto& v : t) {
    v = p;
    p *= 5;
  }
  return t;
}();

Ext ExactPow10(int k) {
  return Ext::Scaled(kPow5[static_cast<std::size_t>(k)], k);
}

// top x 2^exp rounded to 64 significant bits, to nearest with ties to even, given the
// first bit below `top` and whether anything below that is set.
Ext RoundedBits(std::uint64_t top, bool half, bool sticky, int exp) {
  if (half && (sticky || (top & 1))) {
    ++top;
    if (top == 0) {
      top = std::uint64_t{1} << 63;
      ++exp;
    }
  }
  return Ext::Scaled(top, exp);
}

Ext RoundedBits(const BigUint& n, bool sticky, int exp) {
  const int bits = n.BitLength();
  if (bits <= 64) return Ext::Scaled(n.Bits64(0), exp);
  const int shift = bits - 64;
  return RoundedBits(n.Bits64(shift), n.Bit(shift - 1), sticky || n.AnyBitBelow(shift - 1),
                     exp + shift);
}

// m x 10^exp10 correctly rounded to extended precision, for m > 0 and |exp10| within the
// band above.
Ext ScaleToExtended(std::uint64_t m, int exp10) {
  constexpr int kExact = static_cast<int>(kPow5.size());
  if (exp10 >= 0 && exp10 < kExact) return Ext::Scaled(m, 0) * ExactPow10(exp10);
  if (exp10 < 0 && -exp10 < kExact) return Ext::Scaled(m, 0) / ExactPow10(-exp10);
  if (exp10 > 0) {
    BigUint n(m);
    n.MulPow10(exp10);
    return RoundedBits(n, false, 0);
  }
  // m / 10^k: a quotient of 66 to 68 bits by shift-and-subtract, rounded with the
  // remainder as the sticky bit.
  BigUint divisor(1);
  divisor.MulPow10(-exp10);
  const int shift = divisor.BitLength() - static_cast<int>(std::bit_width(m)) + 66;
  BigUint rest(m);
  rest.ShiftLeft(shift);
  const int quotientBits = rest.BitLength() - divisor.BitLength() + 1;
  BigUint step = divisor;
  step.ShiftLeft(quotientBits - 1);
  U128 quotient = 0;
  for (int i = quotientBits - 1; i >= 0; --i) {
    quotient <<= 1;
    if (Compare(rest, step) >= 0) {
      rest.Subtract(step);
      quotient |= 1;
    }
    step.ShiftRightOne();
  }
  const auto high = static_cast<std::uint64_t>(quotient >> 64);
  const int bits = static_cast<int>(high ? 64 + std::bit_width(high)
                                         : std::bit_width(static_cast<std::uint64_t>(quotient)));
  const int excess = bits - 64;  // 2 to 4, as the quotient has 66 to 68 bits
  const auto top = static_cast<std::uint64_t>(quotient >> excess);
  const bool half = (quotient >> (excess - 1)) & 1;
  const bool sticky = !rest.IsZero() || (quotient & ((U128{1} << (excess - 1)) - 1)) != 0;
  return RoundedBits(top, half, sticky, excess - shift);
}

// The exact decimal digits of a positive finite value, and E with value = 0.d1d2... x 10^E.
// Exact big-integer conversion, so nothing depends on the C runtime's printf.
std::string ExactDecimalDigits(Ext v, int& E) {
  std::uint64_t m = 0;
  int e = 0;
  v.Decompose(m, e);
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;
  BigUint n(m);
  std::string digits;
  if (e >= 0) {
    n.ShiftLeft(e);
    digits = n.TakeDecimalDigits();
    E = static_cast<int>(digits.size());
  } else {
    n.MulPow5(-e);  // m / 2^k = m x 5^k / 10^k
    digits = n.TakeDecimalDigits();
    E = static_cast<int>(digits.size()) + e;
  }
  return digits;
}

// Keeps the first `keep` digits, adding one in the last kept place when asked; a carry out
// of the first digit leaves "1" and raises E.
void CutDigits(std::string& digits, int& E, std::size_t keep, bool roundUp) {
  digits.resize(keep);
  if (!roundUp) return;
  std::size_t k = keep;
  while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
  if (k == 0) {
    digits.assign(1, '1');
    ++E;
  } else {
    ++digits[k - 1];
  }
}

}  // namespace

namespace {

[[gnu::noinline]] std::string FormatNumberExtended(Ext value) {
  const bool negative = value < Ext(0.0);
  if (value.IsNaN()) return "NAN";
  if (value.IsInf()) return negative ? "-INF" : "INF";
  if (value.IsZero()) return "0";

  int E = 0;
  std::string digits = ExactDecimalDigits(value, E);
  // First to 18 significant digits, to nearest (ties to even)... Which way a tie goes never
  // shows in the 15 digits written: rounding up changes them only through a carry out of an
  // 18th digit 9, which is odd and goes up either way. No test can tell the tie rule apart.
  constexpr std::size_t kFirst = 18;
  if (digits.size() > kFirst) {
    const char next = digits[kFirst];
    const bool beyond = digits.find_first_not_of('0', kFirst + 1) != std::string::npos;
    const bool odd = (digits[kFirst - 1] - '0') % 2 != 0;
    CutDigits(digits, E, kFirst, next > '5' || (next == '5' && (beyond || odd)));
  }
  // ...then to 15, where a 16th digit of 5 or more rounds up.
  constexpr std::size_t kPrecision = 15;
  if (digits.size() > kPrecision) {
    CutDigits(digits, E, kPrecision, digits[kPrecision] >= '5');
  }
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string out;
  if (negative) out.push_back('-');
  if (E >= -3 && E <= 15) {
    if (E <= 0) {
      out.push_back('0');
      out.push_back('.');
      out.append(static_cast<std::size_t>(-E), '0');
      out += digits;
    } else {
      const auto whole = static_cast<std::size_t>(E);
      out += digits.substr(0, whole);
      if (digits.size() < whole) out.append(whole - digits.size(), '0');
      if (digits.size() > whole) {
        out.push_back('.');
        out += digits.substr(whole);
      }
    }
  } else {
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out += digits.substr(1);
    }
    out.push_back('E');
    out += std::to_string(E - 1);
  }
  return out;
}

}  // namespace

std::string FormatNumber(Ext value) {
  const ExtendedPrecisionScope extended;
  return FormatNumberExtended(value);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == text.size()) return std::nullopt;
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    v = v * 10 + (text[i] - '0');
    if (v > std::int64_t{1} << 31) return std::nullopt;
  }
  v = negative ? -v : v;
  if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

namespace {

[[gnu::noinline]] double ParseDecimalExtended(std::string_view text) {
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
  while (IsBlank(at(i))) ++i;

  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
    // The words are read only straight after a sign, and only in upper case.
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("INF")) {
      return negative ? -HUGE_VAL : HUGE_VAL;
    }
    if (rest.starts_with("NAN")) {
      return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    }
  }

  // Up to 19 significant digits go into the mantissa; later digits only move the exponent.
  std::uint64_t mantissa = 0;
  int significant = 0;
  std::int64_t exp10 = 0;
  bool anyDigit = false;
  bool afterPoint = false;
  for (;; ++i) {
    const char c = at(i);
    if (IsDigit(c)) {
      anyDigit = true;
      if (significant < kMaxSignificantDigits) {
        if (mantissa != 0 || c != '0') {
          mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
          ++significant;
        }
        if (afterPoint) --exp10;
      } else if (!afterPoint) {
        ++exp10;
      }
    } else if (IsPoint(c) && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0;

  // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
  if (at(i) == 'e' || at(i) == 'E') {
    std::size_t j = i + 1;
    const bool negativeExp = at(j) == '-';
    if (at(j) == '+' || at(j) == '-') ++j;
    if (IsDigit(at(j))) {
      std::int64_t e = 0;
      for (; IsDigit(at(j)); ++j) e = std::min(kExponentCap, e * 10 + (at(j) - '0'));
      exp10 += negativeExp ? -e : e;
    }
  }

  const double zero = negative ? -0.0 : 0.0;
  if (mantissa == 0) return zero;
  const std::int64_t leading = exp10 + significant - 1;  // decimal exponent of the first digit
  if (leading > kDecimalExponentBand) return negative ? -HUGE_VAL : HUGE_VAL;
  if (leading < -kDecimalExponentBand) return zero;
  // Formed in extended precision, then rounded once more to the nearest double.
  const double magnitude = ScaleToExtended(mantissa, static_cast<int>(exp10)).Narrowed();
  return negative ? -magnitude : magnitude;
}

[[gnu::noinline]] Ext RoundToDigitExtended(Ext value, std::int8_t digit) {
  // 10^|digit| by repeated squaring, in extended precision; never near a fault.
  Ext factor = 1;
  Ext base = 10;
  for (unsigned bits = static_cast<unsigned>(digit < 0 ? -digit : digit); bits != 0; bits >>= 1) {
    if (bits & 1u) factor = factor * base;
    base = base * base;
  }
  if (digit < 0) factor = Ext(1) / factor;

  if (value.IsNaN()) throw FloatFault(FloatFaultKind::InvalidOperation);  // the sign test
  const Ext q = value >= Ext(0.0) ? value / factor + Ext(0.5) : value / factor - Ext(0.5);
  constexpr double kTwo63 = 9223372036854775808.0;
  if (!(q.Abs() < Ext(kTwo63))) throw FloatFault(FloatFaultKind::InvalidOperation);
  return Ext(q.Truncated()) * factor;
}

}  // namespace

// The public entry points hold the x87 at extended precision; the work is done in the
// functions above, which are kept out of line so no x87 operation moves outside the scope.
double ParseDecimal(std::string_view text) {
  const ExtendedPrecisionScope extended;
  return ParseDecimalExtended(text);
}

Ext RoundToDigit(Ext value, std::int8_t digit) {
  const ExtendedPrecisionScope extended;
  return RoundToDigitExtended(value, digit);
}

}  // namespace blockcalc
