/*
 * Compares the catalogue's blocks in one table, each worked out for the building set in the main
 * window, and lets the user type block prices, copy the rows and save them as CSV or PDF.
 * Recompute stores the window's input, Refresh rebuilds the rows from it and from the typed
 * prices, and the inputsChanged signal makes the window sort again; a price edit goes through
 * Refresh alone, so rows keep their places. The view works on the sorting proxy, so row numbers in
 * the window class are view rows, while the model's are catalogue rows with at most one extra row
 * for the window's block at the end. Changes in the proxy lead to SpanFaults and FitColumns, which
 * keep spans and widths in step with the contents. Placement beside the main window happens once,
 * after the first figures exist.
 */
#include "ui/block_comparison.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <tuple>

#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "files/whole_file.h"
#include "report/report_pdf.h"
#include "ui/dated_files.h"
#include "ui/error_box.h"
#include "ui/user_dialogs.h"

namespace blockcalc {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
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
// Refresh empties the total price cell through kPriceTotalColumn; this stops the build if the
// column list is reordered without that constant.
static_assert(kComparisonColumns[BlockComparisonModel::kPriceTotalColumn -
                                 BlockComparisonModel::kFirstValueColumn]
                  .Item == ReportItem::BlocksPrice);

// The plain space, the no-break space and the narrow no-break space, so a price pasted from
// formatted text is read like a typed one.
bool IsThousandsSpace(QChar c) {
  return c == QChar(0x0020) || c == QChar(0x00A0) || c == QChar(0x202F);
}

// The whole part of a price: digits, or groups of three after the first, a space between.
bool IsWholePart(QStringView text) {
  if (text.isEmpty()) return false;
  // Without a separator a run of digits may have any length; with one, the last group must have
  // exactly three.
  const bool grouped = std::any_of(text.begin(), text.end(), IsThousandsSpace);
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // isDigit also accepts the digits of other scripts, so the range check keeps the ASCII ones
    // only.
    if (text[i].isDigit() && text[i].unicode() < 0x80) {
      ++run;
    } else if (IsThousandsSpace(text[i])) {
      // Before the first separator `run` equals `i`, so that group may have one to three digits;
      // later `i` is larger and the group must have three. "12 500" passes with run 2 at i 2, "1
      // 25 000" fails with run 2 at i 4, and two spaces in a row fail with run 0.
      if (run == 0 || run > 3 || (i > run && run != 3)) return false;
      run = 0;
    } else {
      return false;
    }
  }
  return grouped ? run == 3 : run > 0;
}

}  // namespace

// Gives one of three results: a value, a refusal with its text for the user, or neither for an
// empty field. The model tells a missing price from a wrong one by that last difference, so blank
// input must not get a refusal.
PriceReading ReadPrice(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return {};
  // The first "." or "," is the decimal mark. A second one falls into the fraction and fails the
  // digit check there, so "1.250,50" is refused and not guessed at.
  const qsizetype mark = text.indexOf(QRegularExpression(QStringLiteral("[.,]")));
  const QStringView whole = QStringView(text).left(mark < 0 ? text.size() : mark);
  const QStringView fraction = mark < 0 ? QStringView() : QStringView(text).mid(mark + 1);
  const bool fractionDigits =
      !fraction.isEmpty() && std::all_of(fraction.begin(), fraction.end(),
                                         [](QChar c) { return c.isDigit() && c.unicode() < 0x80; });
  // A mark needs digits on both sides: ",5" fails on its empty whole part and "5," on its empty
  // fraction.
  const bool number = mark < 0 ? IsWholePart(whole) : IsWholePart(whole) && fractionDigits;
  if (number) {
    // "1 250,50" arrives here as "1 250" and "50" and leaves as "1250.50".
    QString plain = whole.toString();
    plain.removeIf(IsThousandsSpace);
    if (mark >= 0) plain += QLatin1Char('.') + fraction.toString();
    // Read as the window reads its own fields, so equal digits give an equal number.
    return {Decimal(plain), {}};
  }
  const QChar first = text.front();
  // Both the hyphen and the true minus sign count. The negative message is given only when the
  // rest is a good price by itself, so "-5" gets it and "-abc" gets the general one. The call ends
  // because the text it passes on is a character shorter.
  if ((first == QLatin1Char('-') || first == QChar(0x2212)) && ReadPrice(text.mid(1)).Value) {
    return {std::nullopt, QStringLiteral("Цена не может быть отрицательной.")};
  }
  // Without its blanks, of every kind: a text read again with one of them left in would be
  // read again for ever.
  QString joined = text;
  joined.removeIf([](QChar c) { return c.isSpace(); });
  // Reached by texts whose only trouble is where the blanks stand: "1 2 5" joins to "125", which
  // reads, so the message explains grouping. The size check skips texts without blanks, which
  // would otherwise be read again unchanged.
  if (joined.size() != text.size() && ReadPrice(joined).Value) {
    return {std::nullopt,
            QStringLiteral("Пробелы в цене отделяют тысячи по три цифры, например: 12 500.")};
  }
  return {std::nullopt, QStringLiteral("Цена должна быть числом, например: 1 250,50.")};
}

