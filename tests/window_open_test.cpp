// The window as it opens: where it is placed on screens of every size, and that the first
// field's value is selected, so that typing replaces it.
//
// Each screen is Qt's offscreen platform set up with a screen configuration of its own, so
// each opens the window in a process of its own: this test program run again with
// --open-window, which reports what the window became.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "desktop/form_calc.h"
#include "desktop/window_placement.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

namespace {

using testing::Find;

// The window as a user would find it on the screen, written as JSON on standard output.
int OpenWindowAndReport(int argc, char** argv) {
  QApplication application(argc, argv);
  testing::SilencePlatformNoise();
  TFormCalc form;
  form.show();
  // As a window manager may place a window in its own way before the window first shows.
  const QStringList arguments = QCoreApplication::arguments();
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--moved-to")); at > 0) {
    const QStringList xy = arguments.value(at + 1).split(QLatin1Char(','));
    form.move(xy.value(0).toInt(), xy.value(1).toInt());
  }
  if (!QTest::qWaitForWindowExposed(&form)) return 2;
  // Whatever the first exposure set in motion.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  const auto* column = Find<QScrollArea>(form, QStringLiteral("ScrollBox1"));
  const QRect frame = form.frameGeometry();
  const QRect available = form.screen()->availableGeometry();
  const int bar = Find<QMenuBar>(form, QStringLiteral("MainMenu"))->height();
  const QJsonObject seen{
      {"frame", QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()}},
      {"available",
       QJsonArray{available.x(), available.y(), available.width(), available.height()}},
      // The client area below the menu bar.
      {"client", QJsonArray{form.width(), form.height() - bar}},
      {"screen", form.screen()->name()},
      {"columnWidth", column->width()},
      {"columnScrolls", column->verticalScrollBar()->isVisible()},
      {"columnScrollsSideways", column->horizontalScrollBar()->isVisible()},
  };
  std::fputs(QJsonDocument(seen).toJson(QJsonDocument::Compact).constData(), stdout);
  return 0;
}

enum class Placed { Designed, Centred, Kept };

struct Screen {
  const char* name;
  QRect geometry;
};

QByteArray ScreenConfiguration(const QList<Screen>& screens) {
  QJsonArray list;
  for (const Screen& s : screens) {
    list.append(QJsonObject{{"name", s.name},
                            {"x", s.geometry.x()},
                            {"y", s.geometry.y()},
                            {"width", s.geometry.width()},
                            {"height", s.geometry.height()}});
  }
  return QJsonDocument(QJsonObject{{"screens", list}}).toJson();
}

}  // namespace

}  // namespace blockcalc

Q_DECLARE_METATYPE(QList<blockcalc::Screen>)
Q_DECLARE_METATYPE(blockcalc::Placed)

