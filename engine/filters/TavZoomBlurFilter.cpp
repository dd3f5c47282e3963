/*
 * Sets up the zoom blur on top of the centred blur, which supplies the centre, its canvas handle
 * and their upkeep. What is added here is the node, the property ranges and the scale of the
 * radius.
 */
#include "engine/filters/TavZoomBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavZoomBlurOperation.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavZoomBlurFilterRegistered = TavFilterable::registerFilterClass<TavZoomBlurFilter>(TavZoomBlurFilter::kClassName);
}  // namespace

TavMerger::Ptr TavZoomBlurFilter::newEmpty() { return Ptr(new TavZoomBlurFilter); }

void TavZoomBlurFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    initWithImageMergerNodeOperation(image, merger, QStringLiteral("Zoom Blur Node"), &TavOperation2::createAsBase<TavZoomBlurOperation>);
}

void TavZoomBlurFilter::buildProperties()
{
    TavCentredBlurFilter::buildProperties();
    const TavSize size = documentSize();
    blurproperty::addCurvedRadius(*properties(), QStringLiteral("Radius"), 40);
    blurproperty::addEdgeMode(*properties());
    // Lets the centre leave the document by one full side: a width of 800 gives -800 to 1600.
    addCenter(-float(size.width), 2 * float(size.width), -float(size.height), 2 * float(size.height));
}

void TavZoomBlurFilter::updateOperationsParameters()
{
    TavCentredBlurFilter::updateOperationsParameters();
    // The kernel gets twice the property, so the default 40 arrives as 80. The property itself
    // stays at 40.
    if (const auto operation = filterOperation())
        operation->setParameterForName(2 * properties()->floatForKey(blurproperty::kRadius), blurproperty::kRadius);
}
