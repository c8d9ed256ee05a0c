/*
 * Builds the controls of one count group from its description, binds them to the form and then
 * follows the form's state. Rows are numbered from the top as they are laid out, so a group
 * without a size list has its later rows one place higher. Each change of the form leads to
 * ShowHeight, which resizes the box and signals only when the height really differs.
 */
#include "desktop/count_group_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "desktop/count_field.h"
#include "desktop/count_group_description.h"
#include "desktop/form_binding.h"
#include "desktop/group_rows.h"
#include "desktop/qt_text.h"

namespace blockcalc {

namespace {

// The object name of a field's control, which is the field's own name (a literal's, so it
// ends in a NUL).
const char* Name(Field field) {
  return NameOf(field).data();
}

QStringList ListItems(Field list) {
  QStringList items;
  for (const std::string_view item : EstimateForm::Items(list)) items.append(ToQString(item));
  return items;
}

}  // namespace

// The description and the form are kept by reference, so both must outlive the box.
CountGroupBox::CountGroupBox(const CountGroupDescription& description, FormBinding& form,
                             QWidget* parent)
    : QGroupBox(ToQString(description.Captions.Group), parent),
      description_(description),
      form_(form) {
  using Form = CountGroupDescription::SizeListForm;
  const CountGroupDescription& d = description;
  const CountGroupMembers& m = MembersOf(d.Group);
  const captions::CountGroup& c = d.Captions;
  setObjectName(ToQString(m.Name));
  // Starting expanded means the ShowHeight call at the end changes the height only if the form has
  // the group closed.
  setFixedHeight(d.ExpandedHeight);

  const QString metres = QStringLiteral("м");
  int row = 0;
  count_ = rows::AddRow<CountField>(this, Name(m.Count), ToQString(c.Count), QStringLiteral("шт"),
                                    rows::Top(row++));
  const QString counted = QString::fromUtf8(d.Counted);
  const QString sizes = QStringLiteral("Размеры ") + counted;
  if (d.ListForm == Form::Wide) {
    sizeList_ =
        rows::AddWideList(this, Name(*m.SizeList), ListItems(*m.SizeList), rows::Top(row++), sizes);
  } else if (d.ListForm == Form::Narrow) {
    sizeList_ = rows::AddList(this, Name(*m.SizeList), ToQString(captions::kSizeList), {},
                              ListItems(*m.SizeList), rows::Top(row++));
    rows::SetAccessibleName(sizeList_, sizes);
  }
  // Both rows are reserved before either field is created, so the creation order below cannot move
  // them. With a size list the width is in row 2 and the height in row 3; without one, in rows 1
  // and 2.
  const int widthRow = row++;
  const int heightRow = row++;
  const auto addWidth = [&] {
    width_ = rows::AddEdit(this, Name(m.Width), ToQString(c.Width), metres, rows::Top(widthRow));
  };
  const auto addHeight = [&] {
    height_ =
        rows::AddEdit(this, Name(m.Height), ToQString(c.Height), metres, rows::Top(heightRow));
  };
  // Created in the order the keyboard visits them, which is also the default focus chain.
  if (d.HeightBeforeWidth) {
    addHeight();
    addWidth();
  } else {
    addWidth();
    addHeight();
  }
  // The total's check box and field share the last row, so row is not advanced between them.
  totalBox_ = rows::AddTotalBox(this, Name(m.TotalBox), rows::Top(row), counted);
  totalField_ = rows::AddEdit(this, Name(m.TotalField), {}, QStringLiteral("м2"), rows::Top(row));
  rows::SetAccessibleName(totalField_, ToQString(c.TotalArea) + QStringLiteral(", м2"));

  form.Bind(m.Count, count_);
  // With the list form None, sizeList_ stays null and the optional m.SizeList is not read; the
  // other two forms need a group that has one.
  if (sizeList_) form.Bind(*m.SizeList, sizeList_);
  form.Bind(m.Width, width_);
  form.Bind(m.Height, height_);
  form.Bind(m.TotalBox, totalBox_);
  form.Bind(m.TotalField, totalField_);
  connect(&form, &FormBinding::changed, this, &CountGroupBox::ShowHeight);
  ShowHeight();
}

void CountGroupBox::ShowHeight() {
  const int height =
      form_.Form().Expanded(description_.Group) ? description_.ExpandedHeight : kCollapsedHeight;
  // A fixed height sets both limits, so both are compared. Without this return every change of the
  // form would emit heightChanged.
  if (maximumHeight() == height && minimumHeight() == height) return;
  setFixedHeight(height);
  emit heightChanged();
}

int CountGroupBox::ExpandedHeight() const {
  return description_.ExpandedHeight;
}

// Repeats the constructor's creation order; a change to one needs the same change to the other.
QList<QWidget*> CountGroupBox::TabOrder() const {
  QList<QWidget*> order{count_};
  if (sizeList_) order.append(sizeList_);
  if (description_.HeightBeforeWidth) {
    order.append({height_, width_});
  } else {
    order.append({width_, height_});
  }
  order.append({totalBox_, totalField_});
  return order;
}

}  // namespace blockcalc
