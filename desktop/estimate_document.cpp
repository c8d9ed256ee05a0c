#include "desktop/estimate_document.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QWidget>

#include <filesystem>

#include "desktop/error_box.h"
#include "desktop/form_binding.h"
#include "desktop/qt_text.h"
#include "desktop/user_dialogs.h"
#include "estimate_file/estimate_file.h"
#include "files/whole_file.h"

namespace blockcalc {

namespace {

const QString kEstimateSuffix = ToQString(kEstimateExtension);
const QString kEstimateFilter = QStringLiteral("Расчёт блоков (*.%1)").arg(kEstimateSuffix);

std::filesystem::path FilePath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// The single local file a drag carries, if that is what it carries.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// A title as Qt's window takes it: "[*]" where the mark of unsaved changes goes, and each "[*]"
// of the text itself doubled, which Qt shows as one.
QString QtTitle(const DocumentTitle& title) {
  const auto text = [](std::string_view part) {
    return ToQString(part).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  };
  const std::string_view shown = title.Text;
  if (title.MarkAt == std::string::npos) return text(shown);
  return text(shown.substr(0, title.MarkAt)) + QStringLiteral("[*]") +
         text(shown.substr(title.MarkAt));
}

}  // namespace

EstimateDocument::EstimateDocument(QWidget& window, FormBinding& form)
    : window_(window), form_(form) {
  connect(&form, &FormBinding::changed, this, &EstimateDocument::ShowUnsavedChanges);
  // A file dragged over a field opens as an estimate rather than going into the field as text.
  window.setAcceptDrops(true);
  window.installEventFilter(this);
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->installEventFilter(this);
}

void EstimateDocument::SetBaseTitle(const QString& title) {
  baseTitle_ = title;
  window_.setWindowTitle(baseTitle_);
}

void EstimateDocument::ShowUnsavedChanges() {
  if (Document().HasFile()) window_.setWindowModified(form_.Form().HasUnsavedChanges());
}

// With a document, the title names it first, and Qt marks it when it has unsaved changes.
void EstimateDocument::ShowInTitle() {
  window_.setWindowModified(false);
  window_.setWindowTitle(QtTitle(Document().Title(ToUtf8(baseTitle_))));
}

DocumentName EstimateDocument::Document() const {
  if (path_.isEmpty()) return {};
  return DocumentName(ToUtf8(QFileInfo(path_).fileName()));
}

QString EstimateDocument::Folder() const {
  return path_.isEmpty() ? DialogFolder() : QFileInfo(path_).absolutePath();
}

bool EstimateDocument::SaveChangesFirst() {
  if (!form_.Form().HasUnsavedChanges()) return true;
  switch (AskToSaveChanges(&window_, ToQString(Document().Name()))) {
    case SaveChangesAnswer::Save:
      return Save();
    case SaveChangesAnswer::Discard:
      return true;
    case SaveChangesAnswer::Cancel:
      break;
  }
  return false;
}

// Saving writes what the counts will be read as: a count beyond 0..9999 brought into the
// range, as leaving the field does.
bool EstimateDocument::SaveTo(const QString& path) {
  form_.PrepareToSave();
  try {
    WriteWholeFile(FilePath(path), WriteEstimateFile(form_.Form().Values()));
  } catch (const WholeFileError& e) {
    ShowOwnErrorBox(QStringLiteral("Не удалось сохранить расчёт в файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    return false;
  }
  path_ = path;
  form_.MarkSaved();
  ShowInTitle();
  return true;
}

void EstimateDocument::Open(const QString& path) {
  FormValues values;
  try {
    values = ReadEstimateFile(ReadWholeFile(FilePath(path), kMaxEstimateFileBytes));
  } catch (const std::runtime_error& e) {
    // Nothing of the window has changed.
    ShowOwnErrorBox(QStringLiteral("Не удалось открыть файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    return;
  }
  form_.Open(values);
  path_ = path;
  emit opened();
  ShowInTitle();
}

void EstimateDocument::New() {
  if (!SaveChangesFirst()) return;
  form_.New();
  path_.clear();
  ShowInTitle();
  emit renewed();
}

void EstimateDocument::OpenChosen() {
  if (!SaveChangesFirst()) return;
  const QString path =
      AskOpenFileName(&window_, QStringLiteral("Открыть расчёт"), Folder(), kEstimateFilter);
  if (!path.isEmpty()) Open(path);
}

bool EstimateDocument::Save() {
  return path_.isEmpty() ? SaveAs() : SaveTo(path_);
}

bool EstimateDocument::SaveAs() {
  // An estimate with a file is offered under that file's own name, in its folder.
  const QString suggested = QDir(Folder()).filePath(ToQString(Document().SaveName()));
  const QString path = AskSaveFileName(&window_, QStringLiteral("Сохранить расчёт"), suggested,
                                       kEstimateFilter, kEstimateSuffix);
  return !path.isEmpty() && SaveTo(path);
}

bool EstimateDocument::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == &window_ || qobject_cast<QLineEdit*>(watched)) && FileDropEvent(event)) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// A file dropped anywhere on the window is opened, over the fields as well as between them.
bool EstimateDocument::FileDropEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (DraggedFile(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DraggedFile(drop->mimeData());
      if (path.isEmpty()) return false;
      drop->acceptProposedAction();
      // Not from inside the drag and drop: the question and the error box are dialogs.
      QMetaObject::invokeMethod(
          this,
          [this, path] {
            if (SaveChangesFirst()) Open(path);
          },
          Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace blockcalc
