/*
 * Draws the round tip by working out each pixel's coverage from its distance to the centre.
 * renderWithPreview takes its target from clampedDiameter or the preview limit, lets
 * fixedStorageSizeForSize turn that into a mask size, and stores the result as either the preview
 * or the real tip. The other measures are handed to TavRoundedTipMeasures.
 */
#include "engine/brushes/TavCircleStamp.h"

#include "engine/brushes/TavRoundedTipMeasures.h"
#include "engine/brushes/TavStampMask.h"
#include "engine/brushes/TavTipKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavCircleStamp, false, &TavStamp::classFromType, &TavStamp::typeFromName)

namespace {

using namespace TavTipKeys;

}

void TavCircleStamp::buildProperties()
{
    TavPresetItem::buildProperties();
    TavRoundedTipMeasures::addShapeProperties(*properties(), true);
    auto softness = properties()->addRangedPropertyWithKey(kEdgeSoftness, kEdgeSoftness, 1, 5, 1, 1);
    brushproperty::makePixels(*softness);
    softness->setToolTipName(QStringLiteral("Edge Softness"));
}

float TavCircleStamp::clampedDiameter() const
{
    return TavRoundedTipMeasures::clampedDiameter(*this);
}

int TavCircleStamp::fixedStorageSizeForSize(int size) const
{
    // The second argument is the soft share of the size: hardness 0.75 at size 20 gives int(0.25 *
    // 20) = 5, and hardness 1 gives 0.
    return TavRoundedTipMeasures::fixedStorageSize(size, int((1 - properties()->floatForKey(QStringLiteral("hardness"))) * float(size)));
}

int TavCircleStamp::infoSize()
{
    return TavRoundedTipMeasures::infoSize(*this);
}

float TavCircleStamp::spacingSize()
{
    return TavRoundedTipMeasures::spacingSize(*this);
}

TavPoint TavCircleStamp::scatterSize()
{
    return TavRoundedTipMeasures::scatterSize(*this);
}

float TavCircleStamp::previewScale() const
{
    return TavRoundedTipMeasures::previewScale(*this);
}

quint64 TavCircleStamp::sizeInBytes() const
{
    return TavRoundedTipMeasures::sizeInBytes(*this, 1);
}

QString TavCircleStamp::description() const
{
    return TavRoundedTipMeasures::description(*this);
}

void TavCircleStamp::renderWithPreview(bool preview)
{
    const float target = preview ? maxPreviewSize() : clampedDiameter();
    const int n = fixedStorageSizeForSize(int(target));
    // With n = 20 the side becomes 21 and c = 10.5, so pixel 10 lies at 10 + 0.5 - 10.5 = 0.
    const int side = n % 2 == 1 ? n : n + 1;
    const float hardness = properties()->floatForKey(QStringLiteral("hardness"));
    const float q = properties()->floatForKey(QStringLiteral("squeeze"));
    // The radius follows n rather than side, so the pixel added for an even n does not enlarge the
    // circle: n = 20 gives r = 9.5.
    const float r = float(n - 1) / 2;
    const float rq = q * r;
    const float c = float(side) / 2;
    const TavGauss& falloff = TavGauss::shared();
    // A circle's edge is the same in every direction, so it is computed once, outside the pixel
    // loop.
    const TavStampMask::Edge round = TavStampMask::circularEdge(r, hardness);
    auto storage = TavStampMask::render(side, side, 1, QStringLiteral("TavCircleStamp Storage"), [&](int x, int y) {
        const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
        const float d = std::sqrt(dx * dx + dy * dy);
        // Any squeeze other than exactly 1 needs an edge per pixel, because an ellipse's radius
        // changes with direction.
        if (q == 1) return TavStampMask::coverage(d, round, falloff);
        float sinTheta, cosTheta;
        TavStampMask::directionOf(dx, dy, sinTheta, cosTheta);
        return TavStampMask::coverage(d, TavStampMask::ellipticEdge(r, rq, sinTheta, cosTheta, hardness), falloff);
    });
    if (preview) setPreviewStorage(std::move(storage));
    else setStorage(std::move(storage));
}
