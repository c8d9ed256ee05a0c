// The window's controls and their places, at 96 dpi as the window was designed.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/count_field.h"
#include "ui/form_calc.h"
#include "ui/site.h"

namespace blockcalc {

namespace {

constexpr int kClientWidth = 828;
constexpr int kClientHeight = 567;
constexpr int kLeft = 549;
constexpr int kTop = 309;
constexpr int kColumnWidth = 389;
constexpr int kMargin = 5;

// Rows inside a group: caption at x 18, input at x 200 and 102 wide, unit at x 308.
constexpr int kCaptionX = 18;
constexpr int kCaptionWidth = 180;
constexpr int kInputX = 200;
constexpr int kInputWidth = 102;
constexpr int kUnitX = 308;
constexpr int kUnitWidth = 48;
constexpr int kWideListX = 80;
constexpr int kWideListWidth = 222;
constexpr int kRowHeight = 21;
constexpr int kFirstRow = 16;
constexpr int kRowStep = 27;
constexpr int kListStep = 25;

// Tahoma where it is installed; otherwise the sans face closest to it in width, so the
// texts fit the designed geometry.
QFont WindowFont(int points) {
  QFont font;
  font.setFamilies(
      {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(points);
  return font;
}

int Row(int index) {
  return kFirstRow + index * kRowStep;
}

QGroupBox* AddGroup(QVBoxLayout* stack, const char* name, const QString& caption, int height) {
  auto* group = new QGroupBox(caption);
  group->setObjectName(QString::fromLatin1(name));
  group->setFixedHeight(height);
  stack->addWidget(group);
  return group;
}

void AddLabel(QWidget* parent, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, kRowHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

template <typename Control>
Control* Place(Control* control, const char* name, int x, int y, int width) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, width, kRowHeight);
  return control;
}

// A caption, an input and its unit on one row.
template <typename Control>
Control* AddRow(QGroupBox* group, const char* name, const QString& caption, const QString& unit,
                int y) {
  if (!caption.isEmpty()) AddLabel(group, caption, kCaptionX, y, kCaptionWidth);
  if (!unit.isEmpty()) AddLabel(group, unit, kUnitX, y, kUnitWidth);
  return Place(new Control(group), name, kInputX, y, kInputWidth);
}

QLineEdit* AddEdit(QGroupBox* group, const char* name, const QString& caption, const QString& unit,
                   const QString& initial, int y) {
  auto* edit = AddRow<QLineEdit>(group, name, caption, unit, y);
  edit->setText(initial);
  return edit;
}

QComboBox* AddList(QGroupBox* group, const char* name, const QString& caption, const QString& unit,
                   const QStringList& items, int selected, int y) {
  auto* list = AddRow<QComboBox>(group, name, caption, unit, y);
  list->addItems(items);
  list->setCurrentIndex(selected);
  return list;
}

// A size list in the wide form: "Размеры" at the left and the list from x 80.
QComboBox* AddWideList(QGroupBox* group, const char* name, int y) {
  AddLabel(group, QStringLiteral("Размеры"), kCaptionX, y, kWideListX - kCaptionX);
  return Place(new QComboBox(group), name, kWideListX, y, kWideListWidth);
}

// The check box that switches a group to a typed total area, with its field.
QCheckBox* AddTotalBox(QGroupBox* group, const char* name, int y) {
  auto* box = new QCheckBox(QStringLiteral("Ввести общую площадь"), group);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(kCaptionX, y, 176, kRowHeight);
  return box;
}

}  // namespace

void TFormCalc::BuildLayout() {
  setObjectName(QStringLiteral("FormCalc"));
  setWindowTitle(QStringLiteral("Калькулятор полистиролбетонных блоков"));
  resize(kClientWidth, kClientHeight);
  move(kLeft, kTop);

  setFont(WindowFont(8));

  auto* client = new QHBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);

  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setFixedWidth(kColumnWidth);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setFocusPolicy(Qt::NoFocus);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  ScrollBox1->setWidgetResizable(true);
  client->addWidget(ScrollBox1);

