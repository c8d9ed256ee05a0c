// Qt's own texts in the program, as its users meet them: the edit menu of a field, the menu of
// a count field, the save dialog and its question, in Russian like the rest of the window.
// The program's own start-up installs the translation; this test starts the same way.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

#include "desktop/app/shell.h"
#include "desktop/count_field.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/user_dialogs.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

using testing::Find;

namespace {

// An item's text as the user reads it: without the accelerator's mark and the shortcut.
QString Shown(const QAction* action) {
  return action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

}  // namespace

class QtTextsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormCalc> form_;
  QStringList errors_;

  // The menu a right click on `control` opens, item by item; the menu is closed again.
  QStringList ContextMenu(QWidget* control) {
    QStringList items;
    bool seen = false;
    testing::WhenShown<QMenu>([&](QMenu* menu) {
      for (const QAction* action : menu->actions()) {
        items.append(action->isSeparator() ? QStringLiteral("—") : Shown(action));
      }
      seen = true;
      menu->close();
    });
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      control->mapTo(form_.get(), control->rect().center()));
    if (!QTest::qWaitFor([&] { return seen; })) qWarning("no menu opened");
    return items;
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
  }
  void cleanupTestCase() {
    SetErrorBoxHandler({});
    SetSaveFileNameHandler({});
  }
  void init() {
    errors_.clear();
    form_ = std::make_unique<TFormCalc>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() {
    form_.reset();
    QVERIFY2(errors_.isEmpty() || QTest::currentTestFailed(), qPrintable(errors_.join('|')));
  }

  void fieldsEditMenu() {
    QCOMPARE(ContextMenu(Find<QLineEdit>(*form_, QStringLiteral("Edit_b"))),
             (QStringList{"Отменить действие", "Повторить действие", "—", "Вырезать", "Копировать",
                          "Вставить", "Удалить", "—", "Выделить всё"}));
  }

  void countFieldsMenu() {
    const QStringList items =
        ContextMenu(Find<CountField>(*form_, QStringLiteral("CSpinEdit_FrontCount")));
    QVERIFY2(items.contains(QStringLiteral("Шаг вверх")) &&
                 items.contains(QStringLiteral("Шаг вниз")) &&
                 items.contains(QStringLiteral("Копировать")),
             qPrintable(items.join(QLatin1Char('|'))));
  }

  // The reason is the program's own, in Russian on every system.
  void saveErrorsReason() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("нет такой папки/отчёт.pdf"));
    SetSaveFileNameHandler([&](const QString&, const QString&, const QString&) { return path; });
    QWidget* report = Find<QTextEdit>(*form_, QStringLiteral("RichEdit"))->viewport();
    QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                      report->mapTo(form_.get(), report->rect().center()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* save = menu->findChild<QAction*>(QStringLiteral("MenuItem_SavePdf"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(save).center());
    QTRY_COMPARE(
        errors_,
        QStringList{
            QStringLiteral("Не удалось сохранить отчёт в файл «%1»: папка не найдена.").arg(path)});
    errors_.clear();
    SetSaveFileNameHandler({});
  }

  // Qt's own save dialog, as on Linux: Russian, ".pdf" added to a name typed without it, and
  // a question before an existing file is replaced. Windows shows its own dialog instead.
  void saveDialog() {
#ifdef Q_OS_WIN
    QSKIP("Windows shows its own save dialog");
#endif
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("отчёт.pdf"));
    {
      QFile file(older);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("yesterday's");
    }
    QString acceptText;
    QString question;
    QStringList answers;
    // "отчёт", Enter; the question about the older file, "Нет"; "новый", Enter.
    testing::WhenShown<QFileDialog>([&](QFileDialog* dialog) {
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      acceptText = buttons->button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&'));
      testing::WhenShown<QMessageBox>([&](QMessageBox* message) {
        question = message->text();
        for (QAbstractButton* b : message->buttons()) answers.append(b->text().remove('&'));
        // "Нет": back to the dialog.
        QTest::mouseClick(message->button(QMessageBox::No), Qt::LeftButton);
        // Once the dialog is the active window again, with its name field in focus.
        testing::WhenShown<QFileDialog>([name](QFileDialog* again) {
          again->activateWindow();
          QVERIFY(QTest::qWaitForWindowActive(again));
          testing::Type(name, QStringLiteral("новый"));
          QTest::keyClick(name, Qt::Key_Return);
        });
      });
      testing::Type(name, QStringLiteral("отчёт"));
      QTest::keyClick(name, Qt::Key_Return);
    });
    const QString chosen = AskSaveFileName(form_.get(), QStringLiteral("Сохранить в PDF"),
                                           dir.filePath(QStringLiteral("Расчет.pdf")),
                                           QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    QCOMPARE(acceptText, QStringLiteral("Сохранить"));
    QCOMPARE(question,
             QStringLiteral("%1 уже существует.\nЗаменить его?").arg(QStringLiteral("отчёт.pdf")));
    QCOMPARE(answers.size(), 2);
    QVERIFY2(answers.contains(QStringLiteral("Да")) && answers.contains(QStringLiteral("Нет")),
             qPrintable(answers.join('|')));
    QCOMPARE(QDir::cleanPath(chosen), QDir::cleanPath(dir.filePath(QStringLiteral("новый.pdf"))));
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  // Started as the program starts: its application object brings the translation.
  blockcalc::CalculatorApplication app(argc, argv);
  blockcalc::QtTextsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "qt_texts_test.moc"
