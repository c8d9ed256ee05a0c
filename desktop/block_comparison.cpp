/*
 * Shows a ComparisonTable in a window of its own, and copies it or saves it as CSV or PDF. The
 * table holds the rows, the prices and the order; the model passes changes to it and reports them
 * to Qt, and the proxy arranges the view's rows in the table's order. A change of inputs or prices
 * goes to the table first and then through Changed, which announces the row count, the values and
 * the order in that sequence. The exports read the table itself, with the view giving only the
 * selection.
 */
#include "desktop/block_comparison.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/print/report_pdf.h"
#include "desktop/qt_text.h"
#include "desktop/user_dialogs.h"
#include "desktop/window_placement.h"
#include "files/whole_file.h"

namespace blockcalc {

// shownRows_ is the row count Qt has been told of. It differs from the table's only from a change
// of the table until Changed has caught up.
BlockComparisonModel::BlockComparisonModel(QObject* parent)
    : QAbstractTableModel(parent),
      table_(ComparisonTable::DesktopWording()),
      shownRows_(table_.RowCount()) {}

void BlockComparisonModel::Recompute(const EstimateInput& in, int selectedItem,
                                     const QString& ownPrice) {
  // A copy, not a reference: ViewOrder returns the table's own vector, which the next call
  // rewrites, and Changed needs the old order to compare with.
  const std::vector<int> order = table_.ViewOrder();
  table_.Recompute(in, selectedItem, ToUtf8(ownPrice));
  Changed(order);
  // Comes last because the window may place itself on this signal, and then measures the new rows
  // and texts.
  emit inputsChanged();
}

QStringList BlockComparisonModel::Prices() const {
  return ToQStringList(table_.Prices());
}

// Does not emit priceEdited, which is kept for a price entered through setData.
void BlockComparisonModel::SetPrices(const QStringList& prices) {
  const std::vector<int> order = table_.ViewOrder();
  table_.SetPrices(ToUtf8List(prices));
  Changed(order);
}

void BlockComparisonModel::SortBy(int column, Qt::SortOrder order) {
  const std::vector<int> before = table_.ViewOrder();
  table_.SortBy(column, order == Qt::AscendingOrder ? ComparisonTable::Order::Ascending
                                                    : ComparisonTable::Order::Descending);
  if (table_.ViewOrder() != before) emit orderChanged();
}

// Brings Qt up to date with a table that has already changed; `orderBefore` is the view order from
// before that change.
void BlockComparisonModel::Changed(const std::vector<int>& orderBefore) {
  // Only the window's own row comes and goes, after the catalogue's.
  const int rows = table_.RowCount();
  // With 12 rows shown and 13 in the table, row 12 is inserted; with 13 shown and 12 in the table,
  // row 12 is removed. shownRows_ changes between the begin and end calls, as Qt requires of a
  // model's row count.
  if (rows > shownRows_) {
    beginInsertRows({}, shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows({}, rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
  // Every cell is announced, since new inputs can touch them all. The order follows only now, when
  // the row counts agree, because FollowTable compares the proxy's rows with the table's.
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  if (table_.ViewOrder() != orderBefore) emit orderChanged();
}

int BlockComparisonModel::rowCount(const QModelIndex& parent) const {
  // Not the table's own count, which may already be ahead of what Qt has been told. A cell has no
  // children, hence 0 under a valid parent.
  return parent.isValid() ? 0 : shownRows_;
}

int BlockComparisonModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ComparisonTable::kColumns;
}

QVariant BlockComparisonModel::data(const QModelIndex& index, int role) const {
  // (A row being removed is asked about after the table has dropped it.)
  if (!index.isValid() || index.row() >= table_.RowCount()) return {};
  const int row = index.row();
  const int column = index.column();
  const ComparisonTable::Cell cell = table_.At(row, column);
  const bool current = table_.IsCurrent(row);
  switch (role) {
    // The editor starts from the same text the cell shows.
    case Qt::DisplayRole:
    case Qt::EditRole:
      return ToQString(cell.Text);
    case kFaultRole:
      return table_.IsFault(row);
    case kWindowBlockRole:
      return current;
    case Qt::FontRole:
      // Only the weight is set in this font; Qt's delegate fills in the family and size from the
      // view.
      if (current) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::BackgroundRole:
      if (cell.Refused) return QColor(255, 205, 205);
      return {};
    case Qt::ToolTipRole:
      if (!cell.Explanation.empty()) return ToQString(cell.Explanation);
      return {};
    case Qt::TextAlignmentRole:
      // A fault's text runs from the first value column across the rest, so it is set left like a
      // name, while numbers are set right.
      if (column == kNameColumn || (table_.IsFault(row) && column >= kFirstValueColumn)) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      }
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
      // A refused price, and an empty cell's reason (no price, so no cost).
      if (cell.Refused || (cell.Text.empty() && !cell.Explanation.empty())) {
        return ToQString(cell.Explanation);
      }
      // Says in words what the bold type shows, for a screen reader. A cell's own explanation,
      // returned above, goes before it.
      return current ? QStringLiteral("блок, выбранный в окне расчёта") : QVariant();
    default:
      return {};
  }
}

QVariant BlockComparisonModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= ComparisonTable::kColumns) return {};
  return ToQString(ComparisonTable::Heading(section));
}