  // The column goes into the scroll box before its controls exist: moving a filled widget
  // into it would send every control through another round of font and style updates.
  ScrollBox1Content = new QWidget;
  ScrollBox1Content->setObjectName(QStringLiteral("ScrollBox1Content"));
  ScrollBox1->setWidget(ScrollBox1Content);
  auto* stack = new QVBoxLayout(ScrollBox1Content);
  stack->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  stack->setSpacing(0);
  stack->setSizeConstraint(QLayout::SetMinimumSize);

  GroupBox1 = AddGroup(stack, "GroupBox1", QStringLiteral("Периметр ограждающих конструкций"), 125);
  Edit_b = AddEdit(GroupBox1, "Edit_b", QStringLiteral("Длина строения"), QStringLiteral("м"),
                   QStringLiteral("7"), Row(0));
  Edit_a = AddEdit(GroupBox1, "Edit_a", QStringLiteral("Ширина строения"), QStringLiteral("м"),
                   QStringLiteral("8"), Row(1));
  Edit_h = AddEdit(GroupBox1, "Edit_h", QStringLiteral("Высота конструкции по углам"),
                   QStringLiteral("м"), QStringLiteral("3"), Row(2));
  CheckBox_S = AddTotalBox(GroupBox1, "CheckBox_S", Row(3));
  Edit_S = AddEdit(GroupBox1, "Edit_S", {}, QStringLiteral("м2"), QStringLiteral("0"), Row(3));

  GroupBox6 = AddGroup(stack, "GroupBox6", QStringLiteral("Блок"), 265);
  ComboBox_Brick = AddWideList(GroupBox6, "ComboBox_Brick", Row(0));
  Edit_BrickLong = AddEdit(GroupBox6, "Edit_BrickLong", QStringLiteral("Длина"),
                           QStringLiteral("мм"), {}, Row(1));
  Edit_BrickWidth = AddEdit(GroupBox6, "Edit_BrickWidth", QStringLiteral("Ширина"),
                            QStringLiteral("мм"), {}, Row(2));
  Edit_BrickHeight = AddEdit(GroupBox6, "Edit_BrickHeight", QStringLiteral("Высота"),
                             QStringLiteral("мм"), {}, Row(3));
  Edit_BrickWeight = AddEdit(GroupBox6, "Edit_BrickWeight", QStringLiteral("Вес"),
                             QStringLiteral("кг"), {}, Row(4));
  Edit_BrickPrice = AddEdit(GroupBox6, "Edit_BrickPrice", QStringLiteral("Цена"),
                            QStringLiteral("р"), {}, Row(5));
  Bevel1 = new QFrame(GroupBox6);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(kCaptionX, Row(6), 284, 2);
  const int lists = Row(6) + 8;
  ComboBox_WallThickness = AddList(
      GroupBox6, "ComboBox_WallThickness", QStringLiteral("Толщина стен"), QStringLiteral("бл."),
      {QStringLiteral("0,5"), QStringLiteral("1"), QStringLiteral("1,5"), QStringLiteral("2"),
       QStringLiteral("2,5")},
      0, lists);
  ComboBox_SolutionThickness =
      AddList(GroupBox6, "ComboBox_SolutionThickness", QStringLiteral("Толщина раствора в кладке"),
              QStringLiteral("мм"),
              {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("10"),
               QStringLiteral("15"), QStringLiteral("20")},
              3, lists + kListStep);
  ComboBox_Masonrymesh =
      AddList(GroupBox6, "ComboBox_Masonrymesh", QStringLiteral("Кладочная сетка"), {},
              {QStringLiteral("Каждый ряд"), QStringLiteral("Через 1 ряд"),
               QStringLiteral("Через 2 ряда"), QStringLiteral("Через 3 ряда"),
               QStringLiteral("Через 4 ряда"), QStringLiteral("Через 5 рядов")},
              5, lists + 2 * kListStep);

