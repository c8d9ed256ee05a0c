#pragma once

#include <QObject>
#include <QString>

#include "form/document_name.h"

class QEvent;
class QWidget;

namespace blockcalc {

class FormBinding;

// The estimate in the window as a document: the file it is in, whether it has changes that
// would be lost, the window's title that says both, the question before they are lost, and
// the ways a user gets another estimate or keeps this one: a new one, a file opened (chosen,
// named on the command line or dropped on the window), saving under its name or another.
// How the estimate is named (in the title, the question and the name a save offers) is the
// core's DocumentName, as the page names it; this adds the paths, the dialogs and Qt's mark.
class EstimateDocument : public QObject {
  Q_OBJECT

 public:
  // The document of the estimate `form` shows in `window`, which takes dropped files from now
  // on, over its fields as well as between them.
  EstimateDocument(QWidget& window, FormBinding& form);

  // The window's title without a document, with the version: shown until a file is open.
  void SetBaseTitle(const QString& title);

  // Asks whether to save the inputs' changes before they are lost, and saves them if the
  // user says so; false when the user cancels, or saving failed.
  bool SaveChangesFirst();

  // "Новый расчёт": the start values, with nothing to save.
  void New();
  // "Открыть…": the file the user chooses.
  void OpenChosen();
  // The estimate file `path`: the fields show it and opened() follows; a file that cannot
  // be opened leaves everything as it was, and the error box says why.
  void Open(const QString& path);
  // "Сохранить" and "Сохранить как…"; both true once the estimate is in a file.
  bool Save();
  bool SaveAs();

 signals:
  // An estimate was opened from a file: the window calculates it.
  void opened();
  // A new estimate: the window starts it afresh.
  void renewed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool SaveTo(const QString& path);
  // Only a title that names a file has a mark for changes to show them by.
  void ShowUnsavedChanges();
  void ShowInTitle();
  DocumentName Document() const;
  // Where the file dialogs start: the file's folder, or the run's last one.
  QString Folder() const;
  // A file dropped on the window is opened; true when the event was a drop of one.
  bool FileDropEvent(QEvent* event);

  QWidget& window_;
  FormBinding& form_;
  QString baseTitle_;
  QString path_;  // the estimate file the window shows, if any
};

}  // namespace blockcalc
