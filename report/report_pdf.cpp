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
#include <QTextTable>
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

// A4 in the given orientation, with the program's margins, titled for the estimate.
void SetUpPages(QPdfWriter& writer, const ReportPdfHeading& heading,
                QPageLayout::Orientation orientation) {
  writer.setTitle(heading.Title);
  writer.setCreator(heading.Title);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
}

}  // namespace

bool WriteReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                    QIODevice& device) {
  QPdfWriter writer(&device);
  SetUpPages(writer, heading, QPageLayout::Portrait);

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

namespace {

// The bytes as the file `path`, or SaveError saying about what and why not.
void SaveBytes(const QByteArray& bytes, const QString& what, const QString& path) {
  try {
    WriteWholeFile(std::filesystem::path(path.toStdU16String()),
                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const WholeFileError& e) {
    throw SaveError(QStringLiteral("Не удалось сохранить %1 в файл «%2»: %3")
                        .arg(what, path, QString::fromUtf8(e.what())));
  }
}

}  // namespace

void SaveTablePdf(const ReportPdfHeading& heading, const QStringList& header,
                  const QList<QStringList>& rows, const QString& path) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    SetUpPages(writer, heading, QPageLayout::Landscape);
    QTextDocument page;
    page.documentLayout()->setPaintDevice(&writer);
    QFont font;
    font.setPointSize(8);
    page.setDefaultFont(font);
    page.setDocumentMargin(0);
    QTextDocument none;
    BuildPage(page, none, heading);
    QTextCursor cursor(&page);
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorder(0.5);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // The first column names a block and gets room for it; the numbers share the rest.
    QList<QTextLength> widths;
    if (header.size() > 1) {
      const qreal name = 15;
      widths.append(QTextLength(QTextLength::PercentageLength, name));
      for (qsizetype c = 1; c < header.size(); ++c) {
        widths.append(QTextLength(QTextLength::PercentageLength,
                                  (100 - name) / static_cast<qreal>(header.size() - 1)));
      }
      format.setColumnWidthConstraints(widths);
    }
    QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 1,
                                           static_cast<int>(header.size()), format);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int c = 0; c < header.size(); ++c)
      table->cellAt(0, c).firstCursorPosition().insertText(header[c], bold);
    for (int r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < header.size() && c < rows[r].size(); ++c) {
        table->cellAt(r + 1, c).firstCursorPosition().insertText(rows[r][c]);
      }
    }
    page.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    page.print(&writer);
  }
  if (pdf.data().isEmpty()) {
    throw SaveError(QStringLiteral("Не удалось сохранить таблицу в файл «%1»: PDF не удалось "
                                   "сформировать")
                        .arg(path));
  }
  SaveBytes(pdf.data(), QStringLiteral("таблицу"), path);
}

void SaveReportPdf(const QTextDocument& report, const ReportPdfHeading& heading,
                   const QString& path) {
  // Made in memory first: a file is written only once the whole PDF exists.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  if (!WriteReportPdf(report, heading, pdf)) {
    throw SaveError(QStringLiteral("Не удалось сохранить отчёт в файл «%1»: PDF не удалось "
                                   "сформировать")
                        .arg(path));
  }
  SaveBytes(pdf.data(), QStringLiteral("отчёт"), path);
}

}  // namespace blockcalc
