#pragma once
// The base of everything a tool, filter, adjustment or document feature lays over the canvas:
// handles, outlines and shades. A helper keeps its geometry in document space and derives view
// positions through its canvas's conversions, again whenever any canvas transform changes. Its
// widgets are children of the canvas's display view, transparent for the mouse: the tool finds
// helpers by location, not by widget. Main thread only.
//
// Helpers are made through a kind's create(), which starts the transform observation once the
// helper is owned; releasing the helper ends it and takes its widget away.

#include <QString>

#include <memory>

class QWidget;
class TavCanvas;
class TavNotification;
class TavObserver;

class TavHelper : public std::enable_shared_from_this<TavHelper> {
public:
    virtual ~TavHelper();

    // Ends the transform observation; the drawing families also take their widgets out.
    virtual void cleanup();
    virtual void draw() {}
    // Puts the helper's widget into, or takes it out of, the canvas's display view. Hiding a
    // helper that is not shown does nothing.
    virtual void show() {}
    virtual void hide() {}
    // Follows a change of the canvas transform.
    virtual void updateLocations() {}
    virtual QString description() const;

    // The canvas the helper is shown on and converts through; set before show.
    std::shared_ptr<TavCanvas> canvas() const { return m_canvas.lock(); }
    void setCanvas(const std::weak_ptr<TavCanvas>& canvas) { m_canvas = canvas; }
    // A movable handle nearest to a press is dragged even from outside its touch radius.
    bool receiveAllEvents() const { return m_receiveAllEvents; }
    void setReceiveAllEvents(bool receive) { m_receiveAllEvents = receive; }
    // Outlines draw nothing while hidden; their widget stays in place.
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

protected:
    TavHelper() = default;
    // Completes a new helper once a shared pointer owns it.
    template<class T>
    static std::shared_ptr<T> initialized(std::shared_ptr<T> helper)
    {
        static_cast<TavHelper&>(*helper).init();
        return helper;
    }
    // Starts the transform observation; the drawing families make their widgets here.
    virtual void init();
    void canvasTransformChanged(const TavNotification& notification);
    // The display view of the canvas, where the helper's widget goes; null without either.
    QWidget* canvasView() const;
    // Puts the widget into the canvas view and shows it; nothing without a canvas view.
    void attachWidget(QWidget& widget) const;
    // Takes a widget out of the view it is in; nothing for one that is in none.
    static void detachWidget(QWidget* widget);
    // The class name, without decoration or namespaces.
    QString className() const;

private:
    std::shared_ptr<TavObserver> m_canvasTransformObserver;
    bool m_receiveAllEvents = false;
    bool m_hidden = false;
    // Held weakly: a helper outliving its canvas converts every point to the origin.
    std::weak_ptr<TavCanvas> m_canvas;
};
