/*
 * Declares and fills the shader uniforms for the wet dab, the pick-up and the wet merge. Each init
 * adds the uniform names and picks the fragment shader; each setUniforms then calls the base
 * version and writes values taken from dab values, named parameters and attached storages. The dab
 * and the pick-up also fix shader switches from their current values, while the merge uses one
 * program for all its modes. The two fetch operations inherit all of this, so a change here
 * reaches both variants of a pass.
 */
#include "engine/dabs/TavWetOperations.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
// The lambda runs once during static initialisation and the constant only holds its result. Each
// string has to match the name that callers use to ask the registry for the operation.
const bool tavWetOperationsRegistered = [] {
    TavOperationRegistry::registerOperation<TavDrawWetColorOperation>(QStringLiteral("TavDrawWetColorOperation"));
    TavOperationRegistry::registerOperation<TavDrawWetColorFetchOperation>(QStringLiteral("TavDrawWetColorFetchOperation"));
    TavOperationRegistry::registerOperation<TavWetOperation>(QStringLiteral("TavWetOperation"));
    TavOperationRegistry::registerOperation<TavWetFetchOperation>(QStringLiteral("TavWetFetchOperation"));
    TavOperationRegistry::registerOperation<TavWetMergeOperation>(QStringLiteral("TavWetMergeOperation"));
    return true;
}();

// Both init and setUniforms walk this list, so a name added here is declared and also sent as a
// float from the parameter of the same name.
const QStringList kWetDabFloats = {QStringLiteral("wetAngle"), QStringLiteral("wetScaleX"), QStringLiteral("wetScaleY"),
                                   QStringLiteral("wetPosition")};
const QStringList kWetDabInts = {QStringLiteral("blendTransparencyMode"), QStringLiteral("flatBlending")};
const QStringList kPickUpInts = {QStringLiteral("pigmentBlending"), QStringLiteral("flatBlending")};
// Unlike the parameter lists, this one is only used to declare uniforms. The values come from
// storages and dab geometry, so a new name here also needs its own line in
// TavWetOperation::setUniforms.
const QStringList kPickUpUniforms = {QStringLiteral("blendWithAuxTexture"), QStringLiteral("flatScale"),
                                     QStringLiteral("flatAngle"), QStringLiteral("flatSize"),
                                     QStringLiteral("flatHotspot"), QStringLiteral("unpackInput2")};
const QStringList kMergeInts = {QStringLiteral("mode"), QStringLiteral("blendMode"), QStringLiteral("clearBehind"),
                                QStringLiteral("lockAlpha"), QStringLiteral("wet")};
const QString kDissolveSeed = QStringLiteral("dissolveSeed");
const QString kUnpackInput2 = QStringLiteral("unpackInput2");
// The dab value of inputAlpha2 that means none was set.
constexpr float kNoPaintLoad = -2.0f;

}  // namespace

void TavDrawWetColorOperation::init()
{
    // Loops over pointers so that the string lists are not copied into the initialiser list.
    for (const QStringList* names : {&kWetDabFloats, &kWetDabInts})
        for (const QString& name : *names) addUniform(name);
    // The bound is inclusive: this declares moreAuxData1 up to moreAuxData9.
    for (int i = 1; i <= 9; ++i) addUniform(QStringLiteral("moreAuxData%1").arg(i));
    setSwitchedProgram("TavDrawWetColorOperation.glsl");
}

void TavDrawWetColorOperation::fixSwitches(TavDabSwitches& switches) const
{
    // A load of 0.5 fixes ApplyColor on, while 0 or a smudging -1 fixes it off. At exactly -2 the
    // switch is left unfixed, because the dab alone cannot tell whether colour is applied.
    fixMainDabSwitches(switches);
    switches.fixBlendMode(blendMode());
    // The load comes from the dab or, where the dab has none, from the parameter.
    if (inputAlpha2() > kNoPaintLoad) switches.fix(TavDabSwitch::ApplyColor, inputAlpha2() > 0);
}

void TavDrawWetColorOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetInputAlphaUniform();
    autoSetInputAlpha2Uniform();
    autoSetMaxAlphaUniform();
    autoSetGlazingUniform();
    autoSetGeneralBrightnessContrastUniforms();
    autoSetUniformColorForInputColor();
    autoSetBlendEachStampAndModeUniform();
    autoSetEmbossUniforms();
    autoSetDrawPatternUniforms();
    autoSetDrawAuxUniforms();
    autoSetUnpackInput1Uniform();
    autoSetPackOutputUniform();
    for (const QString& name : kWetDabFloats) setFloatUniformFromParameter(name);
    for (const QString& name : kWetDabInts) setIntUniformFromParameter(name);
}

void TavWetOperation::init()
{
    for (const QStringList* names : {&kPickUpInts, &kPickUpUniforms})
        for (const QString& name : *names) addUniform(name);
    setSwitchedProgram("TavWetOperation.glsl");
}

void TavWetOperation::fixSwitches(TavDabSwitches& switches) const
{
    // The same two parameters also go out as integer uniforms in setUniforms. Both places have to
    // read the same names, or the chosen program and its uniforms would disagree.
    switches.fix(TavDabSwitch::PigmentBlending, TavOperationParameters::boolValue(*this, QStringLiteral("pigmentBlending")));
    switches.fix(TavDabSwitch::FlatBlending, TavOperationParameters::boolValue(*this, QStringLiteral("flatBlending")));
}

void TavWetOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetInputAlphaUniform();
    autoSetUnpackInput1Uniform();
    autoSetPackOutputUniform();
    for (const QString& name : kPickUpInts) setIntUniformFromParameter(name);
    // Whether an auxiliary storage is attached decides this, not a parameter; without one the
    // shader gets 0.
    setUniformIntForName(auxStorage() ? 1 : 0, QStringLiteral("blendWithAuxTexture"));
    // Input 2 may be absent, so it is tested before its packing is asked for; a missing input
    // counts as not packed.
    setUniformIntForName(inputStorage2() && inputStorage2()->halfPacked() ? 1 : 0, kUnpackInput2);
    setUniformPointForName(drawCircleCenter(), QStringLiteral("flatScale"));
    setUniformFloatForName(drawCircleAngle(), QStringLiteral("flatAngle"));
    setUniformSizeForName(stampSize(), QStringLiteral("flatSize"));
    setUniformFloatForName(drawCircleSqueeze(), QStringLiteral("flatHotspot"));
}

void TavWetMergeOperation::init()
{
    setDontProcessPlainInput2(false);
    // Declared apart from the integer list because it is set differently: setUniforms falls back
    // to one when the parameter is absent.
    addUniform(QStringLiteral("inputAlpha"));
    for (const QString& name : kMergeInts) addUniform(name);
    addUniform(kDissolveSeed);
    addUniform(kUnpackInput2);
    addStrokePatternUniforms();
    // The program is set directly, not through setSwitchedProgram, and this class fixes no
    // switches of its own. The mode, blend mode and lock flags therefore reach the shader as
    // uniforms.
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), fragmentShader("TavWetMergeOperation.glsl"));
}

void TavWetMergeOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
    for (const QString& name : kMergeInts) setIntUniformFromParameter(name);
    // The seed is a float, which is why it is not part of kMergeInts.
    setFloatUniformFromParameter(kDissolveSeed);
    setUniformIntForName(inputStorage2() && inputStorage2()->halfPacked() ? 1 : 0, kUnpackInput2);
    autoSetTileDetails();
    setStrokePatternUniforms();
}
