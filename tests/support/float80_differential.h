#pragma once

// The portable extended type against the x87 itself: the same operations on the same operands
// through both, every bit of every result and every exception flag compared. x86 only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/float80.h"

namespace blockcalc::testing {

enum class DiffOp {
  Add,
  Subtract,
  Multiply,
  Divide,
  FromDouble,
  ToDouble,
  FromInt64,
  FromUint64,
  ToInt64,
  Compare,
};
constexpr std::size_t kDiffOpCount = 10;

struct DifferentialRun {
  std::uint64_t operations = 0;
  std::array<std::uint64_t, kDiffOpCount> perOperation{};
  // What the arithmetic gave, to show the weighting toward the hard cases.
  std::uint64_t subnormalResults = 0;
  std::uint64_t nanResults = 0;
  std::uint64_t ties = 0;  // sums and differences with an operand of exactly half a last place
  // Results rounded up to exactly the smallest normal number, +-2^-16382 (for narrowing to
  // double, +-2^-1022), by operation: with the underflow flag (tiny when rounded with an
  // unbounded exponent, and carried up only by the subnormals' coarser last place) and without
  // it (rounding with an unbounded exponent reaches the smallest normal already).
  struct RoundedUp {
    std::uint64_t tiny = 0;
    std::uint64_t notTiny = 0;
  };
  std::array<RoundedUp, kDiffOpCount> roundedUpToSmallestNormal{};
  // The exceptions raised, by every operation that reports them.
  std::uint64_t invalid = 0;
  std::uint64_t divideByZero = 0;
  std::uint64_t overflow = 0;
  std::uint64_t underflow = 0;
  std::uint64_t inexact = 0;
  // The first disagreement: the seed, the operation's number, its operands and both results.
  std::optional<std::string> mismatch;
};

// `count` random operations from `seed`, weighted toward the hard cases; stops at the first
// disagreement. The same seed and count give the same operations.
DifferentialRun RunDifferential(std::uint64_t seed, std::uint64_t count);

// The x87's own answer for one operation (Add to Divide) and for narrowing to double, with the
// exceptions it raised in the portable type's flags.
Float80 X87Arithmetic(DiffOp op, Float80 a, Float80 b, Float80::Flags& flags);
double X87ToDouble(Float80 a, Float80::Flags& flags);

// The name of an operation for the run's summary.
const char* DiffOpName(DiffOp op);

}  // namespace blockcalc::testing
