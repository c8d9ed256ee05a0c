/*
 * Builds the rich text of the program's about dialog and runs that dialog modally. The text takes
 * its version from ReadVersionText and its link from the caller's address, and ends in a paragraph
 * on replacing Qt that is chosen at compile time.
 */
#include "desktop/about_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "version/version_text.h"

namespace blockcalc {

QString AboutText(const QString& siteAddress) {
  const QString version = QString::fromLocal8Bit(ReadVersionText());
  // Only the host names the link. QUrl finds none in an address without a scheme, and the link
  // would then have no text to click.
  const QString host = QUrl(siteAddress).host();
#ifdef Q_OS_WIN
  // Qt is linked into the program: the kit lets the user link it anew with another Qt.
  const QString replacingQt =
      QStringLiteral(
          "<p>В программу для Windows библиотека Qt встроена. Чтобы собрать её с другой "
          "версией Qt, возьмите из архива <i>blockcalc-%1-win64-relink.zip</i> объектные "
          "файлы программы и следуйте инструкции в нём.</p>")
          .arg(version.toHtmlEscaped());
#else
  const QString replacingQt = QStringLiteral(
      "<p>Программа связана с библиотекой Qt динамически и работает с той Qt, что "
      "установлена в системе: чтобы заменить Qt, достаточно заменить библиотеки Qt в системе "
      "(пакеты qt6-base), пересобирать программу не нужно.</p>");
#endif
  // One arg call fills all the markers, so a percent sign inside one value is not taken for the
  // marker of another. The address and the version are escaped because the box reads the whole as
  // HTML.
  return QStringLiteral(
             "<p><b>Калькулятор полистиролбетонных блоков</b><br>Версия %1</p>"
             "<p>Сайт производителя: <a href=\"%2\">%3</a></p>"
             "<p>Программа написана с помощью библиотеки Qt %4, которую распространяют на "
             "условиях <a href=\"https://www.gnu.org/licenses/lgpl-3.0.html\">GNU LGPL "
             "версии 3</a>. Исходные тексты Qt: <a href=\"https://download.qt.io/archive/qt/\">"
             "download.qt.io/archive/qt</a>; эта сборка сделана из пакета qt6-base "
             "дистрибутива Debian 12.</p>")
             .arg(version.toHtmlEscaped(), siteAddress.toHtmlEscaped(), host.toHtmlEscaped(),
                  QString::fromLatin1(qVersion())) +
         replacingQt;
}

void ShowAboutBox(QWidget* parent, const QString& siteAddress) {
  QMessageBox box(parent);
  box.setObjectName(QStringLiteral("AboutBox"));
  box.setWindowTitle(QStringLiteral("О программе"));
  box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
  box.setTextFormat(Qt::RichText);
  box.setText(AboutText(siteAddress));
  box.setTextInteractionFlags(Qt::TextBrowserInteraction);
  QPushButton* aboutQt = box.addButton(QStringLiteral("О Qt"), QMessageBox::ActionRole);
  aboutQt->setObjectName(QStringLiteral("ButtonAboutQt"));
  // Qt's own box opens beside this one; this one stays open.
  aboutQt->disconnect();
  // Connected after the disconnect, which would drop this handler too. Capturing the box by
  // reference holds because exec returns before the box goes out of scope.
  QObject::connect(aboutQt, &QPushButton::clicked, &box,
                   [&box] { QMessageBox::aboutQt(&box, QStringLiteral("О Qt")); });
  // The only button with the reject role, so Qt also takes it for Esc.
  box.addButton(QStringLiteral("Закрыть"), QMessageBox::RejectRole);
  box.exec();
}

}  // namespace blockcalc
