#pragma once
// The popover keeps its geometry the bottom-left way (origin at the bottom left, y upward), as
// its arithmetic was laid out; Qt measures from the top left. One flip converts either way: a
// rectangle inside a height, and the screen's height for window frames (the primary screen's
// bottom edge is y 0).

#include "platform/TavGeometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace flipped {

// The same rectangle measured from the other edge of a span of the height; its own inverse.
inline TavRect rectInHeight(const TavRect& rect, double height)
{
    return {rect.origin.x, height - rect.origin.y - rect.size.height, rect.size.width, rect.size.height};
}

inline double screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

// A window frame on the screen, bottom-left, from Qt's global geometry and back.
inline TavRect screenRectFromGlobal(const QRect& global) { return rectInHeight(TavRect::fromQRectF(QRectF(global)), screenHeight()); }
inline QRect globalFromScreenRect(const TavRect& screen) { return rectInHeight(screen, screenHeight()).toQRectF().toRect(); }
inline TavPoint screenPointFromGlobal(const QPoint& global) { return {double(global.x()), screenHeight() - global.y()}; }

}  // namespace flipped
