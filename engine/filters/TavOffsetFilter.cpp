/*
 * Shifts a layer through one offset operation, with limits taken from both the canvas and the GPU.
 * buildProperties fixes the allowed range from the document present at that moment, and
 * updateOperationsParameters sends the edge mode and both offsets as integers.
 */
#include "engine/filters/TavOffsetFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavOffsetOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavOffsetFilterRegistered = TavFilterable::registerFilterClass<TavOffsetFilter>(TavOffsetFilter::kClassName);

const QString kOffsetX = QStringLiteral("offsetX");
const QString kOffsetY = QStringLiteral("offsetY");
constexpr float kRepeat = 3;
}  // namespace

TavMerger::Ptr TavOffsetFilter::newEmpty() { return Ptr(new TavOffsetFilter); }

// With a largest texture side of 16384, for example, the limit is 16384 − 512 − 20 = 15852.
int TavOffsetFilter::largestOffset() { return int(std::trunc(float(TavGPUContext::maxTextureSize()) - 512 - 20)); }

void TavOffsetFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    // The node is added only if the base setup has left a property set in place.
    if (!properties()) return;
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavOffsetOperation>));
}

void TavOffsetFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& set = *properties();
    const auto document = image();
    const TavSize canvas = document ? document->size() : TavSize();
    const float largest = float(largestOffset());
    // The smaller limit wins on each axis: a 4000 by 3000 canvas under a limit of 15852 allows
    // ±4000 across and ±3000 down.
    const float rangeX = std::min(largest, float(canvas.width)), rangeY = std::min(largest, float(canvas.height));
    blurproperty::addPixelLength(set, kOffsetX, QStringLiteral("Offset X"), -rangeX, rangeX, 0, 0);
    blurproperty::addPixelLength(set, kOffsetY, QStringLiteral("Offset Y"), -rangeY, rangeY, 0, 0);
    // Passes the repeat mode as the default, where the gaussian and motion blur filters leave
    // addEdgeMode's own default in place.
    blurproperty::addEdgeMode(set, kRepeat);
}

void TavOffsetFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& set = *properties();
    operation->setParameterForName(set.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    // Read as an integer, so the kernel gets no fractional shift.
    operation->setParameterForName(set.integerForKey(kOffsetX), kOffsetX);
    operation->setParameterForName(set.integerForKey(kOffsetY), kOffsetY);
}
