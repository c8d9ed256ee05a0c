#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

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

// What a saved report says before the report itself.
struct ReportPdfHeading {
  QString Title;  // in bold
  QDate Date;
  // The estimate's inputs, one line each, under "Исходные данные"; none: no such section.
  QStringList Inputs;
};

// Writes `report` to the open `device` as a PDF of A4 pages with margins of 20 mm: the
// heading's title in bold and its date below it, an empty line; the inputs under
// "Исходные данные" and the report under "Результаты расчёта" when there are inputs; then
// the report's lines in the document's own font, long lines wrapped, as many pages as they
// take. `report` itself is left untouched. False when the PDF could not be drawn.
bool WriteReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                    QIODevice& device);

// Saves that PDF as the file `path`, all at once: it is written to a temporary file beside
// `path`, which takes the name only once it is complete. A failure leaves nothing
// half-written and whatever `path` held before untouched, and throws SaveError, whose message
// says what could not be saved as `what` ("отчёт").
void SaveReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                   const QString& path, const QString& what = QStringLiteral("отчёт"));

// Saves a table as an A4 PDF in landscape, whole or not at all: the heading as above (inputs
// under "Исходные данные"), then the table with `header` as its first row. Throws SaveError.
void SaveTablePdf(const ReportPdfHeading& heading, const QStringList& header,
                  const QList<QStringList>& rows, const QString& path);

}  // namespace blockcalc
