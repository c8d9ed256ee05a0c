/*
 * Reading normalises the text to a decimal literal of the form 0.digits times a power of ten and
 * lets strtold round it. Writing goes the other way, printing more digits than needed, rounding
 * them as characters and placing the point by the exponent. The comparison judges two readings,
 * signed zeros included.
 */
#include "tests/support/number_oracles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace blockcalc {

double ParseOracle(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  // INF and NAN match only in capitals and after a sign. An exponent mark without digits is left
  // out, so "12e" reads as 12.
  static const std::regex kNumber(
      R"(^[ \t\n\v\f\r]*(?:([+-])(INF|NAN)|([+-]?)(\d+\.?\d*|\.\d+)(?:[eE]([+-]?)(\d+))?))");
  std::smatch m;
  if (!std::regex_search(text, m, kNumber)) return 0;
  const bool negative = m[1] == "-" || m[3] == "-";
  if (m[2] == "INF") return negative ? -HUGE_VAL : HUGE_VAL;
  if (m[2] == "NAN") return std::copysign(NAN, negative ? -1.0 : 1.0);

  const std::string number = m[4];
  const auto point = number.find('.');
  std::string digits = number;
  // Counts the digits before the point, less leading zeros: "0.00123" gives 1 - 3 = -2, hence
  // 0.123e-2.
  long long exp = static_cast<long long>(point == std::string::npos ? number.size() : point);
  if (point != std::string::npos) digits.erase(point, 1);
  const auto first = digits.find_first_not_of('0');
  // Zero keeps its sign whatever the exponent.
  if (first == std::string::npos) return negative ? -0.0 : 0.0;
  exp -= static_cast<long long>(first);
  digits = digits.substr(first, 19);

  std::string expDigits = m[6];
  expDigits.erase(0, std::min(expDigits.find_first_not_of('0'), expDigits.size()));
  // Capped because stoll throws on a value too large for long long.
  const long long written = expDigits.size() > 15 ? 1'000'000'000'000'000LL
                                                  : (expDigits.empty() ? 0 : std::stoll(expDigits));
  exp += m[5] == "-" ? -written : written;

  const std::string literal = "0." + digits + "e" + std::to_string(exp);
  const auto value = static_cast<double>(std::strtold(literal.c_str(), nullptr));
  return negative ? -value : value;
}

std::string FormatOracle(long double v) {
  if (v == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
  int exp10 = std::atoi(std::strchr(buf, 'e') + 1);  // value = d.ddd x 10^exp10
  // Must be read before the resize drops it.
  const bool up = digits[15] >= '5';
  digits.resize(15);
  if (up) {
    int k = 14;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') {
      digits[static_cast<std::size_t>(k--)] = '0';
    }
    // All nines carry into a new digit: 999999999999999.5 becomes 1E15.
    if (k < 0) {
      digits = "1";
      ++exp10;
    } else {
      ++digits[static_cast<std::size_t>(k)];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = v < 0 ? "-" : "";
  if (exp10 < -4 || exp10 > 14) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exp10);
  }
  if (exp10 < 0) {
    return out + "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
  }
  // Digits before the point; 1200 has exp10 3 and digits "12", so two zeros are appended.
  const auto whole = static_cast<std::size_t>(exp10 + 1);
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

bool SameReading(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  }
  // Unlike ==, this tells 0.0 from -0.0.
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace blockcalc
