// A long random walk through the real window: typing, stepping, ticking, picking, leaving
// fields and calculating in any order, with the window's rules checked after every action.
// BLOCKCALC_WALK_SEED replays a walk; BLOCKCALC_WALK_ACTIONS changes its length.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <memory>
#include <random>

#include "engine/numbers.h"
#include "report/report_lines.h"
#include "tests/support/form_driver.h"
#include "ui/error_box.h"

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

// Resident memory of this process, in kB.
long ResidentKb() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

const QStringList kTexts = {
    "",       "0",     "7",    "-1",     "12000",   "2147483648", "abc",  "д",
    "ёлка",   "1e999", "-INF", "+INF",   "+NAN",    "-NAN",       "1,5",  "0.001",
    "1e-320", "9e307", " 3",   "1.2.3",  "1,000.5", "00",         "-",    "+",
    ".",      "e5",    "0x1A", "3.6 кг", "100",     "0,85",       "1e17", "-0",
    "4",      "600",   "250",  "65",     "1e308",   "-5e-324",    "9999", "99999999999999999999"};

class Walker {
 public:
  Walker(TFormCalc& form, std::uint64_t seed) : form_(form), rng_(seed) {
    SetErrorBoxHandler([this](const QString&, const QString& text) { errors_.append(text); });
    for (QLineEdit* e : form_.findChildren<QLineEdit*>()) {
      if (!qobject_cast<CountField*>(e->parentWidget())) edits_.append(e);
    }
    groups_ = testing::CountGroups(form_);
    boxes_ = form_.findChildren<QCheckBox*>();
    lists_ = form_.findChildren<QComboBox*>();
    for (CountGroupBox* g : groups_) counts_.append(g->Count());
  }
  ~Walker() { SetErrorBoxHandler({}); }

  QString Text() {
    if (rng_() % 4 == 0) {  // digits, sometimes signed or with a decimal comma
      QString s = QString::number(rng_() % 100000);
      if (rng_() % 3 == 0) s.insert(static_cast<int>(rng_() % s.size()), QLatin1Char(','));
      if (rng_() % 4 == 0) s.prepend(QLatin1Char('-'));
      return s;
    }
    return kTexts[static_cast<qsizetype>(rng_() % kTexts.size())];
  }
  template <typename T>
  T* Any(const QList<T*>& from) {
    return from[static_cast<qsizetype>(rng_() % from.size())];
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
        const int index = static_cast<int>(rng_() % l->count());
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
        QTest::mouseClick(Find<QPushButton>("ButtonPrint"), Qt::LeftButton);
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

  // Presses "Расчитать" (or Enter in an input) and checks the box against the same
  // calculation made directly: the whole report, or what a fault leaves of it.
  QString Calculate(bool byEnter) {
    QLineEdit* field = Any(edits_);
    if (byEnter && !field->isEnabled()) return {};
    // A click on the button takes the focus first, and a count field that loses it brings
    // its value into range before the calculation reads it; Enter leaves the focus alone.
    if (!byEnter) Find<QPushButton>("ButtonCalc")->setFocus(Qt::MouseFocusReason);
    const CalculationReport expected = RunCalculation(form_.ReadEstimateInput());
    const QStringList before = testing::ReportLines(form_);
    QWidget* target = Find<QPushButton>("ButtonCalc");
    if (byEnter) {
      target = field;
      QTest::keyClick(field, Qt::Key_Return);
    } else {
      QTest::mouseClick(Find<QPushButton>("ButtonCalc"), Qt::LeftButton);
    }
    QStringList lines;
    for (const std::string& line : expected.lines) lines.append(QString::fromStdString(line));
    const QStringList shown = testing::ReportLines(form_);
    if (expected.cleared ? shown != (lines.isEmpty() ? QStringList{QString()} : lines)
                         : shown != before) {
      const QString detail =
          QStringLiteral(
              "the report box does not hold the calculation's lines:\n"
              "shown:\n%1\nexpected:\n%2")
              .arg(shown.join('\n'), expected.cleared ? lines.join('\n') : before.join('\n'));
      QTest::qFail(qPrintable(detail), __FILE__, __LINE__);
    }
    if (!expected.fault) {
      if (lines.size() < 27 || lines.size() > 39 || !errors_.isEmpty()) {
        QTest::qFail("an incomplete report without a fault", __FILE__, __LINE__);
      }
    } else if (errors_ != QStringList{QString::fromUtf8(expected.fault->what()) + "."}) {
      QTest::qFail("the fault was not shown once with its message", __FILE__, __LINE__);
    }
    errors_.clear();
    return "calculate by " + target->objectName();
  }

  // The rules that must hold whatever the user did.
  void VerifyState() {
    for (const CountGroupBox* g : groups_) {
      const auto count = ParseWholeNumber(g->Count()->text().toStdString());
      QVERIFY2(count.has_value(), "a count field kept a text that is no whole number");
      const GroupState state = *count == 0                  ? GroupState::Collapsed
                               : g->TotalBox()->isChecked() ? GroupState::Total
                                                            : GroupState::Itemised;
      testing::VerifyGroupState(g, state);
    }
    const bool total = Find<QCheckBox>("CheckBox_S")->isChecked();
    QCOMPARE(Find<QLineEdit>("Edit_S")->isEnabled(), total);
    for (const char* name : {"Edit_b", "Edit_a", "Edit_h"}) {
      QCOMPARE(Find<QLineEdit>(name)->isEnabled(), !total);
    }
    QCOMPARE(Find<QGroupBox>("GroupBox1")->height(), 125);
    QCOMPARE(Find<QGroupBox>("GroupBox6")->height(), 265);
    // The column stays closed: each block starts where the one above ends.
    QCOMPARE(groups_[1]->y(), groups_[0]->y() + groups_[0]->height());
    QCOMPARE(groups_[2]->y(), groups_[1]->y() + groups_[1]->height());
    QCOMPARE(Find<QWidget>("Panel1")->y(), groups_[2]->y() + groups_[2]->height());
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('|')));
  }

 private:
  template <typename Control>
  Control* Find(const char* name) const {
    return testing::Find<Control>(form_, QString::fromLatin1(name));
  }

  TFormCalc& form_;
  std::mt19937_64 rng_;
  QList<CountGroupBox*> groups_;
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
  void initTestCase() { testing::SilenceOffscreenSizeHintWarnings(); }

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

    long afterThousand = 0;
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
      if (done == 1000) afterThousand = ResidentKb();
    }
    const long atEnd = ResidentKb();
    std::printf("random walk: %d actions, resident memory %ld kB after 1000, %ld kB at the end\n",
                done, afterThousand, atEnd);
#ifdef BLOCKCALC_UNDER_ASAN
    // AddressSanitizer holds freed memory in quarantine, so the resident size grows by design;
    // its leak check at exit takes the place of this one.
    return;
#endif
    // A few megabytes of slack for allocator and cache growth; a leak per action would be more.
    QVERIFY2(atEnd - afterThousand < 4096,
             qPrintable(QStringLiteral("grew by %1 kB").arg(atEnd - afterThousand)));
  }
};

}  // namespace blockcalc

QTEST_MAIN(blockcalc::FormWalkTest)
#include "form_walk_test.moc"
