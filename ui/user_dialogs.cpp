#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>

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
                        const QString& filter) {
  if (SaveHandler()) return SaveHandler()(caption, suggestedPath, filter);
  return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

void SetSaveFileNameHandler(SaveFileNameHandler handler) {
  SaveHandler() = std::move(handler);
}

bool AskPrintSettings(QPrintDialog& dialog) {
  if (PrintHandler()) return PrintHandler()(dialog);
  return dialog.exec() == QDialog::Accepted;
}

void SetPrintDialogHandler(PrintDialogHandler handler) {
  PrintHandler() = std::move(handler);
}

}  // namespace blockcalc
