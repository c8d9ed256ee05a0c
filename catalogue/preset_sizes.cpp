/*
 * Builds a size list's items and turns a picked index back into its size, for whichever table the
 * caller passes.
 */
#include "catalogue/preset_sizes.h"

#include "catalogue/block_catalogue.h"

namespace blockcalc {

std::vector<std::string_view> SizeListItems(std::span<const PresetSize> sizes) {
  std::vector<std::string_view> items{kOwnSizesItem};
  // The views share the labels' text, which must outlive the list.
  for (const PresetSize& size : sizes) items.push_back(size.Label);
  return items;
}

std::optional<PresetSize> SizeForListItem(std::span<const PresetSize> sizes, int index) {
  if (index < 1 || index > static_cast<int>(sizes.size())) return std::nullopt;
  return sizes[static_cast<std::size_t>(index - 1)];
}

}  // namespace blockcalc
