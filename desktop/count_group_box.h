#pragma once

#include <QGroupBox>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace blockcalc {

class CountField;
struct CountGroupDescription;
class FormBinding;

// A group of openings or gables as the form has it: how many, the size of one (typed, or
// picked from a size list), or instead a total area. It shows what the form says of its
// inputs, and collapses to its count row while the form has the group closed; what the user
// does to its inputs goes to the form.
class CountGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  static constexpr int kCollapsedHeight = 42;

  CountGroupBox(const CountGroupDescription& description, FormBinding& form,
                QWidget* parent = nullptr);

  int ExpandedHeight() const;
  // The group's inputs in the order the keyboard visits them.
  QList<QWidget*> TabOrder() const;

  CountField* Count() const { return count_; }
  QComboBox* SizeList() const { return sizeList_; }  // null for gables
  QLineEdit* WidthEdit() const { return width_; }
  QLineEdit* HeightEdit() const { return height_; }
  QCheckBox* TotalBox() const { return totalBox_; }
  QLineEdit* TotalField() const { return totalField_; }

 signals:
  // The group collapsed or expanded: whatever stacks it must move what lies below.
  void heightChanged();

 private:
  // The height the form's open or closed group has.
  void ShowHeight();

  const CountGroupDescription& description_;
  const FormBinding& form_;
  CountField* count_ = nullptr;
  QComboBox* sizeList_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QCheckBox* totalBox_ = nullptr;
  QLineEdit* totalField_ = nullptr;
};

}  // namespace blockcalc
