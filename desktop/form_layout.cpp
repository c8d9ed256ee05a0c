// The window's controls and their places, in pixels at 96 dpi; Qt scales them on denser screens.

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

#include <string_view>

#include "catalogue/form_captions.h"
#include "desktop/count_group_box.h"
#include "desktop/count_group_description.h"
#include "desktop/estimate_document.h"
#include "desktop/form_binding.h"
#include "desktop/form_calc.h"
#include "desktop/group_rows.h"
#include "desktop/hints.h"
#include "desktop/main_menu.h"
#include "desktop/qt_text.h"
#include "desktop/window_placement.h"
#include "version/site_link.h"

namespace blockcalc {

namespace {

constexpr int kClientWidth = 828;
constexpr int kClientHeight = 567;
constexpr int kLeft = 549;
constexpr int kTop = 309;
constexpr int kColumnWidth = 389;
constexpr int kMargin = 5;

using Form = CountGroupDescription::SizeListForm;

const CountGroupDescription kGables{CountGroup::Gables, captions::kGables, 125, Form::None, false,
                                    "фронтонов"};
const CountGroupDescription kWindows{
    CountGroup::Windows, captions::kWindows, 152, Form::Wide, true, "окон"};
const CountGroupDescription kDoors{CountGroup::Doors, captions::kDoors, 152, Form::Narrow, true,
                                   "дверей"};

// Tahoma where it is installed; otherwise the sans face closest to it in width, so the
// texts fit the designed geometry.
//
// The family is settled here, once: a font that names a missing family first makes Qt ask
// fontconfig for that family's fallbacks on every first use, a sixth of the window's start.
QFont WindowFont(int points) {
  static const QString family = [] {
    for (const char* name : {"Tahoma", "Liberation Sans", "DejaVu Sans"}) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(name))) return QString::fromLatin1(name);
    }
    return QString();
  }();
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  return font;
}

// The items of a list, as the form offers them.
QStringList Items(Field list) {
  QStringList texts;
  for (const std::string_view item : EstimateForm::Items(list)) texts.append(ToQString(item));
  return texts;
}

// A field's control is named as the field (a literal's name, so it ends in a NUL).
const char* Name(Field field) {
  return NameOf(field).data();
}

QGroupBox* AddGroup(QVBoxLayout* column, const char* name, std::string_view caption, int height) {
  auto* group = new QGroupBox(ToQString(caption));
  group->setObjectName(QString::fromLatin1(name));
  group->setFixedHeight(height);
  column->addWidget(group);
  return group;
}

}  // namespace

void TFormCalc::BuildLayout() {
  setObjectName(QStringLiteral("FormCalc"));
  setWindowTitle(QStringLiteral("Калькулятор полистиролбетонных блоков"));
  setFont(WindowFont(8));

  auto* client = new QHBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  // Above the client area, which keeps its size: the window grows by the bar's height.
  menu_ = std::make_unique<MainMenu>(*this, *client,
                                     MainMenu::Commands{
                                         .New = [this] { document_->New(); },
                                         .Open = [this] { document_->OpenChosen(); },
                                         .Save = [this] { document_->Save(); },
                                         .SaveAs = [this] { document_->SaveAs(); },
                                         .SavePdf = [this] { MenuItem_SavePdfClick(); },
                                         .Print = [this] { MenuItem_PrintClick(); },
                                         .Exit = [this] { MenuItem_ExitClick(); },
                                         .Compare = [this] { MenuItem_CompareClick(); },
                                         .Order = [this] { MenuItem_OrderClick(); },
                                         .Guide = [this] { MenuItem_GuideClick(); },
                                         .About = [this] { MenuItem_AboutClick(); },
                                     });
  PlaceMainWindow(*this, *menu_->Bar(), QPoint(kLeft, kTop), QSize(kClientWidth, kClientHeight));

  inputColumn_ = new QScrollArea(this);
  inputColumn_->setObjectName(QStringLiteral("ScrollBox1"));
  inputColumn_->setFixedWidth(kColumnWidth);
  inputColumn_->setFrameShape(QFrame::NoFrame);
  inputColumn_->setFocusPolicy(Qt::NoFocus);
  inputColumn_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  inputColumn_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  inputColumn_->setWidgetResizable(true);
  client->addWidget(inputColumn_);

  // The column goes into the scroll box before its controls exist: moving a filled widget
  // into it would send every control through another round of font and style updates.
  columnContent_ = new QWidget;
  columnContent_->setObjectName(QStringLiteral("ScrollBox1Content"));
  inputColumn_->setWidget(columnContent_);
  auto* column = new QVBoxLayout(columnContent_);
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(0);
  column->setSizeConstraint(QLayout::SetMinimumSize);

  BuildBuildingGroup(column);
  BuildBlockGroup(column);
  const auto addCountGroup = [&](const CountGroupDescription& description) {
    auto* group = new CountGroupBox(description, *binding_, columnContent_);
    column->addWidget(group);
    return group;
  };
  gableGroup_ = addCountGroup(kGables);
  windowGroup_ = addCountGroup(kWindows);
  doorGroup_ = addCountGroup(kDoors);
  BuildButtonPanel(column);
  column->addStretch(1);
  BuildReportBox();
  client->addWidget(reportBox_->parentWidget(), 1);
  SetTabOrder();
  AssignLayoutHints(*this);
}

