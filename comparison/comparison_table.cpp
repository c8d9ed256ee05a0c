/*
 * Computes one row of estimate figures per catalogue block, plus at most one for the form's own
 * block, and keeps the order they are shown in. Recompute stores the form's input, Refresh
 * rebuilds the rows and Resort orders them; a price change goes through Refresh alone, so it
 * leaves the order as it is. prices_, readings_ and rows_ share the catalogue's index, the form's
 * row comes last in rows_, and view_ lists these indices in display order. The cell texts, the CSV
 * and the copied text are all made from this state on request.
 */
#include "comparison/comparison_table.h"

#include <algorithm>

#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "text/typed_number.h"

namespace blockcalc {

namespace {

// Refresh blanks the total price by its position and At explains the blank, so a reordered column
// list must stop the build here.
static_assert(
    kComparisonColumns[ComparisonTable::kPriceTotalColumn - ComparisonTable::kFirstValueColumn]
        .Item == ReportItem::BlocksPrice);

using PriceReading = ComparisonTable::PriceReading;

// Value is never 0: a typed zero comes back as Zero without a value, a refused text as a reason
// without a value, and an empty text as none of these. At and NoCostReason tell the cases apart by
// that.
PriceReading Read(std::string_view typed) {
  const TypedNumberText number = ReadTypedNumberText(typed);
  switch (number.What) {
    case TypedNumberText::Kind::Empty:
      return {};
    case TypedNumberText::Kind::Number: {
      // Read as the form reads its own fields, so equal digits give an equal number.
      const double value = ParseDecimal(number.Plain);
      if (value == 0) return {std::nullopt, {}, true};
      return {value, {}};
    }
    case TypedNumberText::Kind::Negative:
      return {std::nullopt, "Цена не может быть отрицательной."};
    case TypedNumberText::Kind::BadGroups:
      return {std::nullopt, "Пробелы в цене отделяют тысячи по три цифры, например: 12 500."};
    case TypedNumberText::Kind::NotANumber:
      break;
  }
  return {std::nullopt, "Цена должна быть числом, например: 1 250,50."};
}

}  // namespace

ComparisonTable::PriceReading ComparisonTable::ReadPrice(std::string_view text) {
  return Read(text);
}

ComparisonTable::ComparisonTable(Wording wording) : wording_(std::move(wording)) {
  for (const BlockType& block : BlockCatalogue) prices_.emplace_back(block.Price);
  // Rows and readings get their catalogue length here, so Refresh can assign by index; after that
  // only the form's row is added or removed.
  rows_.resize(BlockCatalogue.size());
  readings_.resize(BlockCatalogue.size());
  for (int row = 0; row < CatalogueRows(); ++row) view_.push_back(row);
}

ComparisonTable::Wording ComparisonTable::DesktopWording() {
  return {", из окна расчёта", "Блок, как его поля заданы в окне расчёта; от каталога отличается: ",
          ". Строка совпадает с отчётом окна расчёта.",
          "В окне расчёта цена блока 0, то есть не указана: стоимость не считается."};
}

ComparisonTable::Wording ComparisonTable::PageWording() {
  return {", из формы расчёта",
          "Блок, как его поля заданы в форме расчёта; от каталога отличается: ",
          ". Строка совпадает с отчётом формы расчёта.",
          "В форме расчёта цена блока 0, то есть не указана: стоимость не считается."};
}

int ComparisonTable::CatalogueRows() {
  return static_cast<int>(BlockCatalogue.size());
}

void ComparisonTable::Recompute(const EstimateInput& in, int selectedItem, std::string ownPrice) {
  // The form's price arrives twice: as a number in the input, for the estimate, and as text, for
  // the price cell and its sorting.
  input_ = in;
  ownPrice_ = std::move(ownPrice);
  selectedItem_ = selectedItem;
  computed_ = true;
  Refresh();
  Resort();
}

// Compares texts, not numbers: "4500" replaced by "4 500" counts as a change and refreshes the
// rows. False means nothing was changed.
bool ComparisonTable::SetPrice(int row, std::string price) {
  if (row < 0 || row >= CatalogueRows()) return false;
  std::string& kept = prices_[static_cast<std::size_t>(row)];
  if (kept == price) return false;
  kept = std::move(price);
  Refresh();
  return true;
}

void ComparisonTable::SetPrices(std::vector<std::string> prices) {
  // Prices are matched to blocks by position alone, so a list of another length is ignored as a
  // whole.
  if (static_cast<int>(prices.size()) != CatalogueRows()) return;
  prices_ = std::move(prices);
  Refresh();
}

void ComparisonTable::Refresh() {
  for (int k = 0; k < CatalogueRows(); ++k) {
    const auto at = static_cast<std::size_t>(k);
    const BlockType& block = BlockCatalogue[at];
    const PriceReading price = ReadPrice(prices_[at]);
    // Everything but the block's sizes, weight and price stays as in the form, so the rows differ
    // only by their block.
    EstimateInput blockInput = input_;
    blockInput.BlockLengthMm = ParseDecimal(block.Length);
    blockInput.BlockWidthMm = ParseDecimal(block.Width);
    blockInput.BlockHeightMm = ParseDecimal(block.Height);
    blockInput.BlockWeightKg = ParseDecimal(block.Weight);
    blockInput.BlockPrice = price.Value.value_or(0);
    ComparisonRow row = CompareBlock(blockInput);
    // Without a price there is no price in all: an empty cell, never a made-up 0.
    if (!price.Value) row.Values[kPriceTotalColumn - kFirstValueColumn].clear();
    rows_[at] = std::move(row);
    readings_[at] = price;
  }

  // The form's block gets a row of its own unless a catalogue row already is its report.
  FormRow formRow = FormRow::None;
  editedFields_.clear();
  // Item 0 gives the form a row in any case; with no selection (-1) neither branch applies and
  // there is none.
  if (selectedItem_ == 0) {
    formRow = FormRow::OwnSizes;
  } else if (const auto block = BlockForSelectorItem(selectedItem_)) {
    // No price in the table and a price field that reads 0 are alike: neither row has a cost.
    const double price = readings_[static_cast<std::size_t>(selectedItem_ - 1)].Value.value_or(0);
    // The parsed numbers are compared, not their texts. With item 8, 600*300*300 (D500), and a
    // form weight of 27 against the catalogue's 26, only "вес" is listed, and the form's block
    // gets its own row.
    const std::pair<bool, const char*> fields[] = {
        {input_.BlockLengthMm != ParseDecimal(block->Length), "длина"},
        {input_.BlockWidthMm != ParseDecimal(block->Width), "ширина"},
        {input_.BlockHeightMm != ParseDecimal(block->Height), "высота"},
        {input_.BlockWeightKg != ParseDecimal(block->Weight), "вес"},
        {price != input_.BlockPrice, "цена"},
    };
    for (const auto& [differs, name] : fields) {
      if (differs) editedFields_.emplace_back(name);
    }
    if (!editedFields_.empty()) formRow = FormRow::EditedBlock;
  }
  // Read before formRow_ is overwritten: the old value tells whether rows_ still ends with a form
  // row from the last refresh.
  const bool had = formRow_ != FormRow::None;
  const bool has = formRow != FormRow::None;
  formRow_ = formRow;
  // The form's price field reads 0 for no price: its report says 0 р, the table no cost.
  const auto formBlock = [this] {
    ComparisonRow row = CompareBlock(input_);
    if (input_.BlockPrice == 0) row.Values[kPriceTotalColumn - kFirstValueColumn].clear();
    return row;
  };
  if (has && !had) {
    // Not sorted in: a new row goes to the end until the table is sorted again.
    rows_.push_back(formBlock());
    view_.push_back(CatalogueRows());
  } else if (!has && had) {
    rows_.pop_back();
    // The form's row is last in rows_ but may stand anywhere in view_ after a sort, so its index
    // has to be searched for.
    view_.erase(std::find(view_.begin(), view_.end(), CatalogueRows()));
  } else if (has) {
    // The row's index does not change, so it keeps its place in view_ even when it turns from own
    // sizes into an edited block.
    rows_.back() = formBlock();
  }
}

// A new column starts ascending; further clicks on the same one turn the order round each time.
void ComparisonTable::ClickHeading(int column) {
  if (column < 0 || column >= kColumns) return;
  if (column == sortColumn_) {
    SortBy(column, sortOrder_ == Order::Descending ? Order::Ascending : Order::Descending);
  } else {
    SortBy(column, Order::Ascending);
  }
}

void ComparisonTable::SortBy(int column, Order order) {
  if (column < 0 || column >= kColumns) return;
  sortColumn_ = column;
  sortOrder_ = order;
  Resort();
}

void ComparisonTable::Resort() {
  // Stable, from the order shown: rows that sort alike keep their places.
  if (sortOrder_ == Order::Ascending) {
    std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) { return LessThan(a, b); });
  } else {
    // Swapping the arguments, instead of reversing the sorted list, keeps rows with equal numbers
    // in the order shown.
    std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) { return LessThan(b, a); });
  }
}

