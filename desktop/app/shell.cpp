#include "desktop/app/shell.h"

#include <QFont>
#include <QList>
#include <QTimer>
#include <QTranslator>

#include <exception>
#include <utility>

#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/hints.h"

namespace blockcalc {

namespace {

// What the user is shown for an exception: its message, or nothing at all for one that
// carries none of ours.
void ShowException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowErrorBox(QString());
  }
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128}) {
    icon.addFile(QStringLiteral(":/icons/blockcalc-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

bool InstallQtTranslation(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral(":/translations/qtbase_ru.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

#ifdef Q_OS_WIN
namespace {

// With standard font smoothing (ClearType off), Qt draws each glyph through GDI into an image
// cut to the box that GetGlyphOutline reports, with no margin; where GDI draws the glyph a
// pixel left of that box (Wine's Tahoma at the window's sizes), every glyph loses its left
// column: "5" reads as "3", words run together. DirectWrite, which Qt takes for a font that
// prefers vertical hinting, cuts the image to the glyph it has drawn itself.
//
// Every font a widget starts from gets that preference: the application's, which the window's
// own fonts and every dialog take it from, and those the system gives menus, message boxes,
// hints, lists and headers. Setting the application's font drops those, so they are read
// first and set again.
void DrawTextThroughDirectWrite() {
  static constexpr const char* kSystemFontClasses[] = {
      "QMenu",       "QMenuBar",    "QMenuItem",    "QMessageBox",           "QLabel",
      "QTipLabel",   "QTitleBar",   "QStatusBar",   "QMdiSubWindowTitleBar", "QDockWidgetTitle",
      "QPushButton", "QCheckBox",   "QRadioButton", "QToolButton",           "QAbstractItemView",
      "QListView",   "QHeaderView", "QListBox",     "QComboMenuItem",        "QComboLineEdit",
      "QSmallFont",  "QMiniFont"};
  const QFont applicationFont = QApplication::font();
  QList<std::pair<const char*, QFont>> systemFonts;
  for (const char* name : kSystemFontClasses) {
    // A class without a font of its own is given the application's.
    const QFont font = QApplication::font(name);
    if (!font.isCopyOf(applicationFont)) systemFonts.append({name, font});
  }
  QFont font = applicationFont;
  font.setHintingPreference(QFont::PreferVerticalHinting);
  QApplication::setFont(font);
  for (auto& [name, systemFont] : systemFonts) {
    systemFont.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(systemFont, name);
  }
}

}  // namespace
#endif

CalculatorApplication::CalculatorApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setDesktopFileName(QStringLiteral(BLOCKCALC_APP_ID));
  InstallQtTranslation(*this);
  // Before any window has a control: a later change of style would restyle every one again.
  setStyle(new HintTimingStyle(style()->name()));
#ifdef Q_OS_WIN
  // After the style, which sets the system's fonts anew.
  DrawTextThroughDirectWrite();
#endif
}

namespace {

class IconAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // Once the paint is done, not in the middle of it.
      QTimer::singleShot(0, qApp, [] { QGuiApplication::setWindowIcon(ApplicationIcon()); });
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void SetIconAfterFirstPaint(QWidget& window) {
  window.installEventFilter(new IconAfterFirstPaint(&window));
}

bool CalculatorApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowException(std::current_exception());
    return false;
  }
}

int RunCalculator(int& argc, char** argv, const FormFactory& createForm) {
  CalculatorApplication application(argc, argv);
  try {
    const std::unique_ptr<TFormCalc> form = createForm();
    form->show();
    SetIconAfterFirstPaint(*form);
    // "blockcalc FILE", as the desktop and Windows' file association start it.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) form->OpenEstimate(arguments.at(1));
    CalculatorApplication::exec();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return 0;
}

}  // namespace blockcalc
