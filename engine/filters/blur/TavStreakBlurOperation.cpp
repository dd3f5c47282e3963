/*
 * Holds the setup common to the streak blurs: shader and uniforms, rect growth and the settings of
 * a CPU run. Subclasses supply sourceRectFromRectInLevel and previewPairs, and their overrides of
 * setUniforms and prepareCPURows call the ones here to fill the shared part.
 */
#include "engine/filters/blur/TavStreakBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavKernelRows.h"

namespace {
const QString kStreakHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
}  // namespace

void TavStreakBlurOperation::initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile)
{
    addTextureUniforms();
    for (const char* name : ownUniforms) addUniform(QLatin1String(name));
    addUniform(kStreakHighestQuality);
    // The blur's own source comes before the shared one, since GLSL needs a function declared
    // before it is used.
    setGPUProgramWithFragmentShader(TavShaderResource::text(shaderFile) + TavShaderResource::text("TavStreakBlur.glsl"));
}

int TavStreakBlurOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavStreakBlurOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavStreakBlurOperation::destRectFromRect(const TavRect& rect) const
{
    // A streak reaches equally far to both sides, so the area a rect affects is grown just like
    // the area it reads.
    return sourceRectFromRectInLevel(rect, 1);
}

bool TavStreakBlurOperation::highestQuality() const
{
    return TavOperationParameters::boolValue(*this, kStreakHighestQuality);
}

void TavStreakBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformIntForName(highestQuality() ? 1 : 0, kStreakHighestQuality);
}

bool TavStreakBlurOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavStreakBlurOperation::prepareCPURows()
{
    // Document pixels per level pixel: where one document pixel measures 0.5 in the level, the
    // scale is 2.
    m_grid.scale = float(1.0 / valueForMipmapLevel(1.0, mipmapLevelOfInputStorage()));
    m_average.highestQuality = highestQuality();
    m_average.previewPairs = previewPairs();
    return true;
}
