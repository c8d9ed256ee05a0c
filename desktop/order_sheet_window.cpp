#include "desktop/order_sheet_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSplitter>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/group_rows.h"
#include "desktop/hints.h"
#include "desktop/print/report_pdf.h"
#include "desktop/print/report_print.h"
#include "desktop/qt_text.h"
#include "desktop/user_dialogs.h"
#include "desktop/window_placement.h"
#include "estimate_file/estimate_file.h"
#include "files/whole_file.h"
#include "form/estimate_form.h"

namespace blockcalc {

namespace {

// The sheet above and the settings below share the window's width: the notes read on two or
// three lines, and the three columns of settings stand side by side. As wide as the settings
// need, and on a screen of 1920 px it opens over the main window's report, clear of its fields.
constexpr int kPreferredHeight = 700;
constexpr QSize kMinimumSize(640, 480);

// The name of every print job of the sheet.
constexpr char16_t kPrintJobName[] = u"Что купить";
// The last page the print dialog lets the user ask for: far more than any sheet has.

// A refused setting, as the comparison marks a refused price.
const QColor kRefusedColour(255, 205, 205);

// The sections in three columns: the blocks alone, glue and mesh, lintels and delivery.
constexpr std::array<std::array<OrderSection, 2>, 3> kSectionColumns{{
    {OrderSection::Blocks, OrderSection::Blocks},
    {OrderSection::Binder, OrderSection::Mesh},
    {OrderSection::Lintels, OrderSection::Delivery},
}};

const char* SectionName(OrderSection section) {
  switch (section) {
    case OrderSection::Blocks:
      return "GroupBox_OrderBlocks";
    case OrderSection::Binder:
      return "GroupBox_OrderBinder";
    case OrderSection::Mesh:
      return "GroupBox_OrderMesh";
    case OrderSection::Lintels:
      return "GroupBox_OrderLintels";
    case OrderSection::Delivery:
      return "GroupBox_OrderDelivery";
  }
  return "";
}

// Set while the fields are shown the form, and cleared however that ends.
class Following {
 public:
  explicit Following(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
  ~Following() { flag_ = before_; }
  Following(const Following&) = delete;
  Following& operator=(const Following&) = delete;

 private:
  bool& flag_;
  bool before_;
};

QString Joined(const std::vector<std::string>& lines) {
  return ToQStringList(lines).join(QLatin1Char('\n'));
}

}  // namespace

void OrderSheetModel::Show(const OrderSheet& sheet) {
  // The same rows with other texts stay where they are, with the row the user is on.
  if (sheet.Lines.size() == lines_.size()) {
    lines_ = sheet.Lines;
    if (!lines_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
    return;
  }
  beginResetModel();
  lines_ = sheet.Lines;
  endResetModel();
}

int OrderSheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int OrderSheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant OrderSheetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const OrderLine& line = lines_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kWhatColumn:
          return ToQString(line.What);
        case kQuantityColumn:
          return ToQString(line.QuantityText);
        case kPriceColumn:
          return ToQString(line.PriceText);
        case kCostColumn:
          return ToQString(line.CostText);
        case kNoteColumn:
          return ToQString(line.NoteText);
        default:
          return {};
      }
    case Qt::TextAlignmentRole: {
      const bool number = index.column() == kQuantityColumn || index.column() == kPriceColumn ||
                          index.column() == kCostColumn;
      return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    }
    default:
      return {};
  }
}

QVariant OrderSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case kWhatColumn:
      return QStringLiteral("Что");
    case kQuantityColumn:
      return QStringLiteral("Количество");
    case kPriceColumn:
      return QStringLiteral("Цена");
    case kCostColumn:
      return QStringLiteral("Стоимость");
    case kNoteColumn:
      return QStringLiteral("Примечание");
    default:
      return {};
  }
}

QString OrderSettingControlName(OrderSetting setting) {
  const OrderSettingInfo& info = InfoOf(setting);
  QString key = ToQString(info.Key);
  if (!key.isEmpty()) key[0] = key[0].toUpper();
  return (info.Kind == OrderSettingKind::List ? QStringLiteral("ComboBox_")
                                              : QStringLiteral("Edit_")) +
         key;
}