Qt::ItemFlags BlockComparisonModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // The row is checked against the table's count, because the table may already have dropped a row
  // that Qt still asks about.
  if (index.isValid() && index.column() == kPriceColumn && index.row() < table_.RowCount() &&
      table_.PriceEditable(index.row())) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

bool BlockComparisonModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const std::vector<int> order = table_.ViewOrder();
  // An unchanged price is still a successful edit, so the answer is true, but nothing is
  // announced: priceEdited means that the table really changed.
  if (!table_.SetPrice(index.row(), ToUtf8(value.toString()))) return true;
  Changed(order);
  emit priceEdited();
  return true;
}

// The typed pointer is null for a model of another class, and the proxy then sorts as a plain one.
// It is set before the base class takes the model, so that a comparison made from then on finds
// the table.
void BlockComparisonSort::setSourceModel(QAbstractItemModel* model) {
  model_ = qobject_cast<BlockComparisonModel*>(model);
  QSortFilterProxyModel::setSourceModel(model);
}

// The table settles the order first; the proxy then only looks up places in it. The base sort runs
// even if orderChanged has already moved the rows, because it also records the column and
// direction that FollowTable reuses.
void BlockComparisonSort::sort(int column, Qt::SortOrder order) {
  if (model_) model_->SortBy(column, order);
  QSortFilterProxyModel::sort(column, order);
}

void BlockComparisonSort::FollowTable() {
  if (!model_) return;
  const std::vector<int>& order = model_->Table().ViewOrder();
  // A different number of rows counts as a different order, and the loop is then skipped.
  bool same = static_cast<int>(order.size()) == rowCount();
  for (int row = 0; same && row < rowCount(); ++row) {
    same = mapToSource(index(row, 0)).row() == order[static_cast<std::size_t>(row)];
  }
  // Calls the base class's sort: the one above would hand the table a sort request again. When the
  // order already matches, the view is spared a needless layout change.
  if (!same) QSortFilterProxyModel::sort(sortColumn(), sortOrder());
}

// With the table's order 2, 0, 1, row 2 has place 0 and row 1 has place 2. Ascending, Qt asks
// whether row 2 is less than row 1 and gets 0 < 2. Descending, it asks with row 1 on the left, and
// place(right) < place(left) is again 0 < 2, so row 2 stays first either way.
bool BlockComparisonSort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  if (!model_) return QSortFilterProxyModel::lessThan(left, right);
  const std::vector<int>& order = model_->Table().ViewOrder();
  const auto place = [&order](const QModelIndex& index) {
    return std::find(order.begin(), order.end(), index.row()) - order.begin();
  };
  // The table's order already runs the way it is sorted; Qt asks a descending sort the other
  // way round.
  return sortOrder() == Qt::AscendingOrder ? place(left) < place(right)
                                           : place(right) < place(left);
}

