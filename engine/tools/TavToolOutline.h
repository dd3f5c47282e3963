#pragma once
// The outlines of the handle-host interface shown by a tool: a line helper through two points and
// a rotated ellipse helper, drawn on the active canvas from when they are made until their owner
// removes or releases them.

#include "engine/layers/TavHandleHost.h"

class TavLineHelper;
class TavRotatedEllipseHelper;

class TavToolLineOutline : public TavLineOutline {
public:
    // A line with both ends at (0, 0) on the active canvas.
    static std::shared_ptr<TavToolLineOutline> create();
    ~TavToolLineOutline() override;

    void setEndpoints(TavPoint start, TavPoint end) override;
    void setHidden(bool hidden) override;
    void remove() override;
    const std::shared_ptr<TavLineHelper>& helper() const { return m_helper; }

private:
    explicit TavToolLineOutline(std::shared_ptr<TavLineHelper> helper);

    std::shared_ptr<TavLineHelper> m_helper;
};

class TavToolEllipseOutline : public TavEllipseOutline {
public:
    // An ellipse of no size on the active canvas.
    static std::shared_ptr<TavToolEllipseOutline> create();
    ~TavToolEllipseOutline() override;

    // The helper's size is the ellipse's full width and height.
    void setEllipse(TavPoint center, TavSize semiAxes, double angle) override;
    void setHidden(bool hidden) override;
    void remove() override;
    const std::shared_ptr<TavRotatedEllipseHelper>& helper() const { return m_helper; }

private:
    explicit TavToolEllipseOutline(std::shared_ptr<TavRotatedEllipseHelper> helper);

    std::shared_ptr<TavRotatedEllipseHelper> m_helper;
};
