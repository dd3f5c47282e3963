#pragma once
// Where the application's windows open: one rule for every top-level window. A remembered
// position is the frame's (title bar and border included), and a window opens with its whole
// frame inside the available area of its screen (the screen less the desktop's panels), shrunk
// to that area when it is larger, so that a window whose content scrolls still shows its
// buttons.
//
// The window system frames a window only once it is mapped; until then Qt knows no frame, and a
// position given to a window whose native window exists already is taken as its client area's.
// Such a window would open lower by the height of its title bar than the frame it was given, and
// move on at every reopening: a remembered frame is therefore placed by moveFrameTo. That the
// window opens inside its screen is checked as each window is about to show, through an
// application-wide event filter, with the frame the windows already shown have, and again while
// the window opens, as its own frame becomes known. Windows without a frame (pop-up menus, tool
// tips, frameless popovers) place themselves. Main thread only.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

class TLWindowPlacement : public QObject {
public:
    // Installs the rule for every window of the running application, once.
    static void install();

    // Places the window so that its frame's top-left corner is at the point, also before the
    // window is first shown.
    static void moveFrameTo(QWidget& window, QPoint origin);
    // The window's frame centred on the available area of its screen.
    static void centreOnScreen(QWidget& window);
    // The frame of the window: the window system's once the window has been shown; before that,
    // its position and size with the frame the window system gives the windows already shown.
    static QRect frameOf(const QWidget& window);
    // The available area of the screen at the window's frame, else of the window's own screen,
    // else of the primary screen.
    static QRect availableAreaFor(const QWidget& window);
    // The frame shrunk to the area where it is larger, then moved as little as puts it inside.
    static QRect frameInsideArea(const QRect& frame, const QRect& area);
    // The whole frame of the window moved (and shrunk) into its screen's available area.
    static void keepInsideScreen(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // Whether the window system frames the window and it takes the rule.
    static bool isFramedWindow(const QWidget& widget);
    // Whether the window's frame is known: one around its client area. Just after the window is
    // mapped the window system may report a frame of one pixel at the screen's origin.
    static bool hasFrame(const QWidget& window);
    // keepInsideScreen; a window on screen already is moved even when nothing had placed it.
    static void fitFrameInsideScreen(QWidget& window, bool placedByWindowSystem);
    // The frame the window system gives the windows shown so far (none without one).
    static QMargins typicalFrameMargins();
    // Refits a window just shown whenever its frame, once known, reaches past its screen: the
    // window system may report the frame with no event to the window, and may first report a
    // frame it moves afterwards.
    void refitWhileOpening(QWidget& window, int checksLeft);
};
