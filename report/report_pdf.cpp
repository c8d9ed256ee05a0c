#include "report/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDate>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include <filesystem>
#include <string_view>

#include "files/whole_file.h"
#include "report/report_print.h"

namespace blockcalc {

SaveError::SaveError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

namespace {

constexpr qreal kMarginMm = 20;

// The heading, then the report as the box holds it, laid out for the writer's pages.
void BuildPage(QTextDocument& page, const QTextDocument& report, const ReportPdfHeading& heading) {
  page.setDefaultFont(PaperFont(report.defaultFont()));
  QTextOption option = page.defaultTextOption();
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  page.setDefaultTextOption(option);
  page.setDocumentMargin(0);

  QTextCursor cursor(&page);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  const auto line = [&cursor](const QString& text, const QTextCharFormat& format) {
    cursor.insertText(text, format);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
  };
  line(heading.Title, bold);
  line(heading.Date.toString(QStringLiteral("dd.MM.yyyy")), {});
  line({}, {});
  if (!heading.Inputs.isEmpty()) {
    line(QStringLiteral("Исходные данные"), bold);
    for (const QString& input : heading.Inputs) line(input, {});
    line({}, {});
    line(QStringLiteral("Результаты расчёта"), bold);
  }
  cursor.insertFragment(QTextDocumentFragment(&report));
}

// Draws the lines that the layout put on page `index`, each on its page alone. Drawing the
// whole document clipped to the page would also put the edges of the pages before and after
// into the file: unseen, but found by every search and copy in the PDF.
void DrawPage(const QTextDocument& page, QPainter& painter, int index) {
  const qreal height = page.pageSize().height();
  for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
    const QPointF origin = page.documentLayout()->blockBoundingRect(block).topLeft();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      // Half a device pixel absorbs rounding in a line that starts right at the page's top.
      if (qFloor((origin.y() + line.y() + 0.5) / height) != index) continue;
      line.draw(&painter, origin - QPointF(0, index * height));
    }
  }
}

}  // namespace

bool WriteReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                    QIODevice& device) {
  QPdfWriter writer(&device);
  writer.setTitle(heading.Title);
  writer.setCreator(heading.Title);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));

  QTextDocument page;
  page.documentLayout()->setPaintDevice(&writer);
  BuildPage(page, report, heading);
  const QSizeF size = writer.pageLayout().paintRectPixels(writer.resolution()).size();
  page.setPageSize(size);

  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const int pageCount = page.pageCount();
  for (int i = 0; i < pageCount; ++i) {
    if (i > 0 && !writer.newPage()) return false;
    DrawPage(page, painter, i);
  }
  return painter.end();
}

void SaveReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                   const QString& path) {
  const auto failed = [&path](const QString& reason) {
    return SaveError(
        QStringLiteral("Не удалось сохранить отчёт в файл «%1»: %2").arg(path, reason));
  };
  // Made in memory first: a file is written only once the whole PDF exists.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  if (!WriteReportPdf(report, heading, pdf)) {
    throw failed(QStringLiteral("PDF не удалось сформировать"));
  }
  try {
    WriteWholeFile(std::filesystem::path(path.toStdU16String()),
                   std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.size())));
  } catch (const WholeFileError& e) {
    throw failed(QString::fromUtf8(e.what()));
  }
}

}  // namespace blockcalc
