// The web page's core against the desktop window, so that the two front ends cannot drift:
// the shared case tables of estimates, input rules and order sheets through the real window
// (the browser test runs the same tables through the page), the names, hints and site link the
// page gives its inputs beside the window's, and the page's comparison against the window's,
// cell for cell and byte for byte in its CSV.
//
// BLOCKCALC_WRITE_WEB_CASES=1 writes the window's report into tests/web/estimates.json, and
// its order sheet into tests/web/orders.json, for each case that has none yet, a new one; the
// others are checked as ever (the start values' report there is also the C++ tests'
// tests/support/start_report.h).

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/block_catalogue.h"
#include "comparison/comparison_table.h"
#include "desktop/block_comparison.h"
#include "desktop/count_group_box.h"
#include "desktop/dated_files.h"
#include "desktop/error_box.h"
#include "desktop/form_calc.h"
#include "desktop/order_sheet_window.h"
#include "desktop/user_dialogs.h"
#include "estimate_file/estimate_file.h"
#include "tests/support/form_driver.h"
#include "tests/web/page_facts.h"

namespace blockcalc {

namespace {

using Json = nlohmann::json;

// Reads the whole file as bytes before parsing. A file that cannot be read leaves the text empty,
// on which Json::parse throws, so a missing table fails its test instead of passing with no cases
// run.
Json ReadCases(const char* name) {
  std::ifstream in(std::string(BLOCKCALC_WEB_CASES) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Q and S convert between the core's UTF-8 strings and Qt's UTF-16 ones, so Cyrillic text and the
// special spaces survive the comparison in both directions.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

std::string S(const QString& text) {
  return text.toStdString();
}

}  // namespace

class WebDesktopTest : public QObject {
  Q_OBJECT

 public slots:
  // QDesktopServices calls its handler by name through the meta-object, so this must stay a slot
  // taking a QUrl, under the name siteLink passes.
  void CaptureUrl(const QUrl& url) { opened_.append(url.toString()); }

 private:
  QStringList errors_;
  QStringList opened_;

  // One action of a case table, on the real window, as a user does it.
  void Act(TFormCalc& form, const Json& action) {
    const std::string verb = action[0];
    if (verb == "calculate") {
      testing::Find<QPushButton>(form, QStringLiteral("ButtonCalc"))->click();
      return;
    }
    if (verb == "open") {
      form.OpenEstimate(QStringLiteral(BLOCKCALC_TEST_DATA "/") + Q(action[1]));
      return;
    }
    if (verb == "setting" || verb == "settingPick") {
      // A field of the order sheet's window, named by the setting's name in the estimate file.
      auto* sheet = form.findChild<OrderSheetWindow*>(QStringLiteral("FormOrder"));
      QVERIFY2(sheet && sheet->isVisible(), "the order sheet is not open");
      const std::optional<OrderSetting> setting = OrderSettingForKey(action[1].get<std::string>());
      QVERIFY2(setting, qPrintable("no setting " + Q(action[1])));
      QWidget* field = sheet->SettingField(*setting);
      QVERIFY2(field->objectName() == OrderSettingControlName(*setting) && field->isEnabled(),
               qPrintable(field->objectName()));
      if (verb == "setting") {
        testing::Type(qobject_cast<QLineEdit*>(field), Q(action[2]));
      } else {
        testing::Pick(qobject_cast<QComboBox*>(field), action[2].get<int>());
      }
      return;
    }
    QWidget* control = testing::Find(form, Q(action[1]));
    if (verb != "enter" && verb != "leave") {
      QVERIFY2(control->isEnabled(), qPrintable(Q(action[1]) + " is disabled"));
    }
    if (verb == "type") {
      if (auto* count = qobject_cast<CountField*>(control)) {
        testing::Type(count, Q(action[2]));
      } else {
        testing::Type(qobject_cast<QLineEdit*>(control), Q(action[2]));
      }
    } else if (verb == "pick") {
      testing::Pick(qobject_cast<QComboBox*>(control), action[2].get<int>());
    } else if (verb == "click") {
      qobject_cast<QCheckBox*>(control)->click();
    } else if (verb == "step") {
      control->setFocus();
      const int steps = action[2];
      for (int i = 0; i < std::abs(steps); ++i) {
        QTest::keyClick(control, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
      }
    } else if (verb == "leave") {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Tab);
      QVERIFY(!control->hasFocus());
    } else if (verb == "enter") {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Return);
    } else {
      QFAIL(qPrintable("no such action " + Q(verb)));
    }
  }

  // What the window shows, as the rule table writes it.
  Json WindowState(const TFormCalc& form, const Json& start) {
    Json state{{"disabled", Json::array()},
               {"open", Json::array()},
               {"ticked", Json::array()},
               {"texts", Json::object()},
               {"items", Json::object()}};
    std::vector<std::string> disabled;
    for (const std::string& name : webtest::FieldNames()) {
      QWidget* control = testing::Find(form, Q(name));
      if (!control->isEnabled()) disabled.push_back(name);
      if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (box->isChecked()) state["ticked"].push_back(name);
      } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        if (start["items"][name] != list->currentIndex())
          state["items"][name] = list->currentIndex();
      } else {
        const auto* count = qobject_cast<CountField*>(control);
        const std::string text =
            S(count ? count->text() : qobject_cast<QLineEdit*>(control)->text());
        if (start["texts"][name] != text) state["texts"][name] = text;
      }
    }
    std::sort(disabled.begin(), disabled.end());
    state["disabled"] = disabled;
    std::vector<std::string> open;
    for (const CountGroupBox* group : testing::CountGroups(form)) {
      if (group->height() == group->ExpandedHeight()) open.push_back(S(group->objectName()));
    }
    std::sort(open.begin(), open.end());
    state["open"] = open;
    return state;
  }

