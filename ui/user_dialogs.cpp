/*
 * Asks the user for a file name to save or open, for a decision on unsaved changes and for print
 * settings. Each question first looks in its own handler slot: a handler stored there answers
 * instead, and no dialog is built here. The slots are statics shared by the whole program, so a
 * handler stays in force until its setter stores another, and storing an empty one brings the
 * dialog back.
 */
#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>

#include "report/report_print.h"

namespace blockcalc {

namespace {

// Made empty on first use, so start-up order does not matter, and returned by reference so that
// the setter can replace it.
SaveFileNameHandler& SaveHandler() {
  static SaveFileNameHandler handler;
  return handler;
}

PrintDialogHandler& PrintHandler() {
  static PrintDialogHandler handler;
  return handler;
}

OpenFileNameHandler& OpenHandler() {
  static OpenFileNameHandler handler;
  return handler;
}

SaveChangesHandler& ChangesHandler() {
  static SaveChangesHandler handler;
  return handler;
}

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter, const QString& defaultSuffix) {
  // The handler is not told defaultSuffix, so the name it gives is passed on without an extension
  // being added.
  if (SaveHandler()) return SaveHandler()(caption, suggestedPath, filter);
  // An object rather than getSaveFileName(), which cannot add the extension: Windows' own
  // dialog adds it, Qt's dialog (on Linux) only when told.
  QFileDialog dialog(parent, caption, suggestedPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) yields an empty string for an empty list, the same answer as a cancelled dialog.
  return dialog.selectedFiles().value(0);
}

void SetSaveFileNameHandler(SaveFileNameHandler handler) {
  SaveHandler() = std::move(handler);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter) {
  if (OpenHandler()) return OpenHandler()(caption, folder, filter);
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void SetOpenFileNameHandler(OpenFileNameHandler handler) {
  OpenHandler() = std::move(handler);
}

SaveChangesAnswer AskToSaveChanges(QWidget* parent, const QString& documentName) {
  if (ChangesHandler()) return ChangesHandler()(documentName);
  QMessageBox box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                  QStringLiteral("Сохранить изменения в расчёте «%1»?").arg(documentName),
                  QMessageBox::NoButton, parent);
  box.setInformativeText(QStringLiteral("Если не сохранить их, они будут потеряны."));
  QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChangesAnswer::Save;
  if (box.clickedButton() == discard) return SaveChangesAnswer::Discard;
  // Escape and closing the box end here too, so changes are discarded only on the explicit button.
  return SaveChangesAnswer::Cancel;
}

void SetSaveChangesHandler(SaveChangesHandler handler) {
  ChangesHandler() = std::move(handler);
}

bool AskPrintSettings(QPrintDialog& dialog) {
  // Comes before the printer check, so a handler can answer even on a machine without printers.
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
