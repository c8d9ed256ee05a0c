#pragma once

// What the page's core says of the form, in plain data, for the test that holds it against
// the window: the window's headers declare some of the form model's constants again, so the
// two are kept in translation units of their own.

#include <string>
#include <utility>
#include <vector>

#include "engine/estimate.h"

namespace blockcalc::webtest {

struct InputFacts {
  std::string Control;  // the control's name
  std::string Name;     // what a screen reader calls it
  std::string Hint;
};

struct GroupFacts {
  std::string Id;
  std::string Caption;
};

// Every input of the page, and its groups.
std::vector<InputFacts> PageInputs();
std::vector<GroupFacts> PageGroups();
// The page's title, and the maker's site as its link shows it and opens it.
std::string PageTitle();
std::string SiteHost();
std::string SiteLink();

// The page's state as its core answers before the inputs are replaced (SaveChangesQuestion),
// with the start values opened from the file `fileName` (none for an estimate never saved)
// and then, if `edit`, the building's length typed.
std::string SaveQuestionState(const std::string& fileName, bool edit);

// The page's document in the file `fileName`, holding the start values: its state as opened,
// its state as asked before the inputs are replaced once the building's length is typed, and
// the name a save offers.
struct DocumentFacts {
  std::string Opened;
  std::string Edited;
  std::string SaveName;
};
DocumentFacts PageDocument(const std::string& fileName);

// The controls' names in the form model's order.
std::vector<std::string> FieldNames();

// The estimate the form model holds after `actions`: "Edit_b=10" types, "ComboBox_Brick#3"
// picks.
struct FormInput {
  EstimateInput In;
  int BlockItem = 0;
  std::string OwnPrice;
};
FormInput InputAfter(const std::vector<std::string>& actions);

}  // namespace blockcalc::webtest
