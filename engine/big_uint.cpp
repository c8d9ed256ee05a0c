/*
 * Does long arithmetic limb by limb, with 64-bit intermediates passing a carry or borrow from one
 * limb to the next. Zero is the empty vector, and a nonzero value has a nonzero top limb.
 * BitLength and Compare read sizes and top limbs on that basis, so operations that can leave zeros
 * on top finish with Trim. Arithmetic changes the value in place, except the product, which gets a
 * new one.
 */
#include "engine/big_uint.h"

#include <algorithm>
#include <bit>

namespace blockcalc::detail {

BigUint::BigUint(std::uint64_t v) {
  if (v != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(v));
    if (v >> 32) limbs_.push_back(static_cast<std::uint32_t>(v >> 32));
  }
}

void BigUint::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUint::BitLength() const {
  if (limbs_.empty()) return 0;
  // The limbs below the top count in full: 2^32 is held as {0, 1}, giving 32 + 1 = 33.
  return static_cast<int>(limbs_.size() - 1) * 32 + static_cast<int>(std::bit_width(limbs_.back()));
}

bool BigUint::Bit(int index) const {
  const auto limb = static_cast<std::size_t>(index / 32);
  return index >= 0 && limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u);
}

bool BigUint::AnyBitBelow(int index) const {
  if (index <= 0) return false;
  // For index 40 this is one whole limb, leaving the low 8 bits of the next to the mask below.
  const auto full = std::min(static_cast<std::size_t>(index / 32), limbs_.size());
  for (std::size_t i = 0; i < full; ++i) {
    if (limbs_[i] != 0) return true;
  }
  if (full < limbs_.size() && index % 32 != 0) {
    return (limbs_[full] & ((1u << (index % 32)) - 1u)) != 0;
  }
  return false;
}

std::uint64_t BigUint::Bits64(int index) const {
  std::uint64_t out = 0;
  for (int i = 0; i < 64; ++i) {
    // Bit reads false outside the number, so a negative index gives zeros at the low end.
    if (Bit(index + i)) out |= std::uint64_t{1} << i;
  }
  return out;
}

void BigUint::MulSmall(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : limbs_) {
    // Cannot overflow: the largest product plus the largest carry stays below 2^64.
    const std::uint64_t p = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(p);
    carry = p >> 32;
  }
  if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
  Trim();
}

void BigUint::MulPow5(int exponent) {
  constexpr std::uint32_t kPow5_13 = 1220703125;  // the largest power of 5 in 32 bits
  for (; exponent >= 13; exponent -= 13) MulSmall(kPow5_13);
  std::uint32_t rest = 1;
  // At most 5^12 is left, which fits 32 bits; exponent 30 becomes 13 + 13 + 4, with a rest of 625.
  for (; exponent > 0; --exponent) rest *= 5;
  MulSmall(rest);
}

void BigUint::MulPow10(int exponent) {
  MulPow5(exponent);
  // 10^n is 5^n times 2^n, and the power of two is only a shift.
  ShiftLeft(exponent);
}

void BigUint::ShiftLeft(int bits) {
  if (limbs_.empty() || bits <= 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  limbs_.insert(limbs_.begin(), whole, 0u);
  // Shifting a 32-bit limb by 32 is undefined, so whole-limb shifts must skip this.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::size_t i = whole; i < limbs_.size(); ++i) {
      const std::uint32_t next = limbs_[i] >> (32 - part);
      limbs_[i] = (limbs_[i] << part) | carry;
      carry = next;
    }
    if (carry) limbs_.push_back(carry);
  }
}

void BigUint::ShiftRightOne() {
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    limbs_[i] >>= 1;
    if (i + 1 < limbs_.size()) limbs_[i] |= limbs_[i + 1] << 31;
  }
  Trim();
}

void BigUint::Add(const BigUint& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0u);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t sum =
        std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0u) + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
}

BigUint operator*(const BigUint& a, const BigUint& b) {
  BigUint product;
  if (a.IsZero() || b.IsZero()) return product;
  product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0u);
  for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
      // Even with all three terms at their largest this is exactly 2^64 - 1.
      const std::uint64_t p =
          std::uint64_t{a.limbs_[i]} * b.limbs_[j] + product.limbs_[i + j] + carry;
      product.limbs_[i + j] = static_cast<std::uint32_t>(p);
      carry = p >> 32;
    }
    // Earlier rows ended one limb lower, so this slot is still zero and can be assigned.
    product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  product.Trim();
  return product;
}

void BigUint::Subtract(const BigUint& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t d = std::int64_t{limbs_[i]} - borrow -
                     (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
    // A borrow left after the top limb would be lost, hence the precondition.
    borrow = d < 0 ? 1 : 0;
    if (d < 0) d += std::int64_t{1} << 32;
    limbs_[i] = static_cast<std::uint32_t>(d);
  }
  Trim();
}

int Compare(const BigUint& a, const BigUint& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

std::string BigUint::TakeDecimalDigits() {
  if (limbs_.empty()) return "0";
  constexpr std::uint32_t kChunk = 1000000000;  // nine digits at a time
  std::string reversed;
  while (!limbs_.empty()) {
    std::uint64_t rem = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      // The remainder is below kChunk, so each quotient fits one limb.
      const std::uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(cur / kChunk);
      rem = cur % kChunk;
    }
    Trim();
    for (int d = 0; d < 9; ++d) {
      reversed.push_back(static_cast<char>('0' + rem % 10));
      rem /= 10;
      // Only the last chunk drops its leading zeros; 1000000007 gives 7 and eight zeros, then 1.
      if (limbs_.empty() && rem == 0) break;
    }
  }
  return std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace blockcalc::detail
