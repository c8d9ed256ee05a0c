// Choosing the version text from a version resource, over fake resources: which translation
// and string-table key are used, which value wins, and when the text is empty.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "version/version_text.h"

namespace blockcalc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A translation list as the resource stores it: 16-bit little-endian words.
Bytes Pairs(std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs) {
  Bytes bytes;
  for (const auto& [language, codePage] : pairs) {
    // The language goes in before the code page. Swapping them would turn the key 041904E3 into
    // 04E30419, and the lookups under kRu would miss.
    for (const std::uint16_t word : {language, codePage}) {
      // Low byte first: the pair 0x0419, 0x04E3 becomes 19 04 E3 04, the same bytes that
      // TrailingOddByteIgnored spells out by hand before its extra one.
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  return bytes;
}

// Stands in for a version resource in memory. It answers from a map by exact, case-sensitive path
// and records each query, so a test can check the text chosen as well as the road taken to it.
class FakeResource final : public VersionInfoSource {
 public:
  FakeResource(std::optional<Bytes> translation, std::map<std::string, std::string> strings)
      : translation_(std::move(translation)), strings_(std::move(strings)) {}

  // No list (nullopt) and a list of zero bytes are different answers. The cases cover both, and
  // both must end in an empty text without a string query.
  std::optional<Bytes> Translation() const override { return translation_; }

  std::optional<std::string> String(const std::string& subBlock) const override {
    // Recorded before the lookup, so that misses count too: NeitherValue finds nothing and still
    // expects both queries.
    asked.push_back(subBlock);
    const auto found = strings_.find(subBlock);
    // A missing value is nullopt, while a stored empty one comes back as "".
    // EmptyFileVersionStillWins and ProductNameWithoutFileVersion differ in just this.
    if (found == strings_.end()) return std::nullopt;
    return found->second;
  }

  // Mutable because String() is const and the test holds the resource as const.
  mutable std::vector<std::string> asked;

 private:
  std::optional<Bytes> translation_;
  std::map<std::string, std::string> strings_;
};

// Ends in a backslash, so a value name can be appended directly. It must stay above kAskedRu,
// which is built from it during start-up in order of definition.
const std::string kRu = "\\StringFileInfo\\041904E3\\";
// The product name is asked for first, although the file version wins when both exist.
const std::vector<std::string> kAskedRu = {kRu + "ProductName", kRu + "FileVersion"};

struct VersionCase {
  // Also becomes the suffix of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  std::string name;
  std::optional<Bytes> translation;
  std::map<std::string, std::string> strings;
  std::string expected;
  std::vector<std::string> asked;  // the string queries, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VersionCase. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadVersionTextTest : public testing::TestWithParam<VersionCase> {};

TEST_P(ReadVersionTextTest, ChoosesTheText) {
  const VersionCase& c = GetParam();
  const FakeResource resource(c.translation, c.strings);
  EXPECT_EQ(ReadVersionText(resource), c.expected);
  // Compares order and number as well as content, so a repeated or additional query fails. It has
  // to follow the call above, which fills the list.
  EXPECT_EQ(resource.asked, c.asked);
}

// Together the cases fix the rule: a file version that is found wins, even if empty; otherwise the
// product name; otherwise nothing. Fewer than four bytes of translation lead to no query at all.
INSTANTIATE_TEST_SUITE_P(
    Resources, ReadVersionTextTest,
    testing::Values(
        // The program's own string table: an empty product name, then the file version.
        VersionCase{"ProgramsOwnTable",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "ProductName", ""},
                     {kRu + "FileVersion", "1.0.0.1"},
                     {kRu + "ProductVersion", "1.0.0.0"},
                     {kRu + "CompanyName", "Maker"}},
                    "1.0.0.1",
                    kAskedRu},
        VersionCase{"FileVersionWinsOverProductName",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "ProductName", "Calc"}, {kRu + "FileVersion", "2.3.4.5"}},
                    "2.3.4.5",
                    kAskedRu},
        VersionCase{"ProductNameWithoutFileVersion",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "ProductName", "Calc"}, {kRu + "ProductVersion", "1.0.0.0"}},
                    "Calc",
                    kAskedRu},
        VersionCase{"EmptyFileVersionStillWins",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "ProductName", "Calc"}, {kRu + "FileVersion", ""}},
                    "",
                    kAskedRu},
        VersionCase{"NeitherValue",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "ProductVersion", "1.0.0.0"}, {kRu + "CompanyName", "Maker"}},
                    "",
                    kAskedRu},
        VersionCase{"NoTranslation", std::nullopt, {{kRu + "FileVersion", "1.0.0.1"}}, "", {}},
        VersionCase{"EmptyTranslation", Bytes{}, {{kRu + "FileVersion", "1.0.0.1"}}, "", {}},
        VersionCase{"TranslationOfThreeBytes",
                    Bytes{0x19, 0x04, 0xE3},
                    {{kRu + "FileVersion", "1.0.0.1"}},
                    "",
                    {}},
        VersionCase{"TrailingOddByteIgnored",
                    Bytes{0x19, 0x04, 0xE3, 0x04, 0x09},
                    {{kRu + "FileVersion", "1.0.0.1"}},
                    "1.0.0.1",
                    kAskedRu},
        // Only the first pair counts, even when the table is under the second.
        VersionCase{
            "OnlyTheFirstPair",
            Pairs({{0x0409, 0x04B0}, {0x0419, 0x04E3}}),
            {{kRu + "FileVersion", "1.0.0.1"}},
            "",
            {"\\StringFileInfo\\040904B0\\ProductName", "\\StringFileInfo\\040904B0\\FileVersion"}},
        // Zero-filled to eight digits, upper-case.
        VersionCase{
            "KeyIsZeroFilled",
            Pairs({{0x0009, 0x04B0}}),
            {{"\\StringFileInfo\\000904B0\\FileVersion", "3.1"}},
            "3.1",
            {"\\StringFileInfo\\000904B0\\ProductName", "\\StringFileInfo\\000904B0\\FileVersion"}},
        VersionCase{"KeyIsUpperCase",
                    Pairs({{0x0419, 0x04E3}}),
                    {{"\\StringFileInfo\\041904e3\\FileVersion", "1.0.0.1"}},
                    "",
                    kAskedRu},
        // Special characters of a web address and 8-bit (code page 1251) bytes pass unchanged.
        VersionCase{"TextPassesUnchanged",
                    Pairs({{0x0419, 0x04E3}}),
                    {{kRu + "FileVersion", "1.0 beta&x=\xC2\xE5\xF0\xF1\xE8\xFF #2"}},
                    "1.0 beta&x=\xC2\xE5\xF0\xF1\xE8\xFF #2",
                    kAskedRu}),
    [](const auto& row) { return row.param.name; });

TEST(StringTableKeyTest, EightUpperCaseHexDigitsLanguageFirst) {
  const struct {
    std::uint16_t language;
    std::uint16_t codePage;
    const char* key;
  } cases[] = {
      {0x0419, 0x04E3, "041904E3"}, {0x0009, 0x04B0, "000904B0"}, {0x0000, 0x0000, "00000000"},
      {0x0409, 0x0000, "04090000"}, {0xABCD, 0x00EF, "ABCD00EF"}, {0xFFFF, 0xFFFF, "FFFFFFFF"},
  };
  // Both halves are padded separately: 0xABCD with 0x00EF gives ABCD00EF, not ABCDEF.
  for (const auto& c : cases) {
    EXPECT_EQ(StringTableKey(c.language, c.codePage), c.key);
  }
}

}  // namespace
}  // namespace blockcalc