namespace blockcalc {

class WindowOpenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::SilencePlatformNoise(); }

  void placement_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("size");
    const QSize designed(828, 567);
    const QSize small(450, 320);
    const QMargins thin(2, 2, 2, 2);
    // clang-format off
    QTest::newRow("fits with room: the designed place")
        << QRect(0, 0, 1600, 1000) << small << thin << QPoint(549, 309) << designed;
    QTest::newRow("fits to the last pixel: the designed place")
        << QRect(0, 0, 1381, 880) << small << thin << QPoint(549, 309) << designed;
    QTest::newRow("a pixel too narrow: centred")
        << QRect(0, 0, 1380, 880) << small << thin << QPoint(274, 154) << designed;
    QTest::newRow("a pixel too short: centred")
        << QRect(0, 0, 1381, 879) << small << thin << QPoint(274, 154) << designed;
    QTest::newRow("no frame: the client area alone counts")
        << QRect(0, 0, 1024, 600) << small << QMargins() << QPoint(98, 16) << designed;
    QTest::newRow("a top panel and a title bar: centred below the panel")
        << QRect(0, 32, 1366, 736) << small << QMargins(1, 30, 1, 1) << QPoint(268, 101)
        << designed;
    QTest::newRow("a screen left of the origin: centred on it")
        << QRect(-1280, 0, 1280, 1024) << small << thin << QPoint(-1056, 226) << designed;
    QTest::newRow("an area that starts right of and below the place: centred on it")
        << QRect(600, 400, 1000, 800) << small << thin << QPoint(684, 514) << designed;
    QTest::newRow("too tall only: shorter, as wide as designed, centred across")
        << QRect(0, 0, 1600, 500) << small << thin << QPoint(384, 0) << QSize(828, 496);
    QTest::newRow("smaller than the window: shrunk to the area")
        << QRect(0, 0, 683, 384) << small << thin << QPoint(0, 0) << QSize(679, 380);
    QTest::newRow("smaller than the minimum: the minimum, its corner on the screen")
        << QRect(10, 20, 400, 300) << small << thin << QPoint(10, 20) << small;
    // clang-format on
  }
  void placement() {
    QFETCH(QRect, available);
    QFETCH(QSize, minimum);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, size);
    const WindowPlacement placed =
        PlaceWindow(available, QPoint(549, 309), QSize(828, 567), minimum, frame);
    QCOMPARE(placed.FrameTopLeft, topLeft);
    QCOMPARE(placed.Size, size);
  }

  // Where the window opens, by the rules rather than by pixels: the menu bar's height is the
  // platform's. A client height of -1 means shortened to fit the screen.
  void opensOnTheScreen_data() {
    QTest::addColumn<QList<Screen>>("screens");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QPoint>("movedTo");  // where it is moved before it first shows, if at all
    QTest::addColumn<Placed>("placed");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("columnScrolls");
    const QSize designed(828, 567);
    // clang-format off
    QTest::newRow("1600x1000: the designed place")
        << QList<Screen>{{"wide", {0, 0, 1600, 1000}}} << QString() << QPoint()
        << Placed::Designed << designed << "wide" << false;
    QTest::newRow("1366x768: centred, whole")
        << QList<Screen>{{"laptop", {0, 0, 1366, 768}}} << QString() << QPoint()
        << Placed::Centred << designed << "laptop" << false;
    QTest::newRow("1024x600: centred, whole")
        << QList<Screen>{{"netbook", {0, 0, 1024, 600}}} << QString() << QPoint()
        << Placed::Centred << designed << "netbook" << false;
    // At scale 1.5 the 1920 x 1080 pixels are 1280 x 720 of the window's own, and the frame's
    // 2 pixels are 1.33, counted as 1: the window is placed as if it had a pixel more around
    // it, so the rounding cannot take its last row of pixels off the screen.
    QTest::newRow("1920x1080 at scale 1.5: centred, whole")
        << QList<Screen>{{"full-hd", {0, 0, 1920, 1080}}} << QStringLiteral("1.5") << QPoint()
        << Placed::Centred << designed << "full-hd" << false;
    // 768 pixels are 512 of the window's own: the window is shortened, with pixels to spare
    // below it, and the column scrolls.
    QTest::newRow("1366x768 at scale 1.5: shortened with a pixel to spare")
        << QList<Screen>{{"laptop", {0, 0, 1366, 768}}} << QStringLiteral("1.5") << QPoint()
        << Placed::Centred << QSize(828, -1) << "laptop" << true;
    // At scale 2 the 1366 x 768 pixels are 683 x 384 of the window's own, and the frame's
    // 2 pixels are 1.
    QTest::newRow("1366x768 at scale 2: the whole screen, the column scrolls")
        << QList<Screen>{{"laptop", {0, 0, 1366, 768}}} << QStringLiteral("2") << QPoint()
        << Placed::Centred << QSize(681, -1) << "laptop" << true;
    QTest::newRow("the designed place on a second screen: kept")
        << QList<Screen>{{"small", {0, 0, 400, 300}}, {"big", {400, 0, 1920, 1080}}} << QString() << QPoint()
        << Placed::Designed << designed << "big" << false;
    QTest::newRow("a screen beside it does not count as room")
        << QList<Screen>{{"laptop", {0, 0, 1366, 768}}, {"monitor", {1366, 0, 1920, 1080}}}
        << QString() << QPoint() << Placed::Centred << designed << "laptop" << false;
    // Once the window is on the screen, a frame that leaves the screen is placed again, and
    // one that does not is left where the window system put it.
    QTest::newRow("put partly off the screen as it opened: placed again")
        << QList<Screen>{{"wide", {0, 0, 1600, 1000}}} << QString() << QPoint(1200, 700)
        << Placed::Designed << designed << "wide" << false;
    QTest::newRow("put elsewhere on the screen as it opened: left there")
        << QList<Screen>{{"wide", {0, 0, 1600, 1000}}} << QString() << QPoint(100, 50)
        << Placed::Kept << designed << "wide" << false;
    // clang-format on
  }
  void opensOnTheScreen() {
    QFETCH(QList<Screen>, screens);
    QFETCH(QString, scale);
    QFETCH(QPoint, movedTo);
    QFETCH(Placed, placed);
    QFETCH(QSize, client);
    QFETCH(QString, screen);
    QFETCH(bool, columnScrolls);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile configuration(dir.filePath(QStringLiteral("screens.json")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(ScreenConfiguration(screens));
    configuration.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY",
          "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"}) {
      environment.remove(QString::fromLatin1(name));
    }
    if (!scale.isEmpty()) environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(environment);
    // The platform's options are separated by colons, so the file is named from the child's
    // own folder: a Windows path would bring its drive's colon.
    child.setWorkingDirectory(dir.path());
    QStringList arguments{QStringLiteral("--open-window"), QStringLiteral("-platform"),
                          QStringLiteral("offscreen:configfile=screens.json")};
    if (!movedTo.isNull()) {
      arguments << QStringLiteral("--moved-to")
                << QStringLiteral("%1,%2").arg(movedTo.x()).arg(movedTo.y());
    }
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             child.readAllStandardError().constData());
    const QJsonObject seen = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    const auto rect = [&](const char* name) {
      const QJsonArray r = seen[QLatin1String(name)].toArray();
      return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    };
    const QRect frame = rect("frame");
    const QRect available = rect("available");
    const QJsonArray size = seen[QLatin1String("client")].toArray();

    // Wholly on the screen; at a fractional scale with two pixels to spare at the right and
    // the bottom, where rounding the window's size to the screen's pixels could push it over.
    const bool fractional = !scale.isEmpty() && scale.toDouble() != std::floor(scale.toDouble());
    const QRect room = fractional ? available.adjusted(0, 0, -2, -2) : available;
    QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())));
    switch (placed) {
      case Placed::Designed:
        QCOMPARE(frame.topLeft(), QPoint(549, 309));
        break;
      case Placed::Kept:
        QCOMPARE(frame.topLeft(), movedTo);
        break;
      case Placed::Centred: {
        // Within the pixel that halving an odd difference leaves, and the spare one.
        const QPoint off = frame.center() - available.center();
        const int tolerance = fractional ? 2 : 1;
        QVERIFY2(
            std::abs(off.x()) <= tolerance && std::abs(off.y()) <= tolerance,
            qPrintable(
                QStringLiteral("%1 px across, %2 down from the centre").arg(off.x()).arg(off.y())));
        break;
      }
    }
    QCOMPARE(size[0].toInt(), client.width());
    if (client.height() >= 0) {
      QCOMPARE(size[1].toInt(), client.height());
    } else {
      QCOMPARE(frame.height(), room.height());
    }
    QCOMPARE(seen[QLatin1String("screen")].toString(), screen);
    // However small the window, the column keeps its width and only ever scrolls up and down.
    QCOMPARE(seen[QLatin1String("columnWidth")].toInt(), 389);
    QCOMPARE(seen[QLatin1String("columnScrolls")].toBool(), columnScrolls);
    QCOMPARE(seen[QLatin1String("columnScrollsSideways")].toBool(), false);
  }

  // The first field has the focus with its value selected, as a field entered with Tab has.
  void typingAtStartReplacesTheFirstValue() {
    TFormCalc form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* length = Find<QLineEdit>(form, QStringLiteral("Edit_b"));
    QCOMPARE(QApplication::focusWidget(), length);
    // Keys go to the window, which hands them to whatever has the focus.
    QTest::keyClick(form.windowHandle(), Qt::Key_5);
    QTest::keyClick(form.windowHandle(), Qt::Key_2);
    QCOMPARE(length->text(), QStringLiteral("52"));
    QTest::keyClick(form.windowHandle(), Qt::Key_Tab);
    QTest::keyClick(form.windowHandle(), Qt::Key_9);
    QCOMPARE(Find<QLineEdit>(form, QStringLiteral("Edit_a"))->text(), QStringLiteral("9"));
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  if (argc > 1 && !std::strcmp(argv[1], "--open-window")) {
    return blockcalc::OpenWindowAndReport(argc, argv);
  }
  QApplication app(argc, argv);
  blockcalc::WindowOpenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_open_test.moc"
