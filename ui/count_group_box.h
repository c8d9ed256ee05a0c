#pragma once

#include <QGroupBox>
#include <QList>

#include <cstdint>
#include <span>

#include "catalogue/preset_sizes.h"
#include "estimate_file/estimate_file.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace blockcalc {

class CountField;

// What sets one count group apart from the others. Texts are UTF-8. (The hints are with the
// window's others, in form_hints.cpp.)
struct CountGroupDescription {
  struct Input {
    const char* Name;
    const char* Caption;
  };
  enum class SizeListForm { None, Wide, Narrow };

  const char* Name;
  const char* Caption;
  int ExpandedHeight;
  Input Count;
  SizeListForm ListForm;
  Input SizeList;  // "Размеры" is its caption in either form
  std::span<const PresetSize> Sizes;
  Input Width;
  Input Height;
  // The keyboard visits the height field before the width field, which is shown above it.
  bool HeightBeforeWidth;
  Input TotalBox;  // its caption is always "Ввести общую площадь"
  const char* TotalField;
  // What the group counts, as in "Общая площадь окон": completes the names by which a
  // screen reader knows the inputs without a caption of their own.
  const char* Counted;
};

// A group of openings or gables: how many, the size of one (typed, or picked from a size
// list), or instead a total area. It collapses to its count row while the count is 0, and
// keeps its inputs consistent by three rules. The rules keep no state: each reads the
// controls as they are when it runs.
class CountGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  static constexpr int kCollapsedHeight = 42;

  explicit CountGroupBox(const CountGroupDescription& description, QWidget* parent = nullptr);
  ~CountGroupBox() override;

  // A ticked box enables the total field and disables what the total replaces.
  void ApplyBoxRule();
  // A count of 0 collapses the group to its count row and disables what is cut off; any
  // other count, a negative one included, expands it. Reading the count resets a text that
  // is no whole number to "0", which runs this rule once more from inside.
  void ApplyCountRule();
  // A picked size writes its width and height; "Свои размеры" writes nothing.
  void ApplySizeRule();

  // A count that is no whole number becomes "0", as reading it for a calculation does.
  void ResetCountIfNotWholeNumber();

  // What a calculation reads from the group, whether the inputs are enabled or not: the count
  // (0 for a text that is no whole number), the size of one piece, the total area and whether
  // the total counts.
  void Read(std::int32_t& count, double& width, double& height, double& totalArea,
            bool& useTotalArea) const;

  // What the group shows, as an estimate file keeps it.
  CountGroupValues Fields() const;
  // Shows `fields` as a user would have set them, the rules running as they would: the box
  // cleared first, then the count, the size list's item (which fills nothing), the texts,
  // and the box ticked last.
  void SetFields(const CountGroupValues& fields);

  int ExpandedHeight() const { return description_.ExpandedHeight; }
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
  const CountGroupDescription& description_;
  CountField* count_ = nullptr;
  QComboBox* sizeList_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QCheckBox* totalBox_ = nullptr;
  QLineEdit* totalField_ = nullptr;
};

}  // namespace blockcalc