std::optional<double> ComparisonTable::SortValue(int row, int column) const {
  const ComparisonRow& values = rows_[static_cast<std::size_t>(row)];
  // Names sort by catalogue position, not by alphabet. An edited block from item 8 belongs to row
  // 7 and gets 7.5, which puts it between rows 7 and 8.
  if (column == kNameColumn) {
    // The form's edited block follows its catalogue row; "Свои размеры" comes last.
    if (formRow_ == FormRow::EditedBlock && IsFormRow(row)) return selectedItem_ - 0.5;
    return row;
  }
  if (column == kPriceColumn) {
    if (IsFormRow(row)) {
      // The form's price is kept as text, so it is parsed here; 0 counts as no price and sorts
      // with the missing ones.
      const double own = ParseDecimal(ownPrice_);
      return own == 0 ? std::nullopt : std::optional<double>(own);
    }
    return readings_[static_cast<std::size_t>(row)].Value;
  }
  const std::string& value = values.Values[static_cast<std::size_t>(column - kFirstValueColumn)];
  if (values.Fault || value.empty()) return std::nullopt;
  // A report value has "." as its point, perhaps in scientific form. Not the C library's
  // strtod, which reads the point of the user's locale (a comma in Russian) once a Qt
  // application has set it.
  return ParseDecimal(value);
}