 private slots:
  void initTestCase() {
    testing::SilencePlatformNoise();
    // Takes the place of the modal error box, which would hold up the run waiting for a click, and
    // keeps its text for the tests to compare.
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
  }

  // The installed handler captures `this`, so it is removed before the test object goes away.
  void cleanupTestCase() { SetErrorBoxHandler({}); }

  // QTest calls this before each test function and each of its data rows, so no test sees the
  // error texts of the one before.
  void init() { errors_.clear(); }

  // Every estimate of the shared table gives, in the window, the report and error box the
  // table holds; the browser test checks the page against the same table.
  void estimates() {
    Json table = ReadCases("estimates.json");
    const bool write = qEnvironmentVariableIsSet("BLOCKCALC_WRITE_WEB_CASES");
    for (Json& c : table["estimates"]) {
      TFormCalc form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      errors_.clear();
      Json error = nullptr;
      for (const Json& action : c["do"]) {
        const int before = static_cast<int>(errors_.size());
        Act(form, action);
        if (QTest::currentTestFailed()) return;
        if (action[0] == "calculate" || action[0] == "enter" || action[0] == "open") {
          error = errors_.size() > before ? Json(S(errors_.last())) : Json(nullptr);
        }
      }
      const QString text =
          testing::Find<QTextEdit>(form, QStringLiteral("RichEdit"))->toPlainText();
      Json lines = Json::array();
      if (!text.isEmpty()) {
        for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(S(line));
      }
      if (write && !c.contains("report")) {
        c["report"] = lines;
        c["error"] = error;
        continue;
      }
      QVERIFY2(c.contains("report"), qPrintable(Q(c["name"]) + ": no report in the table"));
      QCOMPARE(lines.dump(1), c["report"].dump(1));
      QCOMPARE(error.dump(), c["error"].dump());
    }
    if (write) {
      std::ofstream out(std::string(BLOCKCALC_WEB_CASES) + "/estimates.json", std::ios::binary);
      out << table.dump(2, ' ', false) << "\n";
    }
  }

