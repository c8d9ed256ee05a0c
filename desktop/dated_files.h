#pragma once

#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace blockcalc {

// Today, as the names of saved files and the headings of saved PDFs give it: the system's
// date, or the handler's while one is set (an empty handler restores the system's). A test
// sets it so that it never straddles midnight.
QDate Today();
void SetTodayHandler(std::function<QDate()> handler);

// A file of today that the user chose: its path (empty when the dialog was cancelled) and the
// date it was named for.
struct DatedFile {
  QString Path;
  QDate Date;
};

// Asks the save dialog for a file of today: `stem` with today's date ("Расчёт 2026-12-15.pdf")
// is suggested in `folder`; a name typed without `suffix` gets it.
DatedFile AskDatedFileName(QWidget* parent, const QString& caption, const QString& stem,
                           const QString& folder, const QString& filter, const QString& suffix);

// The same for a PDF, as every PDF of the program is saved.
DatedFile AskDatedPdfName(QWidget* parent, const QString& stem, const QString& folder);

// A window's title as the user reads it: without Qt's mark for unsaved changes.
QString TitleAsShown(const QWidget& window);

}  // namespace blockcalc
