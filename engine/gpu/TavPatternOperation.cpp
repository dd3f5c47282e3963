/*
 * Registers the pattern operation and sends its shader the pattern's scale and size, along with
 * the output tile's placement, which the base class supplies.
 */
#include "engine/gpu/TavPatternOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavPatternOperationRegistered =
    TavOperationRegistry::registerOperation<TavPatternOperation>(QStringLiteral("TavPatternOperation"));
}  // namespace

void TavPatternOperation::init()
{
    for (const char* name :
         {"scale", "patternWidth", "patternHeight", "tileOriginXDocSpace", "tileOriginYDocSpace", "tileSizeDocSpace"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavPatternOperation.glsl"));
}

void TavPatternOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTileDetails();
    // A missing scale is sent as 0, not as the natural size of 1.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QStringLiteral("scale"), 0.0f),
                           QStringLiteral("scale"));
    // Sizes go out as integers with the border included: a 66 texel width repeats every 64
    // document pixels at scale 1.
    for (const char* name : {"patternWidth", "patternHeight"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
}
