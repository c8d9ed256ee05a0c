#include "ui/window_placement.h"

#include <algorithm>

namespace blockcalc {

namespace {

// The start of a span of `length` placed as near `wanted` as the span from `first` of
// `room` allows; a span longer than the room starts at its beginning.
int Clamp(int wanted, int length, int first, int room) {
  return std::max(first, std::min(wanted, first + room - length));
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
  const QPoint topLeft(
      Clamp(designedFrameTopLeft.x(), size.width() + frameWidth, available.x(), available.width()),
      Clamp(designedFrameTopLeft.y(), size.height() + frameHeight, available.y(),
            available.height()));
  return {topLeft, size};
}

}  // namespace blockcalc
