// The page's core without a browser: every answer of the session is JSON that gives back what
// was typed, the count's steps are the form's own, a save writes a file the program opens
// again, the estimate is named as a document the way the window names it, and the order sheet
// is the calculation's, made again at once as its settings change.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "estimate_file/estimate_file.h"
#include "form/estimate_form.h"
#include "order/order_sheet.h"
#include "web/core/form_page.h"
#include "web/core/page_session.h"

namespace blockcalc::web {
namespace {

using Json = nlohmann::json;
using F = Field;

// An answer of the session as the page's script reads it; a test fails where it is no JSON.
Json Parsed(const std::string& answer) {
  try {
    return Json::parse(answer);
  } catch (const Json::exception& e) {
    ADD_FAILURE() << "not JSON (" << e.what() << "): " << answer.substr(0, 400);
    return Json::object();
  }
}

// The bytes of an estimate file of the start values, as the page saves them.
std::string StartFile() {
  PageSession page;
  return page.Save();
}

const std::string& Base() {
  static const std::string base = WindowTitle();
  return base;
}

// A text a user may type or a file may be named, and what the page must give back for it:
// the text itself, or, where it is no UTF-8 (which no browser sends, but the core's calls
// take bytes), each broken sequence as one U+FFFD, as the browser decodes it and as the
// estimate file writes it.
struct TextCase {
  const char* name;
  std::string typed;
  std::string shown;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

TextCase Same(const char* name, std::string text) {
  return {name, text, text};
}

const std::string kReplaced = "\xEF\xBF\xBD";

class JsonAnswers : public testing::TestWithParam<TextCase> {};

// The text typed into a field, priced in the comparison and given as a file's name comes back
// in every place the page shows it, and every answer on the way parses.
TEST_P(JsonAnswers, GiveBackExactlyWhatWasTyped) {
  const TextCase& c = GetParam();
  PageSession page;
  Json state = Parsed(page.Type(F::Edit_b, c.typed));
  EXPECT_EQ(state["fields"]["Edit_b"]["text"], c.shown);
  EXPECT_EQ(state["print"]["inputs"][0],
            "Строение: длина " + c.shown + " м, ширина 8 м, " + "высота по углам 3 м");
  state = Parsed(page.Type(F::Edit_BrickPrice, c.typed));
  EXPECT_EQ(state["fields"]["Edit_BrickPrice"]["text"], c.shown);

  // A price in the comparison: the catalogue's first row, and the form's own row, which shows
  // the block price field.
  Parsed(page.Pick(F::ComboBox_Brick, 0));
  state = Parsed(page.OpenComparison());
  state = Parsed(page.SetPrice(0, c.typed));
  bool catalogueRow = false;
  bool formRow = false;
  for (const Json& row : state["comparison"]["rows"]) {
    if (row["row"] == 0) {
      catalogueRow = true;
      EXPECT_EQ(row["cells"][1]["text"], c.shown);
    }
    if (row["current"].get<bool>()) {
      formRow = true;
      EXPECT_EQ(row["cells"][1]["text"], c.shown);
    }
  }
  EXPECT_TRUE(catalogueRow && formRow);
  Parsed(page.ClickHeading(1));
  Parsed(page.Calculate());

  // A file of that name: refused with its name in the reason, then opened and named by it.
  state = Parsed(page.Open(c.typed, "{"));
  ASSERT_TRUE(state.contains("error"));
  EXPECT_TRUE(state["error"]["text"].get<std::string>().starts_with("Не удалось открыть файл «" +
                                                                    c.shown + "»: "));
  state = Parsed(page.Open(c.typed + ".blockcalc", StartFile()));
  // (A file named only by the extension keeps it as its name.)
  const std::string name = c.shown.empty() ? ".blockcalc" : c.shown;
  EXPECT_EQ(state["title"], name + " — " + Base());
  Parsed(page.Type(F::Edit_a, "9"));
  state = Parsed(page.SaveChangesQuestion());
  EXPECT_EQ(state["title"], name + "* — " + Base());
  EXPECT_EQ(state["print"]["title"], name + " — " + Base());
  EXPECT_EQ(state["question"]["text"], "Сохранить изменения в расчёте «" + name + "»?");
  Parsed(page.CloseComparison());
  Parsed(page.New());
}

// What the page shows of a text is what the estimate file keeps of it, also where the text is
// no UTF-8.
class SavedTexts : public testing::TestWithParam<TextCase> {};

TEST_P(SavedTexts, AreWhatThePageShows) {
  const TextCase& c = GetParam();
  PageSession page;
  page.Type(F::Edit_BrickWeight, c.typed);
  const FormValues saved = ReadEstimateFile(page.Save());
  EXPECT_EQ(saved.BlockWeight, c.shown);
  EXPECT_EQ(Parsed(page.State())["fields"]["Edit_BrickWeight"]["text"], c.shown);
}

const TextCase kTexts[] = {
    Same("ABackslash", "7\\5"),
    Same("AWindowsPath", "C:\\Дом\\план.blockcalc"),
    Same("ABackslashLast", "7\\"),
    Same("ABackslashBeforeAQuote", "\\\""),
    Same("AnEscapeSpelledOut", "\\u0041\\n"),
    Same("Quotes", "\"7\" «7» '7'"),
    Same("CyrillicAndSigns", "длина ≈ 7 м²"),
    Same("OutsideTheBasicPlane", "7 😀 𝟕"),
    Same("LineAndParagraphSeparators", "7\u20285\u2029"),
    Same("ANoBreakSpace", "7\u00A05"),
    Same("AScriptsEnd", "</script><!--"),
    Same("Empty", ""),
};

const TextCase kNoUtf8[] = {
    {"AByteAlone",
     "7\xFF"
     "5",
     "7" + kReplaced + "5"},
    {"AContinuationFirst",
     "\x80"
     "7",
     kReplaced + "7"},
    {"ALetterCutShort", "7\xD0", "7" + kReplaced},
    {"ALetterCutBeforeAnother", "\xD0\xD0\xB4", kReplaced + "д"},
    {"ThreeBytesCutShort",
     "\xE2\x82"
     "7",
     kReplaced + "7"},
    {"AnOverlongSlash", "\xC0\xAF", kReplaced + kReplaced},
    {"AnOverlongThreeBytes", "\xE0\x80\xAF", kReplaced + kReplaced + kReplaced},
    {"ASurrogate", "\xED\xA0\x80", kReplaced + kReplaced + kReplaced},
    {"BeyondUnicode", "\xF4\x90\x80\x80", kReplaced + kReplaced + kReplaced + kReplaced},
    {"FourBytesCutShort",
     "\xF0\x9F\x98"
     "7",
     kReplaced + "7"},
};

const auto kRowName = [](const auto& row) { return std::string(row.param.name); };

INSTANTIATE_TEST_SUITE_P(Texts, JsonAnswers, testing::ValuesIn(kTexts), kRowName);
INSTANTIATE_TEST_SUITE_P(NoUtf8, JsonAnswers, testing::ValuesIn(kNoUtf8), kRowName);
INSTANTIATE_TEST_SUITE_P(Texts, SavedTexts, testing::ValuesIn(kTexts), kRowName);
INSTANTIATE_TEST_SUITE_P(NoUtf8, SavedTexts, testing::ValuesIn(kNoUtf8), kRowName);

// Control characters: a field keeps them as typed (the file writes each as the blank the field
// shows, so only the page's answer is held here).
INSTANTIATE_TEST_SUITE_P(Controls, JsonAnswers,
                         testing::Values(Same("ATab", "7\t5"), Same("ALineBreak", "7\n5"),
                                         Same("ACarriageReturn", "7\r\n5"),
                                         Same("ANul", std::string("7\0"
                                                                  "5",
                                                                  3)),
                                         Same("EveryControl", "\x01\x02\x08\x0b\x0c\x1b\x1f\x7f")),
                         kRowName);

// The page's − and + for each count are the form's own steps: offered exactly where a step
// changes the count, from beyond the range too (typed and not yet left), never while the
// count is disabled.
struct StepCase {
  const char* name;
  std::string typed;
  bool ticked;  // the group's total-area box, which disables the count
  bool up;
  bool down;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class StepButtons : public testing::TestWithParam<StepCase> {};

TEST_P(StepButtons, AreTheFormsSteps) {
  const StepCase& c = GetParam();
  for (const CountGroup group : kCountGroups) {
    const CountGroupMembers members = MembersOf(group);
    const std::string name(NameOf(members.Count));
    SCOPED_TRACE(name);
    PageSession page;
    page.Type(members.Count, "2");
    page.Tick(members.TotalBox, c.ticked);
    const Json state = Parsed(page.Type(members.Count, c.typed));
    const Json& field = state["fields"][name];
    EXPECT_EQ(field["up"], c.up);
    EXPECT_EQ(field["down"], c.down);
    EXPECT_EQ(field["up"], page.Form().CanStep(members.Count, 1));
    EXPECT_EQ(field["down"], page.Form().CanStep(members.Count, -1));
    // Each button offered changes the count, each one withheld would not.
    for (const int steps : {1, -1}) {
      PageSession stepped;
      stepped.Type(members.Count, "2");
      stepped.Tick(members.TotalBox, c.ticked);
      stepped.Type(members.Count, c.typed);
      const Json after = Parsed(stepped.Step(members.Count, steps));
      EXPECT_EQ(after["fields"][name]["value"] != field["value"], field[steps > 0 ? "up" : "down"])
          << steps;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, StepButtons,
                         testing::Values(StepCase{"Zero", "0", false, true, false},
                                         StepCase{"One", "1", false, true, true},
                                         StepCase{"InRange", "5000", false, true, true},
                                         StepCase{"BelowTheTop", "9998", false, true, true},
                                         StepCase{"AtTheTop", "9999", false, false, true},
                                         StepCase{"JustBeyond", "10000", false, true, true},
                                         StepCase{"FarBeyond", "12000", false, true, true},
                                         StepCase{"BeyondAnInt", "99999999999", false, true, false},
                                         StepCase{"BelowZero", "-1", false, true, true},
                                         StepCase{"FarBelow", "-5000", false, true, true},
                                         StepCase{"MinusZero", "-0", false, true, false},
                                         StepCase{"WithASign", "+9999", false, false, true},
                                         StepCase{"LeadingZeros", "007", false, true, true},
                                         StepCase{"NoNumber", "д", false, true, false},
                                         StepCase{"DisabledInRange", "5", true, false, false},
                                         StepCase{"DisabledBeyond", "12000", true, false, false}),
                         kRowName);

// "Сохранить" writes the counts as a calculation reads them: one typed beyond its range and
// not yet left is brought into it first, so the file opens again with the strict reader, the
// field shows what was saved, and nothing is left unsaved.
struct SaveCase {
  const char* name;
  std::string typed;
  int saved;
  std::string shown;  // by the field after saving
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

class Saving : public testing::TestWithParam<SaveCase> {};

TEST_P(Saving, BringsACountIntoRangeFirst) {
  const SaveCase& c = GetParam();
  for (const CountGroup group : kCountGroups) {
    const Field count = MembersOf(group).Count;
    const std::string name(NameOf(count));
    SCOPED_TRACE(name);
    PageSession page;
    page.Type(count, c.typed);
    const std::string bytes = page.Save();
    FormValues values;
    ASSERT_NO_THROW(values = ReadEstimateFile(bytes));
    const CountGroupValues& saved = group == CountGroup::Gables    ? values.Gables
                                    : group == CountGroup::Windows ? values.Windows
                                                                   : values.Doors;
    EXPECT_EQ(saved.Count, c.saved);
    const Json state = Parsed(page.State());
    EXPECT_EQ(state["fields"][name]["text"], c.shown);
    EXPECT_FALSE(state["unsaved"].get<bool>());
    // Opened again, the page shows what it saved, with nothing to save.
    PageSession reopened;
    const Json opened = Parsed(reopened.Open("Дом.blockcalc", bytes));
    EXPECT_FALSE(opened.contains("error"));
    EXPECT_EQ(opened["fields"][name]["text"], std::to_string(c.saved));
    EXPECT_EQ(reopened.Save(), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, Saving,
                         testing::Values(SaveCase{"JustBeyond", "10000", 9999, "9999"},
                                         SaveCase{"FarBeyond", "12000", 9999, "9999"},
                                         SaveCase{"BeyondAnInt", "99999999999", 0, "0"},
                                         SaveCase{"BelowZero", "-5", 0, "0"},
                                         SaveCase{"AtTheTop", "9999", 9999, "9999"},
                                         SaveCase{"InRangeAsTyped", "007", 7, "007"}),
                         kRowName);

// The estimate as a document through the page: the title with its mark, the question, what
// paper is headed with, and the name a save offers, for a file opened under each name. What
// each name means is the core's (tests/document_name_test.cpp); this holds the page to it.
struct DocumentCase {
  const char* name;
  const char* fileName;
  const char* shown;  // empty: named as an estimate never saved
  const char* saveName;
  const char* savedAs;  // the name once saved
};

void PrintTo(const DocumentCase& c, std::ostream* os) {
  *os << c.name;
}

class Document : public testing::TestWithParam<DocumentCase> {};

TEST_P(Document, IsNamedByItsFile) {
  const DocumentCase& c = GetParam();
  const std::string shown = c.shown;
  const std::string title = shown.empty() ? Base() : shown + " — " + Base();
  const std::string marked = shown.empty() ? Base() : shown + "* — " + Base();
  const std::string question =
      shown.empty() ? "Сохранить новый расчёт?" : "Сохранить изменения в расчёте «" + shown + "»?";
  PageSession page;
  page.Type(F::Edit_b, "9");
  Json state = Parsed(page.Open(c.fileName, StartFile()));
  EXPECT_EQ(state["title"], title);
  EXPECT_EQ(state["print"]["title"], title);
  EXPECT_FALSE(state["unsaved"].get<bool>());
  EXPECT_FALSE(Parsed(page.SaveChangesQuestion()).contains("question"));
  EXPECT_EQ(page.SaveName(), c.saveName);

  page.Type(F::Edit_b, "11");
  state = Parsed(page.SaveChangesQuestion());
  EXPECT_TRUE(state["unsaved"].get<bool>());
  EXPECT_EQ(state["title"], marked);
  EXPECT_EQ(state["print"]["title"], title);
  EXPECT_EQ(state["question"]["caption"], kProgramName);
  EXPECT_EQ(state["question"]["text"], question);

  // Typed back, nothing is unsaved.
  state = Parsed(page.Type(F::Edit_b, "7"));
  EXPECT_FALSE(state["unsaved"].get<bool>());
  EXPECT_EQ(state["title"], title);

  // Saved, the estimate is named by its download.
  page.Type(F::Edit_b, "11");
  page.Save();
  state = Parsed(page.State());
  EXPECT_FALSE(state["unsaved"].get<bool>());
  EXPECT_EQ(state["title"], std::string(c.savedAs) + " — " + Base());
  EXPECT_EQ(page.SaveName(), c.saveName);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Document,
    testing::Values(
        DocumentCase{"Ordinary", "Дом.blockcalc", "Дом", "Дом.blockcalc", "Дом"},
        DocumentCase{"SeveralDots", "дом.v2.blockcalc", "дом.v2", "дом.v2.blockcalc", "дом.v2"},
        DocumentCase{"OnlyTheExtension", ".blockcalc", ".blockcalc", "Расчёт.blockcalc", "Расчёт"},
        DocumentCase{"NoExtension", "дом", "дом", "дом.blockcalc", "дом"},
        DocumentCase{"AnotherExtension", "дом.txt", "дом.txt", "дом.txt", "дом.txt"},
        DocumentCase{"TheExtensionInCapitals", "ДОМ.BLOCKCALC", "ДОМ", "ДОМ.BLOCKCALC", "ДОМ"},
        DocumentCase{"NoName", "", "", "Расчёт.blockcalc", "Расчёт"}),
    kRowName);

// A new estimate: the start values, an empty report, no file; unsaved only while the inputs
// differ from the start values, and never marked in a title that names no file.
TEST(NewEstimate, IsUnsavedOnlyWhileItDiffersFromTheStart) {
  PageSession page;
  const Json start = Parsed(page.State());
  EXPECT_EQ(start["title"], Base());
  EXPECT_FALSE(start["unsaved"].get<bool>());
  EXPECT_EQ(page.SaveName(), "Расчёт.blockcalc");

  Json state = Parsed(page.Type(F::Edit_b, "9"));
  EXPECT_TRUE(state["unsaved"].get<bool>());
  EXPECT_EQ(state["title"], Base());
  EXPECT_EQ(Parsed(page.SaveChangesQuestion())["question"]["text"], "Сохранить новый расчёт?");
  state = Parsed(page.Type(F::Edit_b, "7"));
  EXPECT_FALSE(state["unsaved"].get<bool>());
  EXPECT_FALSE(Parsed(page.SaveChangesQuestion()).contains("question"));

  // A count typed and typed back with a zero in front reads as the same count.
  page.Type(F::CSpinEdit_WindowCount, "3");
  EXPECT_TRUE(Parsed(page.State())["unsaved"].get<bool>());
  page.Type(F::CSpinEdit_WindowCount, "0");
  EXPECT_FALSE(Parsed(page.State())["unsaved"].get<bool>());

  // From an opened file and its report, "Новый расчёт" gives the start again.
  page.Open("Дом.blockcalc", StartFile());
  page.Type(F::Edit_h, "4");
  EXPECT_FALSE(Parsed(page.Calculate())["report"].empty());
  state = Parsed(page.New());
  EXPECT_EQ(state["fields"], start["fields"]);
  EXPECT_EQ(state["groups"], start["groups"]);
  EXPECT_EQ(state["report"], Json::array());
  EXPECT_EQ(state["title"], Base());
  EXPECT_FALSE(state["unsaved"].get<bool>());
  EXPECT_EQ(page.SaveName(), "Расчёт.blockcalc");
}

// ---------------------------------------------------------------------------------------------
// The order sheet on the page: made from the calculation the report shows, with the settings as
// they are; its settings change it at once and leave the report up to date, the building's
// inputs reach it only through "Расчитать".

using S = OrderSetting;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << path;
  return text.str();
}

// The typical house: 10 x 8 x 3 m, two gables, six windows, two doors.
void TypeHouse(PageSession& page) {
  page.Type(F::Edit_b, "10");
  page.Type(F::CSpinEdit_FrontCount, "2");
  page.Type(F::Edit_FrontWidth, "8");
  page.Type(F::Edit_FrontLong, "2,5");
  page.Type(F::CSpinEdit_WindowCount, "6");
  page.Pick(F::ComboBox_Window, 1);
  page.Type(F::CSpinEdit_DoorCount, "2");
  page.Pick(F::ComboBox_Door, 3);
}

// The sheet as the page must carry it: the core's own texts of `sheet`, every one of them.
Json Carried(const OrderSheet& sheet) {
  Json lines = Json::array();
  for (const OrderLine& line : sheet.Lines) {
    lines.push_back({{"what", line.What},
                     {"quantity", line.QuantityText},
                     {"price", line.PriceText},
                     {"cost", line.CostText},
                     {"priced", line.Cost.has_value()},
                     {"note", line.NoteText}});
  }
  Json summary = Json::array();
  for (const OrderSummaryLine& line : sheet.Summary) summary.push_back({line.Label, line.Value});
  return {{"ready", sheet.Ready()},     {"reason", sheet.Reason},
          {"refusals", sheet.Refusals}, {"lines", lines},
          {"total", sheet.TotalText},   {"notes", sheet.Notes},
          {"summary", summary},         {"print", OrderSheetPrintLines(sheet)}};
}

// Every setting's text or item and refusal, as the form holds them.
Json SettingsOf(const EstimateForm& form) {
  Json settings = Json::object();
  for (const OrderSettingInfo& info : kOrderSettings) {
    Json setting = Json::object();
    if (info.Kind == OrderSettingKind::List) {
      setting["item"] = form.OrderSettingItem(info.Setting);
    } else {
      setting["text"] = form.OrderSettingText(info.Setting);
    }
    setting["refusal"] = form.OrderSettingRefusal(info.Setting);
    settings[std::string(info.Key)] = setting;
  }
  return settings;
}

TEST(OrderSheetOnThePage, IsTheCalculationsWithTheSettingsAsTheyAre) {
  PageSession page;
  Json state = Parsed(page.State());
  // Before any calculation: the settings at their defaults, and no sheet.
  EXPECT_EQ(state["order"]["settings"], SettingsOf(EstimateForm()));
  EXPECT_EQ(state["order"]["settings"].size(), kOrderSettingCount);
  EXPECT_FALSE(state["order"].contains("sheet"));
  EXPECT_EQ(state["order"]["outdated"], "");
  EXPECT_TRUE(page.OrderCsv().empty());
  TypeHouse(page);
  Parsed(page.Type(F::Edit_BrickPrice, "150"));
  EXPECT_FALSE(Parsed(page.TypeOrderSetting(S::BagPrice, "420")).contains("sheet"));

  state = Parsed(page.Calculate());
  const EstimateInput calculated = page.Form().ReadInput();
  const OrderSheet first = CalculateOrderSheet(calculated, page.Form().Order());
  ASSERT_TRUE(first.Ready());
  EXPECT_EQ(state["order"]["sheet"], Carried(first));
  EXPECT_EQ(state["order"]["sheet"]["summary"].size(), 3U);
  EXPECT_EQ(state["order"]["described"], Json(DescribeOrderSettings(page.Form().Order())));
  EXPECT_EQ(page.OrderCsv(), OrderSheetCsv(first));
  const Json report = state["report"];
  const Json printed = state["print"]["inputs"];

  // A setting typed: the sheet made again at once, the report up to date and unchanged.
  state = Parsed(page.TypeOrderSetting(S::BlockReserve, "10"));
  const OrderSheet reserved = CalculateOrderSheet(calculated, page.Form().Order());
  EXPECT_EQ(state["order"]["sheet"], Carried(reserved));
  EXPECT_NE(state["order"]["sheet"]["print"], Carried(first)["print"]);
  EXPECT_EQ(state["outdated"], "");
  EXPECT_EQ(state["order"]["outdated"], "");
  EXPECT_EQ(state["report"], report);
  EXPECT_EQ(state["order"]["settings"]["blockReserve"]["text"], "10");
  EXPECT_EQ(state["order"]["described"], Json(DescribeOrderSettings(page.Form().Order())));
  state = Parsed(page.PickOrderSetting(S::BuyBy, kBuyLoose));
  const OrderSheet loose = CalculateOrderSheet(calculated, page.Form().Order());
  EXPECT_EQ(state["order"]["sheet"], Carried(loose));
  EXPECT_EQ(state["order"]["settings"]["buyBy"]["item"], kBuyLoose);
  EXPECT_EQ(state["outdated"], "");
  EXPECT_TRUE(state["unsaved"].get<bool>());

  // A building field typed: the report and the sheet say they are outdated, and stay the
  // calculation's; a setting typed then still applies at once, to the calculated house.
  state = Parsed(page.Type(F::Edit_h, "4,5"));
  EXPECT_NE(state["outdated"], "");
  EXPECT_EQ(state["order"]["outdated"], std::string(kOutdatedOrder));
  EXPECT_EQ(state["order"]["sheet"], Carried(loose));
  EXPECT_EQ(state["print"]["inputs"], printed);
  state = Parsed(page.TypeOrderSetting(S::BlockReserve, "3"));
  EXPECT_EQ(state["order"]["sheet"], Carried(CalculateOrderSheet(calculated, page.Form().Order())));
  EXPECT_EQ(state["order"]["outdated"], std::string(kOutdatedOrder));
  EXPECT_EQ(state["print"]["inputs"], printed);
  EXPECT_EQ(page.OrderCsv(), OrderSheetCsv(CalculateOrderSheet(calculated, page.Form().Order())));

  // Calculated again: the new house's sheet, nothing outdated.
  state = Parsed(page.Calculate());
  const OrderSheet taller = CalculateOrderSheet(page.Form().ReadInput(), page.Form().Order());
  EXPECT_EQ(state["order"]["sheet"], Carried(taller));
  EXPECT_NE(state["order"]["sheet"]["print"], Carried(loose)["print"]);
  EXPECT_EQ(state["order"]["outdated"], "");

  // A new estimate: no sheet again.
  state = Parsed(page.New());
  EXPECT_FALSE(state["order"].contains("sheet"));
  EXPECT_EQ(state["order"]["settings"], SettingsOf(EstimateForm()));
}

TEST(OrderSheetOnThePage, SaysWhyThereIsNone) {
  PageSession page;
  Parsed(page.Calculate());
  // A refused setting: marked with its reason, and the sheet says why it is not made.
  Json state = Parsed(page.TypeOrderSetting(S::BlockReserve, "40"));
  const std::string refusal = page.Form().OrderSettingRefusal(S::BlockReserve);
  ASSERT_FALSE(refusal.empty());
  EXPECT_EQ(state["order"]["settings"]["blockReserve"]["refusal"], refusal);
  EXPECT_EQ(state["order"]["settings"]["palletVolume"]["refusal"], "");
  const Json& sheet = state["order"]["sheet"];
  EXPECT_FALSE(sheet["ready"].get<bool>());
  EXPECT_EQ(sheet["refusals"], Json::array({refusal}));
  EXPECT_EQ(sheet["summary"], Json::array({{std::string(kOrderSheetCaption), sheet["reason"]}}));
  EXPECT_EQ(state["outdated"], "");
  state = Parsed(page.TypeOrderSetting(S::BlockReserve, "5"));
  EXPECT_TRUE(state["order"]["sheet"]["ready"].get<bool>());
  EXPECT_EQ(state["order"]["settings"]["blockReserve"]["refusal"], "");

  // A calculation's fault, after the report was emptied: no sheet, and why.
  page.Type(F::Edit_BrickHeight, "0");
  state = Parsed(page.Calculate());
  ASSERT_TRUE(state.contains("error"));
  const OrderSheet faulted = CalculateOrderSheet(page.Form().ReadInput(), page.Form().Order());
  EXPECT_EQ(faulted.Status, OrderSheetStatus::CalculationFault);
  EXPECT_EQ(state["order"]["sheet"], Carried(faulted));
  EXPECT_EQ(state["order"]["sheet"]["print"],
            Json::array({std::string(kOrderSheetCaption), faulted.Reason}));
}

TEST(OrderSheetOnThePage, KeepsItsSettingsInTheFile) {
  PageSession page;
  TypeHouse(page);
  page.TypeOrderSetting(S::BlockReserve, "7,5");
  page.TypeOrderSetting(S::TripPrice, "15 000");
  page.PickOrderSetting(S::Binder, kBinderGlue);
  const Json typed = Parsed(page.Calculate());
  const std::string bytes = page.Save();
  EXPECT_EQ(ReadEstimateFile(bytes).Order, page.Form().Order());
  PageSession reopened;
  const Json opened = Parsed(reopened.Open("Дом.blockcalc", bytes));
  EXPECT_FALSE(opened.contains("error"));
  EXPECT_EQ(opened["order"]["settings"], typed["order"]["settings"]);
  EXPECT_EQ(opened["order"]["settings"], SettingsOf(page.Form()));
  EXPECT_EQ(opened["order"]["settings"]["tripPrice"]["text"], "15 000");
  EXPECT_EQ(opened["order"]["sheet"], typed["order"]["sheet"]);
  EXPECT_EQ(reopened.Save(), bytes);

  // A file of the first version opens with the settings at their defaults.
  const Json old = Parsed(
      reopened.Open("estimate-version-1.blockcalc",
                    ReadFile(std::string(BLOCKCALC_TEST_DATA) + "/estimate-version-1.blockcalc")));
  EXPECT_FALSE(old.contains("error"));
  EXPECT_EQ(old["order"]["settings"], SettingsOf(EstimateForm()));
  EXPECT_EQ(old["order"]["sheet"],
            Carried(CalculateOrderSheet(reopened.Form().ReadInput(), OrderSettings::Defaults())));
}

// The shared table of order cases (which the browser test runs through the page and the
// desktop's test through the window): the page's core gives each case's sheet and summary, the
// actions followed by "Расчитать".
TEST(OrderSheetOnThePage, GivesTheSharedCasesSheets) {
  const Json table = Json::parse(ReadFile(std::string(BLOCKCALC_WEB_CASES) + "/orders.json"));
  ASSERT_FALSE(table["cases"].empty());
  for (const Json& c : table["cases"]) {
    const std::string name = c["name"];
    SCOPED_TRACE(name);
    PageSession page;
    for (const Json& action : c["do"]) {
      const std::string verb = action[0];
      const std::string target = action[1];
      if (verb == "setting" || verb == "settingPick") {
        const auto setting = OrderSettingForKey(target);
        ASSERT_TRUE(setting) << target;
        if (verb == "setting") {
          Parsed(page.TypeOrderSetting(*setting, action[2].get<std::string>()));
        } else {
          Parsed(page.PickOrderSetting(*setting, action[2].get<int>()));
        }
        continue;
      }
      const auto field = FieldNamed(target);
      ASSERT_TRUE(field) << target;
      if (verb == "type") {
        Parsed(page.Type(*field, action[2].get<std::string>()));
      } else if (verb == "pick") {
        Parsed(page.Pick(*field, action[2].get<int>()));
      } else if (verb == "click") {
        Parsed(page.Tick(*field, !page.Form().Ticked(*field)));
      } else if (verb == "step") {
        Parsed(page.Step(*field, action[2].get<int>()));
      } else if (verb == "leave") {
        Parsed(page.Leave(*field));
      } else {
        FAIL() << "no such action " << verb;
      }
    }
    const Json state = Parsed(page.Calculate());
    EXPECT_EQ(state["order"]["sheet"]["print"], c["sheet"]);
    EXPECT_EQ(state["order"]["sheet"]["summary"], c["summary"]);
  }
}

}  // namespace
}  // namespace blockcalc::web
