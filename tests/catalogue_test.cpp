/*
 * Checks the block list the user picks from against a second, handwritten copy of its rows. Each
 * RowCase goes through BlockSelectorItems for the listed name and through BlockForSelectorItem for
 * the texts the choice fills in, so both must number the items alike. The other tests hold the
 * edges: the list's length and first entry, and the item numbers that give no block.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/block_catalogue.h"

namespace blockcalc {
namespace {

// Every row written out once: the names and weights are letter-for-letter texts the user
// sees, and no rule relates one row's weight to another's, so only a second copy of the
// table catches a mistyped row.
struct RowCase {
  // Position in the list. Item 0 is the user's own sizes, so the blocks run from 1 to 11.
  int item;
  std::string_view name;
  std::vector<std::string_view> fields;  // length, width, height, weight, price
};

// Found by GoogleTest by its name, to print a failing row as "item 7".
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << "item " << c.item;
}

class BlockSelectorTest : public testing::TestWithParam<RowCase> {};

TEST_P(BlockSelectorTest, ItemShowsItsNameAndGivesItsFiveTexts) {
  const RowCase& row = GetParam();
  const std::vector<std::string_view> items = BlockSelectorItems();
  // Stops the test before the indexing below could run past the list; a negative item becomes a
  // huge number in the cast and fails too.
  ASSERT_LT(static_cast<std::size_t>(row.item), items.size());
  EXPECT_EQ(items[static_cast<std::size_t>(row.item)], row.name);
  const auto block = BlockForSelectorItem(row.item);
  ASSERT_TRUE(block.has_value());
  EXPECT_EQ(block->Name, row.name);
  EXPECT_EQ((std::vector<std::string_view>{block->Length, block->Width, block->Height,
                                           block->Weight, block->Price}),
            row.fields);
  // A name begins with the sizes that item fills in.
  const std::string sizes = std::string(block->Length) + "*" + std::string(block->Width) + "*" +
                            std::string(block->Height) + " ";
  // The space at the end of the prefix makes the height match whole: 30 would not pass for 300.
  EXPECT_TRUE(block->Name.starts_with(sizes)) << block->Name;
}

// Test names may hold only letters, digits and underscores, so rows are named by number, not by
// block.
INSTANTIATE_TEST_SUITE_P(
    Items, BlockSelectorTest,
    testing::Values(RowCase{1, "600*100*300 (D400)", {"600", "100", "300", "6.7", "0"}},
                    RowCase{2, "600*100*300 (D500)", {"600", "100", "300", "8.4", "0"}},
                    RowCase{3, "600*200*300 (D400)", {"600", "200", "300", "10.6", "0"}},
                    RowCase{4, "600*200*300 (D500)", {"600", "200", "300", "13.9", "0"}},
                    RowCase{5, "600*200*300 (D600)", {"600", "200", "300", "17.3", "0"}},
                    RowCase{6, "600*300*300 (D300)", {"600", "300", "300", "15.5", "0"}},
                    RowCase{7, "600*300*300 (D400)", {"600", "300", "300", "21", "0"}},
                    RowCase{8, "600*300*300 (D500)", {"600", "300", "300", "26", "0"}},
                    RowCase{9, "600*400*300 (D300)", {"600", "400", "300", "20.8", "0"}},
                    RowCase{10, "600*400*300 (D400)", {"600", "400", "300", "28.1", "0"}},
                    RowCase{11, "600*400*300 (D500)", {"600", "400", "300", "34.8", "0"}}),
    [](const auto& row) { return "Item" + std::to_string(row.param.item); });

TEST(BlockSelectorTest, ListsOwnSizesFirstThenTheElevenTypes) {
  const std::vector<std::string_view> items = BlockSelectorItems();
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "Свои размеры");
}

TEST(BlockSelectorTest, OwnSizesAndNoSelectionFillNothing) {
  EXPECT_FALSE(BlockForSelectorItem(0).has_value());
  EXPECT_FALSE(BlockForSelectorItem(-1).has_value());
  // The last block is item 11, so 12 is the first number past the end.
  EXPECT_FALSE(BlockForSelectorItem(12).has_value());
}

}  // namespace
}  // namespace blockcalc