void TFormCalc::BuildBuildingGroup(QVBoxLayout* column) {
  using namespace rows;
  using F = Field;
  buildingGroup_ = AddGroup(column, "GroupBox1", captions::kBuildingGroup, 125);
  QGroupBox* g = buildingGroup_;
  const QString metres = QStringLiteral("м");
  // The texts are the form's: it shows them once it is bound.
  lengthEdit_ = AddEdit(g, Name(F::Edit_b), ToQString(captions::kBuildingLength), metres, Top(0));
  widthEdit_ = AddEdit(g, Name(F::Edit_a), ToQString(captions::kBuildingWidth), metres, Top(1));
  cornerHeightEdit_ =
      AddEdit(g, Name(F::Edit_h), ToQString(captions::kCornerHeight), metres, Top(2));
  totalWallAreaBox_ = AddTotalBox(g, Name(F::CheckBox_S), Top(3), QStringLiteral("стен"));
  totalWallAreaEdit_ = AddEdit(g, Name(F::Edit_S), {}, QStringLiteral("м2"), Top(3));
  SetAccessibleName(totalWallAreaEdit_,
                    ToQString(captions::kTotalWallArea) + QStringLiteral(", м2"));
}

void TFormCalc::BuildBlockGroup(QVBoxLayout* column) {
  using namespace rows;
  using F = Field;
  using namespace captions;
  blockGroup_ = AddGroup(column, "GroupBox6", kBlockGroup, 265);
  QGroupBox* g = blockGroup_;
  const QString mm = QStringLiteral("мм");
  blockSelector_ = AddWideList(g, Name(F::ComboBox_Brick), Items(F::ComboBox_Brick), Top(0),
                               QStringLiteral("Размеры блока"));
  blockLengthEdit_ = AddEdit(g, Name(F::Edit_BrickLong), ToQString(kBlockLength), mm, Top(1));
  blockWidthEdit_ = AddEdit(g, Name(F::Edit_BrickWidth), ToQString(kBlockWidth), mm, Top(2));
  blockHeightEdit_ = AddEdit(g, Name(F::Edit_BrickHeight), ToQString(kBlockHeight), mm, Top(3));
  blockWeightEdit_ =
      AddEdit(g, Name(F::Edit_BrickWeight), ToQString(kBlockWeight), QStringLiteral("кг"), Top(4));
  blockPriceEdit_ =
      AddEdit(g, Name(F::Edit_BrickPrice), ToQString(kBlockPrice), QStringLiteral("р"), Top(5));
  // The line between the block's own data and the wall's.
  auto* line = new QFrame(g);
  line->setObjectName(QStringLiteral("Bevel1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(kCaptionX, Top(6), 284, 2);
  const int lists = Top(6) + 8;
  wallThicknessList_ = AddList(g, Name(F::ComboBox_WallThickness), ToQString(kWallThickness),
                               QStringLiteral("бл."), Items(F::ComboBox_WallThickness), lists);
  mortarJointList_ = AddList(g, Name(F::ComboBox_SolutionThickness), ToQString(kMortarJoint), mm,
                             Items(F::ComboBox_SolutionThickness), lists + kListStep);
  meshIntervalList_ = AddList(g, Name(F::ComboBox_Masonrymesh), ToQString(kMeshInterval), {},
                              Items(F::ComboBox_Masonrymesh), lists + 2 * kListStep);
}

void TFormCalc::BuildButtonPanel(QVBoxLayout* column) {
  buttonPanel_ = new QWidget(columnContent_);
  buttonPanel_->setObjectName(QStringLiteral("Panel1"));
  buttonPanel_->setFixedHeight(37);
  column->addWidget(buttonPanel_);
  calculateButton_ = new QPushButton(QStringLiteral("Расчитать"), buttonPanel_);
  calculateButton_->setObjectName(QStringLiteral("ButtonCalc"));
  calculateButton_->setGeometry(10, 8, 75, 25);
  calculateButton_->setDefault(true);
  printButton_ = new QPushButton(QStringLiteral("Печать"), buttonPanel_);
  printButton_->setObjectName(QStringLiteral("ButtonPrint"));
  printButton_->setGeometry(95, 8, 75, 25);
  // Outside a dialog a button takes Enter only as an auto-default one.
  calculateButton_->setAutoDefault(true);
  printButton_->setAutoDefault(true);
  siteLabel_ = new QLabel(buttonPanel_);
  siteLabel_->setObjectName(QStringLiteral("LabelSite"));
  siteLabel_->setText(QString::fromStdString(SiteHost()));
  siteLabel_->move(200, 13);
  siteLabel_->adjustSize();
  siteLabel_->setCursor(Qt::PointingHandCursor);
  siteLabel_->setFocusPolicy(Qt::NoFocus);
  siteLabel_->setStyleSheet(QStringLiteral("color: blue; text-decoration: none;"));
}

void TFormCalc::BuildReportBox() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("ScrollBox2"));
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, kMargin, kMargin, kMargin);
  reportBox_ = new QTextEdit(panel);
  reportBox_->setObjectName(QStringLiteral("RichEdit"));
  reportBox_->setReadOnly(true);
  reportBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  reportBox_->setAcceptRichText(false);
  reportBox_->setTabChangesFocus(true);
  reportBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  reportBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reportBox_->setLineWrapMode(QTextEdit::WidgetWidth);
  QFont reportFont = WindowFont(12);
