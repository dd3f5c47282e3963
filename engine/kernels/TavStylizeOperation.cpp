/*
 * Gives neighbourhood effects their rects, uniforms and program. The source rect, grown by the
 * member's reach, also serves as the processing rect and, at level 1, as the area a change spreads
 * to. A member calls initWithUniformsAndShader once its uniform names are known, and its own
 * setUniforms builds on the one here.
 */
#include "engine/kernels/TavStylizeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <cmath>

int TavStylizeOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavStylizeOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    return TavKernelGrowth::grownToWholeLevelPixels(rect, reach(), level);
}

TavRect TavStylizeOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavStylizeOperation::destRectFromRect(const TavRect& rect) const
{
    // The growth is the same on all sides, so the pixels that read a changed pixel lie within the
    // same reach as the pixels it reads itself.
    return sourceRectFromRectInLevel(rect, 1);
}

TavRect TavStylizeOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const
{
    // Phases count from 1: of two, phase 1 draws the grown rect and phase 2 the output rect.
    return phase < processingPhases() ? processingRectFromRectInLevel(rect, level) : rect;
}

void TavStylizeOperation::initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile, bool twoInputs)
{
    addTextureUniforms();
    for (const char* name : ownUniforms) addUniform(QLatin1String(name));
    const QString fragment = TavShaderResource::text(shaderFile);
    if (twoInputs) setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), fragment);
    else setGPUProgramWithFragmentShader(fragment);
}

void TavStylizeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
}

int TavStylizeOperation::roundedForInputLevel(double length) const
{
    // The level is that of the storage now set as input 1, so the result holds for the current
    // pass only.
    return int(std::round(valueForMipmapLevel(length, mipmapLevelOfInputStorage())));
}

int TavStylizeOperation::intParameter(const QString& name) const
{
    return TavOperationParameters::intValue(*this, name);
}

float TavStylizeOperation::floatParameter(const QString& name) const
{
    return TavOperationParameters::floatValue(*this, name, 0.0f);
}

int TavStylizeOperation::flagParameter(const QString& name) const
{
    return TavOperationParameters::boolValue(*this, name) ? 1 : 0;
}
