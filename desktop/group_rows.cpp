/*
 * Builds the controls of a group's rows and places them by the header's fixed columns. Plain edits
 * and lists go through the AddRow template, which calls back here for placing, the wheel filter
 * and the labels; the wide list repeats those steps with its own columns. Labels and inputs are
 * siblings under the group, and the buddy link between them is what later naming relies on.
 */
#include "desktop/group_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace blockcalc::rows {

namespace {

QLabel* AddLabel(QWidget* parent, const QString& text, int x, int y, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(x, y, width, kHeight);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// Ignored, a wheel event goes on to the input's parents, up to the scrolling column.
class WheelOnlyWithFocus : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true keeps the input itself from handling the wheel; with the focus, the event
    // passes untouched.
    if (event->type() != QEvent::Wheel || static_cast<QWidget*>(watched)->hasFocus()) return false;
    event->ignore();
    return true;
  }
};

}  // namespace

void TakeWheelOnlyWithFocus(QWidget* input) {
  // StrongFocus still accepts Tab and clicks; other policies are left alone.
  if (input->focusPolicy() == Qt::WheelFocus) input->setFocusPolicy(Qt::StrongFocus);
  // The input owns its filter, so both are deleted together.
  input->installEventFilter(new WheelOnlyWithFocus(input));
}

void Place(QWidget* control, const char* name, int x, int y, int width) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(x, y, width, kHeight);
}

void AddRowLabels(QWidget* input, const QString& caption, const QString& unit, int y) {
  QWidget* group = input->parentWidget();
  if (!caption.isEmpty()) {
    // The buddy must be set before SetAccessibleName, which finds the caption by it.
    AddLabel(group, caption, kCaptionX, y, kCaptionWidth)->setBuddy(input);
    SetAccessibleName(input, unit.isEmpty() ? caption : caption + QStringLiteral(", ") + unit);
  }
  if (!unit.isEmpty()) AddLabel(group, unit, kUnitX, y, kUnitWidth);
}

void SetAccessibleName(QWidget* input, const QString& name) {
  input->setAccessibleName(name);
  // The input must already have a parent, and only labels directly under that parent are searched.
  for (QLabel* label : input->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == input) label->setAccessibleName(name);
  }
}

QLineEdit* AddEdit(QWidget* group, const char* name, const QString& caption, const QString& unit,
                   int y) {
  return AddRow<QLineEdit>(group, name, caption, unit, y);
}

QComboBox* AddList(QWidget* group, const char* name, const QString& caption, const QString& unit,
                   const QStringList& items, int y) {
  auto* list = AddRow<QComboBox>(group, name, caption, unit, y);
  list->addItems(items);
  return list;
}

QComboBox* AddWideList(QWidget* group, const char* name, const QStringList& items, int y,
                       const QString& accessibleName) {
  // The caption is 80 - 18 = 62 wide, ending where the list begins.
  QLabel* caption =
      AddLabel(group, QStringLiteral("Размеры"), kCaptionX, y, kWideListX - kCaptionX);
  auto* list = new QComboBox(group);
  list->addItems(items);
  Place(list, name, kWideListX, y, kWideListWidth);
  TakeWheelOnlyWithFocus(list);
  caption->setBuddy(list);
  SetAccessibleName(list, accessibleName);
  return list;
}

QCheckBox* AddTotalBox(QWidget* group, const char* name, int y, const QString& area) {
  const QString caption = QStringLiteral("Ввести общую площадь");
  auto* box = new QCheckBox(caption, group);
  // From x 18 the box ends at 194, short of the input column at 200.
  Place(box, name, kCaptionX, y, 176);
  box->setAccessibleName(caption + QLatin1Char(' ') + area);
  return box;
}

}  // namespace blockcalc::rows