BlockComparisonWindow::BlockComparisonWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("FormCompare"));
  // The main window's font, so the table reads like the report beside it.
  setAttribute(Qt::WA_WindowPropagation);
  setWindowTitle(QStringLiteral("Сравнение блоков"));
  setAccessibleName(windowTitle());

  // The model and the proxy are children of the window and go with it.
  model_ = new BlockComparisonModel(this);
  sorted_ = new BlockComparisonSort(this);
  sorted_->setSourceModel(model_);
  // The table says when its rows move (the inputs changed, a heading was clicked), never under
  // a price being typed: the row the user works in stays where it is.
  sorted_->setDynamicSortFilter(false);
  connect(model_, &BlockComparisonModel::orderChanged, sorted_, &BlockComparisonSort::FollowTable);
  connect(model_, &BlockComparisonModel::inputsChanged, this, &BlockComparisonWindow::Place);

  auto* layout = new QVBoxLayout(this);
  note_ = new QLabel(
      QStringLiteral("Строение, проёмы, толщина стен, раствор и сетка — как в окне расчёта; "
                     "таблица следует за ними. Цену блоков каталога можно ввести в столбце "
                     "«Цена 1 блока, р». Блок окна расчёта выделен."),
      this);
  note_->setWordWrap(true);
  layout->addWidget(note_);

  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("TableCompare"));
  table_->setAccessibleName(QStringLiteral("Таблица сравнения блоков"));
  table_->setModel(sorted_);
  QHeaderView* header = table_->horizontalHeader();
  // Catalogue order is no sort of the user's: no arrow while the table is in it.
  connect(header, &QHeaderView::sortIndicatorChanged, this,
          [header](int section, Qt::SortOrder order) {
            header->setSortIndicatorShown(section != BlockComparisonModel::kNameColumn ||
                                          order != Qt::AscendingOrder);
          });
  table_->setSortingEnabled(true);
  table_->sortByColumn(BlockComparisonModel::kNameColumn, Qt::AscendingOrder);
  // Turning sorting on has shown the arrow, and the handler above runs only when the indicator
  // changes, so the arrow is hidden here directly.
  header->setSortIndicatorShown(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->hide();
  // One height for all rows; WholeTableSize multiplies it by the row count.
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  header->setDefaultAlignment(Qt::AlignCenter);
  // FitColumns sets the widths anew on many signals and would overwrite any that the user dragged.
  header->setSectionResizeMode(QHeaderView::Fixed);
  table_->setWordWrap(false);
  // Two filters: the copy keys arrive at the table, while the width the columns fill is the
  // viewport's, which also changes when a scroll bar comes or goes.
  table_->installEventFilter(this);
  table_->viewport()->installEventFilter(this);
  layout->addWidget(table_, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& text,
                          void (BlockComparisonWindow::*click)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, click);
    buttons->addWidget(b);
  };
  button("ButtonCopy", QStringLiteral("Копировать"), &BlockComparisonWindow::ButtonCopyClick);
  button("ButtonSaveCsv", QStringLiteral("Сохранить в CSV…"),
         &BlockComparisonWindow::ButtonSaveCsvClick);
  button("ButtonSavePdf", QStringLiteral("Сохранить в PDF…"), &BlockComparisonWindow::SavePdfClick);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // A faulted row's text runs across its values, wherever the sort puts it; the columns
  // follow what they hold.
  connect(sorted_, &QAbstractItemModel::layoutChanged, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::rowsInserted, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::rowsRemoved, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::layoutChanged, this, &BlockComparisonWindow::FitColumns);
  connect(sorted_, &QAbstractItemModel::rowsInserted, this, &BlockComparisonWindow::FitColumns);
  connect(sorted_, &QAbstractItemModel::rowsRemoved, this, &BlockComparisonWindow::FitColumns);
  // New inputs can make or clear a fault, or lengthen a value, without moving a row, so changed
  // data calls for both steps too.
  connect(sorted_, &QAbstractItemModel::dataChanged, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::dataChanged, this, &BlockComparisonWindow::FitColumns);
  // Connected after the handler that shows or hides the arrow: Qt calls slots in the order of
  // connection, and ColumnWidths asks whether the arrow shows.
  connect(header, &QHeaderView::sortIndicatorChanged, this, &BlockComparisonWindow::FitColumns);

  resize(WholeTableSize(model_->rowCount()));
}

