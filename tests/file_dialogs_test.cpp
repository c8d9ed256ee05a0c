// The file dialogs as the user meets them in Qt's own dialog (Linux; Windows shows its own):
// the question before a file is replaced carries the program's name, the next dialog starts
// in the folder last chosen, and nothing of the dialogs' state outlives the run. The test
// runs with its own home and settings folders, empty, to see what would be written there.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/app/shell.h"
#include "desktop/error_box.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

namespace {

// The user's home and settings, made before the application reads where they are.
QTemporaryDir& Home() {
  static QTemporaryDir home;
  return home;
}

// Every file below the home folder, by its path inside it; caches (fonts') aside.
QStringList FilesAtHome() {
  QStringList files;
  QDirIterator it(Home().path(), QDir::Files | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(Home().path()).relativeFilePath(it.next());
    if (!file.startsWith(QLatin1String(".cache/"))) files.append(file);
  }
  files.sort();
  return files;
}

// Types `name` into the open file dialog's name field and presses Enter.
void ChooseInDialog(QFileDialog* dialog, const QString& name) {
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  dialog->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(dialog));
  QVERIFY(field);
  testing::Type(field, name);
  QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class FileDialogsTest : public QObject {
  Q_OBJECT

 private:
  QString folder_;  // the user's own folder of estimates, below the home

 private slots:
  void initTestCase() {
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own file dialogs");
#endif
    testing::SilencePlatformNoise();
    QVERIFY(Home().isValid());
    folder_ = QDir(Home().path()).filePath(QStringLiteral("Сметы"));
    QVERIFY(QDir().mkpath(folder_));
  }

  // A file saved, then opened, then saved over: the dialogs start where the last file was
  // chosen, and the question before the file is replaced names the program.
  void dialogsOfARun() {
    // Saved where the user went: typed with its folder.
    const QString first = QDir(folder_).filePath(QStringLiteral("Дом"));
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) { ChooseInDialog(dialog, first); });
    const QString saved =
        AskSaveFileName(nullptr, QStringLiteral("Сохранить расчёт"),
                        QDir(Home().path()).filePath(QStringLiteral("x")),
                        QStringLiteral("Расчёт блоков (*.blockcalc)"), QStringLiteral("blockcalc"));
    QCOMPARE(QDir::cleanPath(saved), QDir(folder_).filePath(QStringLiteral("Дом.blockcalc")));
    {
      QFile file(saved);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(QDir(DialogFolder()), QDir(folder_));

    // Opened from where the last one was saved, by its name alone.
    QString openedIn;
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      openedIn = dialog->directory().absolutePath();
      ChooseInDialog(dialog, QStringLiteral("Дом.blockcalc"));
    });
    const QString opened = AskOpenFileName(nullptr, QStringLiteral("Открыть расчёт"),
                                           DialogFolder(), QStringLiteral("(*.blockcalc)"));
    QCOMPARE(QDir(openedIn), QDir(folder_));
    QCOMPARE(QDir::cleanPath(opened), QDir::cleanPath(saved));

    // Saved over it: asked first, under the program's name, in Qt's own words; "Да".
    QString title;
    QString question;
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        question = box->text();
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
      });
      ChooseInDialog(dialog, QStringLiteral("Дом"));
    });
    const QString again =
        AskSaveFileName(nullptr, QStringLiteral("Сохранить в PDF"),
                        QDir(DialogFolder()).filePath(QStringLiteral("y")),
                        QStringLiteral("Расчёт блоков (*.blockcalc)"), QStringLiteral("blockcalc"));
    QCOMPARE(title, QString::fromUtf16(kProgramName));
    QCOMPARE(question, QStringLiteral("Дом.blockcalc уже существует.\nЗаменить его?"));
    QCOMPARE(QDir::cleanPath(again), QDir::cleanPath(saved));

    // Nothing but the user's own file is left at home: no settings of Qt's.
    QCOMPARE(FilesAtHome(), QStringList{QStringLiteral("Сметы/Дом.blockcalc")});
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  // Before anything asks where the home and the settings are.
  const QByteArray home = QFile::encodeName(blockcalc::Home().path());
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/.config");
  qputenv("XDG_DATA_HOME", home + "/.local/share");
  qputenv("XDG_CACHE_HOME", home + "/.cache");
  // Started as the program starts: its application object brings Qt's Russian texts.
  blockcalc::CalculatorApplication app(argc, argv);
  blockcalc::FileDialogsTest test;
  const int failed = QTest::qExec(&test, argc, argv);
  return failed;
}

#include "file_dialogs_test.moc"
