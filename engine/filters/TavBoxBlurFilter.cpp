#include "engine/filters/TavBoxBlurFilter.h"

#include "engine/properties/TavProperty.h"

TavMerger::Ptr TavBoxBlurFilter::newEmpty()
{
    return Ptr(new TavBoxBlurFilter);
}

void TavBoxBlurFilter::buildProperties()
{
    addParameter(QStringLiteral("radius"), "Radius", 0.1f, 500, 20, 1);
    addParameter(QStringLiteral("edgeMode"), "Edge Mode", 1, 4, 2, 1);
}
