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

QString TitleAsShown(const QWidget& window) {
  return QString(window.windowTitle()).remove(QStringLiteral("[*]"));
}

}  // namespace blockcalc
