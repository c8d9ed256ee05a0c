/*
 * Builds one group of inputs for counted openings or gables and keeps its controls consistent. The
 * constructor lays out the rows from a description, then connects the controls' signals to the
 * box, count and size rules. The owner runs the box rule and then the count rule once after
 * construction, and restacks its column on heightChanged. Read turns the texts into numbers for a
 * calculation, while Fields and SetFields carry the sizes as text to and from an estimate file.
 */
#include "ui/count_group_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "engine/numbers.h"
#include "ui/count_field.h"
#include "ui/group_rows.h"
#include "ui/qt_text.h"

namespace blockcalc {

namespace {

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Order matters: ApplySizeRule later hands the list's index to SizeForListItem to find the size
// again.
QStringList ListItems(std::span<const PresetSize> sizes) {
  QStringList items;
  for (const std::string_view item : SizeListItems(sizes)) items.append(Text(item));
  return items;
}

}  // namespace

// The group keeps a reference to the description, not a copy, so the description must outlive it.
CountGroupBox::CountGroupBox(const CountGroupDescription& description, QWidget* parent)
    : QGroupBox(Text(description.Caption), parent), description_(description) {
  using Form = CountGroupDescription::SizeListForm;
  const CountGroupDescription& d = description;
  setObjectName(QString::fromLatin1(d.Name));
  // The group starts expanded although its count reads 0; the first ApplyCountRule collapses it.
  setFixedHeight(d.ExpandedHeight);

  const QString metres = QStringLiteral("м");
  int row = 0;
  count_ = rows::AddRow<CountField>(this, d.Count.Name, Text(d.Count.Caption), QStringLiteral("шт"),
                                    rows::Top(row++));
  const QString counted = Text(d.Counted);
  const QString sizes = QStringLiteral("Размеры ") + counted;
  if (d.ListForm == Form::Wide) {
    sizeList_ =
        rows::AddWideList(this, d.SizeList.Name, ListItems(d.Sizes), rows::Top(row++), sizes);
  } else if (d.ListForm == Form::Narrow) {
    sizeList_ = rows::AddList(this, d.SizeList.Name, QStringLiteral("Размеры"), {},
                              ListItems(d.Sizes), 0, rows::Top(row++));
    rows::SetAccessibleName(sizeList_, sizes);
  }
  // Rows are numbered before the fields are created, so width stays above height in either
  // creation order. With a size list they are rows 2 and 3 and the total is 4; without one, 1, 2
  // and 3.
  const int widthRow = row++;
  const int heightRow = row++;
  // Created in the order the keyboard visits them, which is also the default focus chain.
  if (d.HeightBeforeWidth) {
    height_ = rows::AddEdit(this, d.Height.Name, Text(d.Height.Caption), metres,
                            QStringLiteral("0"), rows::Top(heightRow));
    width_ = rows::AddEdit(this, d.Width.Name, Text(d.Width.Caption), metres, QStringLiteral("0"),
                           rows::Top(widthRow));
  } else {
    width_ = rows::AddEdit(this, d.Width.Name, Text(d.Width.Caption), metres, QStringLiteral("0"),
                           rows::Top(widthRow));
    height_ = rows::AddEdit(this, d.Height.Name, Text(d.Height.Caption), metres,
                            QStringLiteral("0"), rows::Top(heightRow));
  }
  totalBox_ = rows::AddTotalBox(this, d.TotalBox.Name, rows::Top(row), counted);
  totalField_ = rows::AddEdit(this, d.TotalField, {}, QStringLiteral("м2"), QStringLiteral("0"),
                              rows::Top(row));
  rows::SetAccessibleName(totalField_, QStringLiteral("Общая площадь %1, м2").arg(counted));

  // Connected last, so the defaults set above run no rule. The list's activated signal reports a
  // user's pick, not setCurrentIndex.
  connect(totalBox_, &QCheckBox::toggled, this, &CountGroupBox::ApplyBoxRule);
  connect(count_, &CountField::changed, this, &CountGroupBox::ApplyCountRule);
  if (sizeList_) connect(sizeList_, &QComboBox::activated, this, &CountGroupBox::ApplySizeRule);
}

// The rules must not run on a half-destroyed group: its inputs live a little longer than
// this class's part of it, and may still change (a count field losing the focus).
CountGroupBox::~CountGroupBox() {
  for (QObject* input : children()) input->disconnect(this);
}

void CountGroupBox::ApplyBoxRule() {
  rows::ApplyTotalAreaRule(totalBox_, totalField_, {count_, sizeList_, height_, width_});
}

void CountGroupBox::ApplyCountRule() {
  count_->ResetIfNotWholeNumber();
  const bool expanded = count_->Value() != 0;
  setFixedHeight(expanded ? description_.ExpandedHeight : kCollapsedHeight);
  if (sizeList_) sizeList_->setEnabled(expanded);
  height_->setEnabled(expanded);
  width_->setEnabled(expanded);
  totalBox_->setEnabled(expanded);
  // Sent on every run, even when a count going from 1 to 2 leaves the height as it was.
  emit heightChanged();
}

void CountGroupBox::ApplySizeRule() {
  if (!sizeList_) return;
  const auto size = SizeForListItem(description_.Sizes, sizeList_->currentIndex());
  if (!size) return;
  width_->setText(Text(size->Width));
  height_->setText(Text(size->Height));
}

void CountGroupBox::ResetCountIfNotWholeNumber() {
  count_->ResetIfNotWholeNumber();
}

void CountGroupBox::Read(std::int32_t& count, double& width, double& height, double& totalArea,
                         bool& useTotalArea) const {
  const auto decimal = [](const QLineEdit* edit) {
    return ParseDecimal(edit->text().toStdString());
  };
  count = count_->Value();
  width = decimal(width_);
  height = decimal(height_);
  totalArea = decimal(totalField_);
  useTotalArea = totalBox_->isChecked();
}

// A count text such as "abc" is kept as 0, but the size and area texts are kept exactly as typed.
// Without a size list the item is 0.
CountGroupValues CountGroupBox::Fields() const {
  return {count_->Value(),        sizeList_ ? sizeList_->currentIndex() : 0,
          ToUtf8(width_->text()), ToUtf8(height_->text()),
          totalBox_->isChecked(), ToUtf8(totalField_->text())};
}

void CountGroupBox::SetFields(const CountGroupValues& fields) {
  // Cleared first and ticked last, so that a tick is a real change and toggled fires. The box rule
  // then runs after the count rule, which would otherwise enable the size fields again.
  totalBox_->setChecked(false);
  count_->SetText(QString::number(fields.Count));
  if (sizeList_) sizeList_->setCurrentIndex(fields.SizeItem);
  width_->setText(ToQString(fields.Width));
  height_->setText(ToQString(fields.Height));
  totalField_->setText(ToQString(fields.TotalArea));
  totalBox_->setChecked(fields.UseTotalArea);
}

// Must match the creation order in the constructor, which sets the default focus chain.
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
