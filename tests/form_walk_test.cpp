// A long random walk through the real window: typing, stepping, ticking, picking, leaving
// fields and calculating in any order, with the window's rules checked after every action.
// BLOCKCALC_WALK_SEED replays a walk; BLOCKCALC_WALK_ACTIONS changes its length.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include "desktop/error_box.h"
#include "engine/numbers.h"
#include "report/report_lines.h"
#include "tests/support/form_driver.h"
#include "tests/support/report_checker.h"

#if defined(__SANITIZE_ADDRESS__)
#define BLOCKCALC_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOCKCALC_UNDER_ASAN 1
#endif
#endif

namespace blockcalc {

using testing::GroupState;

namespace {

// Resident memory of this process in kB, or nothing where it cannot be read. Windows has no
// /proc, and under Wine the path reaches the Wine server's own entry, not this process's.
std::optional<long> ResidentKb() {
#ifdef Q_OS_WIN
  return std::nullopt;
#else
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  bool ok = false;
  const long pages = fields.size() > 1 ? fields[1].toLong(&ok) : 0;
  if (!ok || pages <= 0) return std::nullopt;
  return pages * 4;
#endif
}

const QStringList kTexts = {
    "",       "0",     "7",    "-1",     "12000",   "2147483648", "abc",  "д",
    "ёлка",   "1e999", "-INF", "+INF",   "+NAN",    "-NAN",       "1,5",  "0.001",
    "1e-320", "9e307", " 3",   "1.2.3",  "1,000.5", "00",         "-",    "+",
    ".",      "e5",    "0x1A", "3.6 кг", "100",     "0,85",       "1e17", "-0",
    "4",      "600",   "250",  "65",     "1e308",   "-5e-324",    "9999", "99999999999999999999"};

// A control of the window by its name; the walk cannot go on without it.
template <typename T>
T* Child(const QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QLatin1String(name));
  if (!child) qFatal("the window has no %s named %s", T::staticMetaObject.className(), name);
  return child;
}

// What the fields hold, read here by the rules of reading rather than by the window's own
// code: decimal texts through ParseDecimal, a count field's text as a whole number (0 when it
// is none), the lists' selected texts, and the mesh list's index.
struct Reading {
  EstimateInput in;
  int wallItem = 0;
  int mortarItem = 0;
};

Reading ReadFields(const QWidget& form) {
  const auto decimal = [&](const char* name) {
    return ParseDecimal(Child<QLineEdit>(form, name)->text().toStdString());
  };
  const auto count = [&](const char* name) {
    return ParseWholeNumber(Child<CountField>(form, name)->text().toStdString()).value_or(0);
  };
  const auto ticked = [&](const char* name) { return Child<QCheckBox>(form, name)->isChecked(); };
  const auto list = [&](const char* name) { return Child<QComboBox>(form, name); };
  Reading r;
  EstimateInput& in = r.in;
  in.BuildingLength = decimal("Edit_b");
  in.BuildingWidth = decimal("Edit_a");
  in.CornerHeight = decimal("Edit_h");
  in.TotalWallArea = decimal("Edit_S");
  in.UseTotalWallArea = ticked("CheckBox_S");
  in.GableCount = count("CSpinEdit_FrontCount");
  in.GableWidth = decimal("Edit_FrontWidth");
  in.GableHeight = decimal("Edit_FrontLong");
  in.TotalGableArea = decimal("Edit_FrontS");
  in.UseTotalGableArea = ticked("CheckBox_FrontS");
  in.WindowCount = count("CSpinEdit_WindowCount");
  in.WindowHeight = decimal("Edit_WindowHeight");
  in.WindowWidth = decimal("Edit_WindowWidth");
  in.TotalWindowArea = decimal("Edit_WindowS");
  in.UseTotalWindowArea = ticked("CheckBox_WindowS");
  in.DoorCount = count("CSpinEdit_DoorCount");
  in.DoorHeight = decimal("Edit_DoorHeight");
  in.DoorWidth = decimal("Edit_DoorWidth");
  in.TotalDoorArea = decimal("Edit_DoorS");
  in.UseTotalDoorArea = ticked("CheckBox_DoorS");
  r.wallItem = list("ComboBox_WallThickness")->currentIndex();
  r.mortarItem = list("ComboBox_SolutionThickness")->currentIndex();
  in.WallThicknessBlocks =
      ParseDecimal(list("ComboBox_WallThickness")->currentText().toStdString());
  in.MortarThicknessMm =
      ParseDecimal(list("ComboBox_SolutionThickness")->currentText().toStdString());
  in.BlockLengthMm = decimal("Edit_BrickLong");
  in.BlockWidthMm = decimal("Edit_BrickWidth");
  in.BlockHeightMm = decimal("Edit_BrickHeight");
  in.BlockWeightKg = decimal("Edit_BrickWeight");
  in.BlockPrice = decimal("Edit_BrickPrice");
  in.MeshIntervalIndex = list("ComboBox_Masonrymesh")->currentIndex();
  return r;
}

// The fault whose message the error box showed, with the box's full stop.
std::optional<FloatFault> ShownFault(const QStringList& errors) {
  for (const auto kind : {FloatFaultKind::InvalidOperation, FloatFaultKind::DivisionByZero,
                          FloatFaultKind::Overflow}) {
    const FloatFault fault(kind);
    if (errors == QStringList{QString::fromUtf8(fault.what()) + "."}) return fault;
  }
  return std::nullopt;
}

class Walker {
 public:
  Walker(TFormCalc& form, std::uint64_t seed)
      : form_(form),
        rng_(seed),
        buttonCalc_(Child<QPushButton>(form, "ButtonCalc")),
        buttonPrint_(Child<QPushButton>(form, "ButtonPrint")),
        totalWallArea_(Child<QCheckBox>(form, "CheckBox_S")),
        totalWallAreaField_(Child<QLineEdit>(form, "Edit_S")),
        buildingFields_{Child<QLineEdit>(form, "Edit_b"), Child<QLineEdit>(form, "Edit_a"),
                        Child<QLineEdit>(form, "Edit_h")},
        column_{Child<QWidget>(form, "GroupBox_Front"), Child<QWidget>(form, "GroupBox_Window"),
                Child<QWidget>(form, "GroupBox_Door"), Child<QWidget>(form, "Panel1")},
        buildingGroup_(Child<QWidget>(form, "GroupBox1")),
        blockGroup_(Child<QWidget>(form, "GroupBox6")) {
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    for (QLineEdit* e : form_.findChildren<QLineEdit*>()) {
      if (!qobject_cast<CountField*>(e->parentWidget())) edits_.append(e);
    }
    boxes_ = form_.findChildren<QCheckBox*>();
    lists_ = form_.findChildren<QComboBox*>();
    counts_ = form_.findChildren<CountField*>();
  }
  ~Walker() { SetErrorBoxHandler({}); }

