#include "engine/tools/TavFreeTransformTool.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavFreeTransformTool, false)

namespace {

// Sines and cosines of right angles come out a rounding error away from 0 and ±1; taken exactly,
// a quarter turn maps whole pixels onto whole pixels.
double freeTransformExactUnit(double value)
{
    const double nearest = std::round(value);
    return std::abs(value - nearest) < 1e-12 ? nearest : value;
}

double freeTransformCross(TavPoint a, TavPoint b) { return a.x * b.y - a.y * b.x; }

TavPoint freeTransformMinus(TavPoint a, TavPoint b) { return TavPoint(a.x - b.x, a.y - b.y); }

// TR and BL lie strictly on opposite sides of the diagonal TL-BR, and TL and BR of TR-BL.
bool freeTransformIsStrictlyConvex(const std::array<TavPoint, 4>& c)
{
    using C = TavFreeTransformTool::Corner;
    const TavPoint tl = c[C::kTopLeft];
    const TavPoint tr = c[C::kTopRight];
    const TavPoint bl = c[C::kBottomLeft];
    const TavPoint br = c[C::kBottomRight];
    const double first = freeTransformCross(freeTransformMinus(tr, tl), freeTransformMinus(br, tl))
                         * freeTransformCross(freeTransformMinus(br, tl), freeTransformMinus(bl, tl));
    const double second = freeTransformCross(freeTransformMinus(bl, tr), freeTransformMinus(tl, tr))
                          * freeTransformCross(freeTransformMinus(br, tr), freeTransformMinus(bl, tr));
    return first > 0 && second > 0;
}

}  // namespace

void TavFreeTransformTool::setInterpolationQuiet(int interpolation)
{
    properties()->disableDelegateAndNotifications();
    properties()->setIntegerForKey(interpolation, kInterpolationKey);
    properties()->enableDelegateAndNotifications();
}

void TavFreeTransformTool::activate()
{
    m_originalShown = false;
    TavTransformTool::activate();
    const auto active = activeImage();
    if (!active) return;
    TavImage3& image = *active;
    const QVariantMap& data = activateData();
    m_directTransforming = !data.isEmpty();
    TavPerspectiveTransform placement{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (m_directTransforming) {
        m_contentRect = data.value(QStringLiteral("bounds")).value<TavRect>();
        placement = data.value(QStringLiteral("transform")).value<TavPerspectiveTransform>();
    } else if ((transformsSelection() || image.hasSelection()) && image.selectable()) {
        m_contentRect = image.selectable()->contentBoundsInDocumentSpace();
    } else {
        m_contentRect = image.contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup();
    }
    // Nothing to transform: a frame of no size, whose matrix is the identity.
    if (m_contentRect.isNull()) m_contentRect = TavRect();
    placeCornersOnContentRectThrough(placement);
    updateOperation();
}

void TavFreeTransformTool::placeCornersOnContentRectThrough(const TavPerspectiveTransform& transform)
{
    const TavRect& r = m_contentRect;
    setCorners({TavPerspectiveTransformApplyToPoint(TavPoint(r.minX(), r.minY()), transform),
                TavPerspectiveTransformApplyToPoint(TavPoint(r.maxX(), r.minY()), transform),
                TavPerspectiveTransformApplyToPoint(TavPoint(r.minX(), r.maxY()), transform),
                TavPerspectiveTransformApplyToPoint(TavPoint(r.maxX(), r.maxY()), transform)});
}

void TavFreeTransformTool::setCorners(const std::array<TavPoint, 4>& corners)
{
    for (size_t i = 0; i < corners.size(); ++i) m_corners[i] = TavPoint(std::floor(corners[i].x + 0.5), std::floor(corners[i].y + 0.5));
}

TavPoint TavFreeTransformTool::defaultCenterPoint() const
{
    TavPoint sum;
    for (const TavPoint& corner : m_corners) sum = TavPoint(sum.x + corner.x, sum.y + corner.y);
    return TavPoint(sum.x / 4, sum.y / 4);
}

TavPerspectiveTransform TavFreeTransformTool::currentPerspectiveTransform() const
{
    return TavPerspectiveTransformMakeRectToQuad(m_corners[kTopLeft], m_corners[kTopRight], m_corners[kBottomLeft], m_corners[kBottomRight],
                                                 m_contentRect);
}

void TavFreeTransformTool::rotate(double radians)
{
    const double cosine = freeTransformExactUnit(std::cos(radians));
    const double sine = freeTransformExactUnit(std::sin(radians));
    mapCornersAboutPivot([&](TavPoint d) { return TavPoint(cosine * d.x - sine * d.y, sine * d.x + cosine * d.y); });
}

void TavFreeTransformTool::flipHorizontal()
{
    mapCornersAboutPivot([](TavPoint d) { return TavPoint(-d.x, d.y); });
}

void TavFreeTransformTool::flipVertical()
{
    mapCornersAboutPivot([](TavPoint d) { return TavPoint(d.x, -d.y); });
}

void TavFreeTransformTool::mapCornersAboutPivot(const std::function<TavPoint(TavPoint)>& map)
{
    const TavPoint pivot = defaultCenterPoint();
    std::array<TavPoint, 4> mapped;
    for (size_t i = 0; i < m_corners.size(); ++i) {
        const TavPoint d = map(freeTransformMinus(m_corners[i], pivot));
        mapped[i] = TavPoint(pivot.x + d.x, pivot.y + d.y);
    }
    setCorners(mapped);
    updateOperation();
}

void TavFreeTransformTool::updateOperation()
{
    const auto image = activeImage();
    if (!image) return;
    const TavPerspectiveTransform transform =
        freeTransformIsStrictlyConvex(m_corners) ? currentPerspectiveTransform() : TavPerspectiveTransform{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (transformsSelection()) {
        if (image->select()) image->select()->setTransformablePerspectiveTransform(transform);
    } else {
        image->setTransformablePerspectiveTransform(transform);
    }
}
