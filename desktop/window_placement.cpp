#include "desktop/window_placement.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace blockcalc {

namespace {

// The start of a span of `length` centred in the span from `first` of `room`; a span longer
// than the room starts at its beginning, so the title bar stays reachable.
int Centre(int length, int first, int room) {
  return first + std::max(0, (room - length) / 2);
}

}  // namespace

WindowPlacement PlaceWindow(const QRect& available, const QPoint& designedFrameTopLeft,
                            const QSize& designedSize, const QSize& minimumSize,
                            const QMargins& frame) {
  const int frameWidth = frame.left() + frame.right();
  const int frameHeight = frame.top() + frame.bottom();
  const QSize size(
      std::max(minimumSize.width(), std::min(designedSize.width(), available.width() - frameWidth)),
      std::max(minimumSize.height(),
               std::min(designedSize.height(), available.height() - frameHeight)));
  const QSize outer(size.width() + frameWidth, size.height() + frameHeight);
  if (size == designedSize && available.contains(QRect(designedFrameTopLeft, outer))) {
    return {designedFrameTopLeft, size};
  }
  return {QPoint(Centre(outer.width(), available.x(), available.width()),
                 Centre(outer.height(), available.y(), available.height())),
          size};
}

namespace {

class ScreenPlacement : public QObject {
 public:
  ScreenPlacement(QWidget& window, const QPoint& designedFrameTopLeft,
                  std::function<QSize()> designedSize)
      : QObject(&window),
        window_(window),
        designedFrameTopLeft_(designedFrameTopLeft),
        designedSize_(std::move(designedSize)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
      window_.removeEventFilter(this);
      Place();
      if (QWindow* handle = window_.windowHandle()) handle->installEventFilter(this);
    } else if (watched == window_.windowHandle() && event->type() == QEvent::Expose &&
               window_.windowHandle()->isExposed()) {
      window_.windowHandle()->removeEventFilter(this);
      // Not from inside the window system's event.
      QMetaObject::invokeMethod(this, &ScreenPlacement::KeepOnScreen, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void Place() {
    const QWindow* handle = window_.windowHandle();
    const QScreen* screen = window_.screen();
    if (!handle || !screen) return;
    // At a fractional scale the frame and the client area are whole pixels of the screen but
    // fractions of the window's own, rounded either way: counting one more on every side
    // leaves two to spare at the right and the bottom, which keeps the window's last row of
    // pixels on the screen.
    QMargins frame = handle->frameMargins();
    const qreal ratio = handle->devicePixelRatio();
    if (ratio != std::floor(ratio)) frame += QMargins(1, 1, 1, 1);
    const WindowPlacement placement =
        PlaceWindow(screen->availableGeometry(), designedFrameTopLeft_, designedSize_(),
                    window_.minimumSize().expandedTo(window_.minimumSizeHint()), frame);
    // A top-level widget's position is that of its frame.
    window_.move(placement.FrameTopLeft);
    window_.resize(placement.Size);
  }

  void KeepOnScreen() {
    const QScreen* screen = window_.screen();
    if (!screen || !window_.isVisible() || window_.isMaximized() || window_.isFullScreen()) {
      return;
    }
    if (!screen->availableGeometry().contains(window_.frameGeometry())) Place();
  }

  QWidget& window_;
  const QPoint designedFrameTopLeft_;
  const std::function<QSize()> designedSize_;
};

}  // namespace

void PlaceOnScreenWhenShown(QWidget& window, const QPoint& designedFrameTopLeft,
                            std::function<QSize()> designedSize) {
  new ScreenPlacement(window, designedFrameTopLeft, std::move(designedSize));
}

namespace {

class ClientBelowMenuBar : public QObject {
 public:
  ClientBelowMenuBar(QWidget& window, QMenuBar& bar, const QSize& clientSize)
      : QObject(&window), window_(window), bar_(bar), clientSize_(clientSize) {
    bar.installEventFilter(this);
  }

  // The window's size for its client area and the bar: until the bar is laid out, its size
  // hint is the best guess of its height.
  QSize Designed() {
    if (barHeight_ == 0) barHeight_ = bar_.sizeHint().height();
    return {clientSize_.width(), clientSize_.height() + barHeight_};
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &bar_ && event->type() == QEvent::Resize) KeepClientArea();
    return false;
  }

 private:
  // The window remembers the bar's height it made room for, so that a later change grows it
  // by the rest.
  void KeepClientArea() {
    const int height = bar_.height();
    if (barHeight_ > 0 && height != barHeight_ && !window_.isMaximized() &&
        !window_.isFullScreen()) {
      window_.resize(window_.width(), window_.height() + height - barHeight_);
    }
    barHeight_ = height;
  }