  // A random place in 0..n-1.
  qsizetype Below(qsizetype n) {
    return static_cast<qsizetype>(rng_() % static_cast<std::uint64_t>(n));
  }

  QString Text() {
    if (rng_() % 4 == 0) {  // digits, sometimes signed or with a decimal comma
      QString s = QString::number(rng_() % 100000);
      if (rng_() % 3 == 0) s.insert(Below(s.size()), QLatin1Char(','));
      if (rng_() % 4 == 0) s.prepend(QLatin1Char('-'));
      return s;
    }
    return kTexts[Below(kTexts.size())];
  }
  template <typename T>
  T* Any(const QList<T*>& from) {
    return from[Below(from.size())];
  }

  // One user action; false when it could not be done (a disabled control).
  QString Step() {
    switch (rng_() % 10) {
      case 0:
      case 1: {
        QLineEdit* e = Any(edits_);
        if (!e->isEnabled()) return {};
        const QString text = Text();
        testing::Type(e, text);
        return "type «" + text + "» into " + e->objectName();
      }
      case 2: {
        CountField* c = Any(counts_);
        if (!c->isEnabled()) return {};
        const QString text = Text();
        testing::Type(c, text);
        return "type «" + text + "» into " + c->objectName();
      }
      case 3: {
        CountField* c = Any(counts_);
        if (!c->isEnabled()) return {};
        switch (rng_() % 4) {
          case 0:
            QTest::keyClick(c, Qt::Key_Up);
            break;
          case 1:
            QTest::keyClick(c, Qt::Key_Down);
            break;
          case 2:
            QTest::mouseClick(c, Qt::LeftButton, {}, testing::StepButtonCentre(c, true));
            break;
          default:
            QTest::mouseClick(c, Qt::LeftButton, {}, testing::StepButtonCentre(c, false));
            break;
        }
        return "step " + c->objectName();
      }
      case 4: {
        // Leaving a field: the focus moves on, as by a click elsewhere.
        Any(edits_)->setFocus();
        QCoreApplication::processEvents();
        return QStringLiteral("move the focus");
      }
      case 5: {
        QCheckBox* b = Any(boxes_);
        if (!b->isEnabled()) return {};
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        return "click " + b->objectName();
      }
      case 6: {
        QComboBox* l = Any(lists_);
        if (!l->isEnabled()) return {};
        const int index = static_cast<int>(Below(l->count()));
        testing::Pick(l, index);
        return "pick " + QString::number(index) + " in " + l->objectName();
      }
      case 7:
        return Calculate(false);
      case 8:
        return Calculate(true);
      default: {
        if (rng_() % 20) return {};
        const QStringList before = testing::ReportLines(form_);
        QTest::mouseClick(buttonPrint_, Qt::LeftButton);
        if (errors_.size() != 1 ||
            errors_[0] != QStringLiteral("There is no default printer currently selected.") ||
            testing::ReportLines(form_) != before) {
          QTest::qFail("printing without a printer", __FILE__, __LINE__);
        }
        errors_.clear();
        return QStringLiteral("print");
      }
    }
  }