// Serves a window shown before the first Recompute: showEvent has left it unplaced, and the first
// inputsChanged places it. Later signals leave it where it is.
void BlockComparisonWindow::Place() {
  if (!placed_ && isVisible()) PlaceBesideMainWindow();
}

// The natural width of each column, the wider of its cells and its heading. The header's arrow is
// switched off while measuring and put back as it was.
QList<int> BlockComparisonWindow::ColumnWidths() const {
  QList<int> widths;
  QHeaderView* header = table_->horizontalHeader();
  // The header would make room for an arrow in every heading while one shows; only the
  // sorted column has it.
  const bool arrow = header->isSortIndicatorShown();
  header->setSortIndicatorShown(false);
  for (int c = 0; c < sorted_->columnCount(); ++c) {
    // (QTableView hides what every item view offers.)
    const QAbstractItemView* view = table_;
    widths.append(std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)));
  }
  header->setSortIndicatorShown(arrow);
  // The indicator's section is checked against the list before it is used as an index.
  if (arrow && header->sortIndicatorSection() >= 0 &&
      header->sortIndicatorSection() < widths.size()) {
    widths[header->sortIndicatorSection()] +=
        header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
        header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  }
  return widths;
}

void BlockComparisonWindow::FitColumns() {
  const QList<int> widths = ColumnWidths();
  const int natural = std::accumulate(widths.begin(), widths.end(), 0);
  const int room = table_->viewport()->width();
  // The room left over is shared in proportion to the widths; the last column takes the
  // pixels that rounding leaves.
  const int extra = std::max(0, room - natural);
  int given = 0;
  QHeaderView* header = table_->horizontalHeader();
  for (int c = 0; c < widths.size(); ++c) {
    // Widths 100 and 200 in a room of 400 leave 100 over: the first column gets 100 + 33 = 133,
    // and the last takes the remaining 267, so the columns end flush with the viewport. The check
    // on `natural` avoids a division by zero.
    int width = widths[c] + (natural > 0 ? extra * widths[c] / natural : 0);
    if (c + 1 == widths.size() && extra > 0) width = room - given;
    header->resizeSection(c, width);
    given += width;
  }
}

// The window size at which `rows` rows show without scrolling, added up from the parts the layout
// stacks. It starts from the natural widths, not from those FitColumns has stretched.
QSize BlockComparisonWindow::WholeTableSize(int rows) const {
  const QList<int> widths = ColumnWidths();
  const int frame = 2 * table_->frameWidth();
  const QMargins margins = layout()->contentsMargins();
  // Room for the scroll bar that a shorter window shows beside the rows, and for the arrow of
  // a sorted column.
  const int scrollBar = table_->verticalScrollBar()->sizeHint().width();
  const QHeaderView* header = table_->horizontalHeader();
  const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                    header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int width = std::accumulate(widths.begin(), widths.end(), 0) + frame + scrollBar + arrow +
                    margins.left() + margins.right();
  // The width has to be known first, because the note wraps and its height depends on it.
  const int inner = width - margins.left() - margins.right();
  const int spacing = layout()->spacing();
  // Item 2 is the row of buttons, after the note and the table; anything added to the layout
  // before it shifts this index.
  const QLayoutItem* buttons = layout()->itemAt(2);
  const int height = margins.top() + note_->heightForWidth(inner) + spacing +
                     table_->horizontalHeader()->sizeHint().height() +
                     rows * table_->verticalHeader()->defaultSectionSize() + frame + spacing +
                     buttons->sizeHint().height() + margins.bottom();
  return {width, height};
}

void BlockComparisonWindow::PlaceBesideMainWindow() {
  placed_ = true;
  // Without the namespace the name would find this method itself.
  blockcalc::PlaceBesideMainWindow(*this, mainWindow_, WholeTableSize(model_->rowCount()),
                                   WholeTableSize(6));
}

void BlockComparisonWindow::showEvent(QShowEvent* event) {
  // A spontaneous show event comes from the window system, as when a minimized window returns, and
  // must not move the window. Before the rows are computed there is nothing to measure, so the
  // placing is left to Place.
  if (!placed_ && !event->spontaneous() && model_->Computed()) PlaceBesideMainWindow();
  QWidget::showEvent(event);
  FitColumns();
}

