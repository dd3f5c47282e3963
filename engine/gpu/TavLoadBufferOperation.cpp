/*
 * Registers the operation and reports the load-from-buffer mode; it installs no shader and has no
 * CPU kernel.
 */
#include "engine/gpu/TavLoadBufferOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavLoadBufferOperationRegistered =
    TavOperationRegistry::registerOperation<TavLoadBufferOperation>(QStringLiteral("TavLoadBufferOperation"));
}  // namespace

int TavLoadBufferOperation::processingMode() const
{
    return kModeLoadFromBuffer;
}
