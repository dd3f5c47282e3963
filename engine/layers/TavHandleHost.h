#pragma once
// The on-canvas handles of what is edited in a window (an adjustment, a filter): the tool that
// hosts the edit shows them and runs their drags, and tells the handle's owner as a drag begins,
// moves and ends. The owners live below the canvas and its helpers, so they see a handle only
// through this interface, with positions in document space; the hosting tool implements it.
//
// A handle is one shape over the canvas. Its anchor is a point (a pivot or a dot); outline shapes
// (a line through points, an ellipse in a box) are further shapes with the same life: added
// through the host, placed in document space, shown or hidden, taken away by their owner.

#include "platform/TavGeometry.h"

#include <memory>

class TavHandle;

// What a handle's owner hears of its drags; the handle is at its new place when each is called.
class TavHandleDelegate {
public:
    virtual ~TavHandleDelegate() = default;
    virtual void beginHandle(const std::shared_ptr<TavHandle>& handle) = 0;
    virtual void moveHandle(const std::shared_ptr<TavHandle>& handle) = 0;
    virtual void endHandle(const std::shared_ptr<TavHandle>& handle) = 0;
};

enum class TavHandleShape {
    // The marker of a centre or a sampled point.
    Pivot,
    // A round end point or corner.
    Dot,
};

class TavHandle {
public:
    virtual ~TavHandle() = default;
    // Where the handle is, in document space (snapped as the host snaps it).
    virtual TavPoint location() const = 0;
    virtual void setLocation(TavPoint location) = 0;
    // A handle receiving all events is dragged by any press on the canvas, which first moves it
    // under the pointer.
    virtual void setReceivesAllEvents(bool receives) = 0;
    virtual void setHidden(bool hidden) = 0;
    // Takes the handle off the canvas. A drag of it that runs still reports until it ends.
    virtual void remove() = 0;
};

// An outline over the canvas that its owner places; it takes no drags. Its owner's reference keeps
// it on the canvas until remove().
class TavOutline {
public:
    virtual ~TavOutline() = default;
    virtual void setHidden(bool hidden) = 0;
    virtual void remove() = 0;
};

// A straight line between two document points.
class TavLineOutline : public TavOutline {
public:
    virtual void setEndpoints(TavPoint start, TavPoint end) = 0;
};

// An ellipse about a document centre, with its semi-axes along its own x and y axes, turned by
// angle radians.
class TavEllipseOutline : public TavOutline {
public:
    virtual void setEllipse(TavPoint center, TavSize semiAxes, double angle) = 0;
};

class TavHandleHost {
public:
    virtual ~TavHandleHost() = default;
    // A new movable handle of the shape on the canvas, whose drags go to the delegate.
    virtual std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate) = 0;
    // New outlines on the canvas; none from a host that draws no outlines.
    virtual std::shared_ptr<TavLineOutline> addLineOutline() { return nullptr; }
    virtual std::shared_ptr<TavEllipseOutline> addEllipseOutline() { return nullptr; }

    // The host of the running filter session's handles: the tool hosting filter sessions puts
    // itself here while it is active. None between sessions and in programs without tools.
    static std::shared_ptr<TavHandleHost> filterSessionHost();
    static void setFilterSessionHost(const std::weak_ptr<TavHandleHost>& host);
};
