#pragma once

namespace blockcalc::fixtures {

// Values rounded for a report line and the text the line shows: halves go away from zero, and
// the decision is taken on the double as it is stored.
struct RoundingExample {
  const char* name;
  double value;
  int digit;  // the power of ten rounded at
  const char* shown;
};

inline constexpr RoundingExample kRoundingExamples[] = {
    {"HalfUp", 2.5, 0, "3"},
    {"HalfDownNegative", -2.5, 0, "-3"},
    // The extended factor for 10^-2 lies just below 1/100: 0.125 gives 0.13, where a double
    // factor would give 0.12.
    {"EighthToHundredths", 0.125, -2, "0.13"},
    {"NegativeEighth", -0.125, -2, "-0.13"},
    {"ThreeEighths", 0.375, -2, "0.38"},
    {"TwoPointThree45", 2.345, -2, "2.35"},
    // The double nearest to 1.005 lies below it.
    {"DoubleBelowHalf", 1.005, -2, "1"},
    {"FourTenThousandths", 0.0004, -3, "0"},
    {"FiveTenThousandths", 0.0005, -3, "0.001"},
    {"BlockCount", 476.19047619047619, 0, "476"},
    {"NegativeCount", -52.91, 0, "-53"},
    {"NegativeZero", -0.0, 0, "0"},
    {"Hundredths", 1234.5678, -2, "1234.57"},
};

}  // namespace blockcalc::fixtures
