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
#include <QUrl>
#include <QVBoxLayout>

#include <span>
#include <string_view>

#include "catalogue/masonry_lists.h"
#include "catalogue/preset_sizes.h"
#include "ui/count_field.h"
#include "ui/count_group_box.h"
#include "ui/form_calc.h"
#include "ui/group_rows.h"
#include "ui/site.h"
#include "ui/window_placement.h"

namespace blockcalc {

namespace {

constexpr int kClientWidth = 828;
constexpr int kClientHeight = 567;
constexpr int kLeft = 549;
constexpr int kTop = 309;
constexpr int kColumnWidth = 389;
constexpr int kMargin = 5;

using Form = CountGroupDescription::SizeListForm;

const CountGroupDescription kGables{
    "GroupBox_Front",
    "Фронтоны",
    125,
    {"CSpinEdit_FrontCount", "Количество фронтонов"},
    Form::None,
    {},
    {},
    {"Edit_FrontWidth", "Ширина фронтона"},
    {"Edit_FrontLong", "Высота фронтона"},
    false,
    {"CheckBox_FrontS", nullptr},
    "Edit_FrontS",
    "фронтонов",
};

const CountGroupDescription kWindows{
    "GroupBox_Window",
    "Оконные проемы",
    152,
    {"CSpinEdit_WindowCount", "Количество окон"},
    Form::Wide,
    {"ComboBox_Window", nullptr},
    kWindowSizes,
    {"Edit_WindowWidth", "Ширина окна"},
    {"Edit_WindowHeight", "Высота окна"},
    true,
    {"CheckBox_WindowS", nullptr},
    "Edit_WindowS",
    "окон",
};

const CountGroupDescription kDoors{
    "GroupBox_Door",
    "Дверные проемы",
    152,
    {"CSpinEdit_DoorCount", "Количество дверей"},
    Form::Narrow,
    {"ComboBox_Door", nullptr},
    kDoorSizes,
    {"Edit_DoorWidth", "Ширина двери"},
    {"Edit_DoorHeight", "Высота двери"},
    true,
    {"CheckBox_DoorS", nullptr},
    "Edit_DoorS",
    "дверей",
};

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

QStringList Items(std::span<const std::string_view> items) {
  QStringList texts;
  for (const std::string_view item : items) {
    texts.append(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
  }
  return texts;
}

QGroupBox* AddGroup(QVBoxLayout* column, const char* name, const QString& caption, int height) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(QString::fromLatin1(name));
  group->setFixedHeight(height);
  column->addWidget(group);
  return group;
}

}  // namespace

void TFormCalc::BuildLayout() {
  setObjectName(QStringLiteral("FormCalc"));
  setWindowTitle(QStringLiteral("Калькулятор полистиролбетонных блоков"));
  move(kLeft, kTop);
  setFont(WindowFont(8));

  auto* client = new QHBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  // Above the client area, which keeps its size: the window grows by the bar's height.
  BuildMenuBar(client);
  // The bar's height is final only once the window is shown and its fonts are settled; the
  // window remembers the height it made room for, so that a later change grows it by the rest.
  // Until the bar is laid out, its size hint is the best guess.
  const auto designed = [this] {
    if (barHeight_ == 0) barHeight_ = menuBar_->sizeHint().height();
    return QSize(kClientWidth, kClientHeight + barHeight_);
  };
  resize(designed());
  PlaceOnScreenWhenShown(*this, QPoint(kLeft, kTop), designed);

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
    auto* group = new CountGroupBox(description, columnContent_);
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
  AssignLayoutHints();
}

void TFormCalc::BuildBuildingGroup(QVBoxLayout* column) {
  using namespace rows;
  buildingGroup_ =
      AddGroup(column, "GroupBox1", QStringLiteral("Периметр ограждающих конструкций"), 125);
  QGroupBox* g = buildingGroup_;
  const QString metres = QStringLiteral("м");
  lengthEdit_ =
      AddEdit(g, "Edit_b", QStringLiteral("Длина строения"), metres, QStringLiteral("7"), Top(0));
  widthEdit_ =
      AddEdit(g, "Edit_a", QStringLiteral("Ширина строения"), metres, QStringLiteral("8"), Top(1));
  cornerHeightEdit_ = AddEdit(g, "Edit_h", QStringLiteral("Высота конструкции по углам"), metres,
                              QStringLiteral("3"), Top(2));
  totalWallAreaBox_ = AddTotalBox(g, "CheckBox_S", Top(3), QStringLiteral("стен"));
  totalWallAreaEdit_ = AddEdit(g, "Edit_S", {}, QStringLiteral("м2"), QStringLiteral("0"), Top(3));
  SetAccessibleName(totalWallAreaEdit_, QStringLiteral("Общая площадь стен, м2"));
}

void TFormCalc::BuildBlockGroup(QVBoxLayout* column) {
  using namespace rows;
  blockGroup_ = AddGroup(column, "GroupBox6", QStringLiteral("Блок"), 265);
  QGroupBox* g = blockGroup_;
  const QString mm = QStringLiteral("мм");
  blockSelector_ = AddWideList(g, "ComboBox_Brick", {}, Top(0), QStringLiteral("Размеры блока"));
  blockLengthEdit_ = AddEdit(g, "Edit_BrickLong", QStringLiteral("Длина"), mm, {}, Top(1));
  blockWidthEdit_ = AddEdit(g, "Edit_BrickWidth", QStringLiteral("Ширина"), mm, {}, Top(2));
  blockHeightEdit_ = AddEdit(g, "Edit_BrickHeight", QStringLiteral("Высота"), mm, {}, Top(3));
  blockWeightEdit_ =
      AddEdit(g, "Edit_BrickWeight", QStringLiteral("Вес"), QStringLiteral("кг"), {}, Top(4));
  blockPriceEdit_ =
      AddEdit(g, "Edit_BrickPrice", QStringLiteral("Цена"), QStringLiteral("р"), {}, Top(5));
  // The line between the block's own data and the wall's.
  auto* line = new QFrame(g);
  line->setObjectName(QStringLiteral("Bevel1"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setGeometry(kCaptionX, Top(6), 284, 2);
  const int lists = Top(6) + 8;
  wallThicknessList_ = AddList(g, "ComboBox_WallThickness", QStringLiteral("Толщина стен"),
                               QStringLiteral("бл."), Items(kWallThicknessItems), 0, lists);
  mortarJointList_ =
      AddList(g, "ComboBox_SolutionThickness", QStringLiteral("Толщина раствора в кладке"), mm,
              Items(kMortarJointItems), 3, lists + kListStep);
  meshIntervalList_ = AddList(g, "ComboBox_Masonrymesh", QStringLiteral("Кладочная сетка"), {},
                              Items(kMeshIntervalItems), 5, lists + 2 * kListStep);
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
  siteLabel_->setText(QUrl(QString::fromUtf8(kSiteAddress)).host());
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
