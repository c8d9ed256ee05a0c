#include "ui/form_calc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

#include <exception>

#include "app/version/version_text.h"
#include "catalogue/block_catalogue.h"
#include "engine/numbers.h"
#include "report/report_lines.h"
#include "report/report_print.h"
#include "ui/count_field.h"
#include "ui/decimal_separator.h"
#include "ui/error_box.h"
#include "ui/site.h"

namespace blockcalc {

TFormCalc::TFormCalc(QWidget* parent) : QWidget(parent) {
  InstallHintTiming();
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
}

// The rules must not run on a half-destroyed window: the controls go on living a little
// longer than this class's part of it.
TFormCalc::~TFormCalc() {
  for (const CountGroup& g : countGroups_) g.count->disconnect(this);
  for (QObject* control : std::initializer_list<QObject*>{CheckBox_S, CheckBox_FrontS,
                                                          CheckBox_WindowS, CheckBox_DoorS}) {
    control->disconnect(this);
  }
}

void TFormCalc::ConnectHandlers() {
  connect(CheckBox_S, &QCheckBox::toggled, this, &TFormCalc::CheckBox_SClick);
  connect(CheckBox_FrontS, &QCheckBox::toggled, this, &TFormCalc::CheckBox_FrontSClick);
  connect(CheckBox_WindowS, &QCheckBox::toggled, this, &TFormCalc::CheckBox_WindowSClick);
  connect(CheckBox_DoorS, &QCheckBox::toggled, this, &TFormCalc::CheckBox_DoorSClick);
  connect(CSpinEdit_FrontCount, &CountField::changed, this, &TFormCalc::CSpinEdit_FrontCountChange);
  connect(CSpinEdit_WindowCount, &CountField::changed, this,
          &TFormCalc::CSpinEdit_WindowCountChange);
  connect(CSpinEdit_DoorCount, &CountField::changed, this, &TFormCalc::CSpinEdit_DoorCountChange);
  connect(ComboBox_Window, &QComboBox::activated, this, &TFormCalc::ComboBox_WindowChange);
  connect(ComboBox_Door, &QComboBox::activated, this, &TFormCalc::ComboBox_DoorChange);
  connect(ComboBox_WallThickness, &QComboBox::activated, this,
          &TFormCalc::ComboBox_WallThicknessChange);
  connect(ComboBox_Brick, &QComboBox::activated, this, &TFormCalc::ComboBox_BrickChange);
  connect(ButtonCalc, &QPushButton::clicked, this, &TFormCalc::ButtonCalcClick);
  connect(ButtonPrint, &QPushButton::clicked, this, &TFormCalc::ButtonPrintClick);
  // Enter in any input of the left column that does not use it itself presses "Расчитать".
  ScrollBox1Content->installEventFilter(this);
  LabelSite->installEventFilter(this);
}

void TFormCalc::FillBlockSelector() {
  ComboBox_Brick->clear();
  for (const std::string_view item : BlockSelectorItems()) {
    ComboBox_Brick->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  // Selecting from code runs no handler; the block fields are first filled by FormCreate.
  ComboBox_Brick->setCurrentIndex(1);
}

void TFormCalc::FormCreate() {
  AssignHints();
  // The box rules first: each enables its group's fields, and the count rules then disable
  // them again in the collapsed groups.
  CheckBox_WindowSClick();
  CheckBox_DoorSClick();
  CheckBox_FrontSClick();
  CheckBox_SClick();
  ComboBox_BrickChange();
  ComboBox_WallThicknessChange();
  CSpinEdit_FrontCountChange();
  CSpinEdit_WindowCountChange();
  CSpinEdit_DoorCountChange();
  RealignColumn();
  FormatDecimalSeparator = SystemDecimalSeparator();
  Edit_b->setFocus();
  // Last, the title with the version, read from the program itself.
  setWindowTitle(windowTitle() + QStringLiteral(". Версия ") +
                 QString::fromLocal8Bit(ReadVersionText()));
}

void TFormCalc::ComboBox_BrickChange() {
  const auto block = BlockForSelectorItem(ComboBox_Brick->currentIndex());
  if (!block) return;  // "Свои размеры" leaves the user's own values
  const auto text = [](std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
  };
  Edit_BrickLong->setText(text(block->Length));
  Edit_BrickWidth->setText(text(block->Width));
  Edit_BrickHeight->setText(text(block->Height));
  Edit_BrickWeight->setText(text(block->Weight));
  Edit_BrickPrice->setText(text(block->Price));
}

EstimateInput TFormCalc::ReadEstimateInput() {
  const auto decimal = [](const QString& text) { return ParseDecimal(text.toStdString()); };
  EstimateInput in;
  in.BuildingLength = decimal(Edit_b->text());
  in.BuildingWidth = decimal(Edit_a->text());
  in.CornerHeight = decimal(Edit_h->text());
  in.TotalWallArea = decimal(Edit_S->text());
  in.UseTotalWallArea = CheckBox_S->isChecked();
  in.GableCount = CSpinEdit_FrontCount->value();
  in.GableWidth = decimal(Edit_FrontWidth->text());
  in.GableHeight = decimal(Edit_FrontLong->text());
  in.TotalGableArea = decimal(Edit_FrontS->text());
  in.UseTotalGableArea = CheckBox_FrontS->isChecked();
  in.WindowCount = CSpinEdit_WindowCount->value();
  in.WindowHeight = decimal(Edit_WindowHeight->text());
  in.WindowWidth = decimal(Edit_WindowWidth->text());
  in.TotalWindowArea = decimal(Edit_WindowS->text());
  in.UseTotalWindowArea = CheckBox_WindowS->isChecked();
  in.DoorCount = CSpinEdit_DoorCount->value();
  in.DoorHeight = decimal(Edit_DoorHeight->text());
  in.DoorWidth = decimal(Edit_DoorWidth->text());
  in.TotalDoorArea = decimal(Edit_DoorS->text());
  in.UseTotalDoorArea = CheckBox_DoorS->isChecked();
  in.WallThicknessBlocks = decimal(ComboBox_WallThickness->currentText());
  in.MortarThicknessMm = decimal(ComboBox_SolutionThickness->currentText());
  in.BlockLengthMm = decimal(Edit_BrickLong->text());
  in.BlockWidthMm = decimal(Edit_BrickWidth->text());
  in.BlockHeightMm = decimal(Edit_BrickHeight->text());
  in.BlockWeightKg = decimal(Edit_BrickWeight->text());
  in.BlockPrice = decimal(Edit_BrickPrice->text());
  in.MeshIntervalIndex = ComboBox_Masonrymesh->currentIndex();
  return in;
}

void TFormCalc::ButtonCalcClick() {
  const CalculationReport report = RunCalculation(ReadEstimateInput());
  // The box is emptied and refilled only once the calculation got that far; each line is
  // one plain-text paragraph.
  if (report.cleared) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(report.lines.size()));
    for (const std::string& line : report.lines) lines.append(QString::fromStdString(line));
    RichEdit->setPlainText(lines.join(QLatin1Char('\n')));
  }
  if (report.fault) ShowErrorBox(QString::fromUtf8(report.fault->what()));
}

// The whole report, as the box shows it, to the default printer; the box stays as it is.
void TFormCalc::ButtonPrintClick() {
  try {
    PrintReport(*RichEdit->document(), QStringLiteral("Расчет"));
  } catch (const PrintError& e) {
    ShowErrorBox(e.message());
  }
}

// The maker's site in the user's browser, with the version read afresh; the text goes in as
// it is. Whether a browser opens is not reported.
void TFormCalc::LabelSiteClick() {
  const QString address =
      QString::fromUtf8(kSiteAddress) +
      QStringLiteral("?utm_source=calc&utm_medium=win&utm_campaign=vardemolt&utm_term=") +
      QString::fromLocal8Bit(ReadVersionText());
  QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void TFormCalc::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) FormatDecimalSeparator = SystemDecimalSeparator();
  QWidget::changeEvent(event);
}

bool TFormCalc::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelSite && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton &&
        LabelSite->rect().contains(mouse->position().toPoint())) {
      LabelSiteClick();
      return true;
    }
  }
  if (watched == ScrollBox1Content && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      ButtonCalc->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace blockcalc
