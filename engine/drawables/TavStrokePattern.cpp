/*
 * Hands a stroke's pattern to the GPU operation that lays it: the dab's draw operation, or the
 * pass over the whole stroke. Both apply methods can be called for the same pattern, because each
 * one clears its own operation when the pattern belongs to the other, so it is laid at most once.
 * The offset is passed on separately, as it can change with the dab.
 */
#include "engine/drawables/TavStrokePattern.h"

#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"
#include "util/TavValueAdditions.h"

using namespace TavDrawableDabModes;

int TavStrokePattern::filteringMode() const
{
    constexpr int kFilteringOff = 1;
    return filtering == kFilteringOff ? kNearestFiltering : kLinearFiltering;
}

void TavStrokePattern::applyToDrawOperation(TavOperation2& draw) const
{
    if (!laidPerDab()) {
        // Only the texture, its filtering and the width are reset; the other fields keep the last
        // pattern's values.
        draw.setAuxStorage(nullptr);
        draw.setAuxFiltering(kNearestFiltering);
        draw.setPatternWidth(0);
        return;
    }
    draw.setAuxStorage(storage);
    draw.setAuxFiltering(filteringMode());
    draw.setPatternWidth(int(storage->size().width));
    draw.setPatternHeight(int(storage->size().height));
    // The division makes up for a reduced texture: at scale 1, a storage with a mipmap scale of
    // 0.5 is laid at 2.
    draw.setPatternScale(scale / storage->mipmapScale());
    draw.setPatternAngle(angle);
    draw.setPatternBrightness(brightness);
    draw.setPatternContrast(contrast);
    draw.setPatternOpacity(opacity);
    draw.setPatternInvert(invert);
    draw.setPatternBlending(blending);
}

void TavStrokePattern::applyToStrokeOperation(TavOperation2& operation, float emboss) const
{
    if (!laidOverStroke()) {
        operation.setAuxStorage(nullptr);
        operation.setAuxFiltering(kNearestFiltering);
        operation.setParameterForName(0, QStringLiteral("patternWidth"));
        operation.setParameterForName(0, QStringLiteral("patternEmboss"));
        return;
    }
    operation.setAuxStorage(storage);
    operation.setAuxFiltering(filteringMode());
    operation.setParameterForName(storage->size().width, QStringLiteral("patternWidth"));
    operation.setParameterForName(storage->size().height, QStringLiteral("patternHeight"));
    operation.setParameterForName(scale / storage->mipmapScale(), QStringLiteral("patternScale"));
    operation.setParameterForName(angle, QStringLiteral("patternAngle"));
    operation.setParameterForName(brightness, QStringLiteral("patternBrightness"));
    operation.setParameterForName(contrast, QStringLiteral("patternContrast"));
    operation.setParameterForName(opacity, QStringLiteral("patternOpacity"));
    operation.setParameterForName(int(invert), QStringLiteral("patternInvert"));
    operation.setParameterForName(blending, QStringLiteral("patternBlending"));
    operation.setParameterForName(emboss, QStringLiteral("patternEmboss"));
}

void TavStrokePattern::applyOffset(TavPoint offset, TavOperation2& draw, TavOperation2* strokeOperation, bool secondBrush) const
{
    if (!enabled) return;
    if (eachStroke)
        draw.setPatternOffset(offset);
    else if (!secondBrush && strokeOperation)
        strokeOperation->setParameterForName(tavbezier::valueWithCGPoint(offset), QStringLiteral("patternOffset"));
}
