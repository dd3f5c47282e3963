/*
 * Registers the halftone filter and, on each parameter update, copies the property values into the
 * operation and adds the document size, whose middle the kernel turns its screens about.
 */
#include "engine/filters/stylize/TavHalftoneFilter.h"

#include "engine/properties/TavProperties.h"

namespace {
const bool tavHalftoneFilterRegistered = registerFilterKind<TavHalftoneFilter>();
}  // namespace

void TavHalftoneFilter::updateOperationsParameters()
{
    const auto operation = filterOperation();
    if (!operation) return;
    filterparameter::writeValues(*properties(), parameters(), *operation);
    writeDocumentSize(*operation);
}
