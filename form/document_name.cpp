#include "form/document_name.h"

namespace blockcalc {

namespace {

// The name a new estimate is saved under, as the menus spell the thing it is.
constexpr std::string_view kNewEstimateName = "Расчёт";

// The separator between the document's name and the program's title.
constexpr std::string_view kTitleSeparator = " — ";

char LowerLatin(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `fileName` ends in ".blockcalc", whatever the case of its letters: a Windows file
// system keeps the case a file was given and ignores it.
bool HasEstimateExtension(std::string_view fileName) {
  const std::size_t length = kEstimateExtension.size() + 1;
  if (fileName.size() < length) return false;
  const std::string_view tail = fileName.substr(fileName.size() - length);
  if (tail.front() != '.') return false;
  for (std::size_t i = 0; i < kEstimateExtension.size(); ++i) {
    if (LowerLatin(tail[i + 1]) != kEstimateExtension[i]) return false;
  }
  return true;
}

bool IsOnlyTheExtension(std::string_view fileName) {
  return HasEstimateExtension(fileName) && fileName.size() == kEstimateExtension.size() + 1;
}

std::string WithExtension(std::string_view name) {
  return std::string(name) + "." + std::string(kEstimateExtension);
}

}  // namespace

SaveChangesWording SaveChangesQuestion(std::string_view documentName) {
  if (documentName.empty()) {
    return {"Сохранить новый расчёт?", "Если не сохранить его, он будет потерян."};
  }
  return {"Сохранить изменения в расчёте «" + std::string(documentName) + "»?",
          "Если не сохранить их, они будут потеряны."};
}

std::string DocumentTitle::Marked(std::string_view mark) const {
  if (MarkAt == std::string::npos) return Text;
  std::string marked = Text;
  marked.insert(MarkAt, mark);
  return marked;
}

DocumentName::DocumentName(std::string_view fileName) : fileName_(fileName) {
  name_ = fileName_;
  // The extension goes only where a name is left before it.
  if (HasEstimateExtension(fileName) && !IsOnlyTheExtension(fileName)) {
    name_.resize(fileName.size() - kEstimateExtension.size() - 1);
  }
}

std::string DocumentName::SaveName() const {
  if (!HasFile() || IsOnlyTheExtension(fileName_)) return WithExtension(kNewEstimateName);
  // A dot first hides the file; only a dot after it starts an extension.
  if (fileName_.find('.', 1) == std::string::npos) return WithExtension(fileName_);
  return fileName_;
}

DocumentTitle DocumentName::Title(std::string_view base) const {
  if (!HasFile()) return {std::string(base)};
  return {name_ + std::string(kTitleSeparator) + std::string(base), name_.size()};
}

SaveChangesWording DocumentName::SaveChangesQuestion() const {
  return blockcalc::SaveChangesQuestion(name_);
}

}  // namespace blockcalc
