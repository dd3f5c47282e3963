/*
 * Registers twelve adjustment kinds and holds the code for those whose table of numbers is not
 * enough. An update first puts values on the kind's operation, if there is one, and then calls the
 * TavAdjustment2 update whether or not an operation was found. Colours and gradients are not table
 * rows, so they are sent separately, and resets treat them separately too.
 */
#include "engine/adjustments/TavParametricAdjustments.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"

namespace {

// Registration runs from left to right, and a kind is reached only if every one before it returned
// true.
[[maybe_unused]] const bool parametricAdjustmentsRegistered =
    registerAdjustmentKind<TavBriConAdjustment>() && registerAdjustmentKind<TavExposureGammaAdjustment>() &&
    registerAdjustmentKind<TavShadowsHighlightsAdjustment>() && registerAdjustmentKind<TavVibranceAdjustment>() &&
    registerAdjustmentKind<TavColorBalanceAdjustment>() && registerAdjustmentKind<TavTemperatureTintAdjustment>() &&
    registerAdjustmentKind<TavBlackAndWhiteAdjustment>() && registerAdjustmentKind<TavInvertAdjustment>() &&
    registerAdjustmentKind<TavPosterizeAdjustment>() && registerAdjustmentKind<TavThresholdAdjustment>() &&
    registerAdjustmentKind<TavGradientMapAdjustment>() && registerAdjustmentKind<TavColorToTransparencyAdjustment>();

const QString kInputColor = QStringLiteral("inputColor");

// With a null colour nothing is sent, so the operation keeps the input colour it already has.
void sendColor(const TavAdjustment2::ColorPtr& color, TavOperation2& operation)
{
    if (color) operation.setParameterForName(QVariant::fromValue(color->color()), kInputColor);
}

}  // namespace

// ---- Black and white ------------------------------------------------------------------------------

template<class Fn>
void TavBlackAndWhiteAdjustment::forEachInValueOrder(Fn fn)
{
    // These offsets follow the row order of kParameters: row 1 is the method, row 0 the tint
    // switch and rows 2 to 7 the six weights. Moving a row in the table means changing them here.
    const auto rows = parameters();
    fn(rows.subspan(1, 1));
    fn(rows.first(1));
    fn(rows.subspan(2));
}

void TavBlackAndWhiteAdjustment::updateOperationsParameters()
{
    if (const auto operation = adjustmentOperation()) {
        sendColor(colorItem(), *operation);
        forEachInValueOrder([&](auto rows) { adjustmentparameter::writeValues(*properties(), rows, *operation); });
    }
    TavAdjustment2::updateOperationsParameters();
}

void TavBlackAndWhiteAdjustment::resetAdjustments()
{
    // The same walk as in the update, so values are reset in the order they are sent.
    forEachInValueOrder([&](auto rows) { adjustmentparameter::resetValues(*properties(), rows); });
    showColorInTool();
}

// ---- Posterize and threshold ----------------------------------------------------------------------

void TavPosterizeAdjustment::updateOperationsParameters()
{
    writeParameters();
    // Alpha is never posterised.
    if (const auto operation = adjustmentOperation()) operation->setParameterForName(0, QStringLiteral("alphaLevels"));
    TavAdjustment2::updateOperationsParameters();
}

void TavThresholdAdjustment::updateOperationsParameters()
{
    writeParameters();
    // Alpha is never thresholded.
    if (const auto operation = adjustmentOperation()) operation->setParameterForName(0, QStringLiteral("alphaLevel"));
    TavAdjustment2::updateOperationsParameters();
}

// ---- Gradient map ---------------------------------------------------------------------------------

void TavGradientMapAdjustment::updateOperationsParameters()
{
    // Without a gradient the auxiliary storage and its filtering stay as they were, while the
    // switches are still written below.
    if (const auto operation = adjustmentOperation(); operation && gradient()) {
        operation->setAuxStorage(gradient()->storage());
        operation->setAuxFiltering(GL_LINEAR);
    }
    writeParameters();
    TavAdjustment2::updateOperationsParameters();
}

// ---- Colour to transparency -----------------------------------------------------------------------

void TavColorToTransparencyAdjustment::updateOperationsParameters()
{
    // This kind declares no parameter table, so the colour is the only value sent here.
    if (const auto operation = adjustmentOperation()) sendColor(colorItem(), *operation);
    TavAdjustment2::updateOperationsParameters();
}

void TavColorToTransparencyAdjustment::resetAdjustments()
{
    properties()->resetAllToDefaultWithQuiet(false);
    showColorInTool();
}

void TavColorToTransparencyAdjustment::endWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location)
{
    const auto owner = std::dynamic_pointer_cast<TavImage3>(image());
    // The rectangle runs from the origin to the image's size, so a release outside the canvas, or
    // an image that is not a TavImage3, changes nothing.
    if (!owner || !TavRect(TavPoint(), owner->size()).containsPoint(location)) return;
    const TavColor picked = owner->geometry().sampleColorInActiveLayerAtPoint(location);
    // A clear sample is where the layer has no pixels: there is no colour to take.
    if (picked.a <= 0) return;
    // The picked colour goes to the active tool, not straight into this adjustment; with no tool
    // the click has no effect.
    if (const auto active = tool()) active->setColorItem(TavColorPresetItem::createWithColor(picked));
}
