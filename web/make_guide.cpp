// Writes the site's page of the user's guide: the guide's HTML, which cmark-gfm makes from
// docs/guide.md, in the page's template, with an id on every heading for the contents to link
// to (the anchors the program's guide window gives the same headings) and the calculator's
// own Content-Security-Policy, taken from its page.
//
//   make_guide CALCULATOR_PAGE TEMPLATE GUIDE_HTML OUTPUT

#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

#include "guide/guide.h"
#include "version/version_text.h"
#include "web/core/form_page.h"
#include "web/core/page_session.h"

namespace {

bool Read(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream whole;
  whole << in.rdbuf();
  text = whole.str();
  return static_cast<bool>(in);
}

void Replace(std::string& text, const std::string& mark, const std::string& by) {
  for (std::size_t at = text.find(mark); at != text.npos; at = text.find(mark, at + by.size())) {
    text.replace(at, mark.size(), by);
  }
}

// A heading's text as the reader sees it: its markup left out, the characters cmark-gfm
// escapes given back.
std::string HeadingText(std::string html) {
  html = std::regex_replace(html, std::regex("<[^>]*>"), "");
  Replace(html, "&lt;", "<");
  Replace(html, "&gt;", ">");
  Replace(html, "&quot;", "\"");
  Replace(html, "&#39;", "'");
  Replace(html, "&amp;", "&");
  return html;
}

// Each heading with the id of its section; also the first heading's text.
std::string NameSections(const std::string& html, std::string& firstHeading) {
  static const std::regex heading("<h([1-6])>([\\s\\S]*?)</h\\1>");
  blockcalc::SectionAnchors anchors;
  std::string named;
  auto last = html.cbegin();
  for (std::sregex_iterator it(html.begin(), html.end(), heading), end; it != end; ++it) {
    const std::smatch& m = *it;
    const std::string text = HeadingText(m[2].str());
    if (firstHeading.empty()) firstHeading = text;
    named.append(last, m[0].first);
    named += "<h" + m[1].str() + " id=\"" + blockcalc::web::HtmlEscape(anchors.Next(text)) + "\">" +
             m[2].str() + "</h" + m[1].str() + ">";
    last = m[0].second;
  }
  named.append(last, html.cend());
  return named;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 5) {
    std::cerr << "usage: make_guide CALCULATOR_PAGE TEMPLATE GUIDE_HTML OUTPUT\n";
    return 2;
  }
  std::string calculator, page, guide;
  for (const auto& [path, text] : {std::pair<const char*, std::string*>{argv[1], &calculator},
                                   {argv[2], &page},
                                   {argv[3], &guide}}) {
    if (!Read(path, *text)) {
      std::cerr << "make_guide: cannot read " << path << "\n";
      return 1;
    }
  }
  std::smatch policy;
  if (!std::regex_search(calculator, policy,
                         std::regex("<meta http-equiv=\"Content-Security-Policy\"[^>]*>"))) {
    std::cerr << "make_guide: " << argv[1] << " has no Content-Security-Policy\n";
    return 1;
  }
  std::string firstHeading;
  const std::string named = NameSections(guide, firstHeading);
  if (firstHeading.empty()) {
    std::cerr << "make_guide: " << argv[3] << " has no heading\n";
    return 1;
  }
  using blockcalc::web::HtmlEscape;
  Replace(page, "@POLICY@", policy.str());
  Replace(page, "@TITLE@",
          HtmlEscape(std::string(blockcalc::kGuideName) + " — " +
                     std::string(blockcalc::web::kProgramName)));
  Replace(page, "@PROGRAM@", HtmlEscape(blockcalc::web::kProgramName));
  Replace(page, "@VERSION@", HtmlEscape(blockcalc::ReadVersionText()));
  Replace(page, "@GUIDE@", named);
  std::ofstream out(argv[4], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::cerr << "make_guide: cannot write " << argv[4] << "\n";
    return 1;
  }
  return 0;
}
