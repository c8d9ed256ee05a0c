#include "desktop/print/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <string_view>

#include "desktop/print/report_print.h"
#include "files/whole_file.h"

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
// Around the text of a table's cell, in pixels at 96 dpi: the layout scales it to the device.
constexpr qreal kCellPadding = 3;

// The last cell of a row that holds a text; the empty ones after it are merged into it, so a
// text that stands for the whole row (a fault) runs across them.
int LastFilledCell(const QStringList& row) {
  int last = static_cast<int>(row.size()) - 1;
  while (last > 0 && row[last].isEmpty()) --last;
  return last;
}

struct TableColumns {
  qreal PointSize = 8;
  QList<QTextLength> Widths;
};

// Widths in which no word breaks: each column is at least as wide as its widest word, the
// heading's in bold (the first column's texts whole), and the rest of the line is shared in
// proportion. Where the words alone are wider than the line, the font is made smaller until they
// fit.
TableColumns FitTableColumns(const QStringList& header, const QList<QStringList>& rows,
                             const QFont& base, QPaintDevice& device, qreal width) {
  static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
  // The borders and rounding take a little of the line.
  const qreal room = width * 0.98;
  TableColumns columns;
  columns.PointSize = base.pointSizeF() > 0 ? base.pointSizeF() : 8;
  const qreal padding = 2 * kCellPadding * device.logicalDpiX() / 96.0;
  QList<qreal> widest;
  for (int attempt = 0; attempt < 4; ++attempt) {
    QFont font = base;
    font.setPointSizeF(columns.PointSize);
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetricsF plain(font, &device);
    const QFontMetricsF bold(boldFont, &device);
    widest = QList<qreal>(header.size(), 0);
    const auto widen = [&](qsizetype c, const QString& text, const QFontMetricsF& metrics) {
      // The first column names its row, on one line.
      const QStringList words =
          c == 0 ? QStringList{text} : text.split(kSpaces, Qt::SkipEmptyParts);
      for (const QString& word : words) {
        // A space to spare: the layout's widths are not quite the metrics'.
        widest[c] =
            std::max(widest[c], metrics.horizontalAdvance(word + QStringLiteral("  ")) + padding);
      }
    };
    for (qsizetype c = 0; c < header.size(); ++c) widen(c, header[c], bold);
    for (const QStringList& row : rows) {
      const int last = LastFilledCell(row);
      for (qsizetype c = 0; c < row.size() && c < header.size(); ++c) {
        // A merged cell has the room of the columns it spans.
        if (c < last || last + 1 == header.size()) widen(c, row[c], plain);
      }
    }
    const qreal needed = std::accumulate(widest.begin(), widest.end(), qreal(0));
    if (needed <= room) break;
    columns.PointSize = std::floor(columns.PointSize * room / needed * 4) / 4;
  }
  // In proportion to the widest words, the whole line taken.
  const qreal needed = std::accumulate(widest.begin(), widest.end(), qreal(0));
  for (const qreal w : widest) {
    columns.Widths.append(QTextLength(QTextLength::PercentageLength,
                                      needed > 0 ? 100 * w / needed * room / width : 0));
  }
  return columns;
}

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
    const qreal width = writer.pageLayout().paintRectPixels(writer.resolution()).width();
    QTextDocument none;
    BuildPage(page, none, heading);
    // Lines break between words only, never inside one.
    QTextOption wrap = page.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    page.setDefaultTextOption(wrap);
    const TableColumns columns = FitTableColumns(header, rows, page.defaultFont(), writer, width);
    QTextCursor cursor(&page);
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setCellPadding(kCellPadding);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBorder(0.5);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(columns.Widths);
    QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 1,
                                           static_cast<int>(header.size()), format);
    QTextCharFormat plain;
    plain.setFontPointSize(columns.PointSize);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    for (int c = 0; c < header.size(); ++c)
      table->cellAt(0, c).firstCursorPosition().insertText(header[c], bold);
    for (int r = 0; r < rows.size(); ++r) {
      for (int c = 0; c < header.size() && c < rows[r].size(); ++c) {
        table->cellAt(r + 1, c).firstCursorPosition().insertText(rows[r][c], plain);
      }
      const int last = LastFilledCell(rows[r]);
      if (last > 0 && last + 1 < header.size()) {
        table->mergeCells(r + 1, last, 1, static_cast<int>(header.size()) - last);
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
                   const QString& path, const QString& what) {
  // Made in memory first: a file is written only once the whole PDF exists.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  if (!WriteReportPdf(report, heading, pdf)) {
    throw SaveError(QStringLiteral("Не удалось сохранить %1 в файл «%2»: PDF не удалось "
                                   "сформировать")
                        .arg(what, path));
  }
  SaveBytes(pdf.data(), what, path);
}

}  // namespace blockcalc
