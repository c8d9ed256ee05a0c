#pragma once

#include <QString>
#include <stdexcept>

class QDate;
class QIODevice;
class QTextDocument;

namespace blockcalc {

// A report that could not be saved. message() is what the error box shows before its full
// stop: the file and the reason; what() holds the same text in UTF-8.
class SaveError : public std::runtime_error {
 public:
  explicit SaveError(const QString& message);
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Writes `report` to the open `device` as a PDF of A4 pages with margins of 20 mm: a heading
// of `title` in bold and `date` below it, an empty line, then the report's lines in the
// document's own font, long lines wrapped, as many pages as they take. `report` itself is
// left untouched. False when the PDF could not be drawn.
bool WriteReportPdf(const QTextDocument& report, const QString& title, const QDate& date,
                    QIODevice& device);

// Saves that PDF as the file `path`, all at once: it is written to a temporary file beside
// `path`, which takes the name only once it is complete. A failure leaves nothing
// half-written and whatever `path` held before untouched, and throws SaveError.
void SaveReportPdf(const QTextDocument& report, const QString& title, const QDate& date,
                   const QString& path);

}  // namespace blockcalc
