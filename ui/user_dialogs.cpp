#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "report/report_print.h"

namespace blockcalc {

namespace {

SaveFileNameHandler& SaveHandler() {
  static SaveFileNameHandler handler;
  return handler;
}

PrintDialogHandler& PrintHandler() {
  static PrintDialogHandler handler;
  return handler;
}

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter, const QString& defaultSuffix) {
  if (SaveHandler()) return SaveHandler()(caption, suggestedPath, filter);
  // An object rather than getSaveFileName(), which cannot add the extension: Windows' own
  // dialog adds it, Qt's dialog (on Linux) only when told.
  QFileDialog dialog(parent, caption, suggestedPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

void SetSaveFileNameHandler(SaveFileNameHandler handler) {
  SaveHandler() = std::move(handler);
}

bool AskPrintSettings(QPrintDialog& dialog) {
  if (PrintHandler()) return PrintHandler()(dialog);
#ifdef Q_OS_WIN
  // Windows' own print dialog does not open without a printer, and says nothing.
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    throw PrintError(QString::fromUtf16(kNoDefaultPrinterMessage));
  }
#endif
  return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogHandler(PrintDialogHandler handler) {
  PrintHandler() = std::move(handler);
}

}  // namespace blockcalc
