#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "catalogue/block_catalogue.h"

namespace blockcalc {
namespace {

TEST(BlockCatalogueTest, SelectorListsOwnSizesThenEveryTypeInOrder) {
  const std::vector<std::string_view> expected = {
      "Свои размеры",       "600*100*300 (D400)", "600*100*300 (D500)", "600*200*300 (D400)",
      "600*200*300 (D500)", "600*200*300 (D600)", "600*300*300 (D300)", "600*300*300 (D400)",
      "600*300*300 (D500)", "600*400*300 (D300)", "600*400*300 (D400)", "600*400*300 (D500)"};
  EXPECT_EQ(BlockSelectorItems(), expected);
}

struct ItemCase {
  int index;
  std::vector<std::string_view> fields;  // length, width, height, weight, price
};

void PrintTo(const ItemCase& c, std::ostream* os) {
  *os << "item " << c.index;
}

class BlockSelectorTest : public testing::TestWithParam<ItemCase> {};

TEST_P(BlockSelectorTest, ItemGivesItsRowsFiveTexts) {
  const auto block = BlockForSelectorItem(GetParam().index);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ((std::vector<std::string_view>{block->Length, block->Width, block->Height,
                                           block->Weight, block->Price}),
            GetParam().fields);
  EXPECT_EQ(block->Name, BlockSelectorItems()[static_cast<std::size_t>(GetParam().index)]);
}

INSTANTIATE_TEST_SUITE_P(Items, BlockSelectorTest,
                         testing::Values(ItemCase{1, {"600", "100", "300", "6.7", "0"}},
                                         ItemCase{2, {"600", "100", "300", "8.4", "0"}},
                                         ItemCase{3, {"600", "200", "300", "10.6", "0"}},
                                         ItemCase{4, {"600", "200", "300", "13.9", "0"}},
                                         ItemCase{5, {"600", "200", "300", "17.3", "0"}},
                                         ItemCase{6, {"600", "300", "300", "15.5", "0"}},
                                         ItemCase{7, {"600", "300", "300", "21", "0"}},
                                         ItemCase{8, {"600", "300", "300", "26", "0"}},
                                         ItemCase{9, {"600", "400", "300", "20.8", "0"}},
                                         ItemCase{10, {"600", "400", "300", "28.1", "0"}},
                                         ItemCase{11, {"600", "400", "300", "34.8", "0"}}),
                         [](const auto& info) {
                           return "Item" + std::to_string(info.param.index);
                         });

TEST(BlockSelectorTest, OwnSizesAndNoSelectionFillNothing) {
  EXPECT_FALSE(BlockForSelectorItem(0).has_value());
  EXPECT_FALSE(BlockForSelectorItem(-1).has_value());
  EXPECT_FALSE(BlockForSelectorItem(12).has_value());
}

}  // namespace
}  // namespace blockcalc