void BlockComparisonWindow::keyPressEvent(QKeyEvent* event) {
  // Esc closes it, as a user closes any such window; a price being typed takes Esc first.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// A span belongs to a position in the view, not to a model row. After rows move, the old spans
// would lie over the wrong blocks, so all are cleared and set again.
void BlockComparisonWindow::SpanFaults() {
  table_->clearSpans();
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (sorted_->index(row, 0).data(BlockComparisonModel::kFaultRole).toBool()) {
      table_->setSpan(row, BlockComparisonModel::kFirstValueColumn, 1,
                      ComparisonTable::kColumns - ComparisonTable::kFirstValueColumn);
    }
  }
}

// Walks the view from the top, so the model rows come back in the order shown, not in the order
// they were selected.
std::vector<int> BlockComparisonWindow::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (table_->selectionModel()->isRowSelected(row, {})) {
      rows.push_back(sorted_->mapToSource(sorted_->index(row, 0)).row());
    }
  }
  return rows;
}

QString BlockComparisonWindow::RowsAsText() const {
  std::vector<int> rows = SelectedRows();
  // With nothing selected, the whole table is taken.
  if (rows.empty()) rows = model_->Table().ViewOrder();
  return ToQString(model_->Table().RowsAsText(rows));
}

QByteArray BlockComparisonWindow::TableAsCsv() const {
  return QByteArray::fromStdString(model_->Table().Csv());
}

void BlockComparisonWindow::ButtonCopyClick() {
  QApplication::clipboard()->setText(RowsAsText());
}

bool BlockComparisonWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) FitColumns();
  // Ctrl+C in the table copies rows, not the one cell the table itself would copy.
  if (watched == table_ &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    // (While a price is being typed, the keys go to its editor, not here.)
    if (key->matches(QKeySequence::Copy)) {
      // The keys are claimed twice. Accepting the ShortcutOverride makes Qt deliver them as a key
      // press instead of firing a shortcut; the copying waits for that press, so it happens once.
      // Returning true keeps the table from copying its own cell afterwards.
      if (event->type() == QEvent::KeyPress) ButtonCopyClick();
      event->accept();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BlockComparisonWindow::ButtonSaveCsvClick() {
  const QString path =
      AskDatedFileName(this, QStringLiteral("Сохранить в CSV"), QStringLiteral("Сравнение блоков"),
                       DocumentsFolder(), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"))
          .Path;
  if (path.isEmpty()) return;
  const QByteArray csv = TableAsCsv();
  try {
    // The path goes over as UTF-16: on Windows a narrow string would be read in the system's code
    // page and could spoil a Cyrillic name.
    WriteWholeFile(std::filesystem::path(path.toStdU16String()),
                   std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
  } catch (const WholeFileError& e) {
    ShowOwnErrorBox(QStringLiteral("Не удалось сохранить таблицу в файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
  }
}

void BlockComparisonWindow::SavePdfClick() {
  const DatedFile file =
      AskDatedPdfName(this, QStringLiteral("Сравнение блоков"), DocumentsFolder());
  if (file.Path.isEmpty()) return;
  const ComparisonTable& table = model_->Table();
  QStringList header;
  for (int c = 0; c < ComparisonTable::kColumns; ++c) {
    header.append(ToQString(ComparisonTable::HeadingLine(c)));
  }
  QList<QStringList> rows;
  // All rows in the order shown, whatever is selected, with the texts as the table displays them.
  for (const int row : table.ViewOrder()) {
    QStringList cells;
    for (int c = 0; c < ComparisonTable::kColumns; ++c)
      cells.append(ToQString(table.At(row, c).Text));
    rows.append(cells);
  }
  const QString title = QStringLiteral("Сравнение блоков — ") +
                        (mainWindow_ ? TitleAsShown(*mainWindow_) : QString());
  try {
    // inputs_ may be unset, and calling an empty std::function throws, so an empty list stands in
    // for it.
    SaveTablePdf({title, file.Date, inputs_ ? inputs_() : QStringList()}, header, rows, file.Path);
  } catch (const SaveError& e) {
    ShowOwnErrorBox(e.message());
  }
}

}  // namespace blockcalc
