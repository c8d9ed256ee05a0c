#include "desktop/print/report_print.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <memory>

#ifdef BLOCKCALC_HAVE_CUPS
#include <cups/cups.h>
#include <dlfcn.h>
#endif

namespace blockcalc {

PrintError::PrintError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

// The page a report is printed on: the printable area, without margins of our own.
QPageLayout PrintableArea(const QPrinter& printer) {
  QPageLayout layout = printer.pageLayout();
  layout.setMode(QPageLayout::StandardMode);
  layout.setMargins(layout.minimumMargins());
  return layout;
}

// The copy that goes to paper: laid out at the printer's resolution for one page of
// `layout`, from the very edge, and wrapping every line that is wider than the page whatever
// the report box does on screen.
std::unique_ptr<QTextDocument> PageCopy(const QTextDocument& report, QPrinter& printer,
                                        const QPageLayout& layout) {
  std::unique_ptr<QTextDocument> copy(report.clone());
  copy->setDefaultFont(PaperFont(report.defaultFont()));
  copy->documentLayout()->setPaintDevice(&printer);
  copy->setDocumentMargin(0);
  QTextOption option = copy->defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy->setDefaultTextOption(option);
  copy->setPageSize(layout.paintRectPixels(printer.resolution()).size());
  return copy;
}

// Gives the printer the page layout of a print job for as long as it lasts, and the
// caller's own back afterwards.
class PrintableAreaScope {
 public:
  explicit PrintableAreaScope(QPrinter& printer)
      : printer_(printer), saved_(printer.pageLayout()), fullPage_(printer.fullPage()) {
    printer_.setFullPage(false);
    printer_.setPageLayout(PrintableArea(printer_));
  }
  PrintableAreaScope(const PrintableAreaScope&) = delete;
  PrintableAreaScope& operator=(const PrintableAreaScope&) = delete;
  ~PrintableAreaScope() {
    printer_.setPageLayout(saved_);
    printer_.setFullPage(fullPage_);
  }

 private:
  QPrinter& printer_;
  QPageLayout saved_;
  bool fullPage_;
};

// The pages the user asked for, in order, each copy in turn where the printer cannot make
// copies itself (a PDF file does not; CUPS and Windows drivers do). Pages of a range that lie
// beyond the report are left out.
QList<int> PagesToPrint(const QPrinter& printer, int pageCount) {
  const QPageRanges ranges = printer.pageRanges();
  QList<int> pages;
  for (int page = 1; page <= pageCount; ++page) {
    if (ranges.isEmpty() || ranges.contains(page)) pages.append(page);
  }
  const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
  QList<int> sheets;
  if (printer.collateCopies()) {
    for (int c = 0; c < copies; ++c) sheets.append(pages);
  } else {
    for (const int page : pages) sheets.append(QList<int>(copies, page));
  }
  return sheets;
}

// Qt hands the finished job to CUPS but drops the answer, so a job the spooler refuses would
// vanish without a word. CUPS keeps the last answer of this thread, and the hand-over is the
// last thing Qt asks it when the painter ends.
//
// The answer is read from the libcups that Qt's print plugin has loaded. Linking libcups
// directly would load it, and the TLS and Kerberos libraries under it, at every start of the
// program (about 3 MiB), for a question asked only after printing.
void CheckSpoolerAnswer() {
#ifdef BLOCKCALC_HAVE_CUPS
  void* cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!cups) return;  // Qt did not print through CUPS
  const auto lastError = reinterpret_cast<decltype(&cupsLastError)>(dlsym(cups, "cupsLastError"));
  const auto lastErrorString =
      reinterpret_cast<decltype(&cupsLastErrorString)>(dlsym(cups, "cupsLastErrorString"));
  QString message;
  const bool refused = lastError && lastErrorString && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
  if (refused) message = QString::fromUtf8(lastErrorString()).trimmed();
  dlclose(cups);
  if (refused) {
    if (message.endsWith(QLatin1Char('.'))) message.chop(1);  // the error box adds its own
    throw PrintError(message);
  }
#endif
}

// The one way a report goes to paper, whoever chose the printer: the job's name, the page set
// up without margins of our own, the text laid out for it, and the answer of the spooler.
void Print(const QTextDocument& report, const QString& jobName, QPrinter& printer,
           const QString& name) {
  printer.setDocName(jobName);
  const PrintableAreaScope area(printer);
  const std::unique_ptr<QTextDocument> copy = PageCopy(report, printer, printer.pageLayout());
  const QSizeF page = copy->pageSize();
  const QList<int> pages = PagesToPrint(printer, copy->pageCount());
  if (pages.isEmpty()) {
    throw PrintError(QStringLiteral("В отчёте нет страниц с %1 по %2")
                         .arg(printer.pageRanges().firstPage())
                         .arg(printer.pageRanges().lastPage()));
  }

  QPainter painter;
  if (!painter.begin(&printer)) {
    throw PrintError(QStringLiteral("Printing on \"%1\" could not start").arg(name));
  }
  bool pagesOut = true;
  for (qsizetype n = 0; n < pages.size(); ++n) {
    if (n > 0 && !printer.newPage()) {
      pagesOut = false;
      break;
    }
    // The layout keeps every line whole on one page. Drawing only this page's share keeps
    // the other pages' lines, which would fall off the sheet anyway, out of the file.
    const int i = pages[n] - 1;
    painter.save();
    painter.translate(0, -i * page.height());
    copy->drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
    painter.restore();
  }
  // Ending the painter closes the job and hands it to the spooler.
  const bool ended = painter.end();
  if (!pagesOut || !ended || printer.printerState() == QPrinter::Error) {
    throw PrintError(QStringLiteral("Printing on \"%1\" failed").arg(name));
  }
  if (printer.outputFormat() == QPrinter::NativeFormat) CheckSpoolerAnswer();
}

}  // namespace

// How the screen hints its glyphs is the screen's business; a printer draws text only in the
// font engine it knows, and a PDF holds outlines.
QFont PaperFont(QFont font) {
  font.setHintingPreference(QFont::PreferDefaultHinting);
  return font;
}

void PrintReport(const QTextDocument& report, const QString& jobName) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) throw PrintError(QString::fromUtf16(kNoDefaultPrinterMessage));

  QPrinter printer(info, QPrinter::HighResolution);
  const QString name = info.printerName();
  if (!printer.isValid()) throw PrintError(QStringLiteral("Printer \"%1\" is not valid").arg(name));
  Print(report, jobName, printer, name);
}

void PrintReport(const QTextDocument& report, const QString& jobName, QPrinter& printer) {
  const QString name = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                     : printer.printerName();
  if (!printer.isValid()) throw PrintError(QStringLiteral("Printer \"%1\" is not valid").arg(name));
  Print(report, jobName, printer, name);
}

int CountReportPages(const QTextDocument& report, QPrinter& printer) {
  return PageCopy(report, printer, PrintableArea(printer))->pageCount();
}

}  // namespace blockcalc