  // Every order sheet of the shared table, in the window: the main window's fields and the
  // order sheet's own, typed and picked; the sheet it then shows, as it prints it, and the
  // summary the page shows above its report. The browser test checks the page against it.
  void orders() {
    Json table = ReadCases("orders.json");
    const bool write = qEnvironmentVariableIsSet("BLOCKCALC_WRITE_WEB_CASES");
    for (Json& c : table["cases"]) {
      TFormCalc form;
      form.show();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      testing::Find<QMenuBar>(form, QStringLiteral("MainMenu"))
          ->findChild<QAction*>(QStringLiteral("MenuItem_Order"))
          ->trigger();
      auto* window = testing::Find<OrderSheetWindow>(form, QStringLiteral("FormOrder"));
      QVERIFY(QTest::qWaitForWindowExposed(window));
      for (const Json& action : c["do"]) {
        Act(form, action);
        if (QTest::currentTestFailed()) return;
      }
      const OrderSheet& sheet = window->Sheet();
      // What the window shows is that sheet: its table, or why there is none.
      const QAbstractItemModel* shown = window->Table()->model();
      if (sheet.Ready()) {
        QCOMPARE(shown->rowCount(), static_cast<int>(sheet.Lines.size()));
        for (int row = 0; row < shown->rowCount(); ++row) {
          const OrderLine& line = sheet.Lines[static_cast<std::size_t>(row)];
          QCOMPARE(shown->index(row, 0).data().toString(), Q(line.What));
          QCOMPARE(shown->index(row, 3).data().toString(), Q(line.CostText));
        }
      } else {
        QVERIFY(!window->Table()->isVisible());
        QVERIFY(testing::Find<QLabel>(*window, QStringLiteral("LabelOrderReason"))
                    ->text()
                    .startsWith(Q(sheet.Reason)));
      }
      Json lines = OrderSheetPrintLines(sheet);
      Json summary = Json::array();
      for (const OrderSummaryLine& line : sheet.Summary)
        summary.push_back({line.Label, line.Value});
      if (write && !c.contains("sheet")) {
        c["sheet"] = lines;
        c["summary"] = summary;
        continue;
      }
      QVERIFY2(c.contains("sheet") && c.contains("summary"),
               qPrintable(Q(c["name"]) + ": no sheet in the table"));
      QCOMPARE(lines.dump(1), c["sheet"].dump(1));
      QCOMPARE(summary.dump(1), c["summary"].dump(1));
    }
    if (write) {
      std::ofstream out(std::string(BLOCKCALC_WEB_CASES) + "/orders.json", std::ios::binary);
      out << table.dump(2, ' ', false) << "\n";
    }
  }

