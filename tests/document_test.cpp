// The estimate as a document, as its user meets it: the menu bar, saving and opening a file
// that gives the same report, the title that names it, the question before unsaved changes
// are lost, files refused with their reason, and a file dropped on the window. The dialogs
// are answered by the test; none is ever shown.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <memory>
#include <stdexcept>

#include "desktop/count_field.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/user_dialogs.h"
#include "estimate_file/estimate_file.h"
#include "tests/support/form_driver.h"
#include "tests/support/pdf_reading.h"

namespace blockcalc {

using testing::Actions;
using testing::Apply;
using testing::Find;

namespace {

QStringList Report(const TFormCalc& form) {
  return testing::ReportLines(form);
}

// The title as the window system shows it: Qt's "[*]" becomes "*" or nothing.
QString ShownTitle(const TFormCalc& form) {
  return form.windowHandle()->title();
}

const QString kTitle = QStringLiteral("Калькулятор полистиролбетонных блоков. Версия ") +
                       QStringLiteral(BLOCKCALC_PROJECT_VERSION);

}  // namespace

}  // namespace blockcalc

Q_DECLARE_METATYPE(blockcalc::SaveChangesAnswer)

namespace blockcalc {

class DocumentTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;
  QStringList captions_;   // of the error boxes, one for each of errors_
  QStringList questions_;  // the documents the user was asked about
  SaveChangesAnswer answer_ = SaveChangesAnswer::Cancel;
  QString savePath_;
  QString suggestedPath_;  // as the save dialog last suggested it
  QString openPath_;
  std::unique_ptr<QTemporaryDir> dir_;

