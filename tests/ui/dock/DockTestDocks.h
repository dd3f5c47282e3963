/*
 * Builds docks whose size types and container type are chosen per instance, so that a test can put
 * together a dock tree by hand. Sizes are set when a dock is made, children are appended in call
 * order, and the resulting geometry is read back from the views.
 */
#pragma once
// Docks of any declared sizes for the layout tests, each with a plain view.

#include "engine/canvasview/TLDockController.h"

#include <memory>

class TestDock : public TLDockController {
public:
    static std::shared_ptr<TestDock> make(int widthType, int heightType, int width = 0, int height = 0, int containerType = TLDockContainerLeaf)
    {
        // The constructor is private, so std::make_shared could not reach it.
        std::shared_ptr<TestDock> dock(new TestDock(widthType, heightType, containerType));
        // Actual and requested sizes start out equal.
        dock->setWidth(width);
        dock->setRequestedWidth(width);
        dock->setHeight(height);
        dock->setRequestedHeight(height);
        return dock;
    }
    // A container whose view has the size.
    static std::shared_ptr<TestDock> container(int containerType, int width, int height)
    {
        auto dock = make(TLDockSizeFill, TLDockSizeFill, 0, 0, containerType);
        dock->view()->resize(width, height);
        return dock;
    }
    int containerType() const override { return m_containerType; }
    int widthType() const override { return m_widthType; }
    int heightType() const override { return m_heightType; }
    QRect frame() const { return view()->geometry(); }

    // The current child count is the index, so the child goes last.
    void add(const std::shared_ptr<TLDockController>& child) { dockChildAtIndex(child, static_cast<int>(childDocks().size())); }

private:
    TestDock(int widthType, int heightType, int containerType) : m_widthType(widthType), m_heightType(heightType), m_containerType(containerType)
    {
        setView(new QWidget);
    }
    int m_widthType;
    int m_heightType;
    int m_containerType;
};

// A dock that declares nothing.
class BareDock : public TLDockController {
public:
    BareDock() { setView(new QWidget); }
};
