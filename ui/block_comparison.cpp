#include "ui/block_comparison.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>

#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "files/whole_file.h"
#include "report/report_pdf.h"
#include "ui/error_box.h"
#include "ui/user_dialogs.h"
#include "ui/window_placement.h"

namespace blockcalc {

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

double Decimal(const QString& text) {
  return ParseDecimal(text.toStdString());
}

// The number a report value stands for: its text holds "." as the decimal point and may be
// in scientific form ("1E-5").
double ReportNumber(const std::string& text) {
  return QString::fromStdString(text).toDouble();
}

constexpr int kValueColumns = static_cast<int>(kComparisonColumns.size());

}  // namespace

BlockComparisonModel::BlockComparisonModel(QObject* parent) : QAbstractTableModel(parent) {
  for (const BlockType& block : BlockCatalogue) prices_.append(Utf8(block.Price));
  rows_.resize(BlockCatalogue.size());
}

int BlockComparisonModel::CatalogueRows() const {
  return static_cast<int>(BlockCatalogue.size());
}

void BlockComparisonModel::SetPrices(const QStringList& prices) {
  if (prices.size() != CatalogueRows()) return;
  prices_ = prices;
  Recompute(input_, selectedItem_, ownPrice_);
}

void BlockComparisonModel::Recompute(const EstimateInput& in, int selectedItem,
                                     const QString& ownPrice) {
  input_ = in;
  ownPrice_ = ownPrice;
  const bool ownShown = selectedItem == 0;
  const bool ownWasShown = selectedItem_ == 0;
  selectedItem_ = selectedItem;
  for (int k = 0; k < CatalogueRows(); ++k) {
    const BlockType& block = BlockCatalogue[static_cast<std::size_t>(k)];
    EstimateInput blockInput = in;
    blockInput.BlockLengthMm = ParseDecimal(block.Length);
    blockInput.BlockWidthMm = ParseDecimal(block.Width);
    blockInput.BlockHeightMm = ParseDecimal(block.Height);
    blockInput.BlockWeightKg = ParseDecimal(block.Weight);
    blockInput.BlockPrice = Decimal(prices_[k]);
    rows_[static_cast<std::size_t>(k)] = CompareBlock(blockInput);
  }
  if (ownShown && !ownWasShown) {
    beginInsertRows({}, CatalogueRows(), CatalogueRows());
    rows_.push_back(CompareBlock(in));
    endInsertRows();
  } else if (!ownShown && ownWasShown) {
    beginRemoveRows({}, CatalogueRows(), CatalogueRows());
    rows_.pop_back();
    endRemoveRows();
  } else if (ownShown) {
    rows_.back() = CompareBlock(in);
  }
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int BlockComparisonModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BlockComparisonModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kFirstValueColumn + kValueColumns;
}

QVariant BlockComparisonModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const int column = index.column();
  const ComparisonRow& values = rows_[static_cast<std::size_t>(row)];
  const bool own = IsOwnRow(row);
  const QString price = own ? ownPrice_ : prices_[row];
  const bool current = own || row + 1 == selectedItem_;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == kNameColumn) {
        return own ? Utf8(kOwnSizesItem) : Utf8(BlockCatalogue[static_cast<std::size_t>(row)].Name);
      }
      if (column == kPriceColumn) return price;
      if (values.Fault) {
        return column == kFirstValueColumn ? QString::fromStdString(*values.Fault) : QString();
      }
      return QString::fromStdString(
          values.Values[static_cast<std::size_t>(column - kFirstValueColumn)]);
    case kSortRole:
      if (column == kNameColumn) return row;
      if (column == kPriceColumn) return Decimal(price);
      if (values.Fault) return {};
      return ReportNumber(values.Values[static_cast<std::size_t>(column - kFirstValueColumn)]);
    case kFaultRole:
      return values.Fault.has_value();
    case Qt::FontRole:
      if (current) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::TextAlignmentRole:
      if (column == kNameColumn || (values.Fault && column >= kFirstValueColumn)) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      }
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
      return current ? QStringLiteral("блок, выбранный в окне расчёта") : QVariant();
    default:
      return {};
  }
}

