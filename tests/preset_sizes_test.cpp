// The ready-made window and door sizes: the list each gives, and what an item writes.

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string_view>

#include "catalogue/preset_sizes.h"

namespace blockcalc {
namespace {

struct TableCase {
  const char* name;
  std::span<const PresetSize> sizes;
  // How the labels write their numbers: the sign between them and the decimal point.
  std::string_view times;
  char point;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << c.name;
}

class PresetSizesTest : public testing::TestWithParam<TableCase> {};

TEST_P(PresetSizesTest, ListIsOwnSizesThenEveryLabelAndItemKWritesRowK) {
  const auto sizes = GetParam().sizes;
  const auto items = SizeListItems(sizes);
  ASSERT_EQ(items.size(), sizes.size() + 1);
  EXPECT_EQ(items[0], "Свои размеры");
  for (std::size_t k = 1; k < items.size(); ++k) {
    const auto size = SizeForListItem(sizes, static_cast<int>(k));
    ASSERT_TRUE(size.has_value()) << "item " << k;
    EXPECT_EQ(size->Label, items[k]);
  }
  EXPECT_FALSE(SizeForListItem(sizes, 0).has_value()) << "own sizes write nothing";
  EXPECT_FALSE(SizeForListItem(sizes, -1).has_value()) << "no selection writes nothing";
  EXPECT_FALSE(SizeForListItem(sizes, static_cast<int>(items.size())).has_value());
}

// A label names the numbers its item writes, in the list's own notation: "1,15 х 1,90 м ..."
// writes "1.15" and "1.90"; "0.6 x 2" writes "0.6" and "2".
TEST_P(PresetSizesTest, LabelShowsTheNumbersTheItemWrites) {
  for (const PresetSize& size : GetParam().sizes) {
    std::string width(size.Width);
    std::string height(size.Height);
    for (std::string* number : {&width, &height}) {
      for (char& c : *number) {
        if (c == '.') c = GetParam().point;
      }
    }
    const std::string prefix = width + " " + std::string(GetParam().times) + " " + height;
    EXPECT_TRUE(size.Label.starts_with(prefix)) << size.Label << " does not start with " << prefix;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, PresetSizesTest,
                         testing::Values(TableCase{"Windows", kWindowSizes, "х", ','},
                                         TableCase{"Doors", kDoorSizes, "x", '.'}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace blockcalc
