#include "engine/filters/TavSharpenFilter.h"

TavMerger::Ptr TavSharpenFilter::newEmpty()
{
    return Ptr(new TavSharpenFilter);
}

void TavSharpenFilter::buildProperties()
{
    addParameter(QStringLiteral("strength"), "Strength", 1, 100, 50, 1);
}
