// "Сравнение блоков" without a window: how a typed price is read, which row is the form's own
// block and what it says, how the rows sort and when they do not move, and what the CSV and the
// clipboard get. The desktop's table and the web page show exactly this.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "catalogue/block_catalogue.h"
#include "comparison/comparison_table.h"
#include "engine/numbers.h"
#include "report/block_comparison.h"
#include "tests/support/start_values.h"

namespace blockcalc {
namespace {

using Order = ComparisonTable::Order;

constexpr int kCatalogueRows = static_cast<int>(BlockCatalogue.size());
constexpr int kFormRow = kCatalogueRows;  // the form's own block, after the catalogue's
constexpr int kWeight = ComparisonTable::kFirstValueColumn + 2;  // "Вес блоков, кг"
constexpr int kThickness = ComparisonTable::kFirstValueColumn;  // "Толщина стены, мм"
constexpr int kTotal = ComparisonTable::kPriceTotalColumn;  // "Стоимость блоков, р"

const std::string kNotANumber = "Цена должна быть числом, например: 1 250,50.";
const std::string kNegative = "Цена не может быть отрицательной.";
const std::string kThousands = "Пробелы в цене отделяют тысячи по три цифры, например: 12 500.";

// ---------------------------------------------------------------------------------------------
// A typed price: read as the form reads its fields, or refused with its reason.

struct PriceCase {
  const char* name;
  std::string typed;
  std::optional<std::string> plain;  // the number as the form's fields would hold it
  std::string refusal;
  bool zero = false;  // a number, 0: no price
};

void PrintTo(const PriceCase& c, std::ostream* os) {
  *os << c.name;
}

class PriceText : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceText, IsReadOrRefusedWithItsReason) {
  const PriceCase& c = GetParam();
  const ComparisonTable::PriceReading reading = ComparisonTable::ReadPrice(c.typed);
  ASSERT_EQ(reading.Value.has_value(), c.plain.has_value());
  if (c.plain) {
    EXPECT_EQ(*reading.Value, ParseDecimal(*c.plain));
  }
  EXPECT_EQ(reading.Refusal, c.refusal);
  EXPECT_EQ(reading.Zero, c.zero);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceText,
    testing::Values(PriceCase{"Whole", "1250", "1250", ""},
                    // The catalogue's "0" for a block without a price, and the same typed.
                    PriceCase{"Zero", "0", std::nullopt, "", true},
                    PriceCase{"ZeroWithKopecks", "0,00", std::nullopt, "", true},
                    PriceCase{"ZeroInThousands", " 0 000.0 ", std::nullopt, "", true},
                    PriceCase{"AKopeck", "0,01", "0.01", ""},
                    PriceCase{"LeadingZeros", "007", "7", ""},
                    PriceCase{"AComma", "0,5", "0.5", ""},
                    PriceCase{"NegativeZero", "-0", std::nullopt, kNegative},
                    PriceCase{"APoint", "99.95", "99.95", ""},
                    PriceCase{"ThousandsBySpace", "1 000", "1000", ""},
                    PriceCase{"ThousandsByNoBreakSpace", "12\u00A0500", "12500", ""},
                    PriceCase{"ThousandsByNarrowNoBreakSpace", "1\u202F000\u202F000,25",
                              "1000000.25", ""},
                    PriceCase{"ThousandsAndKopecks", "12 500,50", "12500.50", ""},
                    PriceCase{"SpacesAround", " 7 ", "7", ""},
                    PriceCase{"OtherBlanksAround", "\u3000\t12\u2028", "12", ""},
                    PriceCase{"Nothing", "", std::nullopt, ""},
                    PriceCase{"OnlyBlanks", " \u00A0 ", std::nullopt, ""},
                    PriceCase{"Letters", "abc", std::nullopt, kNotANumber},
                    PriceCase{"AUnitAfterIt", "120р", std::nullopt, kNotANumber},
                    PriceCase{"APlus", "+5", std::nullopt, kNotANumber},
                    PriceCase{"NothingAfterTheComma", "5,", std::nullopt, kNotANumber},
                    PriceCase{"NothingBeforeTheComma", ",5", std::nullopt, kNotANumber},
                    PriceCase{"TwoCommas", "1,2,3", std::nullopt, kNotANumber},
                    PriceCase{"AnExponent", "1e5", std::nullopt, kNotANumber},
                    PriceCase{"OtherDigits", "\u0661\u0662", std::nullopt, kNotANumber},
                    PriceCase{"TwoMinuses", "--5", std::nullopt, kNotANumber},
                    PriceCase{"Negative", "-5", std::nullopt, kNegative},
                    PriceCase{"NegativeByTheMinusSign", "\u22125,5", std::nullopt, kNegative},
                    PriceCase{"NegativeInThousands", "-1 000", std::nullopt, kNegative},
                    PriceCase{"NegativeASpaceAfterTheSign", "- 5", std::nullopt, kNegative},
                    PriceCase{"AGroupOfTwo", "1 00", std::nullopt, kThousands},
                    PriceCase{"ZerosInAGroupOfTwo", "0 00", std::nullopt, kThousands},
                    PriceCase{"AGroupOfFour", "12 5000", std::nullopt, kThousands},
                    PriceCase{"AFirstGroupOfFour", "1000 000", std::nullopt, kThousands},
                    PriceCase{"AMiddleGroupOfTwo", "1 22 333", std::nullopt, kThousands},
                    PriceCase{"ThreeGroups", "12 345 678,9", "12345678.9", ""},
                    PriceCase{"TwoSpaces", "1  000", std::nullopt, kThousands},
                    PriceCase{"ASpaceInTheFraction", "1,000 5", std::nullopt, kThousands},
                    PriceCase{"ASpaceBeforeTheComma", "12500 ,5", std::nullopt, kThousands},
                    PriceCase{"ATab", "1\t250", std::nullopt, kThousands}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------------
// The form's block: a row of its own where no catalogue row is its report.

// The start values with list item `item` picked: its block's fields as the catalogue has them.
EstimateInput Picked(int item) {
  EstimateInput in = fixtures::StartValues();
  if (const auto block = BlockForSelectorItem(item)) {
    in.BlockLengthMm = ParseDecimal(block->Length);
    in.BlockWidthMm = ParseDecimal(block->Width);
    in.BlockHeightMm = ParseDecimal(block->Height);
    in.BlockWeightKg = ParseDecimal(block->Weight);
    in.BlockPrice = ParseDecimal(block->Price);
  }
  return in;
}

// Catalogue row `row` as the table prices it.
EstimateInput CatalogueBlock(int row, double price) {
  EstimateInput in = Picked(row + 1);
  in.BlockPrice = price;
  return in;
}

std::vector<std::string> Values(const ComparisonTable& table, int row) {
  std::vector<std::string> values;
  for (int c = ComparisonTable::kFirstValueColumn; c < ComparisonTable::kColumns; ++c) {
    values.push_back(table.At(row, c).Text);
  }
  return values;
}

std::vector<std::string> Values(const ComparisonRow& row) {
  return {row.Values.begin(), row.Values.end()};
}

// What the report gives for `in`, as the table shows it: no cost where the price is none.
std::vector<std::string> Shown(const EstimateInput& in, bool priced) {
  std::vector<std::string> values = Values(CompareBlock(in));
  if (!priced) values[kTotal - ComparisonTable::kFirstValueColumn].clear();
  return values;
}

std::vector<int> CurrentRows(const ComparisonTable& table) {
  std::vector<int> rows;
  for (int row = 0; row < table.RowCount(); ++row) {
    if (table.IsCurrent(row)) rows.push_back(row);
  }
  return rows;
}

struct FormRowCase {
  const char* name;
  int item;  // picked in the form's block list
  void (*edit)(EstimateInput&);
  std::string ownPrice;    // the form's price field
  std::string tablePrice;  // typed in the table for the picked block ("0": the catalogue's)
  std::string formRow;     // the own row's name; empty: none
  std::string edited;      // what its note says differs
};

void PrintTo(const FormRowCase& c, std::ostream* os) {
  *os << c.name;
}

class FormRow : public testing::TestWithParam<FormRowCase> {};

// The marked row is the form's report; the catalogue's rows stay as the catalogue has them.
TEST_P(FormRow, IsTheFormsReportWhereNoCatalogueRowIs) {
  const FormRowCase& c = GetParam();
  EstimateInput in = Picked(c.item);
  c.edit(in);
  in.BlockPrice = ParseDecimal(c.ownPrice);
  ComparisonTable table(ComparisonTable::DesktopWording());
  if (c.item >= 1) table.SetPrice(c.item - 1, c.tablePrice);
  table.Recompute(in, c.item, c.ownPrice);
  ASSERT_TRUE(table.Computed());

  const bool own = !c.formRow.empty();
  ASSERT_EQ(table.RowCount(), kCatalogueRows + (own ? 1 : 0));
  const std::vector<int> current = own           ? std::vector<int>{kFormRow}
                                   : c.item >= 1 ? std::vector<int>{c.item - 1}
                                                 : std::vector<int>{};
  EXPECT_EQ(CurrentRows(table), current);
  if (!current.empty()) {
    EXPECT_EQ(Values(table, current[0]), Shown(in, in.BlockPrice != 0));
  }
  if (own) {
    const ComparisonTable::Cell name = table.At(kFormRow, ComparisonTable::kNameColumn);
    EXPECT_EQ(name.Text, c.formRow);
    EXPECT_EQ(name.Explanation, c.edited.empty()
                                    ? ""
                                    : "Блок, как его поля заданы в окне расчёта; от каталога "
                                      "отличается: " +
                                          c.edited + ". Строка совпадает с отчётом окна расчёта.");
    const ComparisonTable::Cell price = table.At(kFormRow, ComparisonTable::kPriceColumn);
    EXPECT_EQ(price.Text, c.ownPrice);
    EXPECT_EQ(price.Explanation, "");
    EXPECT_FALSE(table.PriceEditable(kFormRow));
  }
  for (int row = 0; row < kCatalogueRows; ++row) {
    const std::optional<double> price =
        ComparisonTable::ReadPrice(table.Prices()[static_cast<std::size_t>(row)]).Value;
    EXPECT_EQ(Values(table, row), Shown(CatalogueBlock(row, price.value_or(0)), price.has_value()))
        << "row " << row;
    EXPECT_EQ(table.At(row, ComparisonTable::kNameColumn).Text,
              BlockCatalogue[static_cast<std::size_t>(row)].Name);
    EXPECT_TRUE(table.PriceEditable(row));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormRow,
    testing::Values(FormRowCase{"TheCataloguesBlock", 7, [](EstimateInput&) {}, "0", "0", "", ""},
                    FormRowCase{"OwnSizes", 0, [](EstimateInput& in) { in.BlockLengthMm = 625; },
                                "10", "0", "Свои размеры", ""},
                    FormRowCase{"OwnSizesAsACataloguesBlock", 0, [](EstimateInput&) {}, "0", "0",
                                "Свои размеры", ""},
                    FormRowCase{"ItsLength", 7, [](EstimateInput& in) { in.BlockLengthMm = 625; },
                                "0", "0", "600*300*300 (D400), из окна расчёта", "длина"},
                    FormRowCase{"ItsWidth", 7, [](EstimateInput& in) { in.BlockWidthMm = 250; },
                                "0", "0", "600*300*300 (D400), из окна расчёта", "ширина"},
                    FormRowCase{"ItsHeight", 7, [](EstimateInput& in) { in.BlockHeightMm = 250; },
                                "0", "0", "600*300*300 (D400), из окна расчёта", "высота"},
                    FormRowCase{"ItsWeight", 7, [](EstimateInput& in) { in.BlockWeightKg = 26; },
                                "0", "0", "600*300*300 (D400), из окна расчёта", "вес"},
                    FormRowCase{"APriceInTheForm", 7, [](EstimateInput&) {}, "120", "0",
                                "600*300*300 (D400), из окна расчёта", "цена"},
                    FormRowCase{"APriceInTheTable", 7, [](EstimateInput&) {}, "0", "1 300",
                                "600*300*300 (D400), из окна расчёта", "цена"},
                    // No price in the table and 0 in the form: neither has a cost, and
                    // every other value is the catalogue row's.
                    FormRowCase{"NoPriceInTheTable", 7, [](EstimateInput&) {}, "0", "", "", ""},
                    FormRowCase{"ARefusedPriceInTheTable", 7, [](EstimateInput&) {}, "0", "abc", "",
                                ""},
                    FormRowCase{"NoPriceInTheTableAPriceInTheForm", 7, [](EstimateInput&) {}, "120",
                                "", "600*300*300 (D400), из окна расчёта", "цена"},
                    FormRowCase{"ZeroInTheFormAPriceInTheTable", 7, [](EstimateInput&) {}, "0",
                                "120", "600*300*300 (D400), из окна расчёта", "цена"},
                    FormRowCase{"TheSamePriceWrittenTwoWays", 7, [](EstimateInput&) {}, "1300,5",
                                "1 300.5", "", ""},
                    FormRowCase{"EveryField", 2,
                                [](EstimateInput& in) {
                                  in.BlockLengthMm = 500;
                                  in.BlockWidthMm = 150;
                                  in.BlockHeightMm = 250;
                                  in.BlockWeightKg = 9;
                                },
                                "7", "0", "600*100*300 (D500), из окна расчёта",
                                "длина, ширина, высота, вес, цена"},
                    FormRowCase{"NothingPicked", -1, [](EstimateInput&) {}, "0", "0", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Each front end names the form its own way.
TEST(FormRowWording, IsEachFrontEndsOwn) {
  EstimateInput in = Picked(3);
  in.BlockWeightKg = 11;
  for (const auto& [wording, name, note] :
       {std::tuple{ComparisonTable::DesktopWording(), "600*200*300 (D400), из окна расчёта",
                   "Блок, как его поля заданы в окне расчёта; от каталога отличается: вес. "
                   "Строка совпадает с отчётом окна расчёта."},
        std::tuple{ComparisonTable::PageWording(), "600*200*300 (D400), из формы расчёта",
                   "Блок, как его поля заданы в форме расчёта; от каталога отличается: вес. "
                   "Строка совпадает с отчётом формы расчёта."}}) {
    ComparisonTable table(wording);
    table.Recompute(in, 3, "0");
    ASSERT_EQ(table.RowCount(), kCatalogueRows + 1);
    EXPECT_EQ(table.At(kFormRow, ComparisonTable::kNameColumn).Text, name);
    EXPECT_EQ(table.At(kFormRow, ComparisonTable::kNameColumn).Explanation, note);
  }
}

// ---------------------------------------------------------------------------------------------
// The price cells and what a price does to its row.

TEST(PriceCells, ShowTheTextAsTypedAndSayWhyWhereItIsNoPrice) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.SetPrices({"", "abc", "-5", "12 500,50", "0", "0", "0", "0", "0", "0", "1e5"});
  table.Recompute(Picked(1), 1, "0");
  const auto cell = [&](int row) { return table.At(row, ComparisonTable::kPriceColumn); };
  EXPECT_EQ(cell(0).Text, "");
  EXPECT_FALSE(cell(0).Refused);
  EXPECT_EQ(cell(0).Explanation, "Цена не введена.");
  EXPECT_EQ(cell(1).Text, "abc");
  EXPECT_TRUE(cell(1).Refused);
  EXPECT_EQ(cell(1).Explanation, kNotANumber);
  EXPECT_TRUE(cell(2).Refused);
  EXPECT_EQ(cell(2).Explanation, kNegative);
  EXPECT_EQ(cell(3).Text, "12 500,50");
  EXPECT_FALSE(cell(3).Refused);
  EXPECT_EQ(cell(3).Explanation, "");
  EXPECT_TRUE(cell(10).Refused);
  // No price in all without a price, never a made-up 0; a price gives the report's.
  for (const int row : {0, 1, 2, 4, 10}) EXPECT_EQ(table.At(row, kTotal).Text, "") << row;
  EXPECT_EQ(table.At(3, kTotal).Text, CompareBlock(CatalogueBlock(3, 12500.5)).Values[4]);
  EXPECT_EQ(table.At(3, kTotal).Text, "5950238");
  EXPECT_EQ(cell(4).Text, "0");
  EXPECT_FALSE(cell(4).Refused);
  EXPECT_EQ(cell(4).Explanation, "Цена 0 означает, что цены нет.");
  // A price refused leaves its row's other values as they are.
  EXPECT_EQ(table.At(1, kWeight).Text, "3998.4");
}

// A cost without a price is an empty cell, never a made-up 0, with its reason as its note and
// a short mark for a view that has no tooltips; a price gives the report's cost, and no note.
// The form's own block has no price where its price field reads 0 (the report still says
// «Общая цена блоков: 0 р», as it always has).
struct CostCase {
  const char* name;
  bool formRow;       // the price is the form's own block's (own sizes), not catalogue row 3's
  bool page;          // in the page's words
  std::string price;  // as typed
  std::string cost;   // "": none
  std::string note;
};

void PrintTo(const CostCase& c, std::ostream* os) {
  *os << c.name;
}

class Cost : public testing::TestWithParam<CostCase> {};

TEST_P(Cost, IsEmptyWithItsReasonWithoutAPrice) {
  const CostCase& c = GetParam();
  ComparisonTable table(c.page ? ComparisonTable::PageWording()
                               : ComparisonTable::DesktopWording());
  EstimateInput in = c.formRow ? Picked(0) : CatalogueBlock(3, 0);
  int row = 3;
  if (c.formRow) {
    in.BlockPrice = ParseDecimal(c.price);
    table.Recompute(in, 0, c.price);
    row = kFormRow;
  } else {
    table.SetPrice(3, c.price);
    table.Recompute(Picked(1), 1, "0");
    in.BlockPrice = ComparisonTable::ReadPrice(c.price).Value.value_or(0);
  }
  ASSERT_FALSE(table.IsFault(row));
  const ComparisonTable::Cell cost = table.At(row, kTotal);
  EXPECT_EQ(cost.Text, c.cost);
  EXPECT_EQ(cost.Explanation, c.note);
  EXPECT_EQ(cost.Missing, c.cost.empty() ? "нет цены" : "");
  EXPECT_FALSE(cost.Refused);
  EXPECT_EQ(Values(table, row), Shown(in, !c.cost.empty()));
  // Every other value has no note.
  for (int column = ComparisonTable::kFirstValueColumn; column < ComparisonTable::kColumns;
       ++column) {
    if (column == kTotal) continue;
    EXPECT_EQ(table.At(row, column).Explanation, "") << column;
    EXPECT_EQ(table.At(row, column).Missing, "") << column;
  }
}

const std::string kNotTyped = "Цена 1 блока не введена: стоимость не считается.";
const std::string kZero = "Цена 1 блока 0, то есть не указана: стоимость не считается.";
const std::string kNotAPrice = "Цена 1 блока не распознана: стоимость не считается.";
const std::string kWindowsZero =
    "В окне расчёта цена блока 0, то есть не указана: стоимость не считается.";

INSTANTIATE_TEST_SUITE_P(
    Cases, Cost,
    testing::Values(CostCase{"NothingTyped", false, false, "", "", kNotTyped},
                    CostCase{"TheCataloguesZero", false, false, "0", "", kZero},
                    CostCase{"ZeroWithKopecks", false, false, "0,00", "", kZero},
                    CostCase{"Refused", false, false, "abc", "", kNotAPrice},
                    CostCase{"Negative", false, false, "-5", "", kNotAPrice},
                    CostCase{"APrice", false, false, "12 500,50", "5950238", ""},
                    CostCase{"AKopeck", false, false, "0,01", "4.76", ""},
                    CostCase{"TheFormsZero", true, false, "0", "", kWindowsZero},
                    CostCase{"TheFormsNoNumber", true, false, "нет", "", kWindowsZero},
                    CostCase{"TheFormsZeroOnThePage", true, true, "0,0", "",
                             "В форме расчёта цена блока 0, то есть не указана: стоимость не "
                             "считается."},
                    CostCase{"TheFormsPrice", true, false, "55", "26180", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A fault shows its text across the row, in Russian; the other rows go on.
TEST(FaultRows, ShowTheFaultInTheFirstValueColumnAlone) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.SetPrice(4, "1000000000000000");
  EstimateInput own = Picked(0);
  own.BlockLengthMm = 0;
  table.Recompute(own, 0, "0");
  for (const auto& [row, fault] :
       {std::pair{4, "Недопустимая операция"}, std::pair{kFormRow, "Деление на ноль"}}) {
    EXPECT_TRUE(table.IsFault(row));
    std::vector<std::string> expected(kComparisonColumns.size());
    expected[0] = fault;
    EXPECT_EQ(Values(table, row), expected);
  }
  EXPECT_FALSE(table.IsFault(3));
  EXPECT_EQ(table.At(3, kWeight).Text, "6616.4");
}

// ---------------------------------------------------------------------------------------------
// The order: by number, either way, faults and missing values last, ties as they were.

struct SortCase {
  const char* name;
  void (*setUp)(ComparisonTable&);           // prices and the estimate
  std::vector<std::pair<int, Order>> sorts;  // in turn
  std::vector<int> order;                    // the model rows as shown
};

void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

class Sorting : public testing::TestWithParam<SortCase> {};

TEST_P(Sorting, ShowsTheRowsInOrder) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  GetParam().setUp(table);
  for (const auto& [column, order] : GetParam().sorts) table.SortBy(column, order);
  EXPECT_EQ(table.ViewOrder(), GetParam().order);
  EXPECT_EQ(table.SortColumn(), GetParam().sorts.back().first);
  EXPECT_EQ(table.SortOrder(), GetParam().sorts.back().second);
}

void StartValues(ComparisonTable& table) {
  table.Recompute(Picked(1), 1, "0");
}

// Priced from 90 down to 10 but for two: one not priced, one refused; the form's own block
// priced at 55 in the form.
void PricedOwnSizes(ComparisonTable& table) {
  table.SetPrices({"", "abc", "90", "80", "70", "60", "50", "40", "30", "20", "10"});
  EstimateInput own = Picked(0);
  own.BlockPrice = 55;
  table.Recompute(own, 0, "55");
}

// Four blocks priced, the rest at the catalogue's "0" (one typed as "0,00"), and the form's own
// sizes with 0 in its price field: every block has the same count, so the costs go as the
// prices.
void CataloguesZeros(ComparisonTable& table) {
  table.SetPrices({"0", "30", "0", "10", "0,00", "20", "0", "0", "0", "0", "0,01"});
  EstimateInput own = Picked(0);
  own.BlockLengthMm = 625;
  table.Recompute(own, 0, "0");
}

// The form's block faulting, and a catalogue block's price too large to calculate.
void Faulting(ComparisonTable& table) {
  table.SetPrice(3, "1000000000000000");
  EstimateInput own = Picked(0);
  own.BlockLengthMm = 0;
  table.Recompute(own, 0, "0");
}

void EditedBlock(ComparisonTable& table) {
  EstimateInput in = Picked(7);
  in.BlockWeightKg = 26;
  table.Recompute(in, 7, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sorting,
    testing::Values(SortCase{"CatalogueOrder",
                             StartValues,
                             {{0, Order::Ascending}},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                    // 9996 before 12376: numbers, not texts.
                    SortCase{"ByNumberUp",
                             StartValues,
                             {{kWeight, Order::Ascending}},
                             {0, 1, 2, 3, 5, 4, 8, 6, 7, 9, 10}},
                    SortCase{"ByNumberDown",
                             StartValues,
                             {{kWeight, Order::Descending}},
                             {10, 9, 7, 6, 8, 4, 5, 3, 2, 1, 0}},
                    // Equal thicknesses keep the order the weight gave them.
                    SortCase{"TiesStayAsTheyWere",
                             StartValues,
                             {{kWeight, Order::Descending}, {kThickness, Order::Ascending}},
                             {1, 0, 4, 3, 2, 7, 6, 5, 10, 9, 8}},
                    SortCase{"TiesAtTheEndStayAsTheyWere",
                             StartValues,
                             {{kWeight, Order::Descending},
                              {ComparisonTable::kColumns - 1, Order::Ascending}},
                             {5, 8, 2, 0, 3, 6, 9, 1, 4, 10, 7}},
                    SortCase{"FaultsLastGoingUp",
                             Faulting,
                             {{kWeight, Order::Ascending}},
                             {0, 1, 2, 5, 4, 8, 6, 7, 9, 10, 3, kFormRow}},
                    SortCase{"FaultsLastGoingDown",
                             Faulting,
                             {{kWeight, Order::Descending}},
                             {10, 9, 7, 6, 8, 4, 5, 2, 1, 0, kFormRow, 3}},
                    SortCase{"NoPriceLastGoingUp",
                             PricedOwnSizes,
                             {{kTotal, Order::Ascending}},
                             {10, 9, 8, 7, 6, kFormRow, 5, 4, 3, 2, 0, 1}},
                    SortCase{"NoPriceLastGoingDown",
                             PricedOwnSizes,
                             {{kTotal, Order::Descending}},
                             {2, 3, 4, 5, kFormRow, 6, 7, 8, 9, 10, 1, 0}},
                    // The catalogue's "0" is no price: last, not the cheapest.
                    SortCase{"ZeroPricesLastGoingUp",
                             CataloguesZeros,
                             {{kTotal, Order::Ascending}},
                             {10, 3, 5, 1, 0, 2, 4, 6, 7, 8, 9, kFormRow}},
                    SortCase{"ZeroPricesLastGoingDown",
                             CataloguesZeros,
                             {{kTotal, Order::Descending}},
                             {1, 5, 3, 10, kFormRow, 9, 8, 7, 6, 4, 2, 0}},
                    SortCase{"ZeroPricesLastByPrice",
                             CataloguesZeros,
                             {{ComparisonTable::kPriceColumn, Order::Ascending}},
                             {10, 3, 5, 1, 0, 2, 4, 6, 7, 8, 9, kFormRow}},
                    // The form's row by the price its field holds.
                    SortCase{"ByPrice",
                             PricedOwnSizes,
                             {{ComparisonTable::kPriceColumn, Order::Ascending}},
                             {10, 9, 8, 7, 6, kFormRow, 5, 4, 3, 2, 0, 1}},
                    SortCase{"OwnSizesLastByName",
                             PricedOwnSizes,
                             {{0, Order::Ascending}},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kFormRow}},
                    SortCase{"OwnSizesFirstByNameGoingDown",
                             PricedOwnSizes,
                             {{0, Order::Descending}},
                             {kFormRow, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
                    // The edited block beside its catalogue row.
                    SortCase{"EditedBlockAfterItsCatalogueRow",
                             EditedBlock,
                             {{0, Order::Ascending}},
                             {0, 1, 2, 3, 4, 5, 6, kFormRow, 7, 8, 9, 10}},
                    SortCase{"EditedBlockBeforeItGoingDown",
                             EditedBlock,
                             {{0, Order::Descending}},
                             {10, 9, 8, 7, kFormRow, 6, 5, 4, 3, 2, 1, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

// The report's numbers are read with their point whatever the C library's locale, which a Qt
// program sets from the user's: a comma in Russian, where a point would end "0.133" at 0. Run
// in every such locale the system has (Windows and Wine have Russian), and in "C".
TEST(Sorting, ReadsTheNumbersInAnyLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name :
       {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "Russian_Russia.1251", "Russian", "C"}) {
    if (!std::setlocale(LC_NUMERIC, name)) continue;
    ComparisonTable table(ComparisonTable::DesktopWording());
    StartValues(table);
    table.SortBy(ComparisonTable::kColumns - 1, Order::Descending);
    EXPECT_EQ(table.ViewOrder(), (std::vector<int>{7, 10, 4, 1, 9, 6, 3, 0, 2, 8, 5}))
        << name << ", decimal point " << std::localeconv()->decimal_point;
  }
  std::setlocale(LC_NUMERIC, before.c_str());
}

// A heading clicked: a new column sorts up, the sorted one turns round; no column, no sort.
TEST(Headings, SortUpThenTurnRound) {
  ComparisonTable table(ComparisonTable::PageWording());
  StartValues(table);
  const std::vector<std::tuple<int, int, Order>> clicks{
      {kWeight, kWeight, Order::Ascending},
      {kWeight, kWeight, Order::Descending},
      {kWeight, kWeight, Order::Ascending},
      {kThickness, kThickness, Order::Ascending},
      {ComparisonTable::kColumns, kThickness, Order::Ascending},
      {-1, kThickness, Order::Ascending},
      {kThickness, kThickness, Order::Descending},
      {kWeight, kWeight, Order::Ascending}};
  for (const auto& [clicked, column, order] : clicks) {
    table.ClickHeading(clicked);
    EXPECT_EQ(table.SortColumn(), column) << clicked;
    EXPECT_EQ(table.SortOrder(), order) << clicked;
  }
  EXPECT_EQ(table.ViewOrder(), (std::vector<int>{0, 1, 2, 3, 5, 4, 8, 6, 7, 9, 10}));
}

// ---------------------------------------------------------------------------------------------
// The rows stay where they are while prices are typed; the inputs sort them again.

TEST(PricesTyped, MoveNoRowUntilTheInputsChange) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.SetPrices({"100", "110", "120", "130", "140", "150", "160", "170", "180", "190", "200"});
  EstimateInput in = Picked(1);
  in.BlockPrice = 100;
  table.Recompute(in, 1, "100");
  ASSERT_EQ(table.RowCount(), kCatalogueRows);
  table.SortBy(kTotal, Order::Ascending);
  const std::vector<int> sorted{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(table.ViewOrder(), sorted);
  // No price, a price too large to calculate, the highest: each would move row 1 at once.
  for (const char* price : {"abc", "1000000000000000", "1 000 000"}) {
    EXPECT_TRUE(table.SetPrice(1, price));
    EXPECT_EQ(table.ViewOrder(), sorted) << price;
  }
  EXPECT_EQ(table.At(1, ComparisonTable::kPriceColumn).Text, "1 000 000");
  EXPECT_EQ(table.At(1, kTotal).Text, "476000000");
  // Nothing typed over, or no such row: nothing changes.
  EXPECT_FALSE(table.SetPrice(1, "1 000 000"));
  EXPECT_FALSE(table.SetPrice(-1, "5"));
  EXPECT_FALSE(table.SetPrice(kCatalogueRows, "5"));
  // Another estimate's prices: the order stays too.
  table.SetPrices({"100", "5", "120", "130", "140", "150", "160", "170", "180", "190", "200"});
  EXPECT_EQ(table.ViewOrder(), sorted);
  EXPECT_EQ(table.At(1, kTotal).Text, "2380");
  // An input changes: sorted again (the price typed for the picked block differs from the
  // form's now, so the form's block comes last, priced at 100).
  table.Recompute(in, 1, "100");
  EXPECT_EQ(table.ViewOrder(), (std::vector<int>{1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A price that makes the picked block the form's own adds its row at the end, where the user
// does not lose the row being priced; the inputs sort it in.
TEST(PricesTyped, AddTheFormsRowAtTheEndAndTakeItAway) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.Recompute(Picked(3), 3, "0");
  ASSERT_EQ(table.RowCount(), kCatalogueRows);
  EXPECT_EQ(CurrentRows(table), std::vector<int>{2});
  EXPECT_TRUE(table.SetPrice(2, "5"));
  ASSERT_EQ(table.RowCount(), kCatalogueRows + 1);
  EXPECT_EQ(CurrentRows(table), std::vector<int>{kFormRow});
  EXPECT_EQ(table.ViewOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, kFormRow}));
  table.Recompute(Picked(3), 3, "0");
  EXPECT_EQ(table.ViewOrder(), (std::vector<int>{0, 1, 2, kFormRow, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(table.SetPrice(2, "0,0"));
  EXPECT_EQ(table.RowCount(), kCatalogueRows);
  EXPECT_EQ(table.ViewOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(CurrentRows(table), std::vector<int>{2});
}

TEST(Table, IsNotComputedBeforeItsFirstEstimate) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  EXPECT_FALSE(table.Computed());
  EXPECT_EQ(table.RowCount(), kCatalogueRows);
  EXPECT_EQ(table.Prices(), std::vector<std::string>(BlockCatalogue.size(), "0"));
  table.Recompute(Picked(1), 1, "0");
  EXPECT_TRUE(table.Computed());
}

// ---------------------------------------------------------------------------------------------
// What leaves the table: the CSV and the clipboard's text.

std::vector<std::string> Split(const std::string& text, const std::string& mark) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(mark); at != text.npos; at = text.find(mark, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + mark.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

const char* const kHeadings[] = {"Блок",
                                 "Цена 1 блока, р",
                                 "Толщина стены, мм",
                                 "Блоков, шт",
                                 "Вес блоков, кг",
                                 "Объём блоков, м3",
                                 "Стоимость блоков, р",
                                 "Раствор, м3",
                                 "Вес раствора, кг",
                                 "Общий вес, кг",
                                 "Рядов, шт",
                                 "Кладочная сетка, м",
                                 "Нагрузка на фундамент, кг/см2"};

std::string Joined(const std::vector<std::string>& cells, char mark) {
  std::string line;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) line += mark;
    line += cells[k];
  }
  return line;
}

TEST(Csv, IsTheTableAsARussianSpreadsheetReadsIt) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.SetPrices({"1;2", "a\"b", "12 500,50", "0", "0", "0", "0", "0", "0", "0", "0"});
  EstimateInput own = Picked(0);
  own.BlockLengthMm = 0;
  table.Recompute(own, 0, "7");
  table.SortBy(kWeight, Order::Descending);
  const std::string csv = table.Csv();
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  const std::vector<std::string> lines = Split(csv.substr(3), "\r\n");
  // CR LF after every line, the last one too, and nowhere a line end of another kind.
  // (The header, the catalogue's rows, the form's own, and nothing after the last line end.)
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(1 + kCatalogueRows + 1 + 1));
  EXPECT_EQ(lines.back(), "");
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), line.npos) << line;
  EXPECT_EQ(lines[0], Joined({std::begin(kHeadings), std::end(kHeadings)}, ';'));
  // Rows as shown (by weight, going down, the fault last); "," for the decimal point; a field
  // with ";" or a quote quoted; no price in all where there is no price.
  EXPECT_EQ(lines[1],
            "600*400*300 (D500);0;400;476;16564,8;34,272;;1,714;3255,84;19820,64;10;48,39;0,165");
  EXPECT_EQ(lines[9],
            "600*200*300 (D400);12 500,50;200;476;5045,6;17,136;5950238;0,857;1627,92;6673,52;10;"
            "48,39;0,111");
  EXPECT_EQ(
      lines[10],
      "600*100*300 (D500);\"a\"\"b\";100;476;3998,4;8,568;;0,428;813,96;4812,36;10;48,39;0,16");
  EXPECT_EQ(lines[11],
            "600*100*300 (D400);\"1;2\";100;476;3189,2;8,568;;0,428;813,96;4003,16;10;48,39;0,133");
  EXPECT_EQ(lines[12], "Свои размеры;7;Деление на ноль;;;;;;;;;;");
  // Every other row is its cells as shown.
  for (std::size_t k = 0; k < table.ViewOrder().size(); ++k) {
    const int row = table.ViewOrder()[k];
    if (row == 0 || row == 1) continue;  // quoted, above
    const std::vector<std::string> fields = Split(lines[k + 1], ";");
    ASSERT_EQ(fields.size(), static_cast<std::size_t>(ComparisonTable::kColumns)) << row;
    for (int c = 0; c < ComparisonTable::kColumns; ++c) {
      std::string shown = table.At(row, c).Text;
      if (c >= ComparisonTable::kFirstValueColumn)
        std::replace(shown.begin(), shown.end(), '.', ',');
      EXPECT_EQ(fields[static_cast<std::size_t>(c)], shown) << row << " " << c;
    }
  }
}

TEST(RowsAsText, IsTheRowsGivenTabSeparatedWithAHeader) {
  ComparisonTable table(ComparisonTable::DesktopWording());
  table.SetPrice(5, "1\t000");
  table.Recompute(Picked(1), 1, "0");
  EXPECT_EQ(table.RowsAsText({5, 0}),
            Joined({std::begin(kHeadings), std::end(kHeadings)}, '\t') + "\n" +
                "600*300*300 (D300)\t1000\t300\t476\t7378\t25,704\t\t1,285\t2441,88\t9819,88\t10\t"
                "48,39\t0,109\n"
                "600*100*300 (D400)\t0\t100\t476\t3189,2\t8,568\t\t0,428\t813,96\t4003,16\t10\t"
                "48,39\t0,133\n");
  EXPECT_EQ(table.RowsAsText({}),
            Joined({std::begin(kHeadings), std::end(kHeadings)}, '\t') + "\n");
}

// The form's own block is the one row whose values need not be whole where the catalogue's
// are: a width of 187,5 mm makes a wall 187.5 mm thick. It leaves the table with a comma too,
// whether as "Свои размеры" or as a catalogue block edited in the form.
TEST(FormRowLeavingTheTable, HasACommaForItsPoint) {
  EstimateInput own = Picked(0);
  EstimateInput edited = Picked(1);
  for (EstimateInput* in : {&own, &edited}) {
    in->BlockWidthMm = 187.5;
    in->BlockPrice = 7;
  }
  const std::string values = "187,5;476;3189,2;16,065;3332;0,803;1526,175;4715,375;10;48,39;0,084";
  const struct {
    const char* name;
    EstimateInput in;
    int item;
    std::string line;  // the form's row, ";" between its cells
  } cases[] = {
      {"own sizes", own, 0, "Свои размеры;7;" + values},
      {"an edited block", edited, 1, "600*100*300 (D400), из окна расчёта;7;" + values},
  };
  for (const auto& c : cases) {
    ComparisonTable table(ComparisonTable::DesktopWording());
    table.Recompute(c.in, c.item, "7");
    ASSERT_EQ(table.RowCount(), kCatalogueRows + 1) << c.name;
    ASSERT_EQ(table.At(kFormRow, kThickness).Text, "187.5") << c.name;
    const auto shown = static_cast<std::size_t>(
        std::find(table.ViewOrder().begin(), table.ViewOrder().end(), kFormRow) -
        table.ViewOrder().begin());
    const std::vector<std::string> csv = Split(table.Csv().substr(3), "\r\n");
    ASSERT_EQ(csv.size(), static_cast<std::size_t>(kCatalogueRows + 3)) << c.name;
    EXPECT_EQ(csv[1 + shown], c.line) << c.name;
    std::string tabbed = c.line;
    std::replace(tabbed.begin(), tabbed.end(), ';', '\t');
    const std::vector<std::string> copied = Split(table.RowsAsText({kFormRow}), "\n");
    ASSERT_EQ(copied.size(), 3U) << c.name;
    EXPECT_EQ(copied[1], tabbed) << c.name;
  }
}

TEST(Headings, BreakWhereANarrowColumnDoesAndLeaveOnOneLine) {
  for (int c = 0; c < ComparisonTable::kColumns; ++c) {
    std::string heading = ComparisonTable::Heading(c);
    for (char& ch : heading) ch = ch == '\n' ? ' ' : ch;
    EXPECT_EQ(heading, kHeadings[c]);
    EXPECT_EQ(ComparisonTable::HeadingLine(c), kHeadings[c]);
  }
  EXPECT_EQ(ComparisonTable::Heading(ComparisonTable::kPriceColumn), "Цена\n1 блока, р");
  EXPECT_EQ(ComparisonTable::Heading(ComparisonTable::kColumns), "");
}

}  // namespace
}  // namespace blockcalc
