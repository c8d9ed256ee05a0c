#pragma once

// "Сравнение блоков" without Qt, for every front end: every catalogue block for the estimate
// the form holds, one row each, and a row for the form's own block where it is none of the
// catalogue's as it stands; prices typed for the catalogue's blocks; sorted by number with
// faults and missing values last; written out as a Russian spreadsheet reads it. The desktop's
// table and the web page's show what this says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/estimate.h"
#include "report/block_comparison.h"

namespace blockcalc {

class ComparisonTable {
 public:
  static constexpr int kNameColumn = 0;
  static constexpr int kPriceColumn = 1;
  static constexpr int kFirstValueColumn = 2;
  // The blocks' price in all, the one value that needs a price.
  static constexpr int kPriceTotalColumn = kFirstValueColumn + 4;
  static constexpr int kColumns = kFirstValueColumn + static_cast<int>(kComparisonColumns.size());

  // A price typed in the table: digits, with spaces (also no-break and narrow no-break ones)
  // between thousands and a comma or a point before the fraction. No text, no price; a price
  // of 0 is no price either (the catalogue writes "0" for every block it has no price for, so
  // the same "0" in one column cannot mean "free" where the user typed it); anything else is
  // refused with its reason.
  struct PriceReading {
    std::optional<double> Value;  // none: no price
    std::string Refusal;          // why the text is not a price; empty for a price or no text
    bool Zero = false;            // a number, 0: no price
  };
  static PriceReading ReadPrice(std::string_view text);

  enum class Order { Ascending, Descending };

  // How the table speaks of the form its estimate comes from: the window on the desktop, the
  // form on the page.
  struct Wording {
    std::string FromForm;      // after the form's block's name: ", из окна расчёта"
    std::string EditedBefore;  // the edited block's note, before and after its fields
    std::string EditedAfter;
    std::string NoOwnPrice;  // why the form's block has no cost: its price field reads 0
  };
  static Wording DesktopWording();
  static Wording PageWording();

  explicit ComparisonTable(Wording wording);

  // The rows for `in`, with the block list's item `selectedItem` picked in the form and its
  // price field reading `ownPrice`; sorted again.
  void Recompute(const EstimateInput& in, int selectedItem, std::string ownPrice);
  // Whether the rows have been made for an estimate yet.
  bool Computed() const { return computed_; }

  // A price typed for catalogue row `row`: the values follow, the order stays (the row being
  // priced stays where the user types), and a row of the form's own block that the price makes
  // or unmakes comes or goes at the end. False when nothing changed.
  bool SetPrice(int row, std::string price);
  // Another estimate's prices, one for each catalogue block in its order; the order stays.
  void SetPrices(std::vector<std::string> prices);
  const std::vector<std::string>& Prices() const { return prices_; }

  // A heading clicked: a new column sorts up, the sorted one turns round.
  void ClickHeading(int column);
  void SortBy(int column, Order order);
  int SortColumn() const { return sortColumn_; }
  Order SortOrder() const { return sortOrder_; }

  static std::string Heading(int column);  // "\n" where a narrow column breaks it
  // The heading on one line, for what leaves the table: the CSV, the clipboard, the PDF.
  static std::string HeadingLine(int column);

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The rows in the order shown, by their place in the model: catalogue rows from 0, the
  // form's block last.
  const std::vector<int>& ViewOrder() const { return view_; }

  struct Cell {
    std::string Text;
    bool Refused = false;  // a price that is no price
    // The tooltip: the price's refusal, the edited block's fields, why a cost is missing.
    std::string Explanation;
    // What an empty cell shows where a view cannot rely on a tooltip (a page on a phone):
    // "нет цены" in a cost without a price; empty elsewhere.
    std::string Missing;
  };
  // What row `row` (a model row) shows in `column`.
  Cell At(int row, int column) const;
  bool IsFault(int row) const { return rows_[static_cast<std::size_t>(row)].Fault.has_value(); }
  bool IsFormRow(int row) const { return row >= CatalogueRows(); }
  // The row of the block the form's report is about.
  bool IsCurrent(int row) const;
  bool PriceEditable(int row) const { return !IsFormRow(row); }

  // The table as a spreadsheet reads it: UTF-8 with a byte-order mark, ";" between fields, ","
  // as the decimal point, CR LF after every line; the rows in the order shown.
  std::string Csv() const;
  // Model rows `rows` as the clipboard takes them: a header first, a tab between cells (none
  // inside one), "," as the decimal point, "\n" after every line.
  std::string RowsAsText(const std::vector<int>& rows) const;

 private:
  enum class FormRow { None, OwnSizes, EditedBlock };

  static int CatalogueRows();
  void Refresh();
  void Resort();
  // Why row `row` has no cost, or empty where it has one.
  std::string NoCostReason(int row) const;
  // The number a cell sorts by; none for a fault or a missing value.
  std::optional<double> SortValue(int row, int column) const;
  bool LessThan(int left, int right) const;
  // A cell as it leaves the table: "," as the decimal point of a value.
  std::string SpreadsheetText(int row, int column) const;

  Wording wording_;
  std::vector<ComparisonRow> rows_;
  std::vector<std::string> prices_;
  std::vector<PriceReading> readings_;
  EstimateInput input_;
  bool computed_ = false;
  int selectedItem_ = -1;
  std::string ownPrice_;
  FormRow formRow_ = FormRow::None;
  std::vector<std::string> editedFields_;
  std::vector<int> view_;
  int sortColumn_ = kNameColumn;
  Order sortOrder_ = Order::Ascending;
};

}  // namespace blockcalc
