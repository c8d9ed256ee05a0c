#pragma once

// A PDF read back with poppler's tools (pdfinfo, pdftotext, pdffonts), as a reader sees it:
// its properties, its fonts, and the words on each page with their places.

#include <QList>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "tests/support/required_tools.h"

namespace blockcalc::testing {

struct PdfWord {
  QString text;
  QRectF box;  // in points, from the page's top left corner
};

struct PdfPage {
  QSizeF size;  // in points
  QList<PdfWord> words;
};

struct PdfDocument {
  QMap<QString, QString> info;  // pdfinfo's "Key: value" lines
  QString fonts;                // pdffonts' table
  QList<PdfPage> pages;
};

// The page count pdfinfo gives, to hold against the pages pdftotext found.
inline int PageCount(const PdfDocument& pdf) {
  return pdf.info.value(QStringLiteral("Pages")).toInt();
}

inline bool PopplerInstalled() {
  for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  }
  return true;
}

// In a test function that reads a PDF back: fails it without poppler (skips it on Windows).
#define BLOCKCALC_REQUIRE_POPPLER()             \
  BLOCKCALC_REQUIRE_TOOLS(                      \
      ::blockcalc::testing::PopplerInstalled(), \
      "pdfinfo, pdftotext or pdffonts is not installed (Debian: poppler-utils)")

inline QString RunTool(const QString& program, const QStringList& args, bool* ok) {
  QProcess process;
  process.start(program, args);
  *ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0;
  return QString::fromUtf8(process.readAllStandardOutput());
}

// False when a tool fails on the file, as it does on anything that is not a whole PDF.
inline bool ReadPdf(const QString& file, PdfDocument* pdf) {
  bool ok = false;
  const QString info = RunTool(QStringLiteral("pdfinfo"), {file}, &ok);
  if (!ok) return false;
  static const QRegularExpression kInfo(QStringLiteral("^([^:]+):\\s+(.*)$"),
                                        QRegularExpression::MultilineOption);
  for (auto it = kInfo.globalMatch(info); it.hasNext();) {
    const auto line = it.next();
    pdf->info.insert(line.captured(1), line.captured(2).trimmed());
  }
  pdf->fonts = RunTool(QStringLiteral("pdffonts"), {file}, &ok);
  if (!ok) return false;
  const QString boxes = RunTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                 QStringLiteral("UTF-8"), file, QStringLiteral("-")},
                                &ok);
  if (!ok) return false;
  static const QRegularExpression kPage(
      QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
  static const QRegularExpression kWord(QStringLiteral(
      "<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">"
      "([^<]*)</word>"));
  for (const QString& chunk : boxes.split(QStringLiteral("</page>"))) {
    const auto page = kPage.match(chunk);
    if (!page.hasMatch()) continue;
    PdfPage p{QSizeF(page.captured(1).toDouble(), page.captured(2).toDouble()), {}};
    for (auto it = kWord.globalMatch(chunk); it.hasNext();) {
      const auto w = it.next();
      QString text = w.captured(5);
      text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
          .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
          .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
          .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
      p.words.append({text, QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                   QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    pdf->pages.append(p);
  }
  return true;
}

// A page's lines of text, top to bottom: the words that share a top edge.
inline QList<QList<PdfWord>> PageLines(const PdfPage& page) {
  QList<QList<PdfWord>> lines;
  for (const PdfWord& w : page.words) {
    if (lines.isEmpty() || qAbs(lines.last().first().box.top() - w.box.top()) > 0.5) {
      lines.append(QList<PdfWord>());
    }
    lines.last().append(w);
  }
  return lines;
}

inline QString LineText(const QList<PdfWord>& line) {
  QStringList words;
  for (const PdfWord& w : line) words.append(w.text);
  return words.join(QLatin1Char(' '));
}

// Every page's lines in order, as text.
inline QStringList TextLines(const PdfDocument& pdf) {
  QStringList lines;
  for (const PdfPage& page : pdf.pages) {
    for (const auto& line : PageLines(page)) lines.append(LineText(line));
  }
  return lines;
}

// Where the pages' text breaks the layout of a report on paper, or an empty text: every word
// inside `margin` points of each edge (half a point for rounding in the PDF), each page's
// text starting at that area's top left corner (within `slack`, for the font's side bearing
// and ascent), and every page but the last filled, with no room for another line.
inline QString PageLayoutFault(const PdfDocument& pdf, qreal margin, QSizeF slack) {
  for (int p = 0; p < pdf.pages.size(); ++p) {
    const PdfPage& page = pdf.pages[p];
    const QRectF area = QRectF(QPointF(0, 0), page.size)
                            .adjusted(margin - 0.5, margin - 0.5, -margin + 0.5, -margin + 0.5);
    for (const PdfWord& w : page.words) {
      if (!area.contains(w.box)) {
        return QStringLiteral("page %1: \"%2\" at %3, %4 to %5, %6 is outside %7 x %8 less %9")
            .arg(p + 1)
            .arg(w.text)
            .arg(w.box.left())
            .arg(w.box.top())
            .arg(w.box.right())
            .arg(w.box.bottom())
            .arg(page.size.width())
            .arg(page.size.height())
            .arg(margin);
      }
    }
    const auto lines = PageLines(page);
    if (lines.isEmpty()) {
      // An empty report is one blank sheet.
      if (pdf.pages.size() == 1) break;
      return QStringLiteral("page %1 of several is blank").arg(p + 1);
    }
    const QRectF first = lines.first().first().box;
    if (first.left() >= margin + slack.width() || first.top() >= margin + slack.height()) {
      return QStringLiteral("page %1 starts at %2, %3")
          .arg(p + 1)
          .arg(first.left())
          .arg(first.top());
    }
    if (p + 1 == pdf.pages.size()) break;
    if (lines.size() < 2) return QStringLiteral("page %1 of several has one line").arg(p + 1);
    const qreal pitch = lines[1].first().box.top() - lines[0].first().box.top();
    const qreal left = page.size.height() - margin - lines.last().first().box.bottom();
    if (left >= pitch) {
      return QStringLiteral("page %1 leaves %2 pt, a line is %3").arg(p + 1).arg(left).arg(pitch);
    }
  }
  return QString();
}

}  // namespace blockcalc::testing
