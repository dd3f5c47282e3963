/*
 * Draws a rectangular tip with rounded corners and a soft edge as a one-component 16-bit mask.
 * Size questions go to the shared measures; the border property and the rendering are its own. A
 * render enlarges the side for the fall-off, derives each pixel's coverage from its distance to an
 * inner rectangle, and stores the mask as either the preview or the tip.
 */
#include "engine/brushes/TavSquareStamp.h"

#include "engine/brushes/TavRoundedTipMeasures.h"
#include "engine/brushes/TavStampMask.h"
#include "engine/brushes/TavTipKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavSquareStamp, false, &TavStamp::classFromType, &TavStamp::typeFromName)

namespace {

using namespace TavTipKeys;

// Share of each half side given to the corner: 0 leaves corners square, 1 leaves no straight side,
// so the outline is an ellipse.
const QString kBorder = QStringLiteral("border");
}  // namespace

void TavSquareStamp::buildProperties()
{
    TavPresetItem::buildProperties();
    TavRoundedTipMeasures::addShapeProperties(*properties(), false);
    brushproperty::makePercent(*properties()->addRangedPropertyWithKey(kBorder, QStringLiteral("Border"), 0, 1, 0.5f, 100));
}

float TavSquareStamp::clampedDiameter() const
{
    return TavRoundedTipMeasures::clampedDiameter(*this);
}

int TavSquareStamp::fixedStorageSizeForSize(int size) const
{
    const auto& set = *properties();
    // Size 100, border 0.5 and hardness 0.5 give a fall-off of 25 pixels. Full hardness or no
    // border gives 0.
    return TavRoundedTipMeasures::fixedStorageSize(size, int(set.floatForKey(kBorder) * (1 - set.floatForKey(kHardness)) * float(size)));
}

int TavSquareStamp::infoSize()
{
    return TavRoundedTipMeasures::infoSize(*this);
}

float TavSquareStamp::spacingSize()
{
    return TavRoundedTipMeasures::spacingSize(*this);
}

TavPoint TavSquareStamp::scatterSize()
{
    return TavRoundedTipMeasures::scatterSize(*this);
}

float TavSquareStamp::previewScale() const
{
    return TavRoundedTipMeasures::previewScale(*this);
}

quint64 TavSquareStamp::sizeInBytes() const
{
    // A preview render sets the flag as well as a full one.
    return TavRoundedTipMeasures::sizeInBytes(*this, m_rendered16Bit ? 2 : 1);
}

QString TavSquareStamp::description() const
{
    return TavRoundedTipMeasures::description(*this);
}

void TavSquareStamp::renderWithPreview(bool preview)
{
    const auto& set = *properties();
    const float hardness = set.floatForKey(kHardness), q = set.floatForKey(kSqueeze), b = set.floatForKey(kBorder);
    const float target = preview ? maxPreviewSize() : clampedDiameter();
    const int n = fixedStorageSizeForSize(int(target));
    // At least one pixel high, however strong the squeeze.
    const float verticalExtent = std::max(1.0f, q * float(n)), horizontalExtent = float(n);
    // Straight half-lengths of the sides and corner radii.
    const float cv = (1 - b) * verticalExtent / 2, ch = (1 - b) * horizontalExtent / 2;
    // With n 100, squeeze 0.5 and border 0.5 the extents are 100 by 50, so ch and rh are 25, cv
    // and rv 12.5.
    const float rv = verticalExtent / 2 - cv, rh = horizontalExtent / 2 - ch;
    const int width = std::max(1, int(std::ceil(horizontalExtent))), height = std::max(1, int(std::ceil(verticalExtent)));
    const float halfWidth = float(width) / 2, halfHeight = float(height) / 2;
    const TavGauss& falloff = TavGauss::shared();
    // Sides are measured along one axis, so they take the edge of that axis.
    const TavStampMask::Edge vertical = TavStampMask::circularEdge(rv, hardness);
    const TavStampMask::Edge horizontal = TavStampMask::circularEdge(rh, hardness);
    const bool squeezed = q != 1;
    auto storage = TavStampMask::render(width, height, TavPixelTools::bestOneComponent16bitFormat(), QStringLiteral("TavSquareStamp Storage"),
                                        [&](int x, int y) {
        // The half pixel samples at pixel centres: a width of 4 gives dx -1.5, -0.5, 0.5 and 1.5.
        const float dx = float(x) + 0.5f - halfWidth, dy = float(y) + 0.5f - halfHeight;
        const float ax = std::fabs(dx), ay = std::fabs(dy);
        // Takes the whole middle band, inner rectangle included, where the distance is 0; the next
        // test therefore sees only pixels left and right of it.
        if (ax <= ch) return TavStampMask::coverage(ay <= cv ? 0.0f : ay - cv, vertical, falloff);
        if (ay <= cv) return TavStampMask::coverage(ax - ch, squeezed ? horizontal : vertical, falloff);
        // What remains are the corners. copysign picks the inner rectangle's corner in the pixel's
        // own quadrant: dx -30 with ch 25 gives ex -5. Both offsets are nonzero here, so the
        // direction below is defined.
        const float ex = dx - std::copysign(ch, dx), ey = dy - std::copysign(cv, dy);
        const float d = std::sqrt(ex * ex + ey * ey);
        // Without squeeze both radii are equal, so one circular edge fits all directions.
        if (!squeezed) return TavStampMask::coverage(d, vertical, falloff);
        float sinTheta, cosTheta;
        TavStampMask::directionOf(ex, ey, sinTheta, cosTheta);
        // Squeezed corners are quarter ellipses, whose edge changes with the direction and must be
        // worked out per pixel.
        return TavStampMask::coverage(d, TavStampMask::ellipticEdge(rh, rv, sinTheta, cosTheta, hardness), falloff);
    });
    m_rendered16Bit = true;
    if (preview) setPreviewStorage(std::move(storage));
    else setStorage(std::move(storage));
}
