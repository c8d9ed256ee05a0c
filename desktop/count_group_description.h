#pragma once

#include "catalogue/form_captions.h"
#include "form/form_fields.h"

namespace blockcalc {

// How one count group is laid out. Its inputs, their names and what they hold are the form's
// (MembersOf); the captions are the window's (catalogue/form_captions.h). (The hints are with
// the window's others.)
struct CountGroupDescription {
  enum class SizeListForm { None, Wide, Narrow };

  CountGroup Group;
  const captions::CountGroup& Captions;
  int ExpandedHeight;
  SizeListForm ListForm;  // "Размеры" is the list's caption in either form
  // The keyboard visits the height field before the width field, which is shown above it.
  bool HeightBeforeWidth;
  // What the group counts, as in "Общая площадь окон": completes the names by which a
  // screen reader knows the inputs without a caption of their own.
  const char* Counted;
};

}  // namespace blockcalc
