/*
 * Registers the high pass operation under the name the filter's identity gives.
 */
#include "engine/filters/sharpen/TavHighPassOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavHighPassOperationRegistered =
    TavOperationRegistry::registerOperation<TavHighPassOperation>(QStringLiteral("TavHighPassOperation"));
}  // namespace