// Depends on sortOrder_ to keep faults and missing numbers last, so a caller sorting in descending
// order must swap the arguments, as Resort does.
bool ComparisonTable::LessThan(int left, int right) const {
  const bool ascending = sortOrder_ == Order::Ascending;
  const bool leftFault = IsFault(left);
  const bool rightFault = IsFault(right);
  if (leftFault != rightFault) {
    // The order is turned round for a descending sort; a fault is the largest value going up
    // and the smallest going down, so it ends last either way.
    return ascending ? rightFault : leftFault;
  }
  // Rows that both have a fault go by index; with the swapped arguments of a descending sort, the
  // higher index comes first.
  if (leftFault) return left < right;
  // A cell without a number (no price) goes last the same way.
  const std::optional<double> leftValue = SortValue(left, sortColumn_);
  const std::optional<double> rightValue = SortValue(right, sortColumn_);
  // Descending example: a has a price and b has none. Resort asks LessThan(b, a), the left value
  // is missing, the answer is true, and a goes before b.
  if (leftValue.has_value() != rightValue.has_value()) {
    return ascending ? !rightValue.has_value() : !leftValue.has_value();
  }
  if (!leftValue) return left < right;
  return *leftValue < *rightValue;
}

std::string ComparisonTable::Heading(int column) {
  if (column == kNameColumn) return "Блок";
  if (column == kPriceColumn) return "Цена\n1 блока, р";
  if (column >= kFirstValueColumn && column < kColumns) {
    return std::string(
        kComparisonColumns[static_cast<std::size_t>(column - kFirstValueColumn)].Heading);
  }
  return {};
}

// Headings may hold a line break, which would split the heading line of the copied text: "Цена\n1
// блока, р" becomes "Цена 1 блока, р".
std::string ComparisonTable::HeadingLine(int column) {
  std::string heading = Heading(column);
  std::replace(heading.begin(), heading.end(), '\n', ' ');
  return heading;
}

// The form's row is the current one if it exists; otherwise it is the catalogue row of the
// selected item, so item 8 marks row 7.
bool ComparisonTable::IsCurrent(int row) const {
  return IsFormRow(row) || (formRow_ == FormRow::None && row + 1 == selectedItem_);
}