// Prices start as the catalogue's own. Rows and readings get their full size at once, so the view
// can ask for any catalogue row before the first Recompute and finds empty values there.
BlockComparisonModel::BlockComparisonModel(QObject* parent) : QAbstractTableModel(parent) {
  for (const BlockType& block : BlockCatalogue) prices_.append(Utf8(block.Price));
  rows_.resize(BlockCatalogue.size());
  readings_.resize(BlockCatalogue.size());
}

int BlockComparisonModel::CatalogueRows() const {
  return static_cast<int>(BlockCatalogue.size());
}

// A list of another length is ignored whole, since prices are matched to blocks by position alone.
// Neither priceEdited nor inputsChanged is emitted, so setting prices from code doesn't look like
// typing and doesn't sort the table.
void BlockComparisonModel::SetPrices(const QStringList& prices) {
  if (prices.size() != CatalogueRows()) return;
  prices_ = prices;
  Refresh();
}

void BlockComparisonModel::Recompute(const EstimateInput& in, int selectedItem,
                                     const QString& ownPrice) {
  input_ = in;
  ownPrice_ = ownPrice;
  selectedItem_ = selectedItem;
  Refresh();
  // Emitted after Refresh, because the window sorts in answer to it and must find the new values
  // in place.
  emit inputsChanged();
}

