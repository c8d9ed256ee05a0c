#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "engine/estimate.h"
#include "report/block_comparison.h"

class QKeyEvent;
class QShowEvent;
class QLabel;
class QTableView;

namespace blockcalc {

// A price typed in the comparison's own column, as the table reads it: digits, with spaces
// (also no-break and narrow no-break ones) between thousands and a comma or a point before
// the fraction. No text, no price; anything else is refused with its reason.
struct PriceReading {
  std::optional<double> Value;  // none: no price
  QString Refusal;              // why the text is not a price; empty for a price or no text
};
PriceReading ReadPrice(const QString& text);

// Every catalogue block for the estimate the window holds, one row each in catalogue order,
// and one more row for the block the window itself describes: "Свои размеры" while that item
// is picked, or the picked catalogue block as the window's fields hold it where they differ
// from the catalogue (an edited weight, another price). The window's block is the marked row,
// and holds what the window's report holds. The catalogue's prices are typed in the table.
class BlockComparisonModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kNameColumn = 0;
  static constexpr int kPriceColumn = 1;
  static constexpr int kFirstValueColumn = 2;
  // The blocks' price in all, the one value that needs a price.
  static constexpr int kPriceTotalColumn = kFirstValueColumn + 4;
  // The number a column sorts by; none where a cell has no number (a fault, no price).
  static constexpr int kSortRole = Qt::UserRole;
  static constexpr int kFaultRole = Qt::UserRole + 1;
  // True on the row of the block the window's report is about.
  static constexpr int kWindowBlockRole = Qt::UserRole + 2;

  explicit BlockComparisonModel(QObject* parent = nullptr);

  // The rows for the building, openings and masonry of `in`, with the block list's item
  // `selectedItem` picked in the window and `in`'s block as its fields hold it, priced at
  // `ownPrice` (the window's price field). The inputs changed: inputsChanged() follows.
  void Recompute(const EstimateInput& in, int selectedItem, const QString& ownPrice);

  // Whether the rows have been made for an estimate yet.
  bool Computed() const { return selectedItem_ >= 0; }

  // The prices typed for the catalogue's blocks, in its order.
  QStringList Prices() const { return prices_; }
  void SetPrices(const QStringList& prices);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // The user typed a price; the estimate changed with it.
  void priceEdited();
  // The window's inputs changed (not a price typed in the table).
  void inputsChanged();

 private:
  // The row of the window's own block, after the catalogue's.
  enum class WindowRow { None, OwnSizes, EditedBlock };

  int CatalogueRows() const;
  bool IsWindowRow(int row) const { return row >= CatalogueRows(); }
  void Refresh();

  std::vector<ComparisonRow> rows_;
  QStringList prices_;
  std::vector<PriceReading> readings_;
  EstimateInput input_;
  int selectedItem_ = -1;
  QString ownPrice_;
  WindowRow windowRow_ = WindowRow::None;
  QStringList editedFields_;  // the fields of an edited block that differ from the catalogue
};

// Sorts by the numbers a column holds, not by their texts; a row that faulted comes last
// whichever way the column is sorted.
class BlockComparisonSort : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// Where the comparison opens, its frame included, on the screen's `available` area: beside the
// main window's frame `main` in the largest strip of the screen that holds it at `minimum`
// size or more (up to `preferred`); where no strip does, at `preferred` size (as much of it as
// the screen holds) where it hides the fewest of the main window's `inputs`, then as little
// of the main window as it can.
QRect PlaceComparison(const QRect& available, const QRect& main, const QList<QRect>& inputs,
                      const QSize& preferred, const QSize& minimum);

// "Сравнение блоков": the table beside the main window, live, with copying, CSV and PDF.
class BlockComparisonWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BlockComparisonWindow(QWidget* mainWindow);

  BlockComparisonModel* Model() const { return model_; }
  QTableView* Table() const { return table_; }

  // The rows as text, a header first, tab-separated: the selected rows, or all.
  QString RowsAsText() const;
  // The whole table as a spreadsheet reads it: UTF-8 with a byte-order mark, ";" between
  // fields and "," as the decimal point.
  QByteArray TableAsCsv() const;

  void ButtonCopyClick();
  void ButtonSaveCsvClick();
  void SavePdfClick();

  // What the estimate is, in lines, for the PDF's heading: asked when the PDF is made.
  void SetInputsDescription(std::function<QStringList()> inputs) { inputs_ = std::move(inputs); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Sorted again by the column and order the header shows.
  void Resort();
  // The columns share the table's width, each at least as wide as its contents.
  void FitColumns();
  QList<int> ColumnWidths() const;
  // The window's size with every row and column in view, and the least it is opened at.
  QSize WholeTableSize(int rows) const;
  // Beside the main window, where it hides the fewest of its inputs.
  void PlaceBesideMainWindow();
  QList<int> RowsInViewOrder(bool selectedOnly) const;
  // A column's heading on one line, for what leaves the window.
  QString Heading(int column) const;
  void SpanFaults();

  BlockComparisonModel* model_ = nullptr;
  BlockComparisonSort* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* note_ = nullptr;
  QWidget* mainWindow_ = nullptr;
  std::function<QStringList()> inputs_;
  bool placed_ = false;
};

}  // namespace blockcalc