  // A menu command by its keys, sent to the window as the keyboard sends them.
  void Keys(QKeySequence keys) {
    const QKeyCombination combination = keys[0];
    QTest::keyClick(form_->windowHandle(), combination.key(), combination.keyboardModifiers());
  }
  QAction* Item(const char* name) {
    return Find<QMenuBar>(*form_, "MainMenu")->findChild<QAction*>(name);
  }
  void NewWindow() {
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void Calculate() { QTest::mouseClick(Find<QPushButton>(*form_, "ButtonCalc"), Qt::LeftButton); }
  QString Path(const QString& name) const { return dir_->filePath(name); }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString& caption, const QString& text) {
      captions_.append(caption);
      errors_.append(text);
    });
    SetSaveFileNameHandler([this](const QString&, const QString& suggested, const QString&) {
      suggestedPath_ = suggested;
      return savePath_;
    });
    SetOpenFileNameHandler(
        [this](const QString&, const QString&, const QString&) { return openPath_; });
    SetSaveChangesHandler([this](const QString& name) {
      questions_.append(name);
      return answer_;
    });
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetSaveFileNameHandler({});
    SetOpenFileNameHandler({});
    SetSaveChangesHandler({});
  }
  void init() {
    errors_.clear();
    captions_.clear();
    questions_.clear();
    answer_ = SaveChangesAnswer::Cancel;
    dir_ = std::make_unique<QTemporaryDir>();
    savePath_ = Path(QStringLiteral("Дом.blockcalc"));
    openPath_ = savePath_;
    NewWindow();
  }
  void cleanup() {
    // A window with unsaved changes would ask; the tests that leave one so answer for it.
    answer_ = SaveChangesAnswer::Discard;
    // A menu a failed test left open would take the next test's keys.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    form_.reset();
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  void menuBar_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");
    const auto row = [](const char* name, const char* text, QKeySequence keys) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << keys;
    };
    row("MenuItem_New", "&Новый расчёт", QKeySequence(QStringLiteral("Ctrl+N")));
    row("MenuItem_Open", "&Открыть…", QKeySequence(QStringLiteral("Ctrl+O")));
    row("MenuItem_Save", "&Сохранить", QKeySequence(QStringLiteral("Ctrl+S")));
    row("MenuItem_SaveAs", "Сохранить &как…", QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    row("MenuItem_FileSavePdf", "Сохранить в &PDF…", QKeySequence());
    row("MenuItem_FilePrint", "&Печать…", QKeySequence(QStringLiteral("Ctrl+P")));
    row("MenuItem_Exit", "В&ыход", QKeySequence());
    row("MenuItem_About", "&О программе", QKeySequence());
  }
  void menuBar() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);
    const auto* bar = Find<QMenuBar>(*form_, QStringLiteral("MainMenu"));
    QCOMPARE(bar->accessibleName(), QStringLiteral("Главное меню"));
    QStringList menus;
    for (const QAction* menu : bar->actions()) menus.append(menu->text());
    QCOMPARE(menus, (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Расчёт"),
                                 QStringLiteral("&Справка")}));
    const QAction* item = bar->findChild<QAction*>(name);
    QVERIFY(item);
    QCOMPARE(item->text(), text);
    QCOMPARE(item->shortcut(), keys);
  }

  // Saved, then a new estimate, then opened again: the fields and the report are those of
  // the moment it was saved.
  void savedAndOpenedGivesTheSameReport_data() {
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<bool>("faults");
    QTest::newRow("the start values") << Actions{} << false;
    QTest::newRow("every group") << Actions{{"Edit_b", "10"},
                                            {"Edit_a", "12,5"},
                                            {"Edit_h", "2,7"},
                                            {"CSpinEdit_FrontCount", "2"},
                                            {"Edit_FrontWidth", "12,5"},
                                            {"Edit_FrontLong", "2,5"},
                                            {"CSpinEdit_WindowCount", "6"},
                                            {"ComboBox_Window", "1"},
                                            {"CSpinEdit_DoorCount", "2"},
                                            {"ComboBox_Door", "3"},
                                            {"CheckBox_DoorS", "click"},
                                            {"Edit_DoorS", "4,2"},
                                            {"ComboBox_Brick", "7"},
                                            {"ComboBox_WallThickness", "1"}}
                                 << false;
    QTest::newRow("total wall area and an own block")
        << Actions{{"CheckBox_S", "click"},         {"Edit_S", "100"},
                   {"ComboBox_Brick", "0"},         {"Edit_BrickLong", "625"},
                   {"Edit_BrickWeight", "12,4"},    {"Edit_BrickPrice", "150,50"},
                   {"ComboBox_WallThickness", "3"}, {"ComboBox_SolutionThickness", "5"},
                   {"ComboBox_Masonrymesh", "0"}}
        << false;
    QTest::newRow("texts as typed") << Actions{{"Edit_b", " 7.50 м"},
                                               {"Edit_a", "1e1"},
                                               {"Edit_h", ""},
                                               {"Edit_BrickPrice", "12,5 р"}}
                                    << false;
    QTest::newRow("a block of no length: the error box again")
        << Actions{{"Edit_BrickLong", "0"}} << true;
  }
  void savedAndOpenedGivesTheSameReport() {
    QFETCH(Actions, actions);
    QFETCH(bool, faults);
    const FormValues start = form_->ReadFields();
    Apply(*form_, actions);
    Calculate();
    const QStringList report = Report(*form_);
    const FormValues fields = form_->ReadFields();
    const QStringList errors = errors_;
    QCOMPARE(errors.size(), faults ? 1 : 0);

    Keys(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QVERIFY(QFile::exists(savePath_));
    QCOMPARE(ShownTitle(*form_), QStringLiteral("Дом — ") + kTitle);

    Keys(QKeySequence(QStringLiteral("Ctrl+N")));
    QVERIFY(form_->ReadFields() == start);
    QCOMPARE(Report(*form_), QStringList{QString()});
    QCOMPARE(ShownTitle(*form_), kTitle);

    Keys(QKeySequence(QStringLiteral("Ctrl+O")));
    QVERIFY(form_->ReadFields() == fields);
    QCOMPARE(Report(*form_), report);
    QCOMPARE(ShownTitle(*form_), QStringLiteral("Дом — ") + kTitle);
    QCOMPARE(errors_, errors + errors);
    QCOMPARE(questions_, QStringList());

    // Another window, as when the file is opened from outside.
    NewWindow();
    form_->OpenEstimate(savePath_);
    QCOMPARE(Report(*form_), report);
    errors_.clear();
  }

  // What is saved is what a calculation reads: a count beyond the field's range is brought
  // into it, as leaving the field does, and the field shows it.
  void savingBringsCountsIntoRange() {
    Apply(*form_, {{"CSpinEdit_WindowCount", "12000"}, {"CSpinEdit_DoorCount", "д"}});
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));  // no file yet: asks for one
    QCOMPARE(Find<CountField>(*form_, "CSpinEdit_WindowCount")->text(), QStringLiteral("9999"));
    QCOMPARE(Find<CountField>(*form_, "CSpinEdit_DoorCount")->text(), QStringLiteral("0"));
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const FormValues saved = ReadEstimateFile(file.readAll().toStdString());
    QCOMPARE(saved.Windows.Count, 9999);
    QCOMPARE(saved.Doors.Count, 0);
  }

  // A new estimate is suggested under the name the menus spell, in the folder where the last
  // file of the run was chosen; an open one under its own name.
  void saveAsSuggestsAName() {
    const QString folder = DialogFolder();
    Keys(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(suggestedPath_, QDir(folder).filePath(QStringLiteral("Расчёт.blockcalc")));
    QCOMPARE(QDir(DialogFolder()), QDir(dir_->path()));
    Keys(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(suggestedPath_, savePath_);
    Keys(QKeySequence(QStringLiteral("Ctrl+N")));
    Keys(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(suggestedPath_, Path(QStringLiteral("Расчёт.blockcalc")));
  }

  void titleMarksUnsavedChanges() {
    QCOMPARE(form_->windowTitle(), kTitle);
    Apply(*form_, {{"Edit_b", "9"}});
    QCOMPARE(ShownTitle(*form_), kTitle);  // no document, nothing to mark
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(ShownTitle(*form_), QStringLiteral("Дом — ") + kTitle);
    QVERIFY(!form_->isWindowModified());
    Apply(*form_, {{"ComboBox_Masonrymesh", "2"}});
    QVERIFY(form_->isWindowModified());
    QCOMPARE(ShownTitle(*form_), QStringLiteral("Дом* — ") + kTitle);
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(ShownTitle(*form_), QStringLiteral("Дом — ") + kTitle);
    QCOMPARE(questions_, QStringList());
  }

  void unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<QString>("command");  // Ctrl+N, Ctrl+O or close
    QTest::addColumn<SaveChangesAnswer>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saved");
    for (const char* command : {"Ctrl+N", "Ctrl+O", "close"}) {
      const QString c = QString::fromLatin1(command);
      QTest::addRow("%s, cancelled", command) << c << SaveChangesAnswer::Cancel << false << false;
      QTest::addRow("%s, not saved", command) << c << SaveChangesAnswer::Discard << true << false;
      QTest::addRow("%s, saved", command) << c << SaveChangesAnswer::Save << true << true;
    }
  }
  void unsavedChangesAreAskedAbout() {
    QFETCH(QString, command);
    QFETCH(SaveChangesAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saved);
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    Apply(*form_, {{"Edit_b", "11"}});
    openPath_ = Path(QStringLiteral("Другой.blockcalc"));
    QFile::copy(savePath_, openPath_);
    answer_ = answer;

    if (command == QLatin1String("close")) {
      form_->close();
      QCOMPARE(form_->isVisible(), !goesOn);
    } else {
      Keys(QKeySequence(command));
      const QString lengthNow = Find<QLineEdit>(*form_, "Edit_b")->text();
      QCOMPARE(lengthNow, goesOn ? QStringLiteral("7") : QStringLiteral("11"));
    }
    QCOMPARE(questions_, QStringList{QStringLiteral("Дом")});
    QFile file(savePath_);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromStdString(ReadEstimateFile(file.readAll().toStdString()).BuildingLength),
             saved ? QStringLiteral("11") : QStringLiteral("7"));
  }

  // The four ways a user leaves the estimate in the window: "Новый расчёт" (Ctrl+N),
  // "Открыть…", closing the window (its close button, Alt+F4) and "Выход". Each that got on
  // with it leaves the estimate in the file `Другой.blockcalc` shown, or an empty window, or
  // the window closed.
  void Leave(const QString& way) {
    if (way == QLatin1String("Ctrl+N")) {
      Keys(QKeySequence(way));
    } else if (way == QLatin1String("Открыть…")) {
      Item("MenuItem_Open")->trigger();
    } else if (way == QLatin1String("Alt+F4")) {
      form_->windowHandle()->close();  // as the window system asks the window to close
    } else {
      Item("MenuItem_Exit")->trigger();
    }
  }
  // Whether the window got on with `way`.
  bool WentOn(const QString& way) {
    const QString length = Find<QLineEdit>(*form_, "Edit_b")->text();
    if (way == QLatin1String("Ctrl+N")) return length == QStringLiteral("7");
    if (way == QLatin1String("Открыть…")) return length == QStringLiteral("15");
    return !form_->isVisible();
  }
  // An estimate of the start values but for the building's length, in the file `name`.
  QString WriteEstimate(const QString& name, const QString& length) {
    FormValues fields = form_->ReadFields();
    fields.BuildingLength = length.toStdString();
    const QString path = Path(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray::fromStdString(WriteEstimateFile(fields)));
    return path;
  }
  static QStringList Ways() {
    return {QStringLiteral("Ctrl+N"), QStringLiteral("Открыть…"), QStringLiteral("Alt+F4"),
            QStringLiteral("Выход")};
  }

  // An estimate typed into a window that never had a file is as much work as a saved one.
  void unsavedNewEstimateIsAskedAbout_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<SaveChangesAnswer>("answer");
    for (const QString& way : Ways()) {
      const QByteArray w = way.toUtf8();
      QTest::addRow("%s, cancelled", w.data()) << way << SaveChangesAnswer::Cancel;
      QTest::addRow("%s, not saved", w.data()) << way << SaveChangesAnswer::Discard;
      QTest::addRow("%s, saved", w.data()) << way << SaveChangesAnswer::Save;
    }
  }
  void unsavedNewEstimateIsAskedAbout() {
    QFETCH(QString, way);
    QFETCH(SaveChangesAnswer, answer);
    openPath_ = WriteEstimate(QStringLiteral("Другой.blockcalc"), QStringLiteral("15"));
    Apply(*form_, {{"Edit_b", "11"}, {"CSpinEdit_FrontCount", "2"}, {"ComboBox_Brick", "5"}});
    answer_ = answer;
    Leave(way);
    // Asked about an estimate that has no name yet.
    QCOMPARE(questions_, QStringList{QString()});
    QCOMPARE(WentOn(way), answer != SaveChangesAnswer::Cancel);
    if (answer == SaveChangesAnswer::Cancel) {
      QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("11"));
      QVERIFY(form_->isVisible());
    }
    // "Сохранить" asked where, as "Сохранить как…" does, and saved there.
    QCOMPARE(QFile::exists(savePath_), answer == SaveChangesAnswer::Save);
    if (answer == SaveChangesAnswer::Save) {
      QFile file(savePath_);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const FormValues saved = ReadEstimateFile(file.readAll().toStdString());
      QCOMPARE(QString::fromStdString(saved.BuildingLength), QStringLiteral("11"));
      QCOMPARE(saved.Gables.Count, 2);
    }
  }

  // Saving under a name is cancelled: so is what would have lost the estimate.
  void cancelledSaveKeepsTheEstimate() {
    Apply(*form_, {{"Edit_b", "11"}});
    answer_ = SaveChangesAnswer::Save;
    savePath_.clear();  // the save dialog cancelled
    form_->windowHandle()->close();
    QVERIFY(form_->isVisible());
    QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("11"));
  }

  // A window with nothing to lose gets on with it at once: at its start values, as saved or
  // as opened, also after a value was changed and typed back.
  void nothingToLoseIsNotAskedAbout_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("state");
    for (const QString& way : Ways()) {
      for (const char* state : {"start values", "changed back", "saved", "saved, changed back",
                                "opened", "opened, changed back"}) {
        QTest::addRow("%s, %s", way.toUtf8().data(), state) << way << QString::fromLatin1(state);
      }
    }
  }
  void nothingToLoseIsNotAskedAbout() {
    QFETCH(QString, way);
    QFETCH(QString, state);
    openPath_ = WriteEstimate(QStringLiteral("Другой.blockcalc"), QStringLiteral("15"));
    if (state.startsWith(QLatin1String("saved"))) {
      Apply(*form_, {{"Edit_b", "9"}, {"CSpinEdit_WindowCount", "3"}});
      Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    } else if (state.startsWith(QLatin1String("opened"))) {
      form_->OpenEstimate(WriteEstimate(QStringLiteral("Первый.blockcalc"), QStringLiteral("13")));
      QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("13"));
    }
    if (state.endsWith(QLatin1String("changed back"))) {
      const QString length = Find<QLineEdit>(*form_, "Edit_b")->text();
      const QString mesh =
          QString::number(Find<QComboBox>(*form_, "ComboBox_Masonrymesh")->currentIndex());
      Apply(*form_,
            {{"Edit_b", "20"}, {"ComboBox_Masonrymesh", mesh == QLatin1String("0") ? "1" : "0"}});
      // A file's title marks the change until it is undone.
      QCOMPARE(form_->isWindowModified(), state != QLatin1String("changed back"));
      Apply(*form_, {{"Edit_b", length}, {"ComboBox_Masonrymesh", mesh}});
    }
    QVERIFY(!form_->isWindowModified());
    Leave(way);
    QCOMPARE(questions_, QStringList());
    QVERIFY(WentOn(way));
  }

  // A window whose setting up failed part-way still opens, with nothing of the user's yet.
  void windowSetUpPartWayHasNothingToLose() {
    struct PartWay : TFormCalc {
      PartWay()
          : TFormCalc(nullptr, [] { throw std::runtime_error("Нет региональных настроек"); }) {}
    };
    form_ = std::make_unique<PartWay>();
    form_->show();
    QCOMPARE(errors_, QStringList{QStringLiteral("Нет региональных настроек.")});
    errors_.clear();
    form_->windowHandle()->close();
    QCOMPARE(questions_, QStringList());
    QVERIFY(!form_->isVisible());
  }

  // A file that cannot be opened leaves everything as it was: fields, report and title.
  void refusedFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("contents");  // none: no such file
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << QByteArray() << "файл не найден";
    QTest::newRow("not an estimate") << QByteArray("{\"x\": 1}") << "это не файл расчёта";
    QTest::newRow("a newer version")
        << QByteArray(R"({"format": "blockcalc-estimate", "version": 7})")
        << "файл сохранён более новой версией программы";
  }
  void refusedFileLeavesTheWindowAsItWas() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    Apply(*form_, {{"Edit_a", "13"}, {"CSpinEdit_WindowCount", "2"}});
    Calculate();
    const FormValues fields = form_->ReadFields();
    const QStringList report = Report(*form_);
    const QString title = ShownTitle(*form_);
    openPath_ = Path(QStringLiteral("чужой.blockcalc"));
    if (!contents.isNull()) {
      QFile file(openPath_);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(contents);
    }
    answer_ = SaveChangesAnswer::Discard;
    Keys(QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(errors_, QStringList{QStringLiteral("Не удалось открыть файл «%1»: %2.")
                                      .arg(QDir::toNativeSeparators(openPath_), reason)});
    errors_.clear();
    QVERIFY(form_->ReadFields() == fields);
    QCOMPARE(Report(*form_), report);
    QCOMPARE(ShownTitle(*form_), title);
  }

  // The boxes of the program's own features carry the program's name; the error box of a
  // calculation keeps the application's title.
  void dialogTitles_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("title");
    const QString program = QStringLiteral("Калькулятор полистиролбетонных блоков");
    QTest::newRow("the save question") << "question" << program;
    QTest::newRow("a file that cannot be opened") << "open" << program;
    QTest::newRow("a file that cannot be saved") << "save" << program;
    QTest::newRow("a calculation's fault") << "fault" << QGuiApplication::applicationDisplayName();
  }
  void dialogTitles() {
    QFETCH(QString, what);
    QFETCH(QString, title);
    QCOMPARE_NE(QGuiApplication::applicationDisplayName(),
                QStringLiteral("Калькулятор полистиролбетонных блоков"));
    if (what == QLatin1String("question")) {
      // The real box, answered "Отмена".
      SetSaveChangesHandler({});
      QString shown;
      QStringList texts;
      testing::WhenShown<QMessageBox>([&](QMessageBox* box) {
        shown = box->windowTitle();
        texts = QStringList{box->text(), box->informativeText()};
        box->escapeButton()->click();
      });
      Apply(*form_, {{"Edit_b", "11"}});
      Keys(QKeySequence(QStringLiteral("Ctrl+N")));
      SetSaveChangesHandler([this](const QString& name) {
        questions_.append(name);
        return answer_;
      });
      QCOMPARE(shown, title);
      // An estimate never saved has no name to be asked about.
      QCOMPARE(texts, (QStringList{QStringLiteral("Сохранить новый расчёт?"),
                                   QStringLiteral("Если не сохранить его, он будет потерян.")}));
      QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("11"));
      answer_ = SaveChangesAnswer::Discard;
      return;
    }
    if (what == QLatin1String("open")) {
      openPath_ = Path(QStringLiteral("нет такого.blockcalc"));
      Keys(QKeySequence(QStringLiteral("Ctrl+O")));
    } else if (what == QLatin1String("save")) {
      savePath_ = Path(QStringLiteral("нет такой папки/Дом.blockcalc"));
      Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    } else {
      Apply(*form_, {{"Edit_BrickLong", "0"}});
      Calculate();
      answer_ = SaveChangesAnswer::Discard;
    }
    QCOMPARE(captions_, QStringList{title});
    errors_.clear();
  }

  void failedSaveSaysWhyAndKeepsTheTitle() {
    savePath_ = Path(QStringLiteral("нет такой папки/Дом.blockcalc"));
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(
        errors_,
        QStringList{QStringLiteral("Не удалось сохранить расчёт в файл «%1»: папка не найдена.")
                        .arg(QDir::toNativeSeparators(savePath_))});
    errors_.clear();
    QCOMPARE(ShownTitle(*form_), kTitle);
    QVERIFY(QDir(dir_->path()).isEmpty());
  }

  // Dropped on a field, the file is opened rather than written into the field as text.
  void droppedFileOpens() {
    Apply(*form_, {{"Edit_b", "12"}});
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    Keys(QKeySequence(QStringLiteral("Ctrl+N")));
    auto* field = Find<QLineEdit>(*form_, "Edit_a");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(savePath_)});
    const QPoint at = field->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(ShownTitle(*form_), QStringLiteral("Дом — ") + kTitle);
    QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("12"));
    QCOMPARE(field->text(), QStringLiteral("8"));
  }

  // A PDF saved from an open estimate names it in its heading, without the mark of unsaved
  // changes.
  void pdfHeadingNamesTheEstimate() {
    BLOCKCALC_REQUIRE_POPPLER();
    Keys(QKeySequence(QStringLiteral("Ctrl+S")));
    Apply(*form_, {{"Edit_b", "9"}});
    Calculate();
    QVERIFY(form_->isWindowModified());
    savePath_ = Path(QStringLiteral("Дом.pdf"));
    Item("MenuItem_FileSavePdf")->trigger();
    testing::PdfDocument pdf;
    QVERIFY(testing::ReadPdf(savePath_, &pdf));
    const QStringList lines = testing::TextLines(pdf);
    QCOMPARE(lines.value(0), QStringLiteral("Дом — ") + kTitle);
    QCOMPARE(lines.value(3),
             QStringLiteral("Строение: длина 9 м, ширина 8 м, высота по углам 3 м"));
  }

  // The menus open from the keyboard on either layout, and no Alt combination ever types
  // into the control that has the focus. A menu's letter on the Latin layout is the Russian
  // letter's key: Ф on A, Р on H, С on C.
  void menusFromTheKeyboard_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("menu");  // none: no menu opens
    const auto row = [](const char* name, const char* control, int key, const char* text,
                        Qt::KeyboardModifiers modifiers, const char* menu) {
      QTest::newRow(name) << QString::fromLatin1(control) << key << QString::fromUtf8(text)
                          << modifiers << QString::fromLatin1(menu);
    };
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    row("Alt+Ф", "Edit_b", 0x424, "ф", alt, "MenuFile");
    row("Alt+Р", "Edit_b", 0x420, "р", alt, "MenuEstimate");
    row("Alt+С", "Edit_b", 0x421, "с", alt, "MenuHelp");
    row("Alt+A, Ф's key", "Edit_b", Qt::Key_A, "a", alt, "MenuFile");
    row("Alt+H, Р's key", "Edit_b", Qt::Key_H, "h", alt, "MenuEstimate");
    row("Alt+C, С's key", "Edit_b", Qt::Key_C, "c", alt, "MenuHelp");
    row("Alt+Shift+A", "Edit_a", Qt::Key_A, "A", alt | Qt::ShiftModifier, "MenuFile");
    row("Alt+F", "Edit_b", Qt::Key_F, "f", alt, "");
    row("Alt+R", "Edit_BrickPrice", Qt::Key_R, "r", alt, "");
    row("Alt+H in a count field", "CSpinEdit_WindowCount", Qt::Key_H, "h", alt, "MenuEstimate");
    row("Alt+7 in a count field", "CSpinEdit_DoorCount", Qt::Key_7, "7", alt, "");
    row("Alt+C in a list", "ComboBox_Brick", Qt::Key_C, "c", alt, "MenuHelp");
    row("Alt+2 in a list", "ComboBox_WallThickness", Qt::Key_2, "2", alt, "");
    row("F10", "Edit_b", Qt::Key_F10, "", Qt::NoModifier, "MenuFile");
    row("F10 in a list", "ComboBox_Masonrymesh", Qt::Key_F10, "", Qt::NoModifier, "MenuFile");
  }
  void menusFromTheKeyboard() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, menu);
    QWidget* focused = Find(*form_, control);
    focused->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    const FormValues before = form_->ReadFields();
    QTest::sendKeyEvent(QTest::Click, focused, Qt::Key(key), text, modifiers);
    QVERIFY(form_->ReadFields() == before);
    QCOMPARE(Find<QLineEdit>(*form_, "Edit_b")->text(), QStringLiteral("7"));
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(popup ? popup->objectName() : QString(), menu);
    if (popup) popup->close();
  }

  // In an open menu, an item's letter on the Latin layout chooses it as the Russian letter
  // on the same key does, and the other way round: К of "Сохранить как…" is on R, P of
  // "Сохранить в PDF…" on З.
  void menuItemByItsKeyOnEitherLayout_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");     // the file the item writes
    QTest::addColumn<QByteArray>("start");  // what that file starts with
    QTest::newRow("R: Сохранить &как…") << int(Qt::Key_R) << "r"
                                        << "Дом.blockcalc" << QByteArray("{");
    QTest::newRow("З: Сохранить в &PDF…") << 0x417 << "з"
                                          << "Дом.pdf" << QByteArray("%PDF-");
  }
  void menuItemByItsKeyOnEitherLayout() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, saved);
    QFETCH(QByteArray, start);
    QWidget* field = Find(*form_, "Edit_a");
    field->setFocus();
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QStringLiteral("a"), Qt::AltModifier);
    auto* file = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(file);
    QCOMPARE(file->objectName(), QStringLiteral("MenuFile"));
    savePath_ = Path(saved);
    QTest::sendKeyEvent(QTest::Click, file, Qt::Key(key), text, Qt::NoModifier);
    QTRY_VERIFY(QFile::exists(savePath_));
    QFile written(savePath_);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(start.size()), start);
  }

  void aboutBox() {
    QString text;
    bool qtBoxShown = false;
    testing::WhenShown<QMessageBox>([&](QMessageBox* about) {
      text = about->text();
      testing::WhenShown<QMessageBox>([&](QMessageBox* qt) {
        qtBoxShown = qt != about && qt->windowTitle() == QStringLiteral("О Qt");
        qt->close();
        QTimer::singleShot(0, about, [about] { about->close(); });
      });
      about->findChild<QPushButton*>(QStringLiteral("ButtonAboutQt"))->click();
    });
    Item("MenuItem_About")->trigger();
    QVERIFY2(text.contains(QStringLiteral("Версия ") + QStringLiteral(BLOCKCALC_PROJECT_VERSION)),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("LGPL")));
    // What applies to replacing Qt where the program runs: on Windows the kit to link the
    // program anew, elsewhere the system's own Qt.
#ifdef Q_OS_WIN
    QVERIFY(text.contains(QStringLiteral("-win64-relink.zip")));
#else
    QVERIFY2(!text.contains(QStringLiteral("relink")) && !text.contains(QStringLiteral("Windows")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("динамически")), qPrintable(text));
#endif
    QVERIFY(qtBoxShown);
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::DocumentTest)
#include "document_test.moc"
