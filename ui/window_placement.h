#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace blockcalc {

// Where a window opens and how large it is.
struct WindowPlacement {
  QPoint frameTopLeft;  // the outer corner of the frame
  QSize size;           // the client area

  bool operator==(const WindowPlacement&) const = default;
};

// A window opens at its designed place whenever all of it, frame included, fits the
// available area of its screen (the screen less task bars and panels). Otherwise it is
// centred on that area; where it is wider or taller than the area it is also made smaller,
// down to `minimumSize`. A window that cannot be made small enough keeps its top left corner,
// and with it the title bar, on the screen.
WindowPlacement PlaceWindow(const QRect& available, const QPoint& designedFrameTopLeft,
                            const QSize& designedSize, const QSize& minimumSize,
                            const QMargins& frame);

}  // namespace blockcalc
