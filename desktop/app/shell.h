#pragma once

#include <QApplication>
#include <QIcon>

#include <functional>
#include <memory>

namespace blockcalc {

class TFormCalc;

// The application object: Qt's texts in Russian, the hints' timing, and an exception that
// escapes an event handler shown in the error box while the event loop goes on.
class CalculatorApplication : public QApplication {
 public:
  CalculatorApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Makes Qt's own texts Russian, like the rest of the program: the edit menus of the fields,
// the steps of the count fields, the file and print dialogs and their questions. False if
// the translation compiled into the program could not be loaded.
bool InstallQtTranslation(QCoreApplication& application);

// The program's icon, in the sizes task bars and window switchers ask for.
QIcon ApplicationIcon();

// Makes ApplicationIcon() the icon of the application's windows once `window` has first been
// painted. Decoding the pictures and handing them to the window system would otherwise delay
// the window itself; this way the icon follows a moment after.
void SetIconAfterFirstPaint(QWidget& window);

using FormFactory = std::function<std::unique_ptr<TFormCalc>()>;

// Start-up, the event loop until the window is closed, and the way out: the error box for
// whatever escapes on the way (the window does not open when building it failed), and 0 as
// the exit code in every case. A file named after the program's own options is opened as an
// estimate once the window shows.
int RunCalculator(int& argc, char** argv, const FormFactory& createForm);

}  // namespace blockcalc