  // A file the desktop saved, opened in the window and saved again: the bytes the page must
  // save after opening it (the browser test compares them), and which the window reads back.
  void savedFile() {
    TFormCalc form;
    form.OpenEstimate(QStringLiteral(BLOCKCALC_TEST_DATA "/estimate-version-1.blockcalc"));
    // The bytes are made straight from the form's fields, without a save dialog. In writing mode
    // they become the expected file and nothing is compared.
    const std::string saved = WriteEstimateFile(form.ReadFields());
    const std::string path = std::string(BLOCKCALC_WEB_CASES) + "/saved-after-opening.blockcalc";
    if (qEnvironmentVariableIsSet("BLOCKCALC_WRITE_WEB_CASES")) {
      std::ofstream(path, std::ios::binary) << saved;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    QCOMPARE(QByteArray::fromStdString(saved), QByteArray::fromStdString(expected.str()));
    // Equal bytes alone would not show that the file can be read, so the stored text is also
    // parsed and must give back the fields the window holds.
    QCOMPARE(ReadEstimateFile(expected.str()), form.ReadFields());
  }

  // The rule table through the window's controls: the whole state after each case.
  void rules() {
    const Json table = ReadCases("rules.json");
    const Json& start = table["start"];
    {
      TFormCalc form;
      for (const auto& [name, text] : start["texts"].items()) {
        QWidget* control = testing::Find(form, Q(name));
        const auto* count = qobject_cast<CountField*>(control);
        QCOMPARE(S(count ? count->text() : qobject_cast<QLineEdit*>(control)->text()),
                 text.get<std::string>());
      }
      for (const auto& [name, item] : start["items"].items()) {
        QCOMPARE(testing::Find<QComboBox>(form, Q(name))->currentIndex(), item.get<int>());
      }
    }
    for (const Json& c : table["rules"]) {
      TFormCalc form;
      form.show();
      QVERIFY(QTest::qWaitForWindowActive(&form));
      for (const Json& action : c["do"]) {
        Act(form, action);
        if (QTest::currentTestFailed()) return;
      }
      Json expected{{"disabled", c["disabled"]},
                    {"open", c["open"]},
                    {"ticked", c["ticked"]},
                    {"texts", c["texts"]},
                    {"items", c["items"]}};
      for (const char* list : {"disabled", "open", "ticked"}) {
        std::vector<std::string> sorted = expected[list];
        std::sort(sorted.begin(), sorted.end());
        expected[list] = sorted;
      }
      const Json actual = WindowState(form, start);
      if (actual != expected) {
        QFAIL(qPrintable(Q(c["name"]) + "\n  expected " + Q(expected.dump()) + "\n  actual   " +
                         Q(actual.dump())));
      }
    }
  }

  // Each input of the page has the name a screen reader gives the window's, its hint, and
  // its group's caption.
  void namesAndHints() {
    TFormCalc form;
    for (const webtest::GroupFacts& group : webtest::PageGroups()) {
      QCOMPARE(testing::Find<QGroupBox>(form, Q(group.Id))->title(), Q(group.Caption));
    }
    const std::vector<webtest::InputFacts> inputs = webtest::PageInputs();
    // The loop below walks the page's inputs only and would not notice a window field that the
    // page lacks, so the counts are compared first.
    QCOMPARE(inputs.size(), webtest::FieldNames().size());
    for (const webtest::InputFacts& input : inputs) {
      QWidget* control = testing::Find(form, Q(input.Control));
      QCOMPARE(control->accessibleName(), Q(input.Name));
      QCOMPARE(control->toolTip(), Q(input.Hint));
    }
    QCOMPARE(Q(webtest::PageTitle()), form.windowTitle());
  }

  void siteLink() {
    TFormCalc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The handlers catch the link instead of letting a browser open. Both schemes are registered
    // so that a link with an unexpected scheme is still caught and shows up in the comparison.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "CaptureUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "CaptureUrl");
    auto* label = testing::Find<QLabel>(form, QStringLiteral("LabelSite"));
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    // Removed before the comparisons, since a failing QCOMPARE returns at once and would leave the
    // handlers installed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // Comparing the whole list also checks that one click opens one link, not none and not two.
    QCOMPARE(opened_, QStringList{Q(webtest::SiteLink())});
    QCOMPARE(label->text(), Q(webtest::SiteHost()));
  }

  // Before a new estimate or another file, the page asks the window's question in its words:
  // about an estimate never saved, or about the file by its name; and asks nothing while
  // nothing is unsaved.
  void saveQuestion_data() {
    // `file` is the name the page opens and `document` is what the window is told the estimate is
    // called. Only the last extension is dropped, so "дом.v2.blockcalc" is asked about as
    // "дом.v2"; both are empty for an estimate never saved.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("document");
    QTest::newRow("never saved") << QString() << QString();
    QTest::newRow("a file") << QStringLiteral("Дом у реки.blockcalc")
                            << QStringLiteral("Дом у реки");
    QTest::newRow("a file with dots")
        << QStringLiteral("дом.v2.blockcalc") << QStringLiteral("дом.v2");
  }
  void saveQuestion() {
    QFETCH(QString, file);
    QFETCH(QString, document);
    QVERIFY(!Json::parse(webtest::SaveQuestionState(S(file), false)).contains("question"));
    const Json page = Json::parse(webtest::SaveQuestionState(S(file), true));
    QVERIFY(page["unsaved"].get<bool>());
    QVERIFY(page.contains("question"));
    QStringList window;
    // AskToSaveChanges does not return while its box is open, so the click is queued beforehand
    // and runs inside the box's own event loop. It notes the three texts and then presses the
    // rejecting button, which closes the box and gives the Cancel checked below.
    QTimer::singleShot(0, this, [&window] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      window << box->windowTitle() << box->text() << box->informativeText();
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::RejectRole) button->click();
      }
    });
    QCOMPARE(AskToSaveChanges(nullptr, document), SaveChangesAnswer::Cancel);
    const Json& question = page["question"];
    QCOMPARE((QStringList{Q(question["caption"]), Q(question["text"]), Q(question["detail"])}),
             window);
  }

  // A file opened in both is named alike: the title as opened and once an input is changed
  // (the window's as the window system shows it, with Qt's mark), the heading on paper, the
  // question before the changes are lost, and the name "Сохранить как…" offers beside the
  // page's download. Ordinary names, and the odd ones each front end once named its own way.
  void documentNames_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("ordinary") << QStringLiteral("Дом у реки.blockcalc");
    QTest::newRow("several dots") << QStringLiteral("дом.v2.blockcalc");
    QTest::newRow("only the extension") << QStringLiteral(".blockcalc");
    QTest::newRow("hidden, with a name") << QStringLiteral(".дом.blockcalc");
    QTest::newRow("no extension") << QStringLiteral("дом");
    QTest::newRow("hidden, no extension") << QStringLiteral(".дом");
    QTest::newRow("another extension") << QStringLiteral("дом.txt");
    QTest::newRow("the extension in capitals") << QStringLiteral("Дом.BLOCKCALC");
    QTest::newRow("Qt's mark in the name") << QStringLiteral("дом[*].blockcalc");
    QTest::newRow("Qt's mark twice") << QStringLiteral("[*][*]");
  }
  void documentNames() {
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write(QByteArray::fromStdString(WriteEstimateFile(TFormCalc().ReadFields())));
    }
    const webtest::DocumentFacts page = webtest::PageDocument(S(file));
    const Json opened = Json::parse(page.Opened);
    const Json edited = Json::parse(page.Edited);

    TFormCalc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.OpenEstimate(path);
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('|')));
    QCOMPARE(form.windowHandle()->title(), Q(opened["title"]));
    QCOMPARE(TitleAsShown(form), Q(opened["print"]["title"]));
    testing::Type(testing::Find<QLineEdit>(form, QStringLiteral("Edit_b")), QStringLiteral("11"));
    QVERIFY(form.isWindowModified());
    QCOMPARE(form.windowHandle()->title(), Q(edited["title"]));
    QCOMPARE(TitleAsShown(form), Q(edited["print"]["title"]));

    auto* menu = testing::Find<QMenuBar>(form, QStringLiteral("MainMenu"));
    QString suggested;
    SetSaveFileNameHandler([&suggested](const QString&, const QString& offered, const QString&) {
      suggested = offered;
      return QString();
    });
    menu->findChild<QAction*>(QStringLiteral("MenuItem_SaveAs"))->trigger();
    SetSaveFileNameHandler({});
    QCOMPARE(QFileInfo(suggested).fileName(), Q(page.SaveName));
    QCOMPARE(QFileInfo(suggested).absolutePath(), QFileInfo(path).absolutePath());

    QStringList asked;
    QTimer::singleShot(0, this, [&asked] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      asked << box->windowTitle() << box->text() << box->informativeText();
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QMessageBox::RejectRole) button->click();
      }
    });
    menu->findChild<QAction*>(QStringLiteral("MenuItem_New"))->trigger();
    const Json& question = edited["question"];
    QCOMPARE(asked,
             (QStringList{Q(question["caption"]), Q(question["text"]), Q(question["detail"])}));
    // Cancelled: the window keeps the file and its changes.
    QCOMPARE(form.windowHandle()->title(), Q(edited["title"]));
  }

  // A price typed reads alike in both: the window's table takes it through its Qt model, the
  // page's as the core's text, and the price's cell, its note and the blocks' cost agree. The
  // table's examples, then random texts of the characters that matter to it.
  void pricesReadAlike() {
    // Spaces in right and wrong places, comma and point, and two kinds of minus. The test does not
    // say which of these are valid prices, only that both sides must treat each one alike.
    QStringList texts{QString(),
                      QStringLiteral("12 500,50"),
                      QStringLiteral("12\u00A0500.5"),
                      QStringLiteral("1\u202F250"),
                      QStringLiteral(" 7 "),
                      QStringLiteral("-5"),
                      QStringLiteral("\u22125,5"),
                      QStringLiteral("12500 ,5"),
                      QStringLiteral("1 25"),
                      QStringLiteral("12 5000"),
                      QStringLiteral("1\t250"),
                      QStringLiteral("1,"),
                      QStringLiteral(",5"),
                      QStringLiteral("abc"),
                      QStringLiteral("\u3000 12\u2028"),
                      QStringLiteral("1 2 3"),
                      QStringLiteral("1 22 333"),
                      QStringLiteral("12 34 567,8"),
                      QStringLiteral("1\u00A025"),
                      QStringLiteral("--5"),
                      QStringLiteral("- 5")};
    const QString alphabet = QStringLiteral("0123456789 ,.-\u2212\u00A0\u202F\t\u2000\u0085a");
    // A fixed seed gives the same texts on every run, so a failure can be repeated. Lengths run
    // from 0 to 8, as bounded(9) leaves out 9.
    QRandomGenerator random(20261218);
    for (int i = 0; i < 2000; ++i) {
      QString text;
      const int length = random.bounded(9);
      for (int k = 0; k < length; ++k) text += alphabet[random.bounded(alphabet.size())];
      texts.append(text);
    }
    const webtest::FormInput form = webtest::InputAfter({});
    BlockComparisonModel desktop;
    ComparisonTable page(ComparisonTable::DesktopWording());
    desktop.Recompute(form.In, form.BlockItem, Q(form.OwnPrice));
    page.Recompute(form.In, form.BlockItem, form.OwnPrice);
    constexpr int row = 3;
    for (const QString& text : texts) {
      // Qt's item editors hand over typed text through setData with EditRole, so this takes the
      // same way into the model as a user's typing. Each text replaces the last one in the same
      // row, on both sides in the same sequence.
      desktop.setData(desktop.index(row, BlockComparisonModel::kPriceColumn), text, Qt::EditRole);
      page.SetPrice(row, S(text));
      // The page's column numbers index the desktop model as well, so the two must number their
      // columns alike.
      for (const int column : {ComparisonTable::kPriceColumn, ComparisonTable::kPriceTotalColumn}) {
        const QModelIndex index = desktop.index(row, column);
        const ComparisonTable::Cell cell = page.At(row, column);
        const QString shown = index.data().toString();
        const QString note = index.data(Qt::ToolTipRole).toString();
        // The desktop model has no flag for a refused price; a background colour on the cell is
        // what is held against the page's Refused.
        const bool refused = index.data(Qt::BackgroundRole).isValid();
        if (shown != Q(cell.Text) || note != Q(cell.Explanation) || refused != cell.Refused) {
          QFAIL(qPrintable(QStringLiteral("«%1», column %2: «%3» «%4» %5 against «%6» «%7» %8")
                               .arg(text)
                               .arg(column)
                               .arg(shown, note)
                               .arg(refused)
                               .arg(Q(cell.Text), Q(cell.Explanation))
                               .arg(cell.Refused)));
        }
      }
    }
  }

  void comparison_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("prices");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<int>("pricedRow");
    QTest::addColumn<QString>("price");
    const QStringList none;
    QStringList priced(static_cast<int>(BlockCatalogue.size()), QStringLiteral("0"));
    priced[3] = QStringLiteral("12 500,50");
    priced[5] = QStringLiteral("-4");
    priced[7] = QString();
    QTest::newRow("catalogue order") << none << none << 0 << false << 2 << "90";
    QTest::newRow("by blocks, most first")
        << QStringList{"CSpinEdit_WindowCount=3", "ComboBox_Window#1"} << none << 3 << true << 0
        << "1 000";
    QTest::newRow("prices typed, by cost")
        << QStringList{"CSpinEdit_DoorCount=2"} << priced << 6 << false << 4 << "0,5";
    QTest::newRow("prices typed, by cost going down") << none << priced << 6 << true << 7 << "";
    QTest::newRow("own sizes faulting, by load")
        << QStringList{"ComboBox_Brick#0", "Edit_BrickHeight=0"} << none << 12 << false << 1 << "5";
    QTest::newRow("an edited block, by name going down")
        << QStringList{"ComboBox_Brick#4", "Edit_BrickWeight=18"} << priced << 0 << true << 3
        << "7";
    QTest::newRow("the selected block priced into its own row")
        << QStringList{"ComboBox_Brick#2", "Edit_BrickPrice=150"} << none << 1 << false << 1
        << "150";
    QTest::newRow("every row faulting")
        << QStringList{"Edit_b=1e308", "Edit_a=1e308"} << none << 7 << true << 0 << "3";
  }

  // The page's comparison is the window's: the same cells, notes and marked row, the same
  // order, the same CSV, also after a price is typed into the sorted table.
  void comparison() {
    QFETCH(QStringList, actions);
    QFETCH(QStringList, prices);
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(int, pricedRow);
    QFETCH(QString, price);
    std::vector<std::string> steps;
    for (const QString& action : actions) steps.push_back(S(action));
    const webtest::FormInput form = webtest::InputAfter(steps);
    BlockComparisonWindow window(nullptr);
    BlockComparisonModel* desktop = window.Model();
    ComparisonTable page(ComparisonTable::DesktopWording());
    if (!prices.isEmpty()) {
      desktop->SetPrices(prices);
      std::vector<std::string> texts;
      for (const QString& p : prices) texts.push_back(S(p));
      page.SetPrices(texts);
    }
    const EstimateInput& in = form.In;
    const int item = form.BlockItem;
    const std::string& ownPrice = form.OwnPrice;
    // From here both sides take the same steps in the same order: prices, input, then sorting.
    desktop->Recompute(in, item, Q(ownPrice));
    page.Recompute(in, item, ownPrice);
    window.Table()->sortByColumn(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    page.SortBy(column, descending ? ComparisonTable::Order::Descending
                                   : ComparisonTable::Order::Ascending);
    // Run once after sorting and again after the price is typed. A QCOMPARE that fails in here
    // leaves only the lambda, so the caller checks for failure before it goes on.
    const auto compare = [&] {
      QCOMPARE(page.RowCount(), desktop->rowCount());
      for (int row = 0; row < desktop->rowCount(); ++row) {
        QCOMPARE(page.IsCurrent(row),
                 desktop->index(row, 0).data(BlockComparisonModel::kWindowBlockRole).toBool());
        for (int c = 0; c < ComparisonTable::kColumns; ++c) {
          const QModelIndex index = desktop->index(row, c);
          const ComparisonTable::Cell cell = page.At(row, c);
          QCOMPARE(Q(cell.Text), index.data().toString());
          QCOMPARE(Q(cell.Explanation), index.data(Qt::ToolTipRole).toString());
        }
      }
      const QByteArray csv = window.TableAsCsv();
      QCOMPARE(QByteArray::fromStdString(page.Csv()), csv);
      // The window shows its rows in the order its CSV has them.
      const QAbstractItemModel* shown = window.Table()->model();
      QStringList shownNames;
      for (int row = 0; row < shown->rowCount(); ++row) {
        shownNames.append(shown->index(row, BlockComparisonModel::kNameColumn).data().toString());
      }
      QStringList pageNames;
      // ViewOrder gives row numbers in display order while At takes the unsorted number, so the
      // names are looked up through it to match the rows of the view's sorted model.
      for (const int row : page.ViewOrder()) {
        pageNames.append(Q(page.At(row, ComparisonTable::kNameColumn).Text));
      }
      QCOMPARE(shownNames, pageNames);
    };
    compare();
    if (QTest::currentTestFailed()) return;
    // Typed into the sorted table: the rows stay where they are.
    desktop->setData(desktop->index(pricedRow, BlockComparisonModel::kPriceColumn), price,
                     Qt::EditRole);
    page.SetPrice(pricedRow, S(price));
    compare();
  }
};

}  // namespace blockcalc

// Creates the QApplication the widgets need and runs the private slots as tests. The .moc include
// follows because a Q_OBJECT class defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(blockcalc::WebDesktopTest)
#include "web_desktop_test.moc"
