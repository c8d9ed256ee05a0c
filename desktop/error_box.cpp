/*
 * Both public functions pass their caption to ShowBox, which completes the text and gives it to
 * the installed handler or, without one, to a modal message box.
 */
#include "desktop/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace blockcalc {

namespace {

// Returned by reference so that SetErrorBoxHandler can replace the stored handler.
ErrorBoxHandler& Handler() {
  static ErrorBoxHandler handler;
  return handler;
}

void ShowBox(const QString& caption, const QString& message) {
  // A message gets its full stop once; an empty one stays empty.
  const QString text = message.isEmpty() || message.endsWith(QLatin1Char('.'))
                           ? message
                           : message + QLatin1Char('.');
  // The handler gets the finished text, "abc." for "abc", and no dialog opens.
  if (Handler()) {
    Handler()(caption, text);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

}  // namespace

void ShowErrorBox(const QString& message) {
  ShowBox(QGuiApplication::applicationDisplayName(), message);
}

void ShowOwnErrorBox(const QString& message) {
  ShowBox(QString::fromUtf16(kProgramName), message);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
  Handler() = std::move(handler);
}

}  // namespace blockcalc