  // Presses "Расчитать" (or Enter in an input) and checks the box twice: against the engine's
  // report for the fields as read here (the whole report, or what a fault leaves of it), and
  // against the independent report checker, which works every figure out again.
  QString Calculate(bool byEnter) {
    QLineEdit* field = Any(edits_);
    if (byEnter && !field->isEnabled()) return {};
    // A click on the button takes the focus first, and a count field that loses it brings
    // its value into range before the calculation reads it; Enter leaves the focus alone.
    if (!byEnter) buttonCalc_->setFocus(Qt::MouseFocusReason);
    const Reading reading = ReadFields(form_);
    const CalculationReport expected = RunCalculation(reading.in);
    const QStringList before = testing::ReportLines(form_);
    QWidget* target = buttonCalc_;
    if (byEnter) {
      target = field;
      QTest::keyClick(field, Qt::Key_Return);
    } else {
      QTest::mouseClick(buttonCalc_, Qt::LeftButton);
    }
    QStringList lines;
    for (const std::string& line : expected.Lines) lines.append(QString::fromStdString(line));
    const QStringList shown = testing::ReportLines(form_);
    if (expected.Cleared ? shown != (lines.isEmpty() ? QStringList{QString()} : lines)
                         : shown != before) {
      const QString detail =
          QStringLiteral(
              "the report box does not hold the calculation's lines:\n"
              "shown:\n%1\nexpected:\n%2")
              .arg(shown.join('\n'), expected.Cleared ? lines.join('\n') : before.join('\n'));
      QTest::qFail(qPrintable(detail), __FILE__, __LINE__);
    }
    const QString judged = Judge(reading, shown, before);
    if (!judged.isEmpty()) {
      QTest::qFail(qPrintable("the report checker rejects the report box: " + judged +
                              "\nshown:\n" + shown.join('\n')),
                   __FILE__, __LINE__);
    }
    if (!expected.Fault) {
      if (lines.size() < 27 || lines.size() > 39 || !errors_.isEmpty()) {
        QTest::qFail("an incomplete report without a fault", __FILE__, __LINE__);
      }
    } else if (errors_ != QStringList{QString::fromUtf8(expected.Fault->what()) + "."}) {
      QTest::qFail("the fault was not shown once with its message", __FILE__, __LINE__);
    }
    errors_.clear();
    return "calculate by " + target->objectName();
  }

  // The report checker's verdict on the box and the error box after a calculation: empty when
  // the box holds a report the rules allow for these fields, or still holds the one before
  // because a fault came before it was emptied.
  QString Judge(const Reading& reading, const QStringList& shown, const QStringList& before) {
    CalculationReport seen{true, {}, std::nullopt};
    if (!errors_.isEmpty()) {
      seen.Fault = ShownFault(errors_);
      if (!seen.Fault) return "an error box that names no fault: " + errors_.join('|');
    }
    // An empty box reads as one empty line; no report begins with one.
    if (shown != QStringList{QString()}) {
      for (const QString& line : shown) seen.Lines.push_back(line.toStdString());
    }
    const std::string verdict =
        checker::CheckReport(reading.in, reading.wallItem, reading.mortarItem, seen);
    if (verdict.empty()) return {};
    if (shown == before && checker::CheckReport(reading.in, reading.wallItem, reading.mortarItem,
                                                CalculationReport{false, {}, seen.Fault})
                               .empty()) {
      return {};
    }
    return QString::fromStdString(verdict);
  }

