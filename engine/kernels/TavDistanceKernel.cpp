/*
 * Derives the source, processing and destination rects from one growth by reach(), so a subclass
 * that overrides reach() widens all three together.
 */
#include "engine/kernels/TavDistanceKernel.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"

#include <algorithm>

TavRect TavDistanceKernel::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // A negative reach counts as 0, so the rect is never shrunk.
    return TavKernelGrowth::grownBy(rect, std::max(reach(), 0));
}

TavRect TavDistanceKernel::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavDistanceKernel::destRectFromRect(const TavRect& rect) const
{
    // The level is only a filler here, since the growth ignores it.
    return sourceRectFromRectInLevel(rect, 1);
}

int TavDistanceKernel::reach() const
{
    return integerParameter(QStringLiteral("radius"));
}

int TavDistanceKernel::integerParameter(const QString& name) const
{
    return TavOperationParameters::intValue(*this, name);
}

float TavDistanceKernel::levelScaled(const QString& name) const
{
    // Scaled values are limited to 0 through 244, so 300 becomes 244 and a negative one 0.
    const double scaled = valueForMipmapLevel(integerParameter(name), mipmapLevelOfInputStorage());
    return float(std::clamp(scaled, 0.0, double(kLargestLevelRadius)));
}

QString TavDistanceKernel::fragmentShaderNamed(const char* fileName)
{
    QString source = TavShaderResource::text(fileName);
    // Shader text without this placeholder stays as it is.
    source.replace(QStringLiteral("_DISTANCE_RECORD_FUNCTIONS_"), TavShaderResource::text("TavDistanceRecords.glsl"));
    return source;
}
