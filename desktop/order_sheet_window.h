#pragma once

#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

#include "estimate_file/form_values.h"
#include "order/order_sheet.h"

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class QScrollArea;
class QSplitter;
class QTableView;
class QTextDocument;

namespace blockcalc {

class EstimateForm;

// The sheet's lines as a Qt model: a row per line, and in the columns what is bought, how
// many, at what price, what it costs and how it was counted, each cell the core's text.
class OrderSheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kWhatColumn, kQuantityColumn, kPriceColumn, kCostColumn, kNoteColumn, kColumns };

  using QAbstractTableModel::QAbstractTableModel;

  // The lines of `sheet` (none when it was not made).
  void Show(const OrderSheet& sheet);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<OrderLine> lines_;
};

// "Что купить": the order sheet of the estimate the main window holds, beside it, and the
// buyer's settings it is made with. A view of the core: the sheet is the core's
// (CalculateOrderSheet) and shows its texts as they are; the settings' fields are built from
// the core's table (kOrderSettings), a group for each section, each field with its caption,
// unit, hint and what an empty one means, a refused one marked with the core's reason. What
// the user types or picks is told by settingTyped() and settingPicked(); the fields and the
// sheet show the form again on Follow().
//
// The sheet is copied (Ctrl+C), saved as CSV, saved as a PDF and printed: on paper and in the
// PDF, the estimate's inputs and the settings first, then the sheet's printed lines.
class OrderSheetWindow : public QWidget {
  Q_OBJECT

 public:
  explicit OrderSheetWindow(QWidget* mainWindow);
  ~OrderSheetWindow() override;

  // The settings and the sheet of the estimate `form` holds now.
  void Follow(const EstimateForm& form);

  // What the window shows: the sheet, its table, a setting's field (a QLineEdit, or a
  // QComboBox for a list).
  const OrderSheet& Sheet() const { return sheet_; }
  QTableView* Table() const { return table_; }
  QWidget* SettingField(OrderSetting setting) const;

  void ButtonOrderCopyClick();
  void ButtonOrderSaveCsvClick();
  void ButtonOrderSavePdfClick();
  void ButtonOrderPrintClick();

 signals:
  // The user changed a setting's field.
  void settingTyped(OrderSetting setting, const QString& text);
  void settingPicked(OrderSetting setting, int item);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildSettings();
  QWidget* BuildSheet();
  QGroupBox* BuildSection(OrderSection section, QWidget* parent);
  void ShowSettings(const EstimateForm& form);
  void ShowSheet();
  // What goes on paper and into the PDF after its title and date: the inputs, the settings,
  // the sheet.
  std::unique_ptr<QTextDocument> PaperDocument(const QString& title, const QDate& date) const;
  QString PaperTitle() const;
  QSize PreferredSize() const;

  QWidget* mainWindow_ = nullptr;
  std::array<QWidget*, kOrderSettingCount> fields_{};
  QSplitter* splitter_ = nullptr;
  QScrollArea* settings_ = nullptr;
  OrderSheetModel* model_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* notes_ = nullptr;
  QLabel* reason_ = nullptr;
  OrderSheet sheet_;
  FormValues values_;
  // Set while the fields are shown the form: their signals then are no user's.
  bool following_ = false;
  bool placed_ = false;
};

// The object name of a setting's field: its name in the estimate file after the kind of its
// control ("Edit_BlockReserve", "ComboBox_BuyBy").
QString OrderSettingControlName(OrderSetting setting);

}  // namespace blockcalc
