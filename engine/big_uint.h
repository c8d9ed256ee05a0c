#pragma once

// A minimal arbitrary-precision unsigned integer: what exact decimal <-> binary conversion of
// 80-bit values needs, and the order sheet's exact fractions (sums and products). Limbs are
// 32-bit, least significant first.

#include <cstdint>
#include <string>
#include <vector>

namespace blockcalc::detail {

class BigUint {
 public:
  BigUint() = default;
  explicit BigUint(std::uint64_t v);

  bool IsZero() const { return limbs_.empty(); }
  int BitLength() const;
  bool Bit(int index) const;
  // True when any bit below `index` is set.
  bool AnyBitBelow(int index) const;
  // The 64 bits starting at bit `index` (bits above the top read as zero).
  std::uint64_t Bits64(int index) const;
  // The lowest 64 bits, at once.
  std::uint64_t Low64() const {
    if (limbs_.empty()) return 0;
    const std::uint64_t high = limbs_.size() > 1 ? limbs_[1] : 0u;
    return limbs_[0] | high << 32;
  }

  void MulSmall(std::uint32_t factor);
  void MulPow5(int exponent);
  void MulPow10(int exponent);
  void ShiftLeft(int bits);
  void ShiftRightOne();
  void Add(const BigUint& other);
  // Requires *this >= other.
  void Subtract(const BigUint& other);
  friend BigUint operator*(const BigUint& a, const BigUint& b);
  friend int Compare(const BigUint& a, const BigUint& b);

  // Decimal digits without leading zeros; "0" for zero. Consumes the value.
  std::string TakeDecimalDigits();

 private:
  void Trim();
  std::vector<std::uint32_t> limbs_;
};

}  // namespace blockcalc::detail
