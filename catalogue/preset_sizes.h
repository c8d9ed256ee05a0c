#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace blockcalc {

// A ready-made opening size: the list item the user picks, and the texts it writes into the
// width and height fields, "." as the decimal point and trailing zeros kept.
struct PresetSize {
  std::string_view Label;
  std::string_view Width;   // m
  std::string_view Height;  // m
};

// The window items use the Cyrillic "х" and a decimal comma, the door items a Latin "x" and a
// point; item 3 of the windows writes the same numbers as item 1.
inline constexpr std::array<PresetSize, 6> kWindowSizes{{
    {"1,15 х 1,90 м Одностворчатые", "1.15", "1.90"},
    {"0,85 х 1,15 м Одностворчатые", "0.85", "1.15"},
    {"1,15 х 1,90 м Двустворчатые", "1.15", "1.90"},
    {"1,30 х 2,20 м Двустворчатые", "1.30", "2.20"},
    {"1,50 х 1,90 м Двустворчатые", "1.50", "1.90"},
    {"2,40 х 2,10 м Трехстворчатые", "2.40", "2.10"},
}};

inline constexpr std::array<PresetSize, 3> kDoorSizes{{
    {"0.6 x 2", "0.6", "2"},
    {"0.7 x 2", "0.7", "2"},
    {"0.8 x 2", "0.8", "2"},
}};

// A size list's items: "Свои размеры", then the labels in order.
std::vector<std::string_view> SizeListItems(std::span<const PresetSize> sizes);

// The size that list item `index` stands for: item k is row k (from 1). Nothing for "Свои
// размеры" (0), no selection (-1) or an index beyond the list.
std::optional<PresetSize> SizeForListItem(std::span<const PresetSize> sizes, int index);

}  // namespace blockcalc