QVariant BlockComparisonModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kNameColumn) return QStringLiteral("Блок");
  if (section == kPriceColumn) return QStringLiteral("Цена\nблока, р");
  if (section >= kFirstValueColumn && section < columnCount()) {
    return Utf8(kComparisonColumns[static_cast<std::size_t>(section - kFirstValueColumn)].Heading);
  }
  return {};
}

Qt::ItemFlags BlockComparisonModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == kPriceColumn && !IsOwnRow(index.row())) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

bool BlockComparisonModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const QString text = value.toString();
  if (prices_[index.row()] == text) return true;
  prices_[index.row()] = text;
  Recompute(input_, selectedItem_, ownPrice_);
  emit priceEdited();
  return true;
}

bool BlockComparisonSort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const bool leftFault = left.data(BlockComparisonModel::kFaultRole).toBool();
  const bool rightFault = right.data(BlockComparisonModel::kFaultRole).toBool();
  if (leftFault != rightFault) {
    // Qt turns the order round for a descending sort; a fault is the largest value going
    // up and the smallest going down, so it ends last either way.
    return sortOrder() == Qt::AscendingOrder ? rightFault : leftFault;
  }
  if (leftFault) return left.row() < right.row();
  return left.data(BlockComparisonModel::kSortRole).toDouble() <
         right.data(BlockComparisonModel::kSortRole).toDouble();
}

BlockComparisonWindow::BlockComparisonWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("FormCompare"));
  // The main window's font, so the table reads like the report beside it.
  setAttribute(Qt::WA_WindowPropagation);
  setWindowTitle(QStringLiteral("Сравнение блоков"));
  setAccessibleName(windowTitle());

  model_ = new BlockComparisonModel(this);
  sorted_ = new BlockComparisonSort(this);
  sorted_->setSourceModel(model_);
  sorted_->setDynamicSortFilter(true);

  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("Строение, проёмы, толщина стен, раствор и сетка — как в окне расчёта; "
                     "таблица следует за ними. Цену блоков каталога можно ввести в столбце "
                     "«Цена блока, р». Выбранный блок выделен."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note);

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("TableCompare"));
  table_->setAccessibleName(QStringLiteral("Таблица сравнения блоков"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(BlockComparisonModel::kNameColumn, Qt::AscendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->setWordWrap(false);
  table_->installEventFilter(this);
  layout->addWidget(table_, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& text,
                          void (BlockComparisonWindow::*click)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, click);
    buttons->addWidget(b);
  };
  button("ButtonCopy", QStringLiteral("Копировать"), &BlockComparisonWindow::CopyClick);
  button("ButtonSaveCsv", QStringLiteral("Сохранить в CSV…"), &BlockComparisonWindow::SaveCsvClick);
  button("ButtonSavePdf", QStringLiteral("Сохранить в PDF…"), &BlockComparisonWindow::SavePdfClick);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // A faulted row's text runs across its values, wherever the sort puts it.
  connect(sorted_, &QAbstractItemModel::layoutChanged, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::dataChanged, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::rowsInserted, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::rowsRemoved, this, &BlockComparisonWindow::SpanFaults);

  const QPoint near =
      mainWindow ? mainWindow->frameGeometry().topLeft() + QPoint(40, 60) : QPoint();
  resize(1220, 400);
  PlaceOnScreenWhenShown(*this, near, [] { return QSize(1220, 400); });
}

void BlockComparisonWindow::SpanFaults() {
  table_->clearSpans();
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (sorted_->index(row, 0).data(BlockComparisonModel::kFaultRole).toBool()) {
      table_->setSpan(row, BlockComparisonModel::kFirstValueColumn, 1, kValueColumns);
    }
  }
}

QList<int> BlockComparisonWindow::RowsInViewOrder(bool selectedOnly) const {
  QList<int> rows;
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (!selectedOnly || table_->selectionModel()->isRowSelected(row, {})) rows.append(row);
  }
  return rows;
}

