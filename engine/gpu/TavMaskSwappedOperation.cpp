/*
 * Only registers the class; the swap itself is an override that TavMaskOperation consults.
 */
#include "engine/gpu/TavMaskSwappedOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavMaskSwappedOperationRegistered =
    TavOperationRegistry::registerOperation<TavMaskSwappedOperation>(QStringLiteral("TavMaskSwappedOperation"));
}  // namespace
