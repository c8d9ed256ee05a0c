#include "desktop/window_placement.h"

#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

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

}  // namespace blockcalc
