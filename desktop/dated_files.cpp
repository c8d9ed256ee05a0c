#include "desktop/dated_files.h"

#include <QDir>
#include <QWidget>

#include "desktop/user_dialogs.h"

namespace blockcalc {

namespace {

std::function<QDate()>& TodayHandler() {
  static std::function<QDate()> handler;
  return handler;
}

}  // namespace

QDate Today() {
  return TodayHandler() ? TodayHandler()() : QDate::currentDate();
}

void SetTodayHandler(std::function<QDate()> handler) {
  TodayHandler() = std::move(handler);
}

DatedFile AskDatedFileName(QWidget* parent, const QString& caption, const QString& stem,
                           const QString& folder, const QString& filter, const QString& suffix) {
  const QDate today = Today();
  const QString suggested = QDir(folder).filePath(
      QStringLiteral("%1 %2.%3").arg(stem, today.toString(Qt::ISODate), suffix));
  return {AskSaveFileName(parent, caption, suggested, filter, suffix), today};
}

DatedFile AskDatedPdfName(QWidget* parent, const QString& stem, const QString& folder) {
  return AskDatedFileName(parent, QStringLiteral("Сохранить в PDF"), stem, folder,
                          QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
}

// As Qt reads a title with nothing unsaved: the last "[*]" of each odd run of them is the
// mark's place and goes; then each pair left is one "[*]" of the text itself.
QString TitleAsShown(const QWidget& window) {
  const QString mark = QStringLiteral("[*]");
  QString title = window.windowTitle();
  qsizetype at = title.indexOf(mark);
  while (at != -1) {
    at += mark.size();
    int run = 1;
    while (title.indexOf(mark, at) == at) {
      ++run;
      at += mark.size();
    }
    if (run % 2 != 0) title.remove(at - mark.size(), mark.size());
    at = title.indexOf(mark, at);
  }
  return title.replace(QStringLiteral("[*][*]"), mark);
}

}  // namespace blockcalc
