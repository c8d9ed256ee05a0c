#pragma once

#include <QString>

#include <functional>

namespace blockcalc {

// The program's name, as the title of the dialogs of its own features shows it.
inline constexpr char16_t kProgramName[] = u"Калькулятор полистиролбетонных блоков";

// The application's error box: the error icon, the application's title as its caption and
// the message followed by a full stop
// (none for an empty message, and no second one). Every error the user sees goes through here.
void ShowErrorBox(const QString& message);

// The same box for the errors of the program's own features (opening and saving files), with
// the program's name as its caption rather than the application's title.
void ShowOwnErrorBox(const QString& message);

// What the error box does instead of showing itself, for tests: it receives the caption and
// the full text. An empty handler restores the real box.
using ErrorBoxHandler = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

}  // namespace blockcalc
