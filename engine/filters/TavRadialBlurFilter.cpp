/*
 * Spins the image around a centre with the radial blur kernel. The document's size sets the limits
 * of the angle and the centre when the properties are built. Later refreshes let the base write
 * the shared parameters first, then add the angle in radians.
 */
#include "engine/filters/TavRadialBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavRadialBlurOperation.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
const bool tavRadialBlurFilterRegistered = TavFilterable::registerFilterClass<TavRadialBlurFilter>(TavRadialBlurFilter::kClassName);

// The widest sweep whose arc at the document's far side keeps a tile's source within a GPU
// texture: x = (largest texture − 512) / (2 · longest side), asin(x) up to 45°.
float largestAngle(TavSize document)
{
    constexpr float quarter = std::numbers::pi_v<float> / 4;
    const float side = float(std::max(document.width, document.height));
    // An empty document would divide by zero below, so it gets the full 45°.
    if (!(side > 0)) return quarter;
    const float x = float(TavGPUContext::maxTextureSize() - 512) / (2 * side);
    // asin has no result above 1, hence the test. With a 16384 px texture limit, a 20000 px side
    // gives x = 15872 / 40000 ≈ 0.397 and about 23.4°, while a 10000 px side gives about 52.5°,
    // cut to 45°.
    return x < 1 ? std::min(quarter, std::asin(x)) : quarter;
}
}  // namespace

TavMerger::Ptr TavRadialBlurFilter::newEmpty() { return Ptr(new TavRadialBlurFilter); }

void TavRadialBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerNodeOperation(image, merger, QStringLiteral("Radial Blur Node"), &TavOperation2::createAsBase<TavRadialBlurOperation>);
}

void TavRadialBlurFilter::buildProperties()
{
    TavCentredBlurFilter::buildProperties();
    const TavSize size = documentSize();
    // In radians: from 1°, with 0.08726646 being 5°.
    addAngle(std::numbers::pi_v<float> / 180, largestAngle(size), 0.08726646f);
    blurproperty::addEdgeMode(*properties());
    addCenter(0, float(size.width), 0, float(size.height));
}

void TavRadialBlurFilter::updateOperationsParameters()
{
    TavCentredBlurFilter::updateOperationsParameters();
    if (const auto operation = filterOperation())
        operation->setParameterForName(properties()->floatForKey(QStringLiteral("angle")), QStringLiteral("angle"));
}
