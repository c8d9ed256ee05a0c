// The rules that keep the inputs consistent: which fields are enabled, which groups are
// collapsed, and which fixed sizes a size list writes. They keep no state; each reads the
// controls as they are when it runs.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>

#include <array>

#include "ui/count_field.h"
#include "ui/form_calc.h"

namespace blockcalc {

namespace {

struct Size {
  const char* width;
  const char* height;
};

// Item k of a size list writes row k - 1; "Свои размеры" (item 0) writes nothing.
constexpr std::array<Size, 6> kWindowSizes{{{"1.15", "1.90"},
                                            {"0.85", "1.15"},
                                            {"1.15", "1.90"},
                                            {"1.30", "2.20"},
                                            {"1.50", "1.90"},
                                            {"2.40", "2.10"}}};
constexpr std::array<Size, 3> kDoorSizes{{{"0.6", "2"}, {"0.7", "2"}, {"0.8", "2"}}};

template <std::size_t N>
void WriteSize(const std::array<Size, N>& sizes, int index, QLineEdit* width, QLineEdit* height) {
  if (index < 1 || index > static_cast<int>(N)) return;
  const Size& size = sizes[static_cast<std::size_t>(index - 1)];
  width->setText(QString::fromLatin1(size.width));
  height->setText(QString::fromLatin1(size.height));
}

}  // namespace

// A ticked box enables the total field and disables what the total replaces.
void TFormCalc::ApplyBoxRule(const CountGroup& g) {
  const bool total = g.totalBox->isChecked();
  g.totalField->setEnabled(total);
  g.count->setEnabled(!total);
  if (g.sizeList) g.sizeList->setEnabled(!total);
  g.height->setEnabled(!total);
  g.width->setEnabled(!total);
}

// A count of 0 collapses the group to its count row and disables what is cut off; any other
// count, a negative one included, expands it.
void TFormCalc::ApplyCountRule(const CountGroup& g) {
  const bool expanded = g.count->value() != 0;
  g.group->setFixedHeight(expanded ? g.expandedHeight : kCollapsedHeight);
  if (g.sizeList) g.sizeList->setEnabled(expanded);
  g.height->setEnabled(expanded);
  g.width->setEnabled(expanded);
  g.totalBox->setEnabled(expanded);
  RealignColumn();
}

// The blocks below a resized group move at once, and the column's scroll range follows.
void TFormCalc::RealignColumn() {
  ScrollBox1Content->layout()->activate();
  ScrollBox1Content->adjustSize();
}

void TFormCalc::CheckBox_SClick() {
  const bool total = CheckBox_S->isChecked();
  Edit_S->setEnabled(total);
  Edit_b->setEnabled(!total);
  Edit_a->setEnabled(!total);
  Edit_h->setEnabled(!total);
}

void TFormCalc::CheckBox_FrontSClick() {
  ApplyBoxRule(countGroups_[0]);
}
void TFormCalc::CheckBox_WindowSClick() {
  ApplyBoxRule(countGroups_[1]);
}
void TFormCalc::CheckBox_DoorSClick() {
  ApplyBoxRule(countGroups_[2]);
}

void TFormCalc::CSpinEdit_FrontCountChange() {
  ApplyCountRule(countGroups_[0]);
}
void TFormCalc::CSpinEdit_WindowCountChange() {
  ApplyCountRule(countGroups_[1]);
}
void TFormCalc::CSpinEdit_DoorCountChange() {
  ApplyCountRule(countGroups_[2]);
}

void TFormCalc::ComboBox_WindowChange() {
  WriteSize(kWindowSizes, ComboBox_Window->currentIndex(), Edit_WindowWidth, Edit_WindowHeight);
}

void TFormCalc::ComboBox_DoorChange() {
  WriteSize(kDoorSizes, ComboBox_Door->currentIndex(), Edit_DoorWidth, Edit_DoorHeight);
}

// The wall thickness is only read by the calculation; picking one changes no other control.
void TFormCalc::ComboBox_WallThicknessChange() {}

}  // namespace blockcalc
