// The window's estimate as a document: the menu bar, saving and opening estimate files, the
// title that names the file, and the questions before unsaved changes would be lost.

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTextEdit>

#include <filesystem>

#include "files/whole_file.h"
#include "ui/about_box.h"
#include "ui/block_comparison.h"
#include "ui/count_field.h"
#include "ui/count_group_box.h"
#include "ui/error_box.h"
#include "ui/form_calc.h"
#include "ui/qt_text.h"
#include "ui/user_dialogs.h"

namespace blockcalc {

namespace {

const QString kEstimateFilter = QStringLiteral("Расчёт блоков (*.blockcalc)");
const QString kEstimateSuffix = QStringLiteral("blockcalc");

std::filesystem::path FilePath(const QString& path) {
  return std::filesystem::path(path.toStdU16String());
}

// The single local file a drag carries, if that is what it carries.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The letter the same key carries in the other layout: the Russian one for a Latin letter,
// the Latin one for a Russian letter.
QChar LetterOnTheSameKey(QChar letter) {
  static const QString kLatin = QStringLiteral("`qwertyuiop[]asdfghjkl;'zxcvbnm,.");
  static const QString kRussian = QStringLiteral("ёйцукенгшщзхъфывапролджэячсмитьбю");
  const QChar lower = letter.toLower();
  if (const qsizetype at = kLatin.indexOf(lower); at >= 0) return kRussian.at(at);
  if (const qsizetype at = kRussian.indexOf(lower); at >= 0) return kLatin.at(at);
  return {};
}

// The underlined letter of a menu or an item, if it has one.
QChar Mnemonic(const QAction* action) {
  const QString text = action->text();
  const qsizetype amp = text.indexOf(QLatin1Char('&'));
  return amp < 0 || amp + 1 >= text.size() ? QChar() : text.at(amp + 1).toLower();
}

// The letter a key gives without Shift, whatever the modifiers: Qt names a Latin letter's
// key by its capital, any other letter's by its code.
QChar KeyLetter(int key) {
  if (key <= 0 || key > 0xffff) return {};
  return QChar(key).toLower();
}

// The menu or item that `letter` chooses among `actions` by its underlined letter: the
// letter itself, or the other layout's letter on the same key.
QAction* ActionForLetter(const QList<QAction*>& actions, QChar letter) {
  if (letter.isNull()) return nullptr;
  const QChar other = LetterOnTheSameKey(letter);
  QAction* byKey = nullptr;
  for (QAction* action : actions) {
    if (!action->isEnabled() || !action->isVisible()) continue;
    const QChar mnemonic = Mnemonic(action);
    if (mnemonic.isNull()) continue;
    if (mnemonic == letter) return action;
    if (!byKey && mnemonic == other) byKey = action;
  }
  return byKey;
}

}  // namespace

void TFormCalc::BuildMenuBar(QLayout* client) {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("MainMenu"));
  menuBar_->setAccessibleName(QStringLiteral("Главное меню"));
  client->setMenuBar(menuBar_);
  menuBar_->installEventFilter(this);
  const auto menu = [this](const char* name, const QString& title) {
    QMenu* m = menuBar_->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    m->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    return m;
  };
  const auto item = [this](QMenu* m, const char* name, const QString& text,
                           const QKeySequence& keys, auto handler) {
    QAction* action = m->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  QMenu* file = menu("MenuFile", QStringLiteral("&Файл"));
  item(file, "MenuItem_New", QStringLiteral("&Новый расчёт"), QKeySequence(Qt::CTRL | Qt::Key_N),
       &TFormCalc::MenuItem_NewClick);
  item(file, "MenuItem_Open", QStringLiteral("&Открыть…"), QKeySequence(Qt::CTRL | Qt::Key_O),
       &TFormCalc::MenuItem_OpenClick);
  item(file, "MenuItem_Save", QStringLiteral("&Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
       &TFormCalc::MenuItem_SaveClick);
  item(file, "MenuItem_SaveAs", QStringLiteral("Сохранить &как…"),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TFormCalc::MenuItem_SaveAsClick);
  file->addSeparator();
  item(file, "MenuItem_FileSavePdf", QStringLiteral("Сохранить в &PDF…"), {},
       &TFormCalc::MenuItem_SavePdfClick);
  item(file, "MenuItem_FilePrint", QStringLiteral("&Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P),
       &TFormCalc::MenuItem_PrintClick);
  file->addSeparator();
  item(file, "MenuItem_Exit", QStringLiteral("В&ыход"), {}, &TFormCalc::MenuItem_ExitClick);
  QMenu* estimate = menu("MenuEstimate", QStringLiteral("&Расчёт"));
  item(estimate, "MenuItem_Compare", QStringLiteral("&Сравнить блоки…"),
       QKeySequence(Qt::CTRL | Qt::Key_B), &TFormCalc::MenuItem_CompareClick);
  QMenu* help = menu("MenuHelp", QStringLiteral("&Справка"));
  item(help, "MenuItem_About", QStringLiteral("&О программе"), {}, &TFormCalc::MenuItem_AboutClick);
  for (QMenu* m : {file, estimate, help}) m->installEventFilter(this);
}

bool TFormCalc::MenuKeyPress(QObject* watched, QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  if (auto* open = qobject_cast<QMenu*>(watched)) {
    // An open menu finds its items by their letters itself; the other layout's letter on an
    // item's key goes to it as that item's letter.
    if (modifiers & ~Qt::ShiftModifier) return false;
    const QChar letter = KeyLetter(key->key());
    const QAction* item = ActionForLetter(open->actions(), letter);
    if (!item || Mnemonic(item) == letter) return false;
    const QChar mnemonic = Mnemonic(item);
    QKeyEvent asMnemonic(QEvent::KeyPress, mnemonic.toUpper().unicode(), key->modifiers(),
                         QString(mnemonic));
    QCoreApplication::sendEvent(open, &asMnemonic);
    return true;
  }
  if (key->key() == Qt::Key_F10 && modifiers == Qt::NoModifier) {
    menuBar_->setActiveAction(menuBar_->actions().value(0));
    return true;
  }
  // Ctrl with Alt is AltGr on Windows, which types characters of its own.
  if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
    return false;
  }
  if (QAction* menu = ActionForLetter(menuBar_->actions(), KeyLetter(key->key()))) {
    menuBar_->setActiveAction(menu);
    return true;
  }
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

// The window grows by the bar's height, whatever it turns out to be: its fonts settle only
// once the window is on the screen (under Wine the bar then gains a pixel), and the client
// area below it keeps the size it was given.
void TFormCalc::KeepClientAreaBelowTheBar() {
  const int height = menuBar_->height();
  if (barHeight_ > 0 && height != barHeight_ && !isMaximized() && !isFullScreen()) {
    resize(width(), this->height() + height - barHeight_);
  }
  barHeight_ = height;
}

FormValues TFormCalc::ReadFields() const {
  FormValues f;
  f.BuildingLength = ToUtf8(lengthEdit_->text());
  f.BuildingWidth = ToUtf8(widthEdit_->text());
  f.CornerHeight = ToUtf8(cornerHeightEdit_->text());
  f.UseTotalWallArea = totalWallAreaBox_->isChecked();
  f.TotalWallArea = ToUtf8(totalWallAreaEdit_->text());
  f.BlockItem = blockSelector_->currentIndex();
  f.BlockLength = ToUtf8(blockLengthEdit_->text());
  f.BlockWidth = ToUtf8(blockWidthEdit_->text());
  f.BlockHeight = ToUtf8(blockHeightEdit_->text());
  f.BlockWeight = ToUtf8(blockWeightEdit_->text());
  f.BlockPrice = ToUtf8(blockPriceEdit_->text());
  f.WallThicknessItem = wallThicknessList_->currentIndex();
  f.MortarJointItem = mortarJointList_->currentIndex();
  f.MeshIntervalItem = meshIntervalList_->currentIndex();
  f.Gables = gableGroup_->Fields();
  f.Windows = windowGroup_->Fields();
  f.Doors = doorGroup_->Fields();
  f.BlockPrices = ToUtf8List(blockPrices_);
  return f;
}

// As a user would set them: the lists first (picking a block here fills nothing), then the
// texts, the boxes after the texts they govern, and each count group by its own rules.
void TFormCalc::SetFields(const FormValues& f) {
  settingFields_ = true;
  blockSelector_->setCurrentIndex(f.BlockItem);
  wallThicknessList_->setCurrentIndex(f.WallThicknessItem);
  mortarJointList_->setCurrentIndex(f.MortarJointItem);
  meshIntervalList_->setCurrentIndex(f.MeshIntervalItem);
  lengthEdit_->setText(ToQString(f.BuildingLength));
  widthEdit_->setText(ToQString(f.BuildingWidth));
  cornerHeightEdit_->setText(ToQString(f.CornerHeight));
  totalWallAreaEdit_->setText(ToQString(f.TotalWallArea));
  totalWallAreaBox_->setChecked(f.UseTotalWallArea);
  blockLengthEdit_->setText(ToQString(f.BlockLength));
  blockWidthEdit_->setText(ToQString(f.BlockWidth));
  blockHeightEdit_->setText(ToQString(f.BlockHeight));
  blockWeightEdit_->setText(ToQString(f.BlockWeight));
  blockPriceEdit_->setText(ToQString(f.BlockPrice));
  gableGroup_->SetFields(f.Gables);
  windowGroup_->SetFields(f.Windows);
  doorGroup_->SetFields(f.Doors);
  // A file written before the comparison kept prices has the catalogue's own.
  blockPrices_ = ToQStringList(f.BlockPrices.empty() ? startFields_.BlockPrices : f.BlockPrices);
  if (comparison_) comparison_->Model()->SetPrices(blockPrices_);
  RealignColumn();
  settingFields_ = false;
  UpdateComparison();
}

// Every change the user makes to an input is weighed against the saved estimate.
void TFormCalc::WatchForChanges() {
  for (QLineEdit* edit : columnContent_->findChildren<QLineEdit*>()) {
    connect(edit, &QLineEdit::textChanged, this, &TFormCalc::FieldChanged);
  }
  for (QComboBox* list : columnContent_->findChildren<QComboBox*>()) {
    connect(list, &QComboBox::currentIndexChanged, this, &TFormCalc::FieldChanged);
  }
  for (QCheckBox* box : columnContent_->findChildren<QCheckBox*>()) {
    connect(box, &QCheckBox::toggled, this, &TFormCalc::FieldChanged);
  }
}

void TFormCalc::FieldChanged() {
  if (settingFields_) return;
  ShowUnsavedChanges();
  UpdateComparison();
}

void TFormCalc::MenuItem_CompareClick() {
  if (!comparison_) {
    comparison_ = new BlockComparisonWindow(this);
    comparison_->Model()->SetPrices(blockPrices_);
    comparison_->SetInputsDescription(
        [this] { return ToQStringList(DescribeInputs(ReadFields())); });
    connect(comparison_->Model(), &BlockComparisonModel::priceEdited, this,
            &TFormCalc::ComparisonPriceEdited);
  }
  comparison_->show();
  UpdateComparison();
  comparison_->raise();
  comparison_->activateWindow();
}

// Twelve estimates take microseconds: every change of an input recomputes them all.
void TFormCalc::UpdateComparison() {
  if (!comparison_ || !comparison_->isVisible()) return;
  comparison_->Model()->Recompute(ReadEstimateInput(), blockSelector_->currentIndex(),
                                  blockPriceEdit_->text());
}

void TFormCalc::ComparisonPriceEdited() {
  blockPrices_ = comparison_->Model()->Prices();
  ShowUnsavedChanges();
}

bool TFormCalc::HasUnsavedChanges() const {
  return !(ReadFields() == savedFields_);
}

// Only a title that names a file has a mark for changes to show them by.
void TFormCalc::ShowUnsavedChanges() {
  if (!documentPath_.isEmpty()) setWindowModified(HasUnsavedChanges());
}

// With a document, the title names it first, and Qt marks it when it has unsaved changes.
void TFormCalc::ShowDocumentInTitle() {
  if (documentPath_.isEmpty()) {
    setWindowModified(false);
    setWindowTitle(baseTitle_);
  } else {
    setWindowTitle(QFileInfo(documentPath_).completeBaseName() + QStringLiteral("[*] — ") +
                   baseTitle_);
    setWindowModified(false);
  }
}

QString TFormCalc::DocumentName() const {
  return QFileInfo(documentPath_).completeBaseName();
}

bool TFormCalc::SaveChangesFirst() {
  if (!HasUnsavedChanges()) return true;
  switch (AskToSaveChanges(this, DocumentName())) {
    case SaveChangesAnswer::Save:
      return MenuItem_SaveClick();
    case SaveChangesAnswer::Discard:
      return true;
    case SaveChangesAnswer::Cancel:
      break;
  }
  return false;
}

// Saving writes what the counts will be read as: a text that is no whole number as 0, a
// count beyond 0..9999 brought into the range, as leaving the field does.
bool TFormCalc::SaveEstimate(const QString& path) {
  ResetInvalidCounts();
  for (CountGroupBox* group : {gableGroup_, windowGroup_, doorGroup_}) {
    group->Count()->BringIntoRange();
  }
  try {
    WriteWholeFile(FilePath(path), WriteEstimateFile(ReadFields()));
  } catch (const WholeFileError& e) {
    ShowOwnErrorBox(QStringLiteral("Не удалось сохранить расчёт в файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    return false;
  }
  documentPath_ = path;
  savedFields_ = ReadFields();
  ShowDocumentInTitle();
  return true;
}

void TFormCalc::OpenEstimate(const QString& path) {
  FormValues fields;
  try {
    fields = ReadEstimateFile(ReadWholeFile(FilePath(path), kMaxEstimateFileBytes));
  } catch (const std::runtime_error& e) {
    // Nothing of the window has changed.
    ShowOwnErrorBox(QStringLiteral("Не удалось открыть файл «%1»: %2")
                        .arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())));
    return;
  }
  SetFields(fields);
  documentPath_ = path;
  ButtonCalcClick();
  // As the window shows the file, counts read as the calculation read them.
  savedFields_ = ReadFields();
  ShowDocumentInTitle();
}

void TFormCalc::MenuItem_NewClick() {
  if (!SaveChangesFirst()) return;
  SetFields(startFields_);
  reportBox_->clear();
  documentPath_.clear();
  savedFields_ = startFields_;
  ShowDocumentInTitle();
  lengthEdit_->setFocus();
  lengthEdit_->selectAll();
}

void TFormCalc::MenuItem_OpenClick() {
  if (!SaveChangesFirst()) return;
  const QString folder =
      documentPath_.isEmpty() ? DialogFolder() : QFileInfo(documentPath_).absolutePath();
  const QString path =
      AskOpenFileName(this, QStringLiteral("Открыть расчёт"), folder, kEstimateFilter);
  if (!path.isEmpty()) OpenEstimate(path);
}

bool TFormCalc::MenuItem_SaveClick() {
  return documentPath_.isEmpty() ? MenuItem_SaveAsClick() : SaveEstimate(documentPath_);
}

bool TFormCalc::MenuItem_SaveAsClick() {
  const QString suggested = documentPath_.isEmpty()
                                ? QDir(DialogFolder()).filePath(QStringLiteral("Расчёт.blockcalc"))
                                : documentPath_;
  const QString path = AskSaveFileName(this, QStringLiteral("Сохранить расчёт"), suggested,
                                       kEstimateFilter, kEstimateSuffix);
  return !path.isEmpty() && SaveEstimate(path);
}

void TFormCalc::MenuItem_ExitClick() {
  close();
}

void TFormCalc::MenuItem_AboutClick() {
  ShowAboutBox(this, SiteAddress());
}

void TFormCalc::closeEvent(QCloseEvent* event) {
  if (SaveChangesFirst()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// A file dropped anywhere on the window is opened, over the fields as well as between them.
bool TFormCalc::FileDropEvent(QEvent* event) {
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
            if (SaveChangesFirst()) OpenEstimate(path);
          },
          Qt::QueuedConnection);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace blockcalc
