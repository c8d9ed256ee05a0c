#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QMenuBar;
class QWidget;

namespace blockcalc {

// Where a window opens and how large it is.
struct WindowPlacement {
  QPoint FrameTopLeft;  // the outer corner of the frame
  QSize Size;           // the client area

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

// Places the top-level `window` by PlaceWindow() when it is first shown, with
// `designedFrameTopLeft` and a client area of `designedSize`, before the window system maps
// it. Where the frame is only known once the window is mapped (X11 window managers), the
// first exposure checks again and places the window anew if its frame leaves the screen; a
// window the window system put elsewhere on the screen stays there.
// `designedSize` is asked when the window is first shown, once its menu bar has its height.
void PlaceOnScreenWhenShown(QWidget& window, const QPoint& designedFrameTopLeft,
                            std::function<QSize()> designedSize);

// Where the main window opens and how large it is, all of it: its frame at
// `designedFrameTopLeft` and a client area of `clientSize` below the menu bar `bar`, placed on
// its screen by PlaceOnScreenWhenShown(). The window grows by the bar's height, whatever it
// turns out to be: the bar's fonts settle only once the window is on the screen (under Wine
// the bar then gains a pixel), and the client area below it keeps the size it was given.
void PlaceMainWindow(QWidget& window, QMenuBar& bar, const QPoint& designedFrameTopLeft,
                     const QSize& clientSize);

// Where a window that works beside the main window opens, its frame included, on the screen's
// `available` area: beside the main window's frame `main` in the largest strip of the screen
// that holds it at `minimum` size or more (up to `preferred`); where no strip does, at
// `preferred` size (as much of it as the screen holds) where it hides the fewest of the main
// window's `inputs`, then as little of the main window as it can.
QRect PlaceBesideWindow(const QRect& available, const QRect& main, const QList<QRect>& inputs,
                        const QSize& preferred, const QSize& minimum);

// The top-level `window` placed so, beside `mainWindow` and its inputs as they show now, with
// a client area of `preferred` size, or at least `minimum` where the screen is short of room.
void PlaceBesideMainWindow(QWidget& window, const QWidget* mainWindow, const QSize& preferred,
                           const QSize& minimum);

}  // namespace blockcalc
