/*
 * Lists the block selector's items and maps a picked index back to its catalogue row, one lower
 * because own sizes come first.
 */
#include "catalogue/block_catalogue.h"

namespace blockcalc {

std::vector<std::string_view> BlockSelectorItems() {
  std::vector<std::string_view> items{kOwnSizesItem};
  for (const BlockType& block : BlockCatalogue) items.push_back(block.Name);
  return items;
}

std::optional<BlockType> BlockForSelectorItem(int index) {
  // With 11 rows, 11 gives the last and 12 nothing.
  if (index < 1 || index > static_cast<int>(BlockCatalogue.size())) return std::nullopt;
  return BlockCatalogue[static_cast<std::size_t>(index - 1)];
}

}  // namespace blockcalc