// Rebuilds the catalogue rows, then decides whether the window's block needs a row after them. It
// runs for new inputs and for each changed price, because a typed price can by itself make the
// selected block differ from the window's.
void BlockComparisonModel::Refresh() {
  for (int k = 0; k < CatalogueRows(); ++k) {
    const BlockType& block = BlockCatalogue[static_cast<std::size_t>(k)];
    const PriceReading price = ReadPrice(prices_[k]);
    // The building, mortar and other inputs come from the window; only the block's sizes, weight
    // and price are replaced.
    EstimateInput blockInput = input_;
    blockInput.BlockLengthMm = ParseDecimal(block.Length);
    blockInput.BlockWidthMm = ParseDecimal(block.Width);
    blockInput.BlockHeightMm = ParseDecimal(block.Height);
    blockInput.BlockWeightKg = ParseDecimal(block.Weight);
    // Zero stands in for a price that is missing or refused, so the row can still be computed; the
    // total that would show it is emptied below.
    blockInput.BlockPrice = price.Value.value_or(0);
    ComparisonRow row = CompareBlock(blockInput);
    // Without a price there is no price in all: an empty cell, never a made-up 0.
    if (!price.Value) row.Values[kPriceTotalColumn - kFirstValueColumn].clear();
    rows_[static_cast<std::size_t>(k)] = std::move(row);
    readings_[static_cast<std::size_t>(k)] = price;
  }

  // The window's block gets a row of its own unless a catalogue row already is its report.
  WindowRow windowRow = WindowRow::None;
  editedFields_.clear();
  // Selector item 0 is the user's own sizes and item n is catalogue row n - 1. With an item that
  // is neither, no extra row is made.
  if (selectedItem_ == 0) {
    windowRow = WindowRow::OwnSizes;
  } else if (const auto block = BlockForSelectorItem(selectedItem_)) {
    // Taken from the readings just made above, so this has to come after the loop. A selected
    // block without a readable price counts as differing in price.
    const std::optional<double> price =
        readings_[static_cast<std::size_t>(selectedItem_ - 1)].Value;
    // Numbers are compared, not texts, so "12,50" in the table and "12.5" in the window are the
    // same price. The names of the differing fields are kept for the row's tooltip.
    const std::pair<bool, const char*> fields[] = {
        {input_.BlockLengthMm != ParseDecimal(block->Length), "длина"},
        {input_.BlockWidthMm != ParseDecimal(block->Width), "ширина"},
        {input_.BlockHeightMm != ParseDecimal(block->Height), "высота"},
        {input_.BlockWeightKg != ParseDecimal(block->Weight), "вес"},
        {!price || *price != input_.BlockPrice, "цена"},
    };
    for (const auto& [differs, name] : fields) {
      if (differs) editedFields_.append(QString::fromUtf8(name));
    }
    if (!editedFields_.isEmpty()) windowRow = WindowRow::EditedBlock;
  }
  const bool had = windowRow_ != WindowRow::None;
  const bool has = windowRow != WindowRow::None;
  windowRow_ = windowRow;
  // The extra row sits right after the catalogue rows, at index CatalogueRows(). It is inserted or
  // removed between the begin and end calls Qt requires, which lets the proxy and the view follow;
  // a change between own sizes and an edited block only replaces its contents.
  if (has && !had) {
    beginInsertRows({}, CatalogueRows(), CatalogueRows());
    rows_.push_back(CompareBlock(input_));
    endInsertRows();
  } else if (!has && had) {
    beginRemoveRows({}, CatalogueRows(), CatalogueRows());
    rows_.pop_back();
    endRemoveRows();
  } else if (has) {
    rows_.back() = CompareBlock(input_);
  }
  // One signal covers the whole table, as new inputs may change any cell. It also brings the
  // window's spans and column widths up to date through the proxy.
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
  const bool windowRow = IsWindowRow(row);
  // The window's row has no reading, since its price is the window's field and isn't checked here;
  // the code below has to test the pointer before using it.
  const PriceReading* reading = windowRow ? nullptr : &readings_[static_cast<std::size_t>(row)];
  const QString price = windowRow ? ownPrice_ : prices_[row];
  // Exactly which row is marked depends on the extra row: if it exists it alone is current,
  // otherwise the catalogue row of the selected item. Item 3 marks row 2.
  const bool current = windowRow || (windowRow_ == WindowRow::None && row + 1 == selectedItem_);
  const bool refused = reading && !reading->Refusal.isEmpty();
  // Valid only for columns from kFirstValueColumn on; the name and price columns must be dealt
  // with before it is called.
  const auto value = [&]() -> QString {
    return QString::fromStdString(
        values.Values[static_cast<std::size_t>(column - kFirstValueColumn)]);
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (column == kNameColumn) {
        if (windowRow_ == WindowRow::OwnSizes && windowRow) return Utf8(kOwnSizesItem);
        if (windowRow) {
          return Utf8(BlockForSelectorItem(selectedItem_)->Name) +
                 QStringLiteral(", из окна расчёта");
        }
        return Utf8(BlockCatalogue[static_cast<std::size_t>(row)].Name);
      }
      if (column == kPriceColumn) return price;
      // The fault's text stands in the first value column and the others stay empty, which lets
      // SpanFaults stretch that cell across them.
      if (values.Fault) {
        return column == kFirstValueColumn ? QString::fromStdString(*values.Fault) : QString();
      }
      return value();
    case kSortRole:
      if (column == kNameColumn) {
        // The window's edited block follows its catalogue row; "Свои размеры" comes last.
        if (windowRow_ == WindowRow::EditedBlock && windowRow) return selectedItem_ - 0.5;
        return row;
      }
      if (column == kPriceColumn) {
        if (!reading) return Decimal(price);
        // An invalid value, not 0, marks a missing number, and lessThan puts such cells last. A 0
        // would sort as the cheapest block.
        return reading->Value ? QVariant(*reading->Value) : QVariant();
      }
      if (values.Fault || value().isEmpty()) return {};
      return ReportNumber(values.Values[static_cast<std::size_t>(column - kFirstValueColumn)]);
    case kFaultRole:
      return values.Fault.has_value();
    case kWindowBlockRole:
      return current;
    case Qt::FontRole:
      if (current) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::BackgroundRole:
      if (column == kPriceColumn && refused) return QColor(255, 205, 205);
      return {};
    case Qt::ToolTipRole:
      if (column == kPriceColumn && reading) {
        if (refused) return reading->Refusal;
        if (!reading->Value) return QStringLiteral("Цена не введена.");
      }
      if (column == kNameColumn && windowRow && windowRow_ == WindowRow::EditedBlock) {
        return QStringLiteral(
                   "Блок, как его поля заданы в окне расчёта; от каталога "
                   "отличается: %1. Строка совпадает с отчётом окна расчёта.")
            .arg(editedFields_.join(QStringLiteral(", ")));
      }
      return {};
    case Qt::TextAlignmentRole:
      if (column == kNameColumn || (values.Fault && column >= kFirstValueColumn)) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      }
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::AccessibleDescriptionRole:
      if (column == kPriceColumn && refused) return reading->Refusal;
      return current ? QStringLiteral("блок, выбранный в окне расчёта") : QVariant();
    default:
      return {};
  }
}

