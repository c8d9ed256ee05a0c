#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace blockcalc {

namespace {
ErrorBoxHandler& Handler() {
  static ErrorBoxHandler handler;
  return handler;
}
}  // namespace

void ShowErrorBox(const QString& message) {
  const QString caption = QGuiApplication::applicationDisplayName();
  // A message gets its full stop once; an empty one stays empty.
  const QString text = message.isEmpty() || message.endsWith(QLatin1Char('.'))
                           ? message
                           : message + QLatin1Char('.');
  if (Handler()) {
    Handler()(caption, text);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), caption, text);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
  Handler() = std::move(handler);
}

}  // namespace blockcalc
