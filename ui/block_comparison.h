#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "engine/estimate.h"
#include "report/block_comparison.h"

class QLabel;
class QTableView;

namespace blockcalc {

// Every catalogue block for the estimate the window holds, one row each in catalogue order,
// and a row for the user's own block while "Свои размеры" is picked; each row holds what
// the report would show with that block. The catalogue's prices are typed in the table.
class BlockComparisonModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kNameColumn = 0;
  static constexpr int kPriceColumn = 1;
  static constexpr int kFirstValueColumn = 2;
  // The number a column sorts by; a row that faulted has none.
  static constexpr int kSortRole = Qt::UserRole;
  static constexpr int kFaultRole = Qt::UserRole + 1;

  explicit BlockComparisonModel(QObject* parent = nullptr);

  // The rows for the building, openings and masonry of `in`; the own row takes `in`'s block
  // as it is, and is there while the block list's item `selectedItem` is "Свои размеры".
  void Recompute(const EstimateInput& in, int selectedItem, const QString& ownPrice);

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

 private:
  int CatalogueRows() const;
  bool IsOwnRow(int row) const { return row == CatalogueRows(); }

  std::vector<ComparisonRow> rows_;
  QStringList prices_;
  EstimateInput input_;
  int selectedItem_ = -1;
  QString ownPrice_;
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

  void CopyClick();
  void SaveCsvClick();
  void SavePdfClick();

  // What the estimate is, in lines, for the PDF's heading: asked when the PDF is made.
  void SetInputsDescription(std::function<QStringList()> inputs) { inputs_ = std::move(inputs); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<int> RowsInViewOrder(bool selectedOnly) const;
  // A column's heading on one line, for what leaves the window.
  QString Heading(int column) const;
  void SpanFaults();

  BlockComparisonModel* model_ = nullptr;
  BlockComparisonSort* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  QWidget* mainWindow_ = nullptr;
  std::function<QStringList()> inputs_;
};

}  // namespace blockcalc