OrderSheetWindow::OrderSheetWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("FormOrder"));
  // The main window's font, so the sheet reads like the window it comes from.
  setAttribute(Qt::WA_WindowPropagation);
  setWindowTitle(ToQString(kOrderSheetCaption));
  setAccessibleName(windowTitle());

  auto* layout = new QVBoxLayout(this);
  auto* note = new QLabel(
      QStringLiteral("Строение, проёмы и блок — как в окне расчёта; список следует за ними. "
                     "Цены и всё, что известно о продавце и доставке, введите ниже: они "
                     "хранятся в файле расчёта."),
      this);
  note->setObjectName(QStringLiteral("LabelOrderNote"));
  note->setWordWrap(true);
  layout->addWidget(note);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("Splitter_Order"));
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(BuildSheet());
  splitter_->addWidget(BuildSettings());
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  layout->addWidget(splitter_, 1);

  auto* buttons = new QHBoxLayout;
  const auto button = [&](const char* name, const QString& text,
                          void (OrderSheetWindow::*click)()) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    connect(b, &QPushButton::clicked, this, click);
    buttons->addWidget(b);
  };
  button("ButtonOrderCopy", QStringLiteral("Копировать"), &OrderSheetWindow::ButtonOrderCopyClick);
  button("ButtonOrderSaveCsv", QStringLiteral("Сохранить в CSV…"),
         &OrderSheetWindow::ButtonOrderSaveCsvClick);
  button("ButtonOrderSavePdf", QStringLiteral("Сохранить в PDF…"),
         &OrderSheetWindow::ButtonOrderSavePdfClick);
  button("ButtonOrderPrint", QStringLiteral("Печать…"), &OrderSheetWindow::ButtonOrderPrintClick);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  // Ctrl+C copies the sheet from anywhere in the window but a field, which copies its own
  // text.
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  copy->setContext(Qt::WindowShortcut);
  connect(copy, &QShortcut::activated, this, &OrderSheetWindow::ButtonOrderCopyClick);

  resize(PreferredSize());
}

