#pragma once

// Independent oracles for reading and writing numbers, built on the C library (glibc reads
// and prints long double correctly rounded) instead of the engine's own digit arithmetic.
// Shared by the differential tests and the fuzzers.

#include <string>

namespace blockcalc {

// The first 19 significant digits of the number a regular expression finds at the start of
// the text, handed to strtold and narrowed to double; 0 when the text holds no number.
double ParseOracle(std::string text);

// snprintf("%.17Le") gives 18 correctly rounded significant digits; they are cut to 15 with a
// 16th digit of 5 or more rounding up, and written in the general format with a ".".
std::string FormatOracle(long double v);

// Bit for bit, except that any two NaNs of the same sign agree.
bool SameReading(double a, double b);

}  // namespace blockcalc
