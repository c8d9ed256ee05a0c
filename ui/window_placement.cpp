#include "ui/window_placement.h"

#include <algorithm>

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

}  // namespace blockcalc
