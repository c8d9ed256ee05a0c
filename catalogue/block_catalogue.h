#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace blockcalc {

// One block type. All texts, copied into the block fields exactly as stored.
struct BlockType {
  std::string_view Name;
  std::string_view Length;  // mm
  std::string_view Width;   // mm
  std::string_view Height;  // mm
  std::string_view Weight;  // kg, "." as the decimal point
  std::string_view Price;   // roubles
};

inline constexpr std::array<BlockType, 11> BlockCatalogue{{
    {"600*100*300 (D400)", "600", "100", "300", "6.7", "0"},
    {"600*100*300 (D500)", "600", "100", "300", "8.4", "0"},
    {"600*200*300 (D400)", "600", "200", "300", "10.6", "0"},
    {"600*200*300 (D500)", "600", "200", "300", "13.9", "0"},
    {"600*200*300 (D600)", "600", "200", "300", "17.3", "0"},
    {"600*300*300 (D300)", "600", "300", "300", "15.5", "0"},
    {"600*300*300 (D400)", "600", "300", "300", "21", "0"},
    {"600*300*300 (D500)", "600", "300", "300", "26", "0"},
    {"600*400*300 (D300)", "600", "400", "300", "20.8", "0"},
    {"600*400*300 (D400)", "600", "400", "300", "28.1", "0"},
    {"600*400*300 (D500)", "600", "400", "300", "34.8", "0"},
}};

// The selector's first item: the user's own sizes, which fills nothing.
inline constexpr std::string_view kOwnSizesItem = "Свои размеры";

// The selector's items: "Свои размеры", then the names of the catalogue in order.
std::vector<std::string_view> BlockSelectorItems();

// The catalogue row that selector item `index` stands for: item k is row k (from 1).
// Nothing for "Свои размеры" (0) or no selection (-1).
std::optional<BlockType> BlockForSelectorItem(int index);

}  // namespace blockcalc