QVariant BlockComparisonModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == kNameColumn) return QStringLiteral("Блок");
  if (section == kPriceColumn) return QStringLiteral("Цена\n1 блока, р");
  if (section >= kFirstValueColumn && section < columnCount()) {
    return Utf8(kComparisonColumns[static_cast<std::size_t>(section - kFirstValueColumn)].Heading);
  }
  return {};
}

// Prices of catalogue rows can be typed here; the window's row takes its price from the main
// window and stays read-only.
Qt::ItemFlags BlockComparisonModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == kPriceColumn && !IsWindowRow(index.row())) {
    f |= Qt::ItemIsEditable;
  }
  return f;
}

// The text is kept as typed even if ReadPrice refuses it, so the user sees it in a red cell and
// can correct it. Unchanged text counts as accepted but causes no recalculation and no
// priceEdited.
bool BlockComparisonModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const QString text = value.toString();
  if (prices_[index.row()] == text) return true;
  prices_[index.row()] = text;
  Refresh();
  // Only priceEdited is sent, not inputsChanged: the latter would sort the table and move the row
  // being worked on.
  emit priceEdited();
  return true;
}

// Both indexes belong to the source model, so row() is the catalogue position, not the place on
// the screen. Rows with a fault are settled first, then cells without a number, and only then are
// numbers compared.
bool BlockComparisonSort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const bool leftFault = left.data(BlockComparisonModel::kFaultRole).toBool();
  const bool rightFault = right.data(BlockComparisonModel::kFaultRole).toBool();
  if (leftFault != rightFault) {
    // Qt turns the order round for a descending sort; a fault is the largest value going
    // up and the smallest going down, so it ends last either way.
    return sortOrder() == Qt::AscendingOrder ? rightFault : leftFault;
  }
  // Two faults have no values to compare, so their source rows decide and the order stays
  // definite.
  if (leftFault) return left.row() < right.row();
  // A cell without a number (no price) goes last the same way.
  const QVariant leftValue = left.data(BlockComparisonModel::kSortRole);
  const QVariant rightValue = right.data(BlockComparisonModel::kSortRole);
  if (leftValue.isValid() != rightValue.isValid()) {
    return sortOrder() == Qt::AscendingOrder ? !rightValue.isValid() : !leftValue.isValid();
  }
  if (!leftValue.isValid()) return left.row() < right.row();
  return leftValue.toDouble() < rightValue.toDouble();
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
  // Sorted when the inputs change or a heading is clicked, never under a price being typed:
  // the row the user works in stays where it is.
  sorted_->setDynamicSortFilter(false);
  connect(model_, &BlockComparisonModel::inputsChanged, this, &BlockComparisonWindow::Resort);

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
  // Enabling sorting also turns the arrow on and sorts at once by the header's current section, so
  // the catalogue order is set right after it and the arrow hidden again.
  table_->setSortingEnabled(true);
  table_->sortByColumn(BlockComparisonModel::kNameColumn, Qt::AscendingOrder);
  header->setSortIndicatorShown(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  header->setDefaultAlignment(Qt::AlignCenter);
  // The user can't drag the columns, since FitColumns sets the widths anew at each change and
  // would undo it; resizeSection still works in this mode.
  header->setSectionResizeMode(QHeaderView::Fixed);
  table_->setWordWrap(false);
  // The table's events are watched for Ctrl+C and its viewport's for resizing, both in
  // eventFilter.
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
  connect(sorted_, &QAbstractItemModel::dataChanged, this, &BlockComparisonWindow::SpanFaults);
  connect(sorted_, &QAbstractItemModel::dataChanged, this, &BlockComparisonWindow::FitColumns);
  // The arrow takes room in its column. This is connected after the slot that shows or hides the
  // arrow, so the widths are measured with its new state.
  connect(header, &QHeaderView::sortIndicatorChanged, this, &BlockComparisonWindow::FitColumns);

  resize(WholeTableSize(model_->rowCount()));
}

