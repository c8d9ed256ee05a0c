// Start-up and the way out, in child processes of this test: every path ends with exit
// code 0, and whatever went wrong is shown in the error box.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "desktop/app/shell.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"

namespace blockcalc {

namespace {

// Each scenario runs the program's start-up in a process of its own, reporting what the user
// would see on standard output.
void Report(const char* what) {
  std::fputs(what, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Closes the window once the event loop runs, as a user would; the program's one window is
// the one on the screen.
std::unique_ptr<TFormCalc> OpenAndClose(std::unique_ptr<TFormCalc> form) {
  QTimer::singleShot(0, form.get(), [form = form.get()] {
    QWidgetList shown = QApplication::topLevelWidgets();
    shown.removeIf([](const QWidget* w) { return !w->isVisible(); });
    const bool onlyWindow = shown == QWidgetList{form};
    Report(form->isVisible() && onlyWindow ? "window open" : "window missing");
    form->close();
  });
  return form;
}

// What the window shows once the program has taken the file it was started with: its title
// and the report's first line.
std::unique_ptr<TFormCalc> ShowTitleAndClose(std::unique_ptr<TFormCalc> form) {
  QTimer::singleShot(0, form.get(), [form = form.get()] {
    // The title as the window system shows it.
    Report(QStringLiteral("title %1").arg(form->windowHandle()->title()).toUtf8().constData());
    const auto* report = form->findChild<QTextEdit*>(QStringLiteral("RichEdit"));
    const QString first = report->toPlainText().section(QLatin1Char('\n'), 0, 0);
    Report(QStringLiteral("report %1").arg(first).toUtf8().constData());
    form->close();
  });
  return form;
}

// A window whose set-up fails part-way, as when the system runs out of something.
class FailingSetUpForm : public TFormCalc {
 public:
  FailingSetUpForm()
      : TFormCalc(nullptr, [] { throw std::runtime_error("Нет региональных настроек"); }) {}
};

int RunScenario(int argc, char** argv, const char* scenario) {
  SetErrorBoxHandler([](const QString& caption, const QString& text) {
    // UTF-8 whatever the platform's 8-bit code page is.
    Report(QStringLiteral("error box [%1] %2").arg(caption, text).toUtf8().constData());
  });
  if (!std::strcmp(scenario, "normal")) {
    return RunCalculator(argc, argv, [] { return OpenAndClose(std::make_unique<TFormCalc>()); });
  }
  if (!std::strcmp(scenario, "a file named on the command line")) {
    return RunCalculator(argc, argv,
                         [] { return ShowTitleAndClose(std::make_unique<TFormCalc>()); });
  }
  if (!std::strcmp(scenario, "constructor throws")) {
    return RunCalculator(argc, argv, []() -> std::unique_ptr<TFormCalc> {
      throw std::runtime_error("Не удалось создать окно");
    });
  }
  if (!std::strcmp(scenario, "constructor throws something else")) {
    return RunCalculator(argc, argv, []() -> std::unique_ptr<TFormCalc> { throw 42; });
  }
  if (!std::strcmp(scenario, "initial state throws")) {
    return RunCalculator(argc, argv,
                         [] { return OpenAndClose(std::make_unique<FailingSetUpForm>()); });
  }
  if (!std::strcmp(scenario, "event handler throws")) {
    return RunCalculator(argc, argv, [] {
      auto form = std::make_unique<TFormCalc>();
      // An exception out of a handler in the middle of the session; the loop goes on and
      // the window is closed afterwards.
      QTimer::singleShot(0, form.get(), [] { throw std::runtime_error("Сбой обработчика"); });
      return OpenAndClose(std::move(form));
    });
  }
  return 3;
}

}  // namespace

class ShellTest : public QObject {
  Q_OBJECT

  QTemporaryDir folder_;

 private slots:
  void startUpAndWayOut_data() {
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("seen");
    const QString app = QCoreApplication::applicationName();
    QTest::newRow("normal") << "normal" << QStringList() << QStringList{"window open"};
    QTest::newRow("constructor throws")
        << "constructor throws" << QStringList()
        << QStringList{QStringLiteral("error box [%1] Не удалось создать окно.").arg(app)};
    QTest::newRow("constructor throws something else")
        << "constructor throws something else" << QStringList()
        << QStringList{QStringLiteral("error box [%1] ").arg(app)};
    QTest::newRow("initial state throws")
        << "initial state throws" << QStringList()
        << QStringList{QStringLiteral("error box [%1] Нет региональных настроек.").arg(app),
                       "window open"};
    // "blockcalc FILE", as the desktop or a double click starts it: the estimate is opened
    // and calculated; a file that cannot be opened is refused with its reason, in a box with
    // the program's name as its title, and the window is as it opens. (A name in ASCII:
    // Windows hands a test's own arguments over in its 8-bit code page.)
    const QString title = QStringLiteral("Калькулятор полистиролбетонных блоков. Версия ") +
                          QStringLiteral(BLOCKCALC_PROJECT_VERSION);
    QTest::newRow("an estimate named on the command line")
        << "a file named on the command line"
        << QStringList{QStringLiteral(BLOCKCALC_TEST_DATA "/estimate-version-1.blockcalc")}
        << QStringList{QStringLiteral("title estimate-version-1 — ") + title,
                       QStringLiteral("report Периметр ограждающих конструкций: 45 м")};
    const QString missing = QStringLiteral(BLOCKCALC_TEST_DATA "/missing.blockcalc");
    QTest::newRow("a missing file named on the command line")
        << "a file named on the command line" << QStringList{missing}
        << QStringList{
               QStringLiteral("error box [Калькулятор полистиролбетонных блоков] Не удалось "
                              "открыть файл «%1»: файл не найден.")
                   .arg(QDir::toNativeSeparators(missing)),
               QStringLiteral("title ") + title, QStringLiteral("report ")};
    // What is no file is refused at once, the window as it opens: a named pipe with no writer
    // (waited on, the program would hang for good, and the child would not finish below), or
    // a name Windows gives a device in any folder.
#ifdef Q_OS_WIN
    const QString notAFile = QStringLiteral(BLOCKCALC_TEST_DATA "/NUL.blockcalc");
    const QString what = QStringLiteral("это устройство, а не файл");
#else
    const QString notAFile = folder_.filePath(QStringLiteral("pipe.blockcalc"));
    QVERIFY(::mkfifo(QFile::encodeName(notAFile).constData(), 0600) == 0);
    const QString what = QStringLiteral("это именованный канал, а не файл");
#endif
    QTest::newRow("no file named on the command line")
        << "a file named on the command line" << QStringList{notAFile}
        << QStringList{QStringLiteral("error box [Калькулятор полистиролбетонных блоков] Не "
                                      "удалось открыть файл «%1»: %2.")
                           .arg(QDir::toNativeSeparators(notAFile), what),
                       QStringLiteral("title ") + title, QStringLiteral("report ")};
    QTest::newRow("event handler throws")
        << "event handler throws" << QStringList()
        << QStringList{"window open", QStringLiteral("error box [%1] Сбой обработчика.").arg(app)};
  }
  void startUpAndWayOut() {
    QFETCH(QString, scenario);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, seen);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{QStringLiteral("--scenario"), scenario} + arguments);
    // A child that does not finish is killed as `child` goes.
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Windows writes a text stream's line ends as CR LF.
    QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).remove(QLatin1Char('\r')).split('\n');
    lines.removeAll(QString());
    lines.sort();
    seen.sort();
    QCOMPARE(lines, seen);
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "--scenario")) {
    // The program sees its own name and what follows the scenario's.
    const char* scenario = argv[2];
    int childArgc = argc - 2;
    argv[2] = argv[0];
    return blockcalc::RunScenario(childArgc, argv + 2, scenario);
  }
  QCoreApplication app(argc, argv);
  blockcalc::ShellTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "shell_test.moc"
