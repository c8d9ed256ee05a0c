#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "comparison/comparison_table.h"
#include "engine/estimate.h"

class QKeyEvent;
class QShowEvent;
class QLabel;
class QTableView;

namespace blockcalc {

// "Сравнение блоков" as a Qt model: the rows of the comparison's table (ComparisonTable) in
// catalogue order, the form's own block last, each cell as the table gives it. Every catalogue
// block for the estimate the window holds, and one more row for the block the window itself
// describes: "Свои размеры" while that item is picked, or the picked catalogue block as the
// window's fields hold it where they differ from the catalogue (an edited weight, another
// price). The window's block is the marked row. The catalogue's prices are typed in the table.
class BlockComparisonModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kNameColumn = ComparisonTable::kNameColumn;
  static constexpr int kPriceColumn = ComparisonTable::kPriceColumn;
  static constexpr int kFirstValueColumn = ComparisonTable::kFirstValueColumn;
  static constexpr int kPriceTotalColumn = ComparisonTable::kPriceTotalColumn;
  static constexpr int kFaultRole = Qt::UserRole + 1;
  // True on the row of the block the window's report is about.
  static constexpr int kWindowBlockRole = Qt::UserRole + 2;

  explicit BlockComparisonModel(QObject* parent = nullptr);

  // The rows for the building, openings and masonry of `in`, with the block list's item
  // `selectedItem` picked in the window and `in`'s block as its fields hold it, priced at
  // `ownPrice` (the window's price field); sorted again.
  void Recompute(const EstimateInput& in, int selectedItem, const QString& ownPrice);

  // Whether the rows have been made for an estimate yet.
  bool Computed() const { return table_.Computed(); }

  // The prices typed for the catalogue's blocks, in its order.
  QStringList Prices() const;
  void SetPrices(const QStringList& prices);

  // The table sorted by `column`, as its header asks.
  void SortBy(int column, Qt::SortOrder order);

  // The rows, their order and their texts as the table holds them.
  const ComparisonTable& Table() const { return table_; }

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
  // The table's rows are in another order: the inputs changed, a heading was chosen, or the
  // window's own row came or went.
  void orderChanged();

 private:
  // The table changed: rows added or removed at the end, every cell told, the order too.
  void Changed(const std::vector<int>& orderBefore);

  ComparisonTable table_;
  // The rows the model has announced: the table's own count once it has told the views.
  int shownRows_ = 0;
};

// The rows in the order the comparison's table gives them: a heading chosen sorts the table,
// and the proxy shows its order. A price typed moves no row.
class BlockComparisonSort : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void setSourceModel(QAbstractItemModel* model) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // The rows put in the table's order where they are not in it.
  void FollowTable();

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  BlockComparisonModel* model_ = nullptr;
};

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
  // Opened before its first rows were made: placed once they give the columns their widths.
  void Place();
  // The columns share the table's width, each at least as wide as its contents.
  void FitColumns();
  QList<int> ColumnWidths() const;
  // The window's size with every row and column in view, and the least it is opened at.
  QSize WholeTableSize(int rows) const;
  // Beside the main window, where it hides the fewest of its inputs.
  void PlaceBesideMainWindow();
  // The model rows selected, in the order shown.
  std::vector<int> SelectedRows() const;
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
