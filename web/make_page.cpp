// Writes the page from its template: the form's markup, the order sheet's settings, the title,
// the maker's site and the version, all from the same C++ as the desktop window, so that the
// page opens showing the form before its script has run.
//
//   make_page TEMPLATE OUTPUT

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "comparison/comparison_table.h"
#include "version/site_link.h"
#include "version/version_text.h"
#include "web/core/form_page.h"
#include "web/core/order_page.h"

namespace {

void Replace(std::string& text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != text.npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
}

// The comparison's headings as buttons that sort by their column; "\n" breaks a heading in
// the table (a space before it joins the words where the heading is one line, on a narrow
// screen). Each heading in one line is also the label of its column's values in a block's card.
std::string ComparisonHeadings() {
  using blockcalc::ComparisonTable;
  using blockcalc::web::HtmlEscape;
  std::string html;
  for (int c = 0; c < ComparisonTable::kColumns; ++c) {
    std::string heading = HtmlEscape(ComparisonTable::Heading(c));
    Replace(heading, "\n", " <br>");
    html += "<th scope=\"col\" role=\"columnheader\" data-label=\"" +
            HtmlEscape(ComparisonTable::HeadingLine(c)) +
            "\"><button type=\"button\" data-column=\"" + std::to_string(c) + "\">" + heading +
            "</button></th>";
  }
  return html;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::cerr << "usage: make_page TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "make_page: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string page = text.str();
  using namespace blockcalc::web;
  Replace(page, "@FORM@", FormHtml());
  Replace(page, "@TITLE@", HtmlEscape(WindowTitle()));
  Replace(page, "@SITE_HOST@", HtmlEscape(blockcalc::SiteHost()));
  Replace(page, "@SITE_LINK@", HtmlEscape(SiteLink()));
  Replace(page, "@COMPARE_HEADINGS@", ComparisonHeadings());
  Replace(page, "@ORDER_SETTINGS@", OrderSettingsHtml());
  Replace(page, "@VERSION@", HtmlEscape(blockcalc::ReadVersionText()));
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::cerr << "make_page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
