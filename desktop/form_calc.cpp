#include "desktop/form_calc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QUrl>

#include <exception>

#include "desktop/about_box.h"
#include "desktop/block_comparison_link.h"
#include "desktop/count_group_box.h"
#include "desktop/error_box.h"
#include "desktop/estimate_document.h"
#include "desktop/form_binding.h"
#include "desktop/guide_window.h"
#include "desktop/hints.h"
#include "desktop/main_menu.h"
#include "desktop/order_sheet_link.h"
#include "desktop/print/report_print.h"
#include "desktop/qt_text.h"
#include "report/report_lines.h"
#include "version/site_link.h"
#include "version/version_text.h"

namespace blockcalc {

TFormCalc::TFormCalc(QWidget* parent) : TFormCalc(parent, {}) {}

TFormCalc::TFormCalc(QWidget* parent, std::function<void()> firstCreateStep)
    : QWidget(parent),
      binding_(std::make_unique<FormBinding>()),
      firstCreateStep_(std::move(firstCreateStep)) {
  BuildLayout();
  ConnectHandlers();
  // Creation is complete: the initial state follows. An error in it is shown, and the
  // window opens all the same.
  try {
    FormCreate();
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
}

// The handlers must not run on a half-destroyed window: the controls go on living a little
// longer than this class's part of it.
TFormCalc::~TFormCalc() {
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TFormCalc::ConnectHandlers() {
  // The inputs the window has handlers for: their rules are the model's.
  binding_->Show(Field::CheckBox_S, totalWallAreaBox_);
  connect(totalWallAreaBox_, &QCheckBox::toggled, this, &TFormCalc::CheckBox_SClick);
  binding_->Show(Field::ComboBox_Brick, blockSelector_);
  connect(blockSelector_, &QComboBox::currentIndexChanged, this,
          [this](int item) { binding_->Select(Field::ComboBox_Brick, item); });
  connect(blockSelector_, &QComboBox::activated, this, &TFormCalc::ComboBox_BrickChange);
  // The others only go to the model as they are, and show it.
  const std::pair<Field, QWidget*> inputs[] = {
      {Field::Edit_b, lengthEdit_},
      {Field::Edit_a, widthEdit_},
      {Field::Edit_h, cornerHeightEdit_},
      {Field::Edit_S, totalWallAreaEdit_},
      {Field::Edit_BrickLong, blockLengthEdit_},
      {Field::Edit_BrickWidth, blockWidthEdit_},
      {Field::Edit_BrickHeight, blockHeightEdit_},
      {Field::Edit_BrickWeight, blockWeightEdit_},
      {Field::Edit_BrickPrice, blockPriceEdit_},
      {Field::ComboBox_WallThickness, wallThicknessList_},
      {Field::ComboBox_SolutionThickness, mortarJointList_},
      {Field::ComboBox_Masonrymesh, meshIntervalList_},
  };
  for (const auto& [field, control] : inputs) binding_->Bind(field, control);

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

  document_ = std::make_unique<EstimateDocument>(*this, *binding_);
  connect(document_.get(), &EstimateDocument::opened, this, &TFormCalc::ButtonCalcClick);
  connect(document_.get(), &EstimateDocument::renewed, this, [this] {
    reportBox_->clear();
    calculated_.Clear();
    lengthEdit_->setFocus();
    lengthEdit_->selectAll();
  });
  comparison_ = std::make_unique<BlockComparisonLink>(*this, *binding_);
  order_ = std::make_unique<OrderSheetLink>(*this, *binding_);
  menu_->WatchKeys();
}

void TFormCalc::FormCreate() {
  if (firstCreateStep_) firstCreateStep_();
  AssignCreationHints(*this);
  // The inputs show the form's opening state, in which its rules have run in their order.
  RealignColumn();
  lengthEdit_->setFocus();
  // As when the field is entered with Tab: typing replaces the value instead of adding to it.
  lengthEdit_->selectAll();
  // Last, the title with the version, read from the program itself.
  document_->SetBaseTitle(windowTitle() + QStringLiteral(". Версия ") +
                          QString::fromLocal8Bit(ReadVersionText()));
}

// The blocks below a resized group move at once, and the column's scroll range follows.
void TFormCalc::RealignColumn() {
  columnContent_->layout()->activate();
  columnContent_->adjustSize();
}

void TFormCalc::CheckBox_SClick(bool ticked) {
  binding_->Tick(Field::CheckBox_S, ticked);
}

void TFormCalc::ComboBox_BrickChange(int item) {
  binding_->Pick(Field::ComboBox_Brick, item);
}

const EstimateForm& TFormCalc::Form() const {
  return binding_->Form();
}

EstimateInput TFormCalc::ReadEstimateInput() const {
  return binding_->Form().ReadInput();
}

FormValues TFormCalc::ReadFields() const {
  return binding_->Form().Values();
}

void TFormCalc::OpenEstimate(const QString& path) {
  document_->Open(path);
}

void TFormCalc::ButtonCalcClick() {
  // The fields show what the calculation reads.
  binding_->ShowAgain();
  const CalculationReport report = RunCalculation(ReadEstimateInput());
  // The box is emptied and refilled only once the calculation got that far; each line is
  // one plain-text paragraph.
  if (report.Cleared) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(report.Lines.size()));
    for (const std::string& line : report.Lines) lines.append(ToQString(line));
    reportBox_->setPlainText(lines.join(QLatin1Char('\n')));
    calculated_.Record(ReadFields());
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
  return QString::fromStdString(SiteLink(QString::fromLocal8Bit(ReadVersionText()).toStdString()));
}

void TFormCalc::MenuItem_ExitClick() {
  close();
}

void TFormCalc::MenuItem_AboutClick() {
  ShowAboutBox(this, SiteAddress());
}

void TFormCalc::MenuItem_GuideClick() {
  if (!guide_) guide_ = new GuideWindow(this);
  guide_->ShowGuide();
}

void TFormCalc::MenuItem_CompareClick() {
  comparison_->Show();
}

void TFormCalc::MenuItem_OrderClick() {
  order_->Show();
}

void TFormCalc::closeEvent(QCloseEvent* event) {
  if (document_->SaveChangesFirst()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TFormCalc::eventFilter(QObject* watched, QEvent* event) {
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
