#pragma once

#include <array>
#include <string_view>

namespace blockcalc {

// The items of the block group's three lists, as the window shows them; the calculation reads
// the first two as numbers and the third by its index.
inline constexpr std::array<std::string_view, 5> kWallThicknessItems{"0,5", "1", "1,5", "2", "2,5"};
inline constexpr std::array<std::string_view, 6> kMortarJointItems{"2", "5", "7", "10", "15", "20"};
inline constexpr std::array<std::string_view, 6> kMeshIntervalItems{
    "Каждый ряд", "Через 1 ряд", "Через 2 ряда", "Через 3 ряда", "Через 4 ряда", "Через 5 рядов"};

}  // namespace blockcalc