  GroupBox_Front = AddGroup(stack, "GroupBox_Front", QStringLiteral("Фронтоны"), 125);
  CSpinEdit_FrontCount =
      AddRow<CountField>(GroupBox_Front, "CSpinEdit_FrontCount",
                         QStringLiteral("Количество фронтонов"), QStringLiteral("шт"), Row(0));
  Edit_FrontWidth = AddEdit(GroupBox_Front, "Edit_FrontWidth", QStringLiteral("Ширина фронтона"),
                            QStringLiteral("м"), QStringLiteral("0"), Row(1));
  Edit_FrontLong = AddEdit(GroupBox_Front, "Edit_FrontLong", QStringLiteral("Высота фронтона"),
                           QStringLiteral("м"), QStringLiteral("0"), Row(2));
  CheckBox_FrontS = AddTotalBox(GroupBox_Front, "CheckBox_FrontS", Row(3));
  Edit_FrontS =
      AddEdit(GroupBox_Front, "Edit_FrontS", {}, QStringLiteral("м2"), QStringLiteral("0"), Row(3));

  GroupBox_Window = AddGroup(stack, "GroupBox_Window", QStringLiteral("Оконные проемы"), 152);
  CSpinEdit_WindowCount =
      AddRow<CountField>(GroupBox_Window, "CSpinEdit_WindowCount",
                         QStringLiteral("Количество окон"), QStringLiteral("шт"), Row(0));
  ComboBox_Window = AddWideList(GroupBox_Window, "ComboBox_Window", Row(1));
  ComboBox_Window->addItems(
      {QStringLiteral("Свои размеры"), QStringLiteral("1,15 х 1,90 м Одностворчатые"),
       QStringLiteral("0,85 х 1,15 м Одностворчатые"),
       QStringLiteral("1,15 х 1,90 м Двустворчатые"), QStringLiteral("1,30 х 2,20 м Двустворчатые"),
       QStringLiteral("1,50 х 1,90 м Двустворчатые"),
       QStringLiteral("2,40 х 2,10 м Трехстворчатые")});
  Edit_WindowWidth = AddEdit(GroupBox_Window, "Edit_WindowWidth", QStringLiteral("Ширина окна"),
                             QStringLiteral("м"), QStringLiteral("0"), Row(2));
  Edit_WindowHeight = AddEdit(GroupBox_Window, "Edit_WindowHeight", QStringLiteral("Высота окна"),
                              QStringLiteral("м"), QStringLiteral("0"), Row(3));
  CheckBox_WindowS = AddTotalBox(GroupBox_Window, "CheckBox_WindowS", Row(4));
  Edit_WindowS = AddEdit(GroupBox_Window, "Edit_WindowS", {}, QStringLiteral("м2"),
                         QStringLiteral("0"), Row(4));

  GroupBox_Door = AddGroup(stack, "GroupBox_Door", QStringLiteral("Дверные проемы"), 152);
  CSpinEdit_DoorCount =
      AddRow<CountField>(GroupBox_Door, "CSpinEdit_DoorCount", QStringLiteral("Количество дверей"),
                         QStringLiteral("шт"), Row(0));
  ComboBox_Door =
      AddRow<QComboBox>(GroupBox_Door, "ComboBox_Door", QStringLiteral("Размеры"), {}, Row(1));
  ComboBox_Door->addItems({QStringLiteral("Свои размеры"), QStringLiteral("0.6 x 2"),
                           QStringLiteral("0.7 x 2"), QStringLiteral("0.8 x 2")});
  Edit_DoorWidth = AddEdit(GroupBox_Door, "Edit_DoorWidth", QStringLiteral("Ширина двери"),
                           QStringLiteral("м"), QStringLiteral("0"), Row(2));
  Edit_DoorHeight = AddEdit(GroupBox_Door, "Edit_DoorHeight", QStringLiteral("Высота двери"),
                            QStringLiteral("м"), QStringLiteral("0"), Row(3));
  CheckBox_DoorS = AddTotalBox(GroupBox_Door, "CheckBox_DoorS", Row(4));
  Edit_DoorS =
      AddEdit(GroupBox_Door, "Edit_DoorS", {}, QStringLiteral("м2"), QStringLiteral("0"), Row(4));

  // The hints of the total-area boxes belong to the layout; the others come at creation.
  CheckBox_FrontS->setToolTip(
      QStringLiteral("Если у вас фронтоны в форме трапеции, то введите их общую площадь."));
  CheckBox_WindowS->setToolTip(
      QStringLiteral("Если у вас окна разных размеров, то введите их общую площадь."));
  CheckBox_DoorS->setToolTip(
      QStringLiteral("Если у вас двери разных размеров, то введите их общую площадь."));

