#pragma once

// The estimate as a document, named the same way by the desktop window and the page: what it
// is called (from its file's name), the title that shows it, the name a save offers, and the
// question asked before unsaved inputs are lost (a new estimate, another opened, the window or
// page closed). Each front end adds only its own part: the desktop its dialogs, folders and
// Qt's mark of unsaved changes; the page its downloads.

#include <cstddef>
#include <string>
#include <string_view>

namespace blockcalc {

// The estimate file's extension, without its dot.
inline constexpr std::string_view kEstimateExtension = "blockcalc";

struct SaveChangesWording {
  std::string Text;
  std::string_view Detail;  // what not saving means
};

// An estimate never saved (`documentName` empty) is asked about as new; one with a file, by
// the name DocumentName gives it.
SaveChangesWording SaveChangesQuestion(std::string_view documentName);

// A title that names a document: its text, and where the mark of unsaved changes goes in it
// (right after the name). A title without a document is never marked.
struct DocumentTitle {
  std::string Text;  // as shown while nothing is unsaved
  std::size_t MarkAt = std::string::npos;

  // The text with `mark` in its place ("*" while unsaved, "" otherwise); the text alone
  // where there is no place for it.
  std::string Marked(std::string_view mark) const;
};

// How a document is named, decided once for both front ends:
// - an estimate never saved has no name: the title is the program's alone, the question asks
//   about a new estimate, and a save offers «Расчёт.blockcalc»;
// - a file is named by its name without the estimate's extension, matched in any case of
//   its Latin letters («Дом.blockcalc» and «Дом.BLOCKCALC» are «Дом»); only the last
//   extension goes («дом.v2.blockcalc» is «дом.v2»);
// - a file of another extension or of none keeps its whole name («дом.txt», «дом»), so that
//   the title tells it apart from an estimate file «дом.blockcalc»;
// - a file named only by the extension («.blockcalc») keeps it too: the name is never empty
//   for a file, so the title and the question always say which file it is;
// - an empty file name is no name: such an estimate is named as one never saved;
// - a save offers the file's own name («дом.txt» too), with the extension added where it has
//   none («дом» is offered as «дом.blockcalc», as the save dialogs add it; a leading dot, which
//   hides a file, starts no extension); a file named only by the extension has no name to
//   save under and is offered as a new estimate is, never as «.blockcalc.blockcalc» (and a
//   browser would not keep a name that starts with a dot).
class DocumentName {
 public:
  // An estimate never saved.
  DocumentName() = default;
  // The estimate in the file `fileName`: its name alone, without its folder, in UTF-8.
  explicit DocumentName(std::string_view fileName);

  bool HasFile() const { return !fileName_.empty(); }
  // What the title and the question call the estimate; empty for one never saved.
  const std::string& Name() const { return name_; }
  // The file name a save offers: what "Сохранить как…" suggests, and what the page
  // downloads.
  std::string SaveName() const;
  // The title of the window or page that shows the estimate: the name first, then the base
  // title («Дом — Калькулятор полистиролбетонных блоков. Версия 1.0.0.1»); the base alone
  // without a file.
  DocumentTitle Title(std::string_view base) const;
  SaveChangesWording SaveChangesQuestion() const;

 private:
  std::string fileName_;
  std::string name_;
};

}  // namespace blockcalc
