#include "ui/form_calc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QUrl>

#include <exception>

#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "report/report_lines.h"
#include "report/report_print.h"
#include "ui/count_group_box.h"
#include "ui/error_box.h"
#include "ui/group_rows.h"
#include "ui/site.h"
#include "version/version_text.h"

namespace blockcalc {

namespace {

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

TFormCalc::TFormCalc(QWidget* parent) : TFormCalc(parent, {}) {}

TFormCalc::TFormCalc(QWidget* parent, std::function<void()> firstCreateStep)
    : QWidget(parent), firstCreateStep_(std::move(firstCreateStep)) {
  BuildLayout();
  ConnectHandlers();
  FillBlockSelector();
  // Creation is complete: the initial state follows. An error in it is shown, and the
  // window opens all the same.
  try {
    FormCreate();
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  // What the window opens with, whether or not setting it up went all the way: the values a
  // new estimate starts from, with nothing to save yet.
  for (const BlockType& block : BlockCatalogue) blockPrices_.append(Text(block.Price));
  startFields_ = ReadFields();
  savedFields_ = startFields_;
}

// The handlers must not run on a half-destroyed window: the controls go on living a little
// longer than this class's part of it.
TFormCalc::~TFormCalc() {
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TFormCalc::ConnectHandlers() {
  connect(totalWallAreaBox_, &QCheckBox::toggled, this, &TFormCalc::CheckBox_SClick);
  connect(blockSelector_, &QComboBox::activated, this, &TFormCalc::ComboBox_BrickChange);
  connect(calculateButton_, &QPushButton::clicked, this, &TFormCalc::ButtonCalcClick);
  connect(printButton_, &QPushButton::clicked, this, &TFormCalc::ButtonPrintClick);
  connect(reportBox_, &QTextEdit::customContextMenuRequested, this,
          &TFormCalc::RichEditContextPopup);
  for (const CountGroupBox* group : {gableGroup_, windowGroup_, doorGroup_}) {
    connect(group, &CountGroupBox::heightChanged, this, &TFormCalc::RealignColumn);
  }
  // Enter in any input of the left column that does not use it itself presses "Расчитать".
  columnContent_->installEventFilter(this);
  siteLabel_->installEventFilter(this);
  // A file dragged over a field opens as an estimate rather than going into the field as text.
  setAcceptDrops(true);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->installEventFilter(this);
  // Every control that takes the keyboard, for the menus' keys.
  for (QWidget* control : findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(this);
  }
  WatchForChanges();
}

void TFormCalc::FillBlockSelector() {
  blockSelector_->clear();
  for (const std::string_view item : BlockSelectorItems()) blockSelector_->addItem(Text(item));
  // Selecting from code runs no handler; the block fields are first filled by FormCreate.
  blockSelector_->setCurrentIndex(1);
}

void TFormCalc::FormCreate() {
  if (firstCreateStep_) firstCreateStep_();
  AssignHints();
  // The box rules first: each enables its group's fields, and the count rules then disable
  // them again in the collapsed groups.
  windowGroup_->ApplyBoxRule();
  doorGroup_->ApplyBoxRule();
  gableGroup_->ApplyBoxRule();
  CheckBox_SClick();
  ComboBox_BrickChange();
  gableGroup_->ApplyCountRule();
  windowGroup_->ApplyCountRule();
  doorGroup_->ApplyCountRule();
  RealignColumn();
  lengthEdit_->setFocus();
  // As when the field is entered with Tab: typing replaces the value instead of adding to it.
  lengthEdit_->selectAll();
  // Last, the title with the version, read from the program itself.
  baseTitle_ =
      windowTitle() + QStringLiteral(". Версия ") + QString::fromLocal8Bit(ReadVersionText());
  setWindowTitle(baseTitle_);
}

// The blocks below a resized group move at once, and the column's scroll range follows.
void TFormCalc::RealignColumn() {
  columnContent_->layout()->activate();
  columnContent_->adjustSize();
}

void TFormCalc::CheckBox_SClick() {
  rows::ApplyTotalAreaRule(totalWallAreaBox_, totalWallAreaEdit_,
                           {lengthEdit_, widthEdit_, cornerHeightEdit_});
}

void TFormCalc::ComboBox_BrickChange() {
  const auto block = BlockForSelectorItem(blockSelector_->currentIndex());
  if (!block) return;  // "Свои размеры" leaves the user's own values
  blockLengthEdit_->setText(Text(block->Length));
  blockWidthEdit_->setText(Text(block->Width));
  blockHeightEdit_->setText(Text(block->Height));
  blockWeightEdit_->setText(Text(block->Weight));
  blockPriceEdit_->setText(Text(block->Price));
}

void TFormCalc::ResetInvalidCounts() {
  for (CountGroupBox* group : {gableGroup_, windowGroup_, doorGroup_}) {
    group->ResetCountIfNotWholeNumber();
  }
}

EstimateInput TFormCalc::ReadEstimateInput() const {
  const auto decimal = [](const QString& text) { return ParseDecimal(text.toStdString()); };
  EstimateInput in;
  in.BuildingLength = decimal(lengthEdit_->text());
  in.BuildingWidth = decimal(widthEdit_->text());
  in.CornerHeight = decimal(cornerHeightEdit_->text());
  in.TotalWallArea = decimal(totalWallAreaEdit_->text());
  in.UseTotalWallArea = totalWallAreaBox_->isChecked();
  gableGroup_->Read(in.GableCount, in.GableWidth, in.GableHeight, in.TotalGableArea,
                    in.UseTotalGableArea);
  windowGroup_->Read(in.WindowCount, in.WindowWidth, in.WindowHeight, in.TotalWindowArea,
                     in.UseTotalWindowArea);
  doorGroup_->Read(in.DoorCount, in.DoorWidth, in.DoorHeight, in.TotalDoorArea,
                   in.UseTotalDoorArea);
  in.WallThicknessBlocks = decimal(wallThicknessList_->currentText());
  in.MortarThicknessMm = decimal(mortarJointList_->currentText());
  in.BlockLengthMm = decimal(blockLengthEdit_->text());
  in.BlockWidthMm = decimal(blockWidthEdit_->text());
  in.BlockHeightMm = decimal(blockHeightEdit_->text());
  in.BlockWeightKg = decimal(blockWeightEdit_->text());
  in.BlockPrice = decimal(blockPriceEdit_->text());
  in.MeshIntervalIndex = meshIntervalList_->currentIndex();
  return in;
}

void TFormCalc::ButtonCalcClick() {
  ResetInvalidCounts();
  const CalculationReport report = RunCalculation(ReadEstimateInput());
  // The box is emptied and refilled only once the calculation got that far; each line is
  // one plain-text paragraph.
  if (report.Cleared) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(report.Lines.size()));
    for (const std::string& line : report.Lines) lines.append(QString::fromStdString(line));
    reportBox_->setPlainText(lines.join(QLatin1Char('\n')));
  }
  if (report.Fault) ShowErrorBox(QString::fromUtf8(report.Fault->what()));
}

// The whole report, as the box shows it, to the default printer; the box stays as it is.
void TFormCalc::ButtonPrintClick() {
  try {
    PrintReport(*reportBox_->document(), QString::fromUtf16(kPrintJobName));
  } catch (const PrintError& e) {
    ShowErrorBox(e.message());
  }
}

// The maker's site in the user's browser, with the version read afresh; the text goes in as
// it is. Whether a browser opens is not reported.
void TFormCalc::LabelSiteClick() {
  QDesktopServices::openUrl(QUrl(SiteAddress(), QUrl::TolerantMode));
}

QString TFormCalc::SiteAddress() {
  return QString::fromUtf8(kSiteAddress) +
         QStringLiteral("?utm_source=calc&utm_medium=win&utm_campaign=vardemolt&utm_term=") +
         QString::fromLocal8Bit(ReadVersionText());
}

bool TFormCalc::event(QEvent* event) {
  if (FileDropEvent(event)) return true;
  return QWidget::event(event);
}

bool TFormCalc::eventFilter(QObject* watched, QEvent* event) {
  if (qobject_cast<QLineEdit*>(watched) && FileDropEvent(event)) return true;
  if (event->type() == QEvent::KeyPress && MenuKeyPress(watched, static_cast<QKeyEvent*>(event))) {
    return true;
  }
  if (watched == static_cast<QObject*>(menuBar_) && event->type() == QEvent::Resize) {
    KeepClientAreaBelowTheBar();
  }
  if (watched == siteLabel_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        siteLabel_->rect().contains(mouse->position().toPoint())) {
      LabelSiteClick();
      return true;
    }
  }
  if (watched == columnContent_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      calculateButton_->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace blockcalc
