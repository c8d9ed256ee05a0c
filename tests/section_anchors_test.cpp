/*
 * Checks how a heading's text becomes a link anchor. The table's rows each pass one heading to
 * SectionAnchor, whose result is compared with the row's anchor. The last test instead sends
 * several headings through one SectionAnchors object, which remembers what it has given, so there
 * the order of the calls decides the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "guide/guide.h"

namespace blockcalc {
namespace {

// The anchors a Git forge gives the same headings, so the contents' links work there as in the
// program and on the site.
struct AnchorCase {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  std::string_view name;
  std::string_view heading;
  std::string_view anchor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in AnchorCase's namespace;
// without it a failure would show the row as raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) {
  *os << c.name;
}

class SectionAnchorTest : public testing::TestWithParam<AnchorCase> {};

TEST_P(SectionAnchorTest, IsTheHeadingLoweredWithoutItsPunctuation) {
  EXPECT_EQ(SectionAnchor(GetParam().heading), GetParam().anchor);
}

// Blanks turn into hyphens one for one, even around a dropped sign: "м³, № 5" loses the comma and
// "№" but keeps both blanks, giving "м--5".
INSTANTIATE_TEST_SUITE_P(
    Headings, SectionAnchorTest,
    testing::Values(AnchorCase{"one_word", "Блок", "блок"},
                    AnchorCase{"blanks_become_hyphens", "Окна и двери", "окна-и-двери"},
                    AnchorCase{"every_capital_lowered", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ",
                               "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
                    AnchorCase{"yo_lowered_and_kept", "Ёлка и ёж", "ёлка-и-ёж"},
                    AnchorCase{"latin_lowered", "Печать и PDF", "печать-и-pdf"},
                    AnchorCase{"digits_kept", "F1 и Ctrl+B", "f1-и-ctrlb"},
                    AnchorCase{"colon_and_comma_dropped", "Отчёт: что значит, строка",
                               "отчёт-что-значит-строка"},
                    AnchorCase{"full_stop_dropped", "Толщина стен, бл.", "толщина-стен-бл"},
                    AnchorCase{"hyphen_and_underscore_kept", "Веб-страница и snake_case",
                               "веб-страница-и-snake_case"},
                    AnchorCase{"quotes_dropped", "«Что купить…»", "что-купить"},
                    AnchorCase{"dash_dropped_its_blanks_kept", "Файлы — открыть", "файлы--открыть"},
                    AnchorCase{"signs_dropped", "м² и м³, № 5 × 2", "м-и-м--5--2"},
                    AnchorCase{"each_blank_its_own_hyphen", "два  пробела", "два--пробела"},
                    AnchorCase{"ascii_punctuation_dropped", "a!\"#$%&'()*+,./:;<=>?@[\\]^`{|}~b",
                               "ab"},
                    AnchorCase{"broken_utf8_skipped", "\xD0\x91\xD0\xbb\xff\xD0", "бл"},
                    AnchorCase{"empty", "", ""}),
    [](const testing::TestParamInfo<AnchorCase>& row) { return std::string(row.param.name); });

// Numbered anchors count as given too: the third heading takes "блок-1", so the later "Блок-1"
// becomes "блок-1-1", while "Блок" goes on to "блок-3".
TEST(SectionAnchors, AHeadingGivenBeforeGetsTheNextNumber) {
  SectionAnchors anchors;
  std::vector<std::string> given;
  for (const char* heading : {"Блок", "Блоки", "Блок", "Блок", "Блок-1", "Блок"}) {
    given.push_back(anchors.Next(heading));
  }
  EXPECT_EQ(given,
            (std::vector<std::string>{"блок", "блоки", "блок-1", "блок-2", "блок-1-1", "блок-3"}));
}

}  // namespace
}  // namespace blockcalc
