#include "desktop/user_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "desktop/error_box.h"
#include "desktop/print/report_print.h"
#include "desktop/qt_text.h"
#include "form/document_name.h"

namespace blockcalc {

namespace {

// The last page the print dialog lets the user ask for: far more than any document has.
constexpr int kMaxPrintPage = 9999;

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

// The folder of the last file chosen in this run: the next dialog starts there.
QString& LastFolder() {
  static QString folder;
  return folder;
}

QString Chosen(const QString& path) {
  if (!path.isEmpty()) LastFolder() = QFileInfo(path).absolutePath();
  return path;
}

// Qt's file dialog writes its state (the last folder, the history of folders, the view) into
// the user's settings of "QtProject" each time it is destroyed, and no option stops it. The
// program stores nothing: the dialogs' state lives for the run, in LastFolder(). Made around
// each dialog, from before it exists to after it is gone.
class DialogStateForTheRun {
 public:
  DialogStateForTheRun() {
#ifdef Q_OS_WIN
    // The settings are the registry's, whose place cannot be changed: what was there before
    // the run's first dialog is put back after every one.
    Before();
#else
    // The settings are a file, whose place can be changed: one below a device file, which
    // can never be made. Qt then reads nothing and writes nothing.
    static const bool moved = [] {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStringLiteral("/dev/null/blockcalc"));
      return true;
    }();
    Q_UNUSED(moved);
#endif
  }
  ~DialogStateForTheRun() {
#ifdef Q_OS_WIN
    const State& before = Before();
    if (!before.KeyExisted) {
      RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
      RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
      return;
    }
    QSettings settings(QSettings::UserScope, kOrganization);
    settings.beginGroup(kGroup);
    settings.remove(QString());
    for (const auto& [key, value] : before.Values) settings.setValue(key, value);
#endif
  }
  DialogStateForTheRun(const DialogStateForTheRun&) = delete;
  DialogStateForTheRun& operator=(const DialogStateForTheRun&) = delete;

#ifdef Q_OS_WIN
 private:
  static constexpr wchar_t kKey[] = L"Software\\QtProject";
  static inline const QString kOrganization = QStringLiteral("QtProject");
  static inline const QString kGroup = QStringLiteral("FileDialog");
  struct State {
    bool KeyExisted = false;
    QList<QPair<QString, QVariant>> Values;  // the dialogs' group
  };
  static const State& Before() {
    static const State state = [] {
      State s;
      HKEY key = nullptr;
      s.KeyExisted = RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
      if (s.KeyExisted) {
        RegCloseKey(key);
        QSettings settings(QSettings::UserScope, kOrganization);
        settings.beginGroup(kGroup);
        for (const QString& name : settings.allKeys())
          s.Values.append({name, settings.value(name)});
      }
      return s;
    }();
    return state;
  }
#endif
};

// Qt's own save dialog (Linux) asks before replacing a file in a box titled like itself; the
// program's own question carries the program's name. A platform's own dialog (Windows) asks
// in its own way, before this dialog hears of the choice.
class SaveDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

 protected:
  void accept() override {
    const QStringList files = selectedFiles();
    const QFileInfo chosen(files.value(0));
    const bool ownDialog = !testAttribute(Qt::WA_DontShowOnScreen);
    if (ownDialog && files.size() == 1 && chosen.exists() && !chosen.isDir() &&
        !testOption(DontConfirmOverwrite)) {
      // Qt's own words, as its dialog would ask.
      const QString question = QCoreApplication::translate(
                                   "QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                   .arg(chosen.fileName());
      if (QMessageBox::warning(this, QString::fromUtf16(kProgramName), question,
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes) {
        return;
      }
      setOption(DontConfirmOverwrite, true);
      QFileDialog::accept();
      setOption(DontConfirmOverwrite, false);
      return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

QString DocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString DialogFolder() {
  if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
  return DocumentsFolder();
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggestedPath,
                        const QString& filter, const QString& defaultSuffix) {
  if (SaveHandler()) return Chosen(SaveHandler()(caption, suggestedPath, filter));
  const DialogStateForTheRun state;
  // An object rather than getSaveFileName(), which cannot add the extension: Windows' own
  // dialog adds it, Qt's dialog (on Linux) only when told.
  SaveDialog dialog(parent, caption, suggestedPath, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  return Chosen(dialog.selectedFiles().value(0));
}

void SetSaveFileNameHandler(SaveFileNameHandler handler) {
  SaveHandler() = std::move(handler);
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter) {
  if (OpenHandler()) return Chosen(OpenHandler()(caption, folder, filter));
  const DialogStateForTheRun state;
  QFileDialog dialog(parent, caption, folder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return Chosen(dialog.selectedFiles().value(0));
}

void SetOpenFileNameHandler(OpenFileNameHandler handler) {
  OpenHandler() = std::move(handler);
}

SaveChangesAnswer AskToSaveChanges(QWidget* parent, const QString& documentName) {
  if (ChangesHandler()) return ChangesHandler()(documentName);
  const SaveChangesWording question = SaveChangesQuestion(ToUtf8(documentName));
  QMessageBox box(QMessageBox::Warning, QString::fromUtf16(kProgramName), ToQString(question.Text),
                  QMessageBox::NoButton, parent);
  box.setInformativeText(ToQString(question.Detail));
  QPushButton* save = box.addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
  QPushButton* discard =
      box.addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChangesAnswer::Save;
  if (box.clickedButton() == discard) return SaveChangesAnswer::Discard;
  return SaveChangesAnswer::Cancel;
}

void SetSaveChangesHandler(SaveChangesHandler handler) {
  ChangesHandler() = std::move(handler);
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

void PrintThroughDialog(QWidget* parent, const QTextDocument& document, const QString& jobName) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                    QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  // The pages are counted on the paper the user chooses, once chosen: a range beyond the
  // document is reported then. Any range may be typed into the dialog.
  dialog.setMinMax(1, kMaxPrintPage);
  try {
    if (!AskPrintSettings(dialog)) return;
    PrintReport(document, jobName, printer);
  } catch (const PrintError& e) {
    ShowErrorBox(e.message());
  }
}

void SetPrintDialogHandler(PrintDialogHandler handler) {
  PrintHandler() = std::move(handler);
}

}  // namespace blockcalc
