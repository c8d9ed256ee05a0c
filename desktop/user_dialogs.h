#pragma once

#include <QString>

#include <functional>

class QPrintDialog;
class QTextDocument;
class QWidget;

namespace blockcalc {

// The dialogs in which the user says where a report goes. Each can be handed to a test in
// its place, so that no test ever waits on a modal dialog.

// The user's documents folder.
QString DocumentsFolder();

// The folder a dialog starts in when the user has no file there yet: that of the last file
// chosen in this run while it exists, else the user's documents. Nothing of it outlives the
// run.
QString DialogFolder();

// The platform's own save dialog: the path the user chose, or an empty text when cancelled.
// A name typed without an extension gets `defaultSuffix` ("pdf"), and the dialog asks before
// it lets the user pick a file that exists.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter, const QString& defaultSuffix);

// What the save dialog does instead of showing itself: it receives the caption, the suggested
// path and the filter, and returns the user's answer. An empty handler restores the dialog.
using SaveFileNameHandler = std::function<QString(
    const QString& caption, const QString& suggestedPath, const QString& filter)>;
void SetSaveFileNameHandler(SaveFileNameHandler handler);

// The platform's own open dialog: the path of the file the user chose, or an empty text when
// cancelled.
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter);

// What the open dialog does instead of showing itself; an empty handler restores it.
using OpenFileNameHandler =
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)>;
void SetOpenFileNameHandler(OpenFileNameHandler handler);

enum class SaveChangesAnswer { Save, Discard, Cancel };

// Asks whether the changes to the estimate `documentName` (as DocumentName names it: empty for
// one never saved) are to be saved before they would be lost: "Сохранить", "Не сохранять" or
// "Отмена" (also Escape and closing the box).
SaveChangesAnswer AskToSaveChanges(QWidget* parent, const QString& documentName);

// What that question does instead of showing itself; an empty handler restores it.
using SaveChangesHandler = std::function<SaveChangesAnswer(const QString& documentName)>;
void SetSaveChangesHandler(SaveChangesHandler handler);

// Shows the system print dialog, set up by the caller; true when the user chose to print.
// The dialog writes the choices into its printer. Where the system's dialog cannot open
// without a printer (Windows) and none is installed, throws PrintError with the message of
// a missing default printer.
bool AskPrintSettings(QPrintDialog& dialog);

// `document` printed as job `jobName` on the printer, pages and copies the user sets in the
// print dialog over `parent`, as "Печать…" prints; a failure shown in the error box.
void PrintThroughDialog(QWidget* parent, const QTextDocument& document, const QString& jobName);

// What the print dialog does instead of showing itself: it receives the dialog, unshown, may
// change its printer as a user would, and says whether the user chose to print.
using PrintDialogHandler = std::function<bool(QPrintDialog& dialog)>;
void SetPrintDialogHandler(PrintDialogHandler handler);

}  // namespace blockcalc
