#pragma once
// What a tool with an open, multi-gesture edit offers its options bar: whether the edit can be
// abandoned or applied now, and the two commands themselves. The bar asks after every
// updateControls and runs the command of the button pressed; tools reach it through
// std::dynamic_pointer_cast on the active tool.

class TavManagedToolProtocol {
public:
    virtual ~TavManagedToolProtocol() = default;
    virtual bool canCancel() const = 0;
    virtual bool canDone() const = 0;
    virtual void cancel() = 0;
    virtual void done() = 0;
};
