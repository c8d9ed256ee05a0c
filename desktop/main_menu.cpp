#include "desktop/main_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "desktop/qt_text.h"
#include "guide/guide.h"

namespace blockcalc {

namespace {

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

MainMenu::MainMenu(QWidget& window, QLayout& client, Commands commands)
    : window_(window), commands_(std::move(commands)) {
  bar_ = new QMenuBar(&window);
  bar_->setObjectName(QStringLiteral("MainMenu"));
  bar_->setAccessibleName(QStringLiteral("Главное меню"));
  client.setMenuBar(bar_);
  bar_->installEventFilter(this);
  const auto menu = [this](const char* name, const QString& title) {
    QMenu* m = bar_->addMenu(title);
    m->setObjectName(QString::fromLatin1(name));
    m->setAccessibleName(QString(title).remove(QLatin1Char('&')));
    m->installEventFilter(this);
    return m;
  };
  const auto item = [this](QMenu* m, const char* name, const QString& text,
                           const QKeySequence& keys, const std::function<void()>& command) {
    QAction* action = m->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [command] { command(); });
    return action;
  };
  const Commands& c = commands_;
  QMenu* file = menu("MenuFile", QStringLiteral("&Файл"));
  item(file, "MenuItem_New", QStringLiteral("&Новый расчёт"), QKeySequence(Qt::CTRL | Qt::Key_N),
       c.New);
  item(file, "MenuItem_Open", QStringLiteral("&Открыть…"), QKeySequence(Qt::CTRL | Qt::Key_O),
       c.Open);
  item(file, "MenuItem_Save", QStringLiteral("&Сохранить"), QKeySequence(Qt::CTRL | Qt::Key_S),
       c.Save);
  item(file, "MenuItem_SaveAs", QStringLiteral("Сохранить &как…"),
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), c.SaveAs);
  file->addSeparator();
  item(file, "MenuItem_FileSavePdf", QStringLiteral("Сохранить в &PDF…"), {}, c.SavePdf);
  item(file, "MenuItem_FilePrint", QStringLiteral("&Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P),
       c.Print);
  file->addSeparator();
  item(file, "MenuItem_Exit", QStringLiteral("В&ыход"), {}, c.Exit);
  QMenu* estimate = menu("MenuEstimate", QStringLiteral("&Расчёт"));
  item(estimate, "MenuItem_Compare", QStringLiteral("&Сравнить блоки…"),
       QKeySequence(Qt::CTRL | Qt::Key_B), c.Compare);
  item(estimate, "MenuItem_Order", QStringLiteral("&Что купить…"), OrderSheetKeys(), c.Order);
  QMenu* help = menu("MenuHelp", QStringLiteral("&Справка"));
  QAction* guide = item(help, "MenuItem_Guide", QStringLiteral("&") + ToQString(kGuideName),
                        QKeySequence(Qt::Key_F1), c.Guide);
  // Help is asked for from whichever of the program's windows has the keyboard.
  guide->setShortcutContext(Qt::ApplicationShortcut);
  help->addSeparator();
  item(help, "MenuItem_About", QStringLiteral("&О программе"), {}, c.About);
}

void MainMenu::WatchKeys() {
  for (QWidget* control : window_.findChildren<QWidget*>()) {
    if (control->focusPolicy() != Qt::NoFocus) control->installEventFilter(this);
  }
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && MenuKeyPress(watched, static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool MainMenu::MenuKeyPress(QObject* watched, QKeyEvent* key) {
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
    bar_->setActiveAction(bar_->actions().value(0));
    return true;
  }
  // Ctrl with Alt is AltGr on Windows, which types characters of its own.
  if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::MetaModifier))) {
    return false;
  }
  if (QAction* menu = ActionForLetter(bar_->actions(), KeyLetter(key->key()))) {
    bar_->setActiveAction(menu);
    return true;
  }
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace blockcalc
