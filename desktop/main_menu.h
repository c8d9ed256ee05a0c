#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>

class QAction;
class QKeyEvent;
class QLayout;
class QMenuBar;
class QWidget;

namespace blockcalc {

// "Что купить…", in the menu bar and in the report box's menu: Ctrl+L. Ctrl+K, "купить", is
// taken on Linux, where it deletes a field's text to the end of the line.
inline QKeySequence OrderSheetKeys() {
  return QKeySequence(Qt::CTRL | Qt::Key_L);
}

// The menu bar of the main window, all of it: the menus and their items, their keys, and the
// menus from the keyboard on either layout (F10, Alt with a menu's letter of the Russian or
// the Latin layout, an item's letter of either once its menu is open). An Alt combination that
// opens nothing is swallowed, never typed into a field.
class MainMenu : public QObject {
  Q_OBJECT

 public:
  // What the items do.
  struct Commands {
    std::function<void()> New;
    std::function<void()> Open;
    std::function<void()> Save;
    std::function<void()> SaveAs;
    std::function<void()> SavePdf;
    std::function<void()> Print;
    std::function<void()> Exit;
    std::function<void()> Compare;
    std::function<void()> Order;
    std::function<void()> Guide;
    std::function<void()> About;
  };

  // The bar above the client area `client` of `window`.
  MainMenu(QWidget& window, QLayout& client, Commands commands);

  QMenuBar* Bar() const { return bar_; }
  // The menus' keys from every control of the window that takes the keyboard; once the
  // window has its controls.
  void WatchKeys();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when the key was taken.
  bool MenuKeyPress(QObject* watched, QKeyEvent* key);

  QWidget& window_;
  QMenuBar* bar_ = nullptr;
  Commands commands_;
};

}  // namespace blockcalc
