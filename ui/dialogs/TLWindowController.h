#pragma once
// The base of the dialog and editor window controllers: it builds its window once, on first
// request, and remembers where the user left each kind of window. The frame, title bar included,
// is kept in the settings under the controller's class name as "x y width height", six decimals
// each, and is shared by every window of that class.
//
// The base never saves or restores by itself: a subclass restores when its window has loaded and
// saves when the window closes. Main thread only.

#include "platform/TavGeometry.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

class TLWindowController {
public:
    virtual ~TLWindowController();
    TLWindowController(const TLWindowController&) = delete;
    TLWindowController& operator=(const TLWindowController&) = delete;

    // The window, built by loadInterface() on first request and then set up by awakeFromNib()
    // and windowDidLoad().
    QWidget* window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    // The settings key of the remembered frame: the controller's class name.
    const QString& autoSaveName() const { return m_className; }
    void saveWindowPosition();
    // The stored origin with the window's present size; without a stored frame the window is
    // centred on its screen. Either way the whole frame stays inside the screen's available area.
    void restoreSavedWindowPosition();

    QString stringFromFrame() const;
    static QString stringFromFrameOfWindow(const QWidget& window);
    static QString stringFromRect(const TavRect& rect);
    // Nothing unless the text holds four numbers separated by single spaces.
    static std::optional<TavRect> rectFromString(const QString& string);

protected:
    // className: the concrete class's own name.
    explicit TLWindowController(QString className);

    // Builds the window with its controls; called once.
    virtual std::unique_ptr<QWidget> loadInterface() = 0;
    // The controls exist: bind them.
    virtual void awakeFromNib() {}
    // No control is focused when the window first shows. Subclasses call it before their own
    // loading steps.
    virtual void windowDidLoad();

private:
    QString m_className;
    std::unique_ptr<QWidget> m_window;
};
