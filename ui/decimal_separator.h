#pragma once

#include <QString>

#include <functional>

namespace blockcalc {

// The decimal symbol of the user's regional settings, which numbers are written with
// between calculations.
char32_t SystemDecimalSeparator();

// Where the symbol comes from, replaceable for tests: the system locale by default. An empty
// source restores the default.
void SetDecimalPointSource(std::function<QString()> source);

}  // namespace blockcalc
