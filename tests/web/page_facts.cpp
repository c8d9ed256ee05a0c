/*
 * Asks the page's core and the form model what the page would show, and returns the answers as
 * plain strings and structs. Functions that need a session or a form make their own, so no call
 * affects the next. The document functions open bytes saved by a fresh session, which hold the
 * start values.
 */
#include "tests/web/page_facts.h"

#include "form/estimate_form.h"
#include "form/input_hints.h"
#include "version/site_link.h"
#include "web/core/form_page.h"
#include "web/core/page_session.h"

namespace blockcalc::webtest {

std::vector<InputFacts> PageInputs() {
  std::vector<InputFacts> inputs;
  for (const web::FormGroup& group : web::FormGroups()) {
    for (const web::FormRow& row : group.Rows) {
      // A row with a box gives two entries: the box first, named by the row's Description, then
      // the input, named by its Name.
      if (row.Box) {
        inputs.push_back(
            {std::string(NameOf(*row.Box)), row.Description, std::string(HintOf(*row.Box))});
      }
      inputs.push_back({std::string(NameOf(row.Input)), row.Name, std::string(HintOf(row.Input))});
    }
  }
  return inputs;
}

std::vector<GroupFacts> PageGroups() {
  std::vector<GroupFacts> groups;
  for (const web::FormGroup& group : web::FormGroups()) {
    groups.push_back({std::string(group.Id), std::string(group.Caption)});
  }
  return groups;
}

std::string PageTitle() {
  return web::WindowTitle();
}

std::string SiteHost() {
  // Qualified, since the plain name would find this function and call it without end.
  return blockcalc::SiteHost();
}

std::string SiteLink() {
  return web::SiteLink();
}

std::string SaveQuestionState(const std::string& fileName, bool edit) {
  web::PageSession page;
  if (!fileName.empty()) {
    // The bytes come from a second session, as saving also names the session that saves.
    web::PageSession other;
    page.Open(fileName, other.Save());
  }
  if (edit) page.Type(Field::Edit_b, "11");
  return page.SaveChangesQuestion();
}

DocumentFacts PageDocument(const std::string& fileName) {
  web::PageSession page;
  DocumentFacts facts;
  facts.Opened = page.Open(fileName, web::PageSession().Save());
  page.Type(Field::Edit_b, "11");
  facts.Edited = page.SaveChangesQuestion();
  facts.SaveName = page.SaveName();
  return facts;
}

std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  // The cast relies on the fields being numbered from 0 without gaps.
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    names.emplace_back(NameOf(static_cast<Field>(i)));
  }
  return names;
}

FormInput InputAfter(const std::vector<std::string>& actions) {
  EstimateForm form;
  for (const std::string& action : actions) {
    // The first = splits the action, so later ones stay in the typed text. Without one,
    // "ComboBox_Brick#3" picks item 3; the name must be a known field.
    const std::size_t type = action.find('=');
    if (type != action.npos) {
      form.Type(*FieldNamed(action.substr(0, type)), action.substr(type + 1));
    } else {
      const std::size_t pick = action.find('#');
      form.Pick(*FieldNamed(action.substr(0, pick)), std::stoi(action.substr(pick + 1)));
    }
  }
  return {form.ReadInput(), form.Item(Field::ComboBox_Brick), form.Text(Field::Edit_BrickPrice)};
}

}  // namespace blockcalc::webtest
