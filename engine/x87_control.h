#pragma once

// The estimate is defined for x87 extended precision with rounding to nearest, but the
// precision is a setting of the x87 control word, not of the type. Linux starts every thread
// with a 64-bit significand; Windows x64 starts threads with 53 bits (the MinGW-w64 start-up
// code resets only the main thread and its own pthreads), and a DLL or a driver may change
// the word behind our back. So each entry point of the engine sets what it needs and gives
// the caller's word back on the way out.

#include <cstdint>

namespace blockcalc {

#if defined(__x86_64__) || defined(__i386__)

// Bits 8-9 select the precision (11: 64-bit significand), bits 10-11 the rounding
// (00: to nearest, ties to even). The exception masks are left as the caller has them.
constexpr std::uint16_t kX87PrecisionAndRoundingBits = 0x0F00;
constexpr std::uint16_t kX87ExtendedToNearest = 0x0300;

inline std::uint16_t X87ControlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

inline void SetX87ControlWord(std::uint16_t word) {
  __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

// Holds the x87 at extended precision, rounding to nearest, for its lifetime. The guarded
// arithmetic must sit in a function that is not inlined into the guard's scope: GCC does not
// know that the control word orders floating-point operations.
class ExtendedPrecisionScope {
 public:
  ExtendedPrecisionScope() : saved_(X87ControlWord()) {
    const auto wanted = static_cast<std::uint16_t>((saved_ & ~kX87PrecisionAndRoundingBits) |
                                                   kX87ExtendedToNearest);
    changed_ = wanted != saved_;
    if (changed_) SetX87ControlWord(wanted);
  }
  ~ExtendedPrecisionScope() {
    if (changed_) SetX87ControlWord(saved_);
  }
  ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
  ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

 private:
  std::uint16_t saved_;
  bool changed_ = false;
};

#else

// Without an x87 the engine computes with the portable type, whose rounding is its own.
class ExtendedPrecisionScope {
 public:
  ExtendedPrecisionScope() {}  // NOLINT: user-provided, so an unused scope draws no warning
  ~ExtendedPrecisionScope() {}
  ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
  ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;
};

#endif

}  // namespace blockcalc
