/*
 * Feeds a tiled pattern to the finalize node, which paints it inside the layer's shape. Each
 * parameter update asks the pattern for pixels suited to the current scale, then sends them with
 * their size, scale and format, so that these values describe the same storage.
 */
#include "engine/effects/TavPatternOverlayEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavPatternPresetItem.h"


TAV_REGISTER_EFFECT_CLASS(TavPatternOverlayEffect, "patternOverlay", true)

namespace {
// The finalize mode that paints the pattern.
constexpr int kPatternMode = 2;
constexpr int kGreyFormat = 1;
}  // namespace

void TavPatternOverlayEffect::buildProperties()
{
    TavEffect::buildProperties();
    effectparameter::showAsPercent(*addParameter(QStringLiteral("scale"), "Scale", 0.01f, 10, 1, 100));
}

void TavPatternOverlayEffect::updateOperations()
{
    finalizeNode()->setOperation(TavOperation2::createOperation<TavEffectInnerFinalizeOperation>());
}

void TavPatternOverlayEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    const auto& operation = finalizeNode()->operation();
    if (!operation) return;
    operation->setParameterForName(kPatternMode, QStringLiteral("reversed"));
    // Null when the slot is empty or holds another kind of item; the steps below then go on
    // without a storage.
    const auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(patternItem());
    const float scale = properties()->floatForKey(QStringLiteral("scale"));
    // The flags follow the order in the method's name: not mono, not inverted, premultiplied. At
    // scale 0.25, a storage with a mipmapScale of 0.5 gives a "patternScale" of 0.5, because the
    // reduction is already in its pixels.
    const auto storage = pattern ? pattern->storageForScaleMonoInvertPremultiply(scale, false, false, true) : nullptr;
    // Sent even when null, so that the pixels of an earlier pattern are not kept for the new
    // settings.
    operation->setAuxStorage(storage);
    operation->setAuxFiltering(GL_LINEAR);
    // A pattern without pixels leaves a border alone: nothing inside to repeat, nothing drawn.
    operation->setParameterForName(storage ? int(storage->width()) : 2, QStringLiteral("patternWidth"));
    operation->setParameterForName(storage ? int(storage->height()) : 2, QStringLiteral("patternHeight"));
    // The storage may be a reduced level of the pattern: each of its pixels spans more picture.
    operation->setParameterForName(storage ? scale / storage->mipmapScale() : scale, QStringLiteral("patternScale"));
    // False without a storage, since the test for one comes before its format is read.
    operation->setParameterForName(storage && storage->format() == kGreyFormat, QStringLiteral("patternMono"));
}

void TavPatternOverlayEffect::resizeWithScale(TavPoint scale)
{
    // The smaller factor keeps the tiles in proportion: a resize by (3, 2) takes scale 1 to 2.
    effectparameter::scaleBySmallerFactor(*properties(), QStringLiteral("scale"), scale);
}