// The row is an index into rows_, not a position in view_, and must exist. A column out of range
// gives an empty cell.
ComparisonTable::Cell ComparisonTable::At(int row, int column) const {
  const auto at = static_cast<std::size_t>(row);
  const ComparisonRow& values = rows_[at];
  const bool formRow = IsFormRow(row);
  Cell cell;
  if (column == kNameColumn) {
    if (formRow_ == FormRow::OwnSizes && formRow) {
      cell.Text = kOwnSizesItem;
    } else if (formRow) {
      // Refresh makes an edited row only when the selected item has a block, so the optional holds
      // a value here.
      cell.Text = std::string(BlockForSelectorItem(selectedItem_)->Name) + wording_.FromForm;
      std::string fields;
      for (const std::string& field : editedFields_) {
        if (!fields.empty()) fields += ", ";
        fields += field;
      }
      cell.Explanation = wording_.EditedBefore + fields + wording_.EditedAfter;
    } else {
      cell.Text = BlockCatalogue[at].Name;
    }
    return cell;
  }
  if (column == kPriceColumn) {
    if (formRow) {
      cell.Text = ownPrice_;
      return cell;
    }
    const PriceReading& reading = readings_[at];
    // A refused price is still shown as typed; the flag and the explanation carry the refusal.
    cell.Text = prices_[at];
    cell.Refused = !reading.Refusal.empty();
    if (cell.Refused) {
      cell.Explanation = reading.Refusal;
    } else if (reading.Zero) {
      cell.Explanation = "Цена 0 означает, что цены нет.";
    } else if (!reading.Value) {
      cell.Explanation = "Цена не введена.";
    }
    return cell;
  }
  if (column < kFirstValueColumn || column >= kColumns) return cell;
  if (values.Fault) {
    // The fault's message stands once, in the first value column, and the row's other value cells
    // stay empty.
    if (column == kFirstValueColumn) cell.Text = *values.Fault;
    return cell;
  }
  cell.Text = values.Values[static_cast<std::size_t>(column - kFirstValueColumn)];
  if (column == kPriceTotalColumn && cell.Text.empty()) {
    cell.Explanation = NoCostReason(row);
    cell.Missing = "нет цены";
  }
  return cell;
}

std::string ComparisonTable::NoCostReason(int row) const {
  if (IsFormRow(row)) return wording_.NoOwnPrice;
  const PriceReading& reading = readings_[static_cast<std::size_t>(row)];
  if (!reading.Refusal.empty()) return "Цена 1 блока не распознана: стоимость не считается.";
  if (reading.Zero) return "Цена 1 блока 0, то есть не указана: стоимость не считается.";
  return "Цена 1 блока не введена: стоимость не считается.";
}

// Only calculated values get a decimal comma: "12.5" becomes "12,5". Names, typed prices and fault
// messages keep their points.
std::string ComparisonTable::SpreadsheetText(int row, int column) const {
  std::string text = At(row, column).Text;
  if (column >= kFirstValueColumn && !IsFault(row))
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string ComparisonTable::Csv() const {
  const auto field = [](std::string text) {
    // A semicolon, quote or line break inside a cell would break the columns, so such a cell is
    // quoted and its quotes doubled: a"b becomes "a""b".
    if (text.find_first_of(";\"\n") == text.npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
      if (c == '"') quoted += '"';
      quoted += c;
    }
    return quoted + '"';
  };
  // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the Cyrillic
  // text.
  std::string csv = "\xEF\xBB\xBF";
  const auto line = [&](auto cell) {
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) csv += ';';
      csv += field(cell(c));
    }
    csv += "\r\n";
  };
  line(HeadingLine);
  // Rows are written in the order shown, not in catalogue order.
  for (const int row : view_) line([&](int c) { return SpreadsheetText(row, c); });
  return csv;
}

std::string ComparisonTable::RowsAsText(const std::vector<int>& rows) const {
  std::string text;
  const auto line = [&](auto cell) {
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) text += '\t';
      std::string cellText = cell(c);
      // There is no quoting in this format, so a tab inside a cell is dropped; it would shift the
      // cells after it by a column.
      std::erase(cellText, '\t');
      text += cellText;
    }
    text += '\n';
  };
  line(HeadingLine);
  // The caller chooses the rows and their order; the numbers are indices into rows_, as in At.
  for (const int row : rows) line([&](int c) { return SpreadsheetText(row, c); });
  return text;
}

}  // namespace blockcalc