// The fields go on living a little longer than this class's part of the window: their
// signals must not reach it then.
OrderSheetWindow::~OrderSheetWindow() {
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

QSize OrderSheetWindow::PreferredSize() const {
  // The settings' three columns whole, with room for the scroll bar of a short window.
  const QMargins margins = layout()->contentsMargins();
  return {settings_->widget()->sizeHint().width() +
              settings_->verticalScrollBar()->sizeHint().width() + margins.left() + margins.right(),
          kPreferredHeight};
}

QWidget* OrderSheetWindow::BuildSheet() {
  auto* panel = new QWidget(splitter_);
  panel->setObjectName(QStringLiteral("Panel_OrderSheet"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);

  model_ = new OrderSheetModel(this);
  table_ = new QTableView(panel);
  table_->setObjectName(QStringLiteral("TableOrder"));
  table_->setAccessibleName(QStringLiteral("Таблица заказа"));
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setTabKeyNavigation(false);
  table_->setWordWrap(true);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  QHeaderView* header = table_->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (int c = OrderSheetModel::kWhatColumn; c < OrderSheetModel::kNoteColumn; ++c) {
    header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  }
  header->setSectionResizeMode(OrderSheetModel::kNoteColumn, QHeaderView::Stretch);
  layout->addWidget(table_, 1);

  QFont bold = font();
  bold.setBold(true);
  total_ = new QLabel(panel);
  total_->setObjectName(QStringLiteral("LabelOrderTotal"));
  total_->setFont(bold);
  total_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(total_);
  notes_ = new QLabel(panel);
  notes_->setObjectName(QStringLiteral("LabelOrderNotes"));
  notes_->setWordWrap(true);
  notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(notes_);
  // In the table's place while there is no sheet.
  reason_ = new QLabel(panel);
  reason_->setObjectName(QStringLiteral("LabelOrderReason"));
  reason_->setWordWrap(true);
  reason_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  reason_->hide();
  layout->addWidget(reason_, 1);
  return panel;
}

QWidget* OrderSheetWindow::BuildSettings() {
  auto* scroll = new QScrollArea(splitter_);
  settings_ = scroll;
  scroll->setObjectName(QStringLiteral("ScrollBox_OrderSettings"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFocusPolicy(Qt::NoFocus);
  // The column goes into the scroll box before its fields exist, as in the main window.
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("ScrollBox_OrderSettingsContent"));
  scroll->setWidget(content);
  auto* columns = new QHBoxLayout(content);
  columns->setContentsMargins(0, 0, 0, 0);
  for (const auto& sections : kSectionColumns) {
    auto* column = new QVBoxLayout;
    column->addWidget(BuildSection(sections[0], content));
    if (sections[1] != sections[0]) column->addWidget(BuildSection(sections[1], content));
    column->addStretch(1);
    columns->addLayout(column, 1);
  }
  return scroll;
}

QGroupBox* OrderSheetWindow::BuildSection(OrderSection section, QWidget* parent) {
  auto* group = new QGroupBox(ToQString(OrderSectionCaption(section)), parent);
  group->setObjectName(QString::fromLatin1(SectionName(section)));
  auto* grid = new QGridLayout(group);
  grid->setColumnStretch(1, 1);
  grid->setHorizontalSpacing(6);
  int row = 0;
  for (const OrderSettingInfo& info : kOrderSettings) {
    if (info.Section != section) continue;
    const OrderSetting setting = info.Setting;
    QWidget* input = nullptr;
    if (info.Kind == OrderSettingKind::List) {
      auto* list = new QComboBox(group);
      for (const std::string_view item : info.Items) list->addItem(ToQString(item));
      connect(list, &QComboBox::currentIndexChanged, this, [this, setting](int item) {
        if (!following_) emit settingPicked(setting, item);
      });
      input = list;
    } else {
      auto* edit = new QLineEdit(group);
      edit->setPlaceholderText(ToQString(info.WhenEmpty));
      // Room for what it says when empty, and for a number of its kind.
      const int text = std::max({edit->fontMetrics().horizontalAdvance(edit->placeholderText()),
                                 edit->fontMetrics().horizontalAdvance(ToQString(info.Default)),
                                 edit->fontMetrics().horizontalAdvance(ToQString(info.Example))});
      edit->setMinimumWidth(std::max(90, text + 12));
      connect(edit, &QLineEdit::textChanged, this, [this, setting](const QString& typed) {
        if (!following_) emit settingTyped(setting, typed);
      });
      input = edit;
    }
    input->setObjectName(OrderSettingControlName(setting));
    input->setToolTip(ToQString(info.Hint));
    input->setToolTipDuration(kHintShownMs);
    rows::TakeWheelOnlyWithFocus(input);
    fields_[static_cast<std::size_t>(setting)] = input;

    const QString caption = ToQString(info.Caption);
    const QString unit = ToQString(info.Unit);
    auto* label = new QLabel(caption, group);
    label->setBuddy(input);
    grid->addWidget(label, row, 0);
    grid->addWidget(input, row, 1);
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, group), row, 2);
    // A screen reader names the field as the main window's are named: "Цена мешка, р".
    rows::SetAccessibleName(input,
                            unit.isEmpty() ? caption : caption + QStringLiteral(", ") + unit);
    ++row;
  }
  return group;
}

QWidget* OrderSheetWindow::SettingField(OrderSetting setting) const {
  return fields_[static_cast<std::size_t>(setting)];
}

void OrderSheetWindow::Follow(const EstimateForm& form) {
  values_ = form.Values();
  sheet_ = CalculateOrderSheet(form.ReadInput(), form.Order());
  ShowSettings(form);
  ShowSheet();
}

void OrderSheetWindow::ShowSettings(const EstimateForm& form) {
  const Following following(following_);
  for (const OrderSettingInfo& info : kOrderSettings) {
    QWidget* field = SettingField(info.Setting);
    if (auto* list = qobject_cast<QComboBox*>(field)) {
      const int item = form.OrderSettingItem(info.Setting);
      if (list->currentIndex() != item) list->setCurrentIndex(item);
      continue;
    }
    auto* edit = static_cast<QLineEdit*>(field);
    // Compared as the form holds texts, so that what the user is typing is never rewritten
    // for a difference the form cannot see.
    const std::string& text = form.OrderSettingText(info.Setting);
    if (ToUtf8(edit->text()) != text) edit->setText(ToQString(text));
    const QString refusal = ToQString(form.OrderSettingRefusal(info.Setting));
    QPalette palette;
    if (!refusal.isEmpty()) palette.setColor(QPalette::Base, kRefusedColour);
    edit->setPalette(palette);
    const QString hint = ToQString(info.Hint);
    edit->setToolTip(refusal.isEmpty() ? hint : refusal + QLatin1Char('\n') + hint);
    edit->setAccessibleDescription(refusal);
  }
}

void OrderSheetWindow::ShowSheet() {
  const bool ready = sheet_.Ready();
  table_->setVisible(ready);
  total_->setVisible(ready);
  notes_->setVisible(ready && !sheet_.Notes.empty());
  reason_->setVisible(!ready);
  model_->Show(sheet_);
  if (!ready) {
    std::vector<std::string> why{sheet_.Reason};
    why.insert(why.end(), sheet_.Refusals.begin(), sheet_.Refusals.end());
    reason_->setText(Joined(why));
    return;
  }
  total_->setText(QStringLiteral("Итого: ") + ToQString(sheet_.TotalText));
  notes_->setText(Joined(sheet_.Notes));
}

void OrderSheetWindow::showEvent(QShowEvent* event) {
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    PlaceBesideMainWindow(*this, mainWindow_, PreferredSize(), kMinimumSize);
    // The settings in full where the window has room for them, the sheet above them taking
    // the rest; the settings scroll only in a short window.
    layout()->activate();
    const int settings = settings_->widget()->sizeHint().height() + 2 * settings_->frameWidth();
    const int room = splitter_->height();
    splitter_->setSizes({std::max(room / 3, room - settings), std::min(settings, room * 2 / 3)});
  }
  QWidget::showEvent(event);
}