  Panel1 = new QWidget;
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(37);
  stack->addWidget(Panel1);
  stack->addStretch(1);
  ButtonCalc = new QPushButton(QStringLiteral("Расчитать"), Panel1);
  ButtonCalc->setObjectName(QStringLiteral("ButtonCalc"));
  ButtonCalc->setGeometry(10, 8, 75, 25);
  ButtonCalc->setDefault(true);
  ButtonPrint = new QPushButton(QStringLiteral("Печать"), Panel1);
  ButtonPrint->setObjectName(QStringLiteral("ButtonPrint"));
  ButtonPrint->setGeometry(95, 8, 75, 25);
  // Outside a dialog a button takes Enter only as an auto-default one.
  ButtonCalc->setAutoDefault(true);
  ButtonPrint->setAutoDefault(true);
  LabelSite = new QLabel(Panel1);
  LabelSite->setObjectName(QStringLiteral("LabelSite"));
  LabelSite->setText(QUrl(QString::fromUtf8(kSiteAddress)).host());
  LabelSite->move(200, 13);
  LabelSite->adjustSize();
  LabelSite->setCursor(Qt::PointingHandCursor);
  LabelSite->setFocusPolicy(Qt::NoFocus);
  LabelSite->setStyleSheet(QStringLiteral("color: blue; text-decoration: none;"));

  ScrollBox2 = new QWidget(this);
  ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
  auto* reportBox = new QVBoxLayout(ScrollBox2);
  reportBox->setContentsMargins(0, kMargin, kMargin, kMargin);
  RichEdit = new QTextEdit(ScrollBox2);
  RichEdit->setObjectName(QStringLiteral("RichEdit"));
  RichEdit->setReadOnly(true);
  RichEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  RichEdit->setAcceptRichText(false);
  RichEdit->setTabChangesFocus(true);
  RichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit->setFont(WindowFont(12));
  reportBox->addWidget(RichEdit);
  client->addWidget(ScrollBox2, 1);

  countGroups_ = {{
      {GroupBox_Front, CSpinEdit_FrontCount, nullptr, Edit_FrontWidth, Edit_FrontLong,
       CheckBox_FrontS, Edit_FrontS, 125},
      {GroupBox_Window, CSpinEdit_WindowCount, ComboBox_Window, Edit_WindowWidth, Edit_WindowHeight,
       CheckBox_WindowS, Edit_WindowS, 152},
      {GroupBox_Door, CSpinEdit_DoorCount, ComboBox_Door, Edit_DoorWidth, Edit_DoorHeight,
       CheckBox_DoorS, Edit_DoorS, 152},
  }};

  // The tab order of the design; in the window and door groups the height comes before the
  // width although it is shown below it.
  const QList<QWidget*> order = {Edit_b,
                                 Edit_a,
                                 Edit_h,
                                 CheckBox_S,
                                 Edit_S,
                                 ComboBox_Brick,
                                 Edit_BrickLong,
                                 Edit_BrickWidth,
                                 Edit_BrickHeight,
                                 Edit_BrickWeight,
                                 Edit_BrickPrice,
                                 ComboBox_WallThickness,
                                 ComboBox_SolutionThickness,
                                 ComboBox_Masonrymesh,
                                 CSpinEdit_FrontCount,
                                 Edit_FrontWidth,
                                 Edit_FrontLong,
                                 CheckBox_FrontS,
                                 Edit_FrontS,
                                 CSpinEdit_WindowCount,
                                 ComboBox_Window,
                                 Edit_WindowHeight,
                                 Edit_WindowWidth,
                                 CheckBox_WindowS,
                                 Edit_WindowS,
                                 CSpinEdit_DoorCount,
                                 ComboBox_Door,
                                 Edit_DoorHeight,
                                 Edit_DoorWidth,
                                 CheckBox_DoorS,
                                 Edit_DoorS,
                                 ButtonCalc,
                                 ButtonPrint,
                                 RichEdit};
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

}  // namespace blockcalc
