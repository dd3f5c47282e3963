/*
 * Feeds one liquify dab, or a plain reset of the field, to the fragment shader that draws it. At
 * load the class registers itself by name, so the tool can create it through the registry. init
 * declares the uniforms and joins the shader source; setUniforms then copies the operation's
 * parameters into those uniforms, so callers must set the parameters before the pass is processed.
 */
#include "engine/tools/TavElastifyPaintOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {

const bool tavElastifyPaintOperationRegistered =
    TavOperationRegistry::registerOperation<TavElastifyPaintOperation>(TavElastifyPaintOperation::kClassName);

const QString kDabResetOnly = QStringLiteral("resetOnly");
const QString kDabStoringMultiplier = QStringLiteral("storingMultiplier");
const QString kDabPixelsPerVector = QStringLiteral("pixelsPerVector");
const QString kDabPaintLocation = QStringLiteral("paintLocation");
const QString kDabPaintDirection = QStringLiteral("paintDirection");
const QString kDabPaintRadius = QStringLiteral("paintRadius");
const QString kDabPaintSize = QStringLiteral("paintSize");
const QString kDabPaintStrength = QStringLiteral("paintStrength");
const QString kDabPaintMode = QStringLiteral("paintMode");
const QString kDabSmoothDirection = QStringLiteral("smoothDirection");
const QString kDabVectorsSize = QStringLiteral("vectorsSize");

}  // namespace

void TavElastifyPaintOperation::init()
{
    TavOperation2::init();
    addTextureUniforms();
    // A name must be listed here for setUniforms to have a uniform to fill. The paint size is
    // absent on purpose of the data flow: it is a parameter, while the shader gets a radius.
    for (const QString& name : {kDabResetOnly, kDabStoringMultiplier, kDabPixelsPerVector, kDabPaintLocation, kDabPaintDirection, kDabPaintRadius,
                                kDabPaintStrength, kDabPaintMode, kDabSmoothDirection, kDabVectorsSize})
        addUniform(name);
    // The two texts become one shader in this order, because GLSL needs a declaration before its
    // use: the dab code can call what the vector code declares, not the reverse.
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavElastifyVectors.glsl") +
                                    TavShaderResource::text("TavElastifyPaintOperation.glsl"));
}

void TavElastifyPaintOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformIntForName(TavOperationParameters::boolValue(*this, kDabResetOnly) ? 1 : 0, kDabResetOnly);
    setUniformPointForName(TavOperationParameters::pointValue(*this, kDabPaintLocation), kDabPaintLocation);
    setUniformPointForName(TavOperationParameters::pointValue(*this, kDabPaintDirection), kDabPaintDirection);
    // The parameter is a diameter and the uniform a radius, so a size of 150 cells reaches the
    // shader as 75.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDabPaintSize, 0) * 0.5f, kDabPaintRadius);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDabPaintStrength, 0), kDabPaintStrength);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDabStoringMultiplier, 0), kDabStoringMultiplier);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kDabPixelsPerVector, 0), kDabPixelsPerVector);
    setUniformIntForName(TavOperationParameters::intValue(*this, kDabPaintMode), kDabPaintMode);
    setUniformIntForName(TavOperationParameters::intValue(*this, kDabSmoothDirection), kDabSmoothDirection);
    setUniformSizeForName(TavOperationParameters::sizeValue(*this, kDabVectorsSize), kDabVectorsSize);
}