  // The rules that must hold whatever the user did.
  void VerifyState() {
    for (const CountGroupBox* g : testing::CountGroups(form_)) {
      const auto count = ParseWholeNumber(g->Count()->text().toStdString());
      QVERIFY2(count.has_value(), "a count field kept a text that is no whole number");
      const GroupState state = *count == 0                  ? GroupState::Collapsed
                               : g->TotalBox()->isChecked() ? GroupState::Total
                                                            : GroupState::Itemised;
      testing::VerifyGroupState(g, state);
    }
    const bool total = totalWallArea_->isChecked();
    QCOMPARE(totalWallAreaField_->isEnabled(), total);
    for (QLineEdit* e : buildingFields_) QCOMPARE(e->isEnabled(), !total);
    QCOMPARE(buildingGroup_->height(), 125);
    QCOMPARE(blockGroup_->height(), 265);
    // The column stays closed: each block starts where the one above ends.
    for (std::size_t i = 1; i < column_.size(); ++i) {
      QCOMPARE(column_[i]->y(), column_[i - 1]->y() + column_[i - 1]->height());
    }
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('|')));
  }

 private:
  TFormCalc& form_;
  std::mt19937_64 rng_;
  QPushButton* buttonCalc_;
  QPushButton* buttonPrint_;
  QCheckBox* totalWallArea_;
  QLineEdit* totalWallAreaField_;
  std::array<QLineEdit*, 3> buildingFields_;
  std::array<QWidget*, 4> column_;  // the count groups and the button panel, top to bottom
  QWidget* buildingGroup_;
  QWidget* blockGroup_;
  QList<QLineEdit*> edits_;
  QList<QCheckBox*> boxes_;
  QList<QComboBox*> lists_;
  QList<CountField*> counts_;
  QStringList errors_;
};

}  // namespace

class FormWalkTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::SilencePlatformNoise(); }

  void randomWalk() {
    const QByteArray seedText = qgetenv("BLOCKCALC_WALK_SEED");
    const std::uint64_t seed = seedText.isEmpty() ? std::random_device{}() : seedText.toULongLong();
    const int actions = qEnvironmentVariableIsSet("BLOCKCALC_WALK_ACTIONS")
                            ? qEnvironmentVariableIntValue("BLOCKCALC_WALK_ACTIONS")
                            : 20000;
    std::printf("random walk: seed %llu (replay with BLOCKCALC_WALK_SEED=%llu), %d actions\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed),
                actions);
    std::fflush(stdout);

    TFormCalc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    QTRY_VERIFY(form.isActiveWindow());
    Walker walker(form, seed);

    // The allocator and Qt's caches settle over the first actions; a leak keeps growing to
    // the end of the walk. A short walk settles after half its actions.
    const int settling = std::min(1000, actions / 2);
    const bool measured = ResidentKb().has_value();
    long settled = settling == 0 ? ResidentKb().value_or(0) : 0;
    int done = 0;
    for (int attempt = 0; done < actions; ++attempt) {
      const QString action = walker.Step();
      if (action.isEmpty()) continue;
      ++done;
      walker.VerifyState();
      if (QTest::currentTestFailed()) {
        QFAIL(qPrintable(
            QStringLiteral("after action %1 (%2), seed %3").arg(done).arg(action).arg(seed)));
      }
      if (done == settling) settled = ResidentKb().value_or(0);
    }
    if (!measured) {
      std::printf(
          "random walk: %d actions; leak check skipped: no /proc/self/statm of this "
          "process here\n",
          done);
      return;
    }
    const long atEnd = ResidentKb().value_or(0);
    std::printf("random walk: %d actions, resident memory %ld kB after %d, %ld kB at the end\n",
                done, settled, settling, atEnd);
#ifdef BLOCKCALC_UNDER_ASAN
    // AddressSanitizer holds freed memory in quarantine, so the resident size grows by design;
    // its leak check at exit takes the place of this one.
    std::printf("random walk: leak check left to LeakSanitizer\n");
    return;
#endif
    // A few megabytes of slack for allocator and cache growth; a leak per action would be more.
    QVERIFY2(atEnd - settled < 4096,
             qPrintable(QStringLiteral("grew by %1 kB").arg(atEnd - settled)));
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::FormWalkTest)
#include "form_walk_test.moc"
