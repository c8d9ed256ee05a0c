// The estimate as a document, named once for the window and the page: the name a file gives
// it, its title with and without the mark of unsaved changes, the question before unsaved
// inputs are lost, and the name a save offers.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "form/document_name.h"

namespace blockcalc {
namespace {

constexpr const char* kBase = "Калькулятор полистиролбетонных блоков. Версия 1.0.0.1";

struct NameCase {
  const char* name;      // the row's name
  const char* fileName;  // the file's name, without its folder
  const char* shown;     // what the title and the question call the estimate
  const char* saveName;  // what a save offers
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class DocumentNames : public testing::TestWithParam<NameCase> {};

TEST_P(DocumentNames, NameTitleQuestionAndSaveName) {
  const NameCase& c = GetParam();
  const DocumentName document(c.fileName);
  EXPECT_TRUE(document.HasFile());
  EXPECT_EQ(document.Name(), c.shown);
  EXPECT_EQ(document.SaveName(), c.saveName);
  // Saved under that name, it is offered the same name again.
  EXPECT_EQ(DocumentName(document.SaveName()).SaveName(), c.saveName);
  const DocumentTitle title = document.Title(kBase);
  EXPECT_EQ(title.Text, std::string(c.shown) + " — " + kBase);
  EXPECT_EQ(title.Marked(""), title.Text);
  EXPECT_EQ(title.Marked("*"), std::string(c.shown) + "* — " + kBase);
  EXPECT_EQ(title.Marked("[*]"), std::string(c.shown) + "[*] — " + kBase);
  const SaveChangesWording question = document.SaveChangesQuestion();
  EXPECT_EQ(question.Text, std::string("Сохранить изменения в расчёте «") + c.shown + "»?");
  EXPECT_EQ(question.Detail, "Если не сохранить их, они будут потеряны.");
}

INSTANTIATE_TEST_SUITE_P(
    Files, DocumentNames,
    testing::Values(
        NameCase{"Ordinary", "Дом.blockcalc", "Дом", "Дом.blockcalc"},
        NameCase{"WithSpaces", "Дом у реки.blockcalc", "Дом у реки", "Дом у реки.blockcalc"},
        NameCase{"SeveralDots", "дом.v2.blockcalc", "дом.v2", "дом.v2.blockcalc"},
        NameCase{"OnlyTheExtension", ".blockcalc", ".blockcalc", "Расчёт.blockcalc"},
        NameCase{"OnlyTheExtensionInCapitals", ".BLOCKCALC", ".BLOCKCALC", "Расчёт.blockcalc"},
        NameCase{"HiddenWithAName", ".дом.blockcalc", ".дом", ".дом.blockcalc"},
        NameCase{"ADotAndTheExtension", "..blockcalc", ".", "..blockcalc"},
        NameCase{"NoExtension", "дом", "дом", "дом.blockcalc"},
        NameCase{"HiddenWithoutAnExtension", ".дом", ".дом", ".дом.blockcalc"},
        NameCase{"AnotherExtension", "дом.txt", "дом.txt", "дом.txt"},
        NameCase{"TheExtensionNotLast", "дом.blockcalc.txt", "дом.blockcalc.txt",
                 "дом.blockcalc.txt"},
        NameCase{"TheExtensionInCapitals", "Дом.BLOCKCALC", "Дом", "Дом.BLOCKCALC"},
        NameCase{"TheExtensionMixedCase", "Дом.BlockCalc", "Дом", "Дом.BlockCalc"},
        NameCase{"TheExtensionWithoutItsDot", "домblockcalc", "домblockcalc",
                 "домblockcalc.blockcalc"},
        NameCase{"TheExtensionCutShort", "дом.blockcal", "дом.blockcal", "дом.blockcal"},
        NameCase{"QtsMarkInTheName", "дом[*].blockcalc", "дом[*]", "дом[*].blockcalc"},
        NameCase{"Quotes", "«Дом» \"1\".blockcalc", "«Дом» \"1\"", "«Дом» \"1\".blockcalc"},
        NameCase{"OutsideTheBasicPlane", "😀.blockcalc", "😀", "😀.blockcalc"}),
    [](const auto& row) { return std::string(row.param.name); });

// An estimate never saved, and one whose file has no name, have no name: the program's title
// alone, never marked, the question about a new estimate, a save offering the menus' word.
TEST(DocumentName, WithoutAFileItIsNamedAsNew) {
  for (const DocumentName& document : {DocumentName(), DocumentName("")}) {
    EXPECT_FALSE(document.HasFile());
    EXPECT_EQ(document.Name(), "");
    EXPECT_EQ(document.SaveName(), "Расчёт.blockcalc");
    const DocumentTitle title = document.Title(kBase);
    EXPECT_EQ(title.Text, kBase);
    EXPECT_EQ(title.Marked("*"), kBase);
    const SaveChangesWording question = document.SaveChangesQuestion();
    EXPECT_EQ(question.Text, "Сохранить новый расчёт?");
    EXPECT_EQ(question.Detail, "Если не сохранить его, он будет потерян.");
  }
}

// What a new estimate is saved under names it from then on, as the file it is now.
TEST(DocumentName, ANewEstimateSavedIsNamedByItsSaveName) {
  const DocumentName saved(DocumentName().SaveName());
  EXPECT_EQ(saved.Name(), "Расчёт");
  EXPECT_EQ(saved.SaveName(), "Расчёт.blockcalc");
  EXPECT_EQ(saved.Title(kBase).Marked("*"), std::string("Расчёт* — ") + kBase);
}

}  // namespace
}  // namespace blockcalc