void BlockComparisonWindow::Resort() {
  const QHeaderView* header = table_->horizontalHeader();
  // With dynamic sorting off, the proxy sorts again even if the column and order are the same as
  // before. Its layoutChanged then refits the columns, so the widths are ready for the placement
  // below.
  sorted_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  // Opened before its first rows were made: placed once they give the columns their widths.
  if (!placed_ && isVisible()) PlaceBesideMainWindow();
}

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
    // The wider of the cells and the heading, so neither is cut off.
    widths.append(std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)));
  }
  header->setSortIndicatorShown(arrow);
  if (arrow && header->sortIndicatorSection() >= 0 &&
      header->sortIndicatorSection() < widths.size()) {
    widths[header->sortIndicatorSection()] +=
        header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
        header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  }
  return widths;
}

// Gives each column at least its natural width and spreads what the viewport has left. If the
// viewport is narrower than the columns, nothing is shared out and the table scrolls sideways.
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
    // Widths 100, 60 and 40 in a room of 231 leave 31 to share: the first two become 115 and 69,
    // and the last takes 47 instead of its rounded 46. The check on `natural` avoids a division by
    // zero.
    int width = widths[c] + (natural > 0 ? extra * widths[c] / natural : 0);
    if (c + 1 == widths.size() && extra > 0) width = room - given;
    header->resizeSection(c, width);
    given += width;
  }
}

// The size of the window's inside, without its frame, at which `rows` rows show without scrolling.
// The count is a parameter so that the smallest acceptable size can be asked for as well.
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
  // The note wraps, so its height depends on the width, which must be known first.
  const int inner = width - margins.left() - margins.right();
  const int spacing = layout()->spacing();
  // Item 2 is the row of buttons, after the note and the table; a widget added before it in the
  // constructor would shift this index.
  const QLayoutItem* buttons = layout()->itemAt(2);
  const int height = margins.top() + note_->heightForWidth(inner) + spacing +
                     table_->horizontalHeader()->sizeHint().height() +
                     rows * table_->verticalHeader()->defaultSectionSize() + frame + spacing +
                     buttons->sizeHint().height() + margins.bottom();
  return {width, height};
}

