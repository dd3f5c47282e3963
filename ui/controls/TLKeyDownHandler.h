#pragma once
// The hook through which the key monitor of an edited text field offers it each key press. A
// view that handles keys itself implements the interface; every other view answers false.

class QKeyEvent;
class QWidget;

class TLKeyDownHandler {
public:
    virtual ~TLKeyDownHandler() = default;
    // True when the view used the key, which then goes no further.
    virtual bool keyDownWithEvent(QKeyEvent* event) = 0;
};

namespace view {
bool keyDownWithEvent(QWidget* view, QKeyEvent* event);
}  // namespace view
