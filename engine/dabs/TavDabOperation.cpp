#include "engine/dabs/TavDabOperation.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"

QString TavDabOperation::fragmentShader(const char* fileName)
{
    static const std::pair<QString, QString> libraries[] = {
        {QStringLiteral("_DAB_TABLES_FUNCTIONS_"), TavShaderResource::text("TavDabTables.glsl")},
        {QStringLiteral("_DAB_PATTERN_FUNCTIONS_"), TavShaderResource::text("TavDabPattern.glsl")},
        {QStringLiteral("_DAB_AUX_FUNCTIONS_"), TavShaderResource::text("TavDabAuxTexture.glsl")}};
    QString text = TavShaderResource::text(fileName);
    for (const auto& [placeholder, library] : libraries) text.replace(placeholder, library);
    return text;
}

void TavDabOperation::processCPU()
{
    const QString message = QStringLiteral("%1 (%2) has no CPU path; the tile was not drawn").arg(name(), className());
    TavBreadcrumbs::leave(message);
    throw TavException("No CPU path", message.toStdString());
}

void TavDabOperation::processGPU()
{
    if (m_switchedShaderFile) {
        TavDabSwitches switches;
        fixSwitches(switches);
        useProgramForSwitches(switches);
    }
    TavOperation2::processGPU();
}

void TavDabOperation::setSwitchedProgram(const char* fileName)
{
    m_switchedShaderFile = fileName;
    TavDabSwitches switches;
    fixSwitches(switches);
    useProgramForSwitches(switches);
}

void TavDabOperation::useProgramForSwitches(const TavDabSwitches& switches)
{
    const uint64_t key = switches.key();
    if (const auto found = m_switchedPrograms.constFind(key); found != m_switchedPrograms.constEnd()) {
        // A copy of the operation may run its original's program.
        if (gpuProgram() != *found) {
            setGpuProgram(*found);
            updateCachedUniforms();
        }
        return;
    }
    const QString source = switches.defines() + fragmentShader(m_switchedShaderFile);
    if (!gpuProgram()) {
        // The first program declares the samplers and attributes every later one shares.
        setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), source);
    } else {
        auto program = TavGPUContext::sharedContext().programForVertexShaderFragmentShader(
            twoInputVertexShader(), prepareFragmentShaderFrameStorageReadsAllowed(source, readsFramebuffer()));
        initializeProgram(program);
        for (const QString& uniform : uniforms()) program->updateUniformIndex(uniform);
        setGpuProgram(program);
        updateCachedUniforms();
    }
    m_switchedPrograms.insert(key, gpuProgram());
}

void TavDabOperation::fixSwitches(TavDabSwitches& switches) const
{
    // Each switch is fixed only where the uniforms it stands for are sent for this dab, so the
    // program computes what the uniforms would have decided.
    const bool imageTip = drawCircleDiameter() < 0;
    const bool gradationSent = gradation() >= 0;
    switches.fix(TavDabSwitch::ImageTip, imageTip);
    if (gradationSent) switches.fix(TavDabSwitch::Gradation, gradation() > 0);
    switches.fix(TavDabSwitch::HardEdges, hardEdges());
    switches.fix(TavDabSwitch::Noise, drawCircleRandomSeed() >= 0);
    if (imageTip) return;
    switches.fix(TavDabSwitch::Tilt, drawCircleTiltScale() != 1);
    if (gradationSent)
        switches.fix(TavDabSwitch::Rotate, drawCircleAngle() != 0 && (gradation() > 0 || drawCircleSqueeze() != 1));
    switches.fix(TavDabSwitch::Round, drawCircleSqueeze() == 1);
    switches.fix(TavDabSwitch::SoftEdge, drawCircleEdgeSoftness() > 0.01f);
}

void TavDabOperation::setIntUniformFromParameter(const QString& name)
{
    setUniformIntForName(TavOperationParameters::intValue(*this, name), name);
}

void TavDabOperation::setFloatUniformFromParameter(const QString& name)
{
    setUniformFloatForName(TavOperationParameters::floatValue(*this, name, 0.0f), name);
}
