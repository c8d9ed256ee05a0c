// The program's icon: every size compiled into the program, and the windows carrying it.

#include <QTest>
#include <QWindow>

#include "desktop/app/shell.h"
#include "desktop/form_calc.h"
#include "tests/support/form_driver.h"

namespace blockcalc {

namespace {

const QList<int> kSizes = {16, 24, 32, 48, 64, 128};

}  // namespace

class AppIconTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::SilencePlatformNoise(); }

  void everySizeIsARendering_data() {
    QTest::addColumn<int>("size");
    for (const int size : kSizes) QTest::newRow(qPrintable(QString::number(size))) << size;
  }
  void everySizeIsARendering() {
    QFETCH(int, size);
    const QImage image(QStringLiteral(":/icons/blockcalc-%1.png").arg(size));
    QVERIFY2(!image.isNull(), "not in the program's resources");
    QCOMPARE(image.size(), QSize(size, size));
    // A rounded square: clear in the corners, solid in the middle.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
  }

  void theWindowCarriesIt() {
    QList<QSize> sizes;
    for (const int size : kSizes) sizes.append(QSize(size, size));

    TFormCalc form;
    form.show();
    SetIconAfterFirstPaint(form);
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // What the window system is given for the task bar and the window switcher, a moment after
    // the window first shows.
    QTRY_COMPARE(form.windowHandle()->icon().availableSizes(), sizes);
    QCOMPARE(QApplication::windowIcon().availableSizes(), sizes);
    const QIcon shown = form.windowHandle()->icon();
    // As a pixmap the image is premultiplied, and so is what it is compared with.
    for (const QSize& size : sizes) {
      QCOMPARE(shown.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
               QImage(QStringLiteral(":/icons/blockcalc-%1.png").arg(size.width()))
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
  }
};

}  // namespace blockcalc

int main(int argc, char** argv) {
  blockcalc::CalculatorApplication app(argc, argv);
  blockcalc::AppIconTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "app_icon_test.moc"