namespace {

// A number of the report as a Russian spreadsheet reads it: "," as the decimal point.
QString SpreadsheetText(const QModelIndex& index) {
  QString text = index.data().toString();
  if (index.column() >= BlockComparisonModel::kFirstValueColumn &&
      !index.data(BlockComparisonModel::kFaultRole).toBool()) {
    text.replace(QLatin1Char('.'), QLatin1Char(','));
  }
  return text;
}

}  // namespace

QString BlockComparisonWindow::Heading(int column) const {
  return sorted_->headerData(column, Qt::Horizontal)
      .toString()
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString BlockComparisonWindow::RowsAsText() const {
  QList<int> rows = RowsInViewOrder(true);
  if (rows.isEmpty()) rows = RowsInViewOrder(false);
  QStringList lines;
  QStringList header;
  for (int c = 0; c < sorted_->columnCount(); ++c) {
    header.append(Heading(c));
  }
  lines.append(header.join(QLatin1Char('\t')));
  for (const int row : rows) {
    QStringList cells;
    for (int c = 0; c < sorted_->columnCount(); ++c) {
      cells.append(SpreadsheetText(sorted_->index(row, c)).remove(QLatin1Char('\t')));
    }
    lines.append(cells.join(QLatin1Char('\t')));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray BlockComparisonWindow::TableAsCsv() const {
  const auto field = [](QString text) {
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
        text.contains(QLatin1Char('\n'))) {
      text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
             QLatin1Char('"');
    }
    return text;
  };
  QStringList lines;
  QStringList header;
  for (int c = 0; c < sorted_->columnCount(); ++c) {
    header.append(field(Heading(c)));
  }
  lines.append(header.join(QLatin1Char(';')));
  for (const int row : RowsInViewOrder(false)) {
    QStringList cells;
    for (int c = 0; c < sorted_->columnCount(); ++c) {
      cells.append(field(SpreadsheetText(sorted_->index(row, c))));
    }
    lines.append(cells.join(QLatin1Char(';')));
  }
  return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
}

void BlockComparisonWindow::CopyClick() {
  QApplication::clipboard()->setText(RowsAsText());
}

bool BlockComparisonWindow::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+C in the table copies rows, not the one cell the table itself would copy.
  if (watched == table_ &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // (While a price is being typed, the keys go to its editor, not here.)
    if (key->matches(QKeySequence::Copy)) {
      if (event->type() == QEvent::KeyPress) CopyClick();
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BlockComparisonWindow::SaveCsvClick() {
  const QString suggested =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QStringLiteral("Сравнение блоков %1.csv")
                        .arg(QDate::currentDate().toString(Qt::ISODate)));
  const QString path = AskSaveFileName(this, QStringLiteral("Сохранить в CSV"), suggested,
                                       QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  const QByteArray csv = TableAsCsv();
  try {
    WriteWholeFile(std::filesystem::path(path.toStdU16String()),
                   std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
  } catch (const WholeFileError& e) {
    ShowErrorBox(QStringLiteral("Не удалось сохранить таблицу в файл «%1»: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
  }
}

void BlockComparisonWindow::SavePdfClick() {
  const QDate today = QDate::currentDate();
  const QString suggested =
      QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
          .filePath(QStringLiteral("Сравнение блоков %1.pdf").arg(today.toString(Qt::ISODate)));
  const QString path = AskSaveFileName(this, QStringLiteral("Сохранить в PDF"), suggested,
                                       QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  QStringList header;
  for (int c = 0; c < sorted_->columnCount(); ++c) header.append(Heading(c));
  QList<QStringList> rows;
  for (const int row : RowsInViewOrder(false)) {
    QStringList cells;
    for (int c = 0; c < sorted_->columnCount(); ++c)
      cells.append(sorted_->index(row, c).data().toString());
    rows.append(cells);
  }
  const QString title =
      QStringLiteral("Сравнение блоков — ") +
      QString(mainWindow_ ? mainWindow_->windowTitle() : QString()).remove(QStringLiteral("[*]"));
  try {
    SaveTablePdf({title, today, inputs_ ? inputs_() : QStringList()}, header, rows, path);
  } catch (const SaveError& e) {
    ShowErrorBox(e.message());
  }
}

}  // namespace blockcalc
