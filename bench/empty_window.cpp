// The floor for start-up: an empty Qt window of the same size, titled so a script can find it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Пустое окно"));
  window.resize(828, 567);
  window.show();
  return application.exec();
}