#ifdef Q_OS_WIN
  // With ClearType off, Qt draws each glyph through GDI into an image cut to the box that
  // GetGlyphOutline reports, with no margin; where GDI draws the glyph a pixel left of that
  // box (Wine's Tahoma at 16 px), every glyph loses its left column. DirectWrite cuts the
  // image to the glyph it has drawn itself.
  reportFont.setHintingPreference(QFont::PreferVerticalHinting);
#endif
  reportBox_->setFont(reportFont);
  reportBox_->setAccessibleName(QStringLiteral("Отчёт"));
  // Its own menu, in Russian and with saving and printing; built when first asked for.
  reportBox_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(reportBox_);
}

// The column's inputs from top to bottom, then the buttons and the report; the count groups
// give their own order.
void TFormCalc::SetTabOrder() {
  QList<QWidget*> order = {
      lengthEdit_,     widthEdit_,         cornerHeightEdit_, totalWallAreaBox_, totalWallAreaEdit_,
      blockSelector_,  blockLengthEdit_,   blockWidthEdit_,   blockHeightEdit_,  blockWeightEdit_,
      blockPriceEdit_, wallThicknessList_, mortarJointList_,  meshIntervalList_};
  for (const CountGroupBox* group : {gableGroup_, windowGroup_, doorGroup_}) {
    order.append(group->TabOrder());
  }
  order.append({calculateButton_, printButton_, reportBox_});
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

}  // namespace blockcalc