  QWidget& window_;
  const QMenuBar& bar_;
  const QSize clientSize_;
  int barHeight_ = 0;  // as the window's size last took it into account
};

}  // namespace

void PlaceMainWindow(QWidget& window, QMenuBar& bar, const QPoint& designedFrameTopLeft,
                     const QSize& clientSize) {
  auto* client = new ClientBelowMenuBar(window, bar, clientSize);
  window.move(designedFrameTopLeft);
  window.resize(client->Designed());
  PlaceOnScreenWhenShown(window, designedFrameTopLeft, [client] { return client->Designed(); });
}

QRect PlaceBesideWindow(const QRect& available, const QRect& main, const QList<QRect>& inputs,
                        const QSize& preferred, const QSize& minimum) {
  // Beside the main window: the strips of the screen to its right, left, below and above.
  const QRect strips[] = {
      QRect(QPoint(main.right() + 1, available.top()), available.bottomRight()),
      QRect(available.topLeft(), QPoint(main.left() - 1, available.bottom())),
      QRect(QPoint(available.left(), main.bottom() + 1), available.bottomRight()),
      QRect(available.topLeft(), QPoint(available.right(), main.top() - 1)),
  };
  const auto clamp = [](int at, int low, int high) { return std::max(low, std::min(at, high)); };
  QRect beside;
  for (int side = 0; side < 4; ++side) {
    const QRect strip = strips[side].intersected(available);
    if (strip.isEmpty()) continue;
    const QSize size = preferred.boundedTo(strip.size());
    if (size.width() < minimum.width() || size.height() < minimum.height()) continue;
    // Next to the main window and level with it, as far as the strip lets it.
    const int x = side == 0   ? strip.left()
                  : side == 1 ? strip.right() - size.width() + 1
                              : clamp(main.left(), strip.left(), strip.right() - size.width() + 1);
    const int y = side == 2   ? strip.top()
                  : side == 3 ? strip.bottom() - size.height() + 1
                              : clamp(main.top(), strip.top(), strip.bottom() - size.height() + 1);
    if (size.width() * size.height() > beside.width() * beside.height()) {
      beside = QRect(QPoint(x, y), size);
    }
  }
  if (!beside.isEmpty()) return beside;

  // Over the main window. The fewest inputs are hidden at a place where an edge of the window
  // meets an edge of an input, of the main window or of the screen: those are all tried.
  const QSize size = preferred.boundedTo(available.size());
  QList<int> xs{
      available.left(), available.right() - size.width() + 1, main.left(),
      main.right() + 1, main.left() - size.width(),           main.right() - size.width() + 1};
  QList<int> ys{available.top(),
                available.bottom() - size.height() + 1,
                main.top(),
                main.bottom() + 1,
                main.top() - size.height(),
                main.bottom() - size.height() + 1};
  for (const QRect& input : inputs) {
    xs << input.right() + 1 << input.left() - size.width();
    ys << input.bottom() + 1 << input.top() - size.height();
  }
  QRect best;
  std::tuple<qsizetype, qint64, qint64> bestScore{};
  for (const int x0 : xs) {
    for (const int y0 : ys) {
      const QRect place(QPoint(clamp(x0, available.left(), available.right() - size.width() + 1),
                               clamp(y0, available.top(), available.bottom() - size.height() + 1)),
                        size);
      const qsizetype hidden = std::count_if(inputs.begin(), inputs.end(),
                                             [&](const QRect& r) { return r.intersects(place); });
      const QRect over = place.intersected(main);
      const QPoint away = place.center() - main.center();
      const std::tuple<qsizetype, qint64, qint64> score{
          hidden, qint64(over.width()) * over.height(), qint64(away.manhattanLength())};
      if (best.isEmpty() || score < bestScore) {
        best = place;
        bestScore = score;
      }
    }
  }
  return best;
}

void PlaceBesideMainWindow(QWidget& window, const QWidget* mainWindow, const QSize& preferred,
                           const QSize& minimum) {
  const QScreen* screen = mainWindow ? mainWindow->screen() : window.screen();
  if (!screen) return;
  // Its frame is not known before it is shown: the main window's is the best guess.
  const QMargins frame =
      mainWindow ? QMargins(mainWindow->geometry().left() - mainWindow->frameGeometry().left(),
                            mainWindow->geometry().top() - mainWindow->frameGeometry().top(),
                            mainWindow->frameGeometry().right() - mainWindow->geometry().right(),
                            mainWindow->frameGeometry().bottom() - mainWindow->geometry().bottom())
                 : QMargins();
  const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  QList<QRect> inputs;
  QRect main;
  if (mainWindow) {
    main = mainWindow->frameGeometry();
    for (QWidget* w : mainWindow->findChildren<QWidget*>()) {
      const bool input =
          qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
          qobject_cast<QAbstractSpinBox*>(w) ||
          (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
           !qobject_cast<QComboBox*>(w->parentWidget()));
      if (!input || w->window() != mainWindow || !w->isVisible()) continue;
      // Only what shows of it: the column scrolls.
      const QRect shown = w->visibleRegion().boundingRect();
      if (!shown.isEmpty()) inputs.append(QRect(w->mapToGlobal(shown.topLeft()), shown.size()));
    }
  }
  const QRect place = PlaceBesideWindow(screen->availableGeometry(), main, inputs,
                                        preferred + frameSize, minimum + frameSize);
  // A top-level widget's position is that of its frame.
  window.move(place.topLeft());
  window.resize(place.size() - frameSize);
}

}  // namespace blockcalc