// Works on screen rectangles that include the window frames. It first looks for the largest place
// beside the main window that holds at least `minimum`; failing that, it covers the main window
// where the fewest inputs are hidden.
QRect PlaceComparison(const QRect& available, const QRect& main, const QList<QRect>& inputs,
                      const QSize& preferred, const QSize& minimum) {
  // Beside the main window: the strips of the screen to its right, left, below and above.
  const QRect strips[] = {
      QRect(QPoint(main.right() + 1, available.top()), available.bottomRight()),
      QRect(available.topLeft(), QPoint(main.left() - 1, available.bottom())),
      QRect(QPoint(available.left(), main.bottom() + 1), available.bottomRight()),
      QRect(available.topLeft(), QPoint(available.right(), main.top() - 1)),
  };
  const auto clamp = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
  QRect beside;
  for (int side = 0; side < 4; ++side) {
    // A main window that reaches the edge of the screen or past it leaves an empty strip on that
    // side, which is skipped.
    const QRect strip = strips[side].intersected(available);
    if (strip.isEmpty()) continue;
    const QSize size = preferred.boundedTo(strip.size());
    if (size.width() < minimum.width() || size.height() < minimum.height()) continue;
    // Next to the main window and level with it, as far as the strip lets it.
    const int x = side == 0   ? strip.left()
                  : side == 1 ? strip.right() - size.width() + 1
                              : clamp(main.left(), strip.left(), strip.right() - size.width() + 1);
    const int y = side == 2   ? strip.top()
                  : side == 3 ? strip.bottom() - size.height() + 1
                              : clamp(main.top(), strip.top(), strip.bottom() - size.height() + 1);
    // The largest area wins, and as the comparison is strict, equal places go to the earlier side:
    // right, left, below, then above.
    if (size.width() * size.height() > beside.width() * beside.height()) {
      beside = QRect(QPoint(x, y), size);
    }
  }
  if (!beside.isEmpty()) return beside;

  // Over the main window. The fewest inputs are hidden at a place where an edge of the window
  // meets an edge of an input, of the main window or of the screen: those are all tried.
  const QSize size = preferred.boundedTo(available.size());
  QList<int> xs{
      available.left(), available.right() - size.width() + 1, main.left(),
      main.right() + 1, main.left() - size.width(),           main.right() - size.width() + 1};
  QList<int> ys{available.top(),
                available.bottom() - size.height() + 1,
                main.top(),
                main.bottom() + 1,
                main.top() - size.height(),
                main.bottom() - size.height() + 1};
  // For each input the window may start just after it or end just before it, in both directions.
  for (const QRect& input : inputs) {
    xs << input.right() + 1 << input.left() - size.width();
    ys << input.bottom() + 1 << input.top() - size.height();
  }
  QRect best;
  std::tuple<qsizetype, qint64, qint64> bestScore{};
  for (const int x0 : xs) {
    for (const int y0 : ys) {
      // Candidates partly off the screen are pushed back onto it, so the score is taken for the
      // place really used.
      const QRect place(QPoint(clamp(x0, available.left(), available.right() - size.width() + 1),
                               clamp(y0, available.top(), available.bottom() - size.height() + 1)),
                        size);
      const qsizetype hidden = std::count_if(inputs.begin(), inputs.end(),
                                             [&](const QRect& r) { return r.intersects(place); });
      const QRect over = place.intersected(main);
      const QPoint away = place.center() - main.center();
      // Tuples compare from the left: fewer hidden inputs first, then less of the main window
      // covered, then the shorter distance between centres. The product is taken in 64 bits so
      // that a large area can't overflow an int.
      const std::tuple<qsizetype, qint64, qint64> score{
          hidden, qint64(over.width()) * over.height(), qint64(away.manhattanLength())};
      if (best.isEmpty() || score < bestScore) {
        best = place;
        bestScore = score;
      }
    }
  }
  return best;
}

void BlockComparisonWindow::PlaceBesideMainWindow() {
  // Set before anything can return, so the window is placed at most once and a later recalculation
  // doesn't move it from where the user put it.
  placed_ = true;
  const QScreen* screen = mainWindow_ ? mainWindow_->screen() : this->screen();
  if (!screen) return;
  // Its frame is not known before it is shown: the main window's is the best guess.
  const QMargins frame =
      mainWindow_
          ? QMargins(mainWindow_->geometry().left() - mainWindow_->frameGeometry().left(),
                     mainWindow_->geometry().top() - mainWindow_->frameGeometry().top(),
                     mainWindow_->frameGeometry().right() - mainWindow_->geometry().right(),
                     mainWindow_->frameGeometry().bottom() - mainWindow_->geometry().bottom())
          : QMargins();
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  QList<QRect> inputs;
  QRect main;
  if (mainWindow_) {
    main = mainWindow_->frameGeometry();
    for (QWidget* w : mainWindow_->findChildren<QWidget*>()) {
      // The line edit inside a spin box or an editable combo box is left out, because its parent
      // is counted already and the field would weigh double.
      const bool input =
          qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
          qobject_cast<QAbstractSpinBox*>(w) ||
          (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
           !qobject_cast<QComboBox*>(w->parentWidget()));
      // This window is itself a child of the main window, so findChildren returns its widgets too;
      // comparing window() drops them along with those of other dialogs.
      if (!input || w->window() != mainWindow_ || !w->isVisible()) continue;
      // Only what shows of it: the column scrolls.
      const QRect shown = w->visibleRegion().boundingRect();
      // Widget coordinates are turned into screen ones, the same as the frame's and the screen's
      // rectangles.
      if (!shown.isEmpty()) inputs.append(QRect(w->mapToGlobal(shown.topLeft()), shown.size()));
    }
  }
  const QSize preferred = WholeTableSize(model_->rowCount()) + frameSize;
  // A place beside the main window is accepted only if six rows fit in it; otherwise
  // PlaceComparison covers the main window with the larger size.
  const QSize minimum = WholeTableSize(6) + frameSize;
  const QRect place =
      PlaceComparison(screen->availableGeometry(), main, inputs, preferred, minimum);
  // A top-level widget's position is that of its frame.
  move(place.topLeft());
  // resize() takes the size without the frame, so the frame added for the search comes off again.
  resize(place.size() - frameSize);
}