void OrderSheetWindow::keyPressEvent(QKeyEvent* event) {
  // Esc closes it, as a user closes any such window; an open list takes Esc first.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void OrderSheetWindow::ButtonOrderCopyClick() {
  QApplication::clipboard()->setText(ToQString(OrderSheetClipboardText(sheet_)));
}

void OrderSheetWindow::ButtonOrderSaveCsvClick() {
  const QString path =
      AskDatedFileName(this, QStringLiteral("Сохранить в CSV"), ToQString(kOrderSheetCaption),
                       DialogFolder(), QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"))
          .Path;
  if (path.isEmpty()) return;
  try {
    WriteWholeFile(std::filesystem::path(path.toStdU16String()), OrderSheetCsv(sheet_));
  } catch (const WholeFileError& e) {
    ShowOwnErrorBox(QStringLiteral("Не удалось сохранить заказ в файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
  }
}

QString OrderSheetWindow::PaperTitle() const {
  const QString sheet = ToQString(kOrderSheetCaption);
  return mainWindow_ ? sheet + QStringLiteral(" — ") + TitleAsShown(*mainWindow_) : sheet;
}

std::unique_ptr<QTextDocument> OrderSheetWindow::PaperDocument(const QString& title,
                                                               const QDate& date) const {
  auto document = std::make_unique<QTextDocument>();
  QFont paper = font();
  paper.setPointSize(10);
  document->setDefaultFont(paper);
  QTextCursor cursor(document.get());
  QTextCharFormat plain;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bool first = true;
  const auto line = [&](const QString& text, const QTextCharFormat& format) {
    if (!first) cursor.insertBlock(QTextBlockFormat(), plain);
    first = false;
    cursor.insertText(text, format);
  };
  if (!title.isEmpty()) {
    line(title, bold);
    line(date.toString(QStringLiteral("dd.MM.yyyy")), plain);
    line({}, plain);
  }
  line(QStringLiteral("Исходные данные"), bold);
  for (const std::string& input : DescribeInputs(values_)) line(ToQString(input), plain);
  line({}, plain);
  line(QStringLiteral("Настройки заказа"), bold);
  for (const std::string& setting : DescribeOrderSettings(values_.Order)) {
    line(ToQString(setting), plain);
  }
  line({}, plain);
  // The sheet's own heading first, then its lines.
  const std::vector<std::string> sheet = OrderSheetPrintLines(sheet_);
  for (std::size_t i = 0; i < sheet.size(); ++i) line(ToQString(sheet[i]), i == 0 ? bold : plain);
  return document;
}

void OrderSheetWindow::ButtonOrderSavePdfClick() {
  const DatedFile file = AskDatedPdfName(this, ToQString(kOrderSheetCaption), DialogFolder());
  if (file.Path.isEmpty()) return;
  try {
    SaveReportPdf(*PaperDocument({}, {}), {PaperTitle(), file.Date, {}}, file.Path,
                  QStringLiteral("заказ"));
  } catch (const SaveError& e) {
    ShowOwnErrorBox(e.message());
  }
}

// On the printer, pages and copies the user sets in the print dialog, as the report's
// "Печать…" prints.
void OrderSheetWindow::ButtonOrderPrintClick() {
  PrintThroughDialog(this, *PaperDocument(PaperTitle(), Today()),
                     QString::fromUtf16(kPrintJobName));
}

}  // namespace blockcalc
