/*
 * Wraps a canvas line helper and a rotated ellipse helper as outlines that a tool can move, hide
 * and remove. Both create functions put a new helper on the canvas active at that moment and show
 * it before the outline takes it over. From then on the outline passes its calls to that helper,
 * and cleanup runs on remove as well as on destruction.
 */
#include "engine/tools/TavToolOutline.h"

#include "engine/canvas/TavLineHelper.h"
#include "engine/canvas/TavRotatedEllipseHelper.h"
#include "engine/gpu/TavDocumentControllerInterface.h"

namespace {
template <class Helper>
std::shared_ptr<Helper> shownOnActiveCanvas(std::shared_ptr<Helper> helper)
{
    helper->setCanvas(TavDocumentControllerInterface::currentActiveCanvas());
    helper->show();
    return helper;
}
}  // namespace

std::shared_ptr<TavToolLineOutline> TavToolLineOutline::create()
{
    auto helper = TavLineHelper::create();
    // The line has its two points before it is shown; setEndpoints later replaces both together.
    helper->setPointsFromArray({TavPoint(0, 0), TavPoint(0, 0)});
    return std::shared_ptr<TavToolLineOutline>(new TavToolLineOutline(shownOnActiveCanvas(std::move(helper))));
}

TavToolLineOutline::TavToolLineOutline(std::shared_ptr<TavLineHelper> helper) : m_helper(std::move(helper)) {}

TavToolLineOutline::~TavToolLineOutline() { m_helper->cleanup(); }

void TavToolLineOutline::setEndpoints(TavPoint start, TavPoint end) { m_helper->setPointsFromArray({start, end}); }

void TavToolLineOutline::setHidden(bool hidden)
{
    m_helper->setHidden(hidden);
    // Redrawing after the flag is set lets the drawing pick up the new state.
    m_helper->redraw();
}

void TavToolLineOutline::remove() { m_helper->cleanup(); }

std::shared_ptr<TavToolEllipseOutline> TavToolEllipseOutline::create()
{
    return std::shared_ptr<TavToolEllipseOutline>(new TavToolEllipseOutline(shownOnActiveCanvas(TavRotatedEllipseHelper::create())));
}

TavToolEllipseOutline::TavToolEllipseOutline(std::shared_ptr<TavRotatedEllipseHelper> helper) : m_helper(std::move(helper)) {}

TavToolEllipseOutline::~TavToolEllipseOutline() { m_helper->cleanup(); }

void TavToolEllipseOutline::setEllipse(TavPoint center, TavSize semiAxes, double angle)
{
    m_helper->setCenterPoint(center);
    // Semi-axes are half lengths, so 30 by 10 becomes a helper size of 60 by 20.
    m_helper->setSize(TavSize(2 * semiAxes.width, 2 * semiAxes.height));
    m_helper->setAngle(angle);
}

void TavToolEllipseOutline::setHidden(bool hidden)
{
    m_helper->setHidden(hidden);
    m_helper->redraw();
}

void TavToolEllipseOutline::remove() { m_helper->cleanup(); }