void BlockComparisonWindow::showEvent(QShowEvent* event) {
  // A spontaneous event comes from the window system, as when a minimised window is restored, and
  // must not move it. If nothing has been computed yet, Resort does the placing after the first
  // figures arrive.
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

void BlockComparisonWindow::SpanFaults() {
  // Old spans stay with their row numbers when the sort moves the contents, so they are cleared
  // before the present faults are spanned.
  table_->clearSpans();
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    if (sorted_->index(row, 0).data(BlockComparisonModel::kFaultRole).toBool()) {
      table_->setSpan(row, BlockComparisonModel::kFirstValueColumn, 1, kValueColumns);
    }
  }
}

// Returns rows of the proxy, from top to bottom as the user sees them, so copies and files keep
// the order on the screen.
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
  // Names, prices and fault messages stay as they are shown; only computed values change, "1250.5"
  // becoming "1250,5".
  if (index.column() >= BlockComparisonModel::kFirstValueColumn &&
      !index.data(BlockComparisonModel::kFaultRole).toBool()) {
    text.replace(QLatin1Char('.'), QLatin1Char(','));
  }
  return text;
}

}  // namespace

// Headings hold a line break for the table; in a copied line or a CSV record they have to stay on
// one line.
QString BlockComparisonWindow::Heading(int column) const {
  return sorted_->headerData(column, Qt::Horizontal)
      .toString()
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Takes the selected rows, or the whole table if no row is selected, always under the headings.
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
      // A tab inside a cell would shift the rest of the line by a column when pasted, so it is
      // taken out.
      cells.append(SpreadsheetText(sorted_->index(row, c)).remove(QLatin1Char('\t')));
    }
    lines.append(cells.join(QLatin1Char('\t')));
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Writes all rows whatever is selected. Fields are parted by ";" because "," is already the
// decimal point in the values.
QByteArray BlockComparisonWindow::TableAsCsv() const {
  const auto field = [](QString text) {
    // A field holding a separator, a quote or a line break is put in quotes with its own quotes
    // doubled, so a"b is written as "a""b".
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
  // The byte order mark at the start lets a spreadsheet recognise UTF-8, without which Cyrillic
  // text may be read in a local code page.
  return QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8();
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
      // Accepting ShortcutOverride tells Qt to deliver the key as an ordinary KeyPress instead of
      // firing a shortcut. The copying is done on that second event only, or it would run twice;
      // returning true keeps the table's own copy from replacing the rows.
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
  // An empty path means no file was chosen, and nothing is written or reported.
  if (path.isEmpty()) return;
  const QByteArray csv = TableAsCsv();
  try {
    // The path is built from UTF-16, so a Cyrillic file name doesn't pass through a local code
    // page.
    WriteWholeFile(std::filesystem::path(path.toStdU16String()),
                   std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
  } catch (const WholeFileError& e) {
    ShowOwnErrorBox(QStringLiteral("Не удалось сохранить таблицу в файл «%1»: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
  }
}

// Prints every row in view order with the cells as shown, so values keep "." as the decimal point,
// unlike in the CSV file.
void BlockComparisonWindow::SavePdfClick() {
  const DatedFile file =
      AskDatedPdfName(this, QStringLiteral("Сравнение блоков"), DocumentsFolder());
  if (file.Path.isEmpty()) return;
  QStringList header;
  for (int c = 0; c < sorted_->columnCount(); ++c) header.append(Heading(c));
  QList<QStringList> rows;
  for (const int row : RowsInViewOrder(false)) {
    QStringList cells;
    for (int c = 0; c < sorted_->columnCount(); ++c)
      cells.append(sorted_->index(row, c).data().toString());
    rows.append(cells);
  }
  const QString title = QStringLiteral("Сравнение блоков — ") +
                        (mainWindow_ ? TitleAsShown(*mainWindow_) : QString());
  try {
    // inputs_ may be unset, and calling an empty std::function would throw, so the report then
    // gets an empty list of inputs.
    SaveTablePdf({title, file.Date, inputs_ ? inputs_() : QStringList()}, header, rows, file.Path);
  } catch (const SaveError& e) {
    ShowOwnErrorBox(e.message());
  }
}

}  // namespace blockcalc
