#pragma once

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <string>
#include <vector>

#include "report/report_lines.h"
#include "tests/support/start_values.h"

namespace blockcalc::testing {

// The report box as the window sets it up: read-only, Tahoma 12 pt (or the closest face),
// one plain paragraph per line.
inline void SetUpReportBox(QTextEdit& box) {
  box.setReadOnly(true);
  box.setFont(QFont(QStringLiteral("Tahoma"), 12));
}

inline void FillReport(QTextDocument& document, const std::vector<std::string>& lines) {
  document.clear();
  QTextCursor cursor(&document);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) cursor.insertBlock();
    cursor.insertText(QString::fromStdString(lines[i]));
  }
}

// The 27 lines of the window's start values.
inline std::vector<std::string> StartValuesReport() {
  return RunCalculation(fixtures::StartValues()).Lines;
}

}  // namespace blockcalc::testing
