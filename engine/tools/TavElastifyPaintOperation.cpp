#include "engine/tools/TavElastifyPaintOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {

const bool tavElastifyPaintOperationRegistered =
    TavOperationRegistry::registerOperation<TavElastifyPaintOperation>(TavElastifyPaintOperation::kClassName);

const QString kResetOnly = QStringLiteral("resetOnly");
const QString kStoringMultiplier = QStringLiteral("storingMultiplier");
const QString kPixelsPerVector = QStringLiteral("pixelsPerVector");
const QString kPaintLocation = QStringLiteral("paintLocation");
const QString kPaintDirection = QStringLiteral("paintDirection");
const QString kPaintRadius = QStringLiteral("paintRadius");
const QString kPaintSize = QStringLiteral("paintSize");
const QString kPaintStrength = QStringLiteral("paintStrength");
const QString kPaintMode = QStringLiteral("paintMode");
const QString kSmoothDirection = QStringLiteral("smoothDirection");
const QString kVectorsSize = QStringLiteral("vectorsSize");

}  // namespace

void TavElastifyPaintOperation::init()
{
    TavOperation2::init();
    addTextureUniforms();
    for (const QString& name : {kResetOnly, kStoringMultiplier, kPixelsPerVector, kPaintLocation, kPaintDirection, kPaintRadius,
                                kPaintStrength, kPaintMode, kSmoothDirection, kVectorsSize})
        addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavElastifyVectors.glsl") +
                                    TavShaderResource::text("TavElastifyPaintOperation.glsl"));
}

void TavElastifyPaintOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformIntForName(TavOperationParameters::boolValue(*this, kResetOnly) ? 1 : 0, kResetOnly);
    setUniformPointForName(TavOperationParameters::pointValue(*this, kPaintLocation), kPaintLocation);
    setUniformPointForName(TavOperationParameters::pointValue(*this, kPaintDirection), kPaintDirection);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kPaintSize, 0) * 0.5f, kPaintRadius);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kPaintStrength, 0), kPaintStrength);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kStoringMultiplier, 0), kStoringMultiplier);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kPixelsPerVector, 0), kPixelsPerVector);
    setUniformIntForName(TavOperationParameters::intValue(*this, kPaintMode), kPaintMode);
    setUniformIntForName(TavOperationParameters::intValue(*this, kSmoothDirection), kSmoothDirection);
    setUniformSizeForName(TavOperationParameters::sizeValue(*this, kVectorsSize), kVectorsSize);
}
