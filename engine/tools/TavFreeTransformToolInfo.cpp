// The free transform tool's info text (what the transform does so far, in the info bar) and its
// dynamic guides (the other layers' edges and centres met by the content or the dragged handle).

#include "engine/tools/TavFreeTransformTool.h"

#include "engine/canvas/TavImageHelper.h"
#include "engine/features/TavGuidelines.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavLocalization.h"
#include "util/TavGeomUtilities.h"
#include "util/TavRequests.h"

#include <cmath>
#include <numbers>

namespace {

// Two scale percentages closer than this show as one.
constexpr float kInfoSingleScaleDifference = 0.2f;

// The ratio in percent with one decimal, rounded half away from zero.
float infoPercentWithOneDecimal(float value, float whole) { return float(std::round(value / whole * 1000) / 10); }

QString infoFormatted(const char* key, auto... values)
{
    return QString::asprintf(TavLocalization::tr("Tools", key).toUtf8().constData(), values...);
}

}  // namespace

// ---- Info text ----------------------------------------------------------------------------------

QString TavFreeTransformTool::infoText() const
{
    const TavProperties& props = *properties();
    const float mx = props.floatForKey(QStringLiteral("moveX")), my = props.floatForKey(QStringLiteral("moveY"));
    const float sx = props.floatForKey(QStringLiteral("scaleX")), sy = props.floatForKey(QStringLiteral("scaleY"));
    const float angle = props.floatForKey(QStringLiteral("rotateAngle"));
    const float w = float(m_contentRect.width()), h = float(m_contentRect.height());

    // Written as negations so that a value that is not a number counts as changed.
    QStringList lines;
    if (!(mx == 0) || !(my == 0)) lines.append(infoFormatted("Offset: %.0f, %.0f", std::round(double(mx)), std::round(double(my))));
    if (!(sx == w) || !(sy == h)) {
        const float px = infoPercentWithOneDecimal(sx, w), py = infoPercentWithOneDecimal(sy, h);
        lines.append(std::abs(px - py) < kInfoSingleScaleDifference ? infoFormatted("Scale: %.1f%%", double(px))
                                                                  : infoFormatted("Scale: %.1f%%, %.1f%%", double(px), double(py)));
    }
    if (!(angle == 0)) lines.append(infoFormatted("Angle: %.1f°", std::round(double(angle) * 180 / std::numbers::pi * 10) / 10));
    return lines.join(QLatin1Char('\n'));
}

void TavFreeTransformTool::updateInfo()
{
    // A surface being warped has no move, scale or angle to tell.
    if (mode() == kWarp && !m_warpIsPerspective) return hideInfo();
    const QString text = infoText();
    if (text.isEmpty())
        hideInfo();
    else
        TavShowInfoBar(text, false);
}

void TavFreeTransformTool::hideInfo() { TavHideInfoBar(); }

// ---- Dynamic guides -----------------------------------------------------------------------------

void TavFreeTransformTool::configureDynamicGuidelines()
{
    const auto image = activeImage();
    if (!image || !image->helpers().guides()) return;
    // The layers being transformed offer no guides, unless only the selection moves.
    image->helpers().guides()->configureDynamicBeforeMovingMergersOtherMergers(
        {}, transformsSelection() ? image->layers().reallyVisibleContentMergers() : image->layers().unselectedReallyVisibleContentMergers());
}

void TavFreeTransformTool::updateGuidelines()
{
    const auto image = activeImage();
    if (m_warpIsDragging || !image || !image->helpers().guides() || !m_cornerHelpers[0]) return;
    const auto& guides = image->helpers().guides();
    if (const auto& dragged = draggedHelper()) {
        const TavPoint at = dragged->locationInDocumentSpace();
        guides->updateDynamicWithRect(TavRect(at.x, at.y, 0, 0));
    } else {
        guides->updateDynamicWithRect(TavBoundingRectOfPoints(cornerPoints()));
        for (const TavPoint& corner : corners()) guides->addDynamicWithRect(TavRect(corner.x, corner.y, 0, 0));
    }
    // Guides that were shown during the move are erased at once when they go.
    if (const auto lines = std::dynamic_pointer_cast<TavGuidelines>(guides); lines && lines->isOrWasAnyDynamicGuidelineVisible())
        TavCanvasRequests::fullRefreshSynchronously();
}
