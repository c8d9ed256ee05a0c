#pragma once

#include <QFont>
#include <QString>
#include <stdexcept>

class QPrinter;
class QTextDocument;

namespace blockcalc {

// The message for a machine without a default printer; the window adds the full stop.
inline constexpr char16_t kNoDefaultPrinterMessage[] =
    u"There is no default printer currently selected";

// A report that could not be printed. message() is what the error box shows before its full
// stop; what() holds the same text in UTF-8.
class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const QString& message);
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// Sends the whole of `report` to the system's default printer as one job named `jobName`,
// with no dialog and no preview. The text fills the printable area of each page in the
// document's own font and paragraphs, without margins of its own, long lines wrapped, as many
// pages as it takes; an empty document still makes one job with one empty page. The job has
// been handed to the spooler when the call returns. `report` itself is left untouched.
//
// Throws PrintError with kNoDefaultPrinterMessage when there is no default printer; with a
// message naming the printer when it is not usable or painting on it cannot start or fails;
// and with the spooler's own message (CUPS's, in the user's language) when it refuses the job.
void PrintReport(const QTextDocument& report, const QString& jobName);

// The same on a printer the user has set up in the print dialog: the printer, output file,
// paper, page range and number of copies it holds are used, the layout is the one above.
// Where the printer cannot make copies itself (a PDF file), each copy is printed in turn.
// Throws PrintError as above, and when the page range holds no page of the report.
void PrintReport(const QTextDocument& report, const QString& jobName, QPrinter& printer);

// The report's font as it goes on paper or into a PDF: the screen's hinting left out.
QFont PaperFont(QFont font);

// How many pages `report` takes on `printer`, laid out as the functions above lay it out.
// The printer's own settings are left as they are; so are they after printing.
int CountReportPages(const QTextDocument& report, QPrinter& printer);

}  // namespace blockcalc
