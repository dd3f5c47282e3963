/*
 * Writes the document's size and the applying state into the filter's operation after the base
 * refresh; without an operation it stops there, and without an image the size is a default
 * TavSize.
 */
#include "engine/filters/blur/TavStreakBlurFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/layers/TavLayerImage.h"

TavSize TavStreakBlurFilter::documentSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

void TavStreakBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    writeDocumentSize(*operation);
    operation->setParameterForName(applying(), QLatin1String(TavKernelParameters::kHighestQuality));
}
