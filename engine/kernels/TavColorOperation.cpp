/*
 * Carries a colour kernel's parameters from one list of uniforms to both the GPU and the CPU rows.
 * initWithShaderUniforms stores the list and builds the program, setUniforms sends each entry by
 * its kind, and readParameters takes the same values as floats for parameter() to read by index.
 * The order of the list is therefore the order of the indices.
 */
#include "engine/kernels/TavColorOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"

#include <utility>

QString TavColorOperation::fragmentShader(const char* fileName)
{
    // The markers are replaced wherever they occur, and a source without one is left as it is.
    QString source = TavShaderResource::text(fileName);
    source.replace(QStringLiteral("_COLOR_FUNCTIONS_"), TavShaderResource::text("TavColorFunctions.glsl"));
    source.replace(QStringLiteral("_HSL_RANGE_UNIFORMS_"), TavShaderResource::text("TavHSLRangeUniforms.glsl"));
    return source;
}

void TavColorOperation::initWithShaderUniforms(const char* fileName, std::vector<ColorUniform> uniforms)
{
    m_colorUniforms = std::move(uniforms);
    // Walks the member, because the argument has been moved from.
    for (const ColorUniform& uniform : m_colorUniforms) addUniform(uniform.name);
    setGPUProgramWithFragmentShader(fragmentShader(fileName));
}

std::vector<TavColorOperation::ColorUniform> TavColorOperation::floatUniforms(const QStringList& names)
{
    std::vector<ColorUniform> uniforms;
    uniforms.reserve(size_t(names.size()));
    // The kind and the absent value keep their defaults, so these are floats that read 0 when
    // absent.
    for (const QString& name : names) uniforms.push_back({name});
    return uniforms;
}

// The suffixes run fastest: with three of them, prefix p and suffix s land at index p * 3 + s.
QStringList TavColorOperation::prefixedNames(const QStringList& prefixes, const QStringList& suffixes)
{
    QStringList names;
    for (const QString& prefix : prefixes)
        for (const QString& suffix : suffixes) names << prefix + suffix;
    return names;
}

const QStringList& TavColorOperation::hueRangePrefixes()
{
    static const QStringList prefixes = {"reds", "yellows", "greens", "cyans", "blues", "magentas"};
    return prefixes;
}

const QStringList& TavColorOperation::tonePrefixes()
{
    static const QStringList prefixes = {"whites", "neutrals", "blacks"};
    return prefixes;
}

float TavColorOperation::uniformValue(size_t index) const
{
    // An index past the list throws here, while parameter() does no such check.
    const ColorUniform& uniform = m_colorUniforms.at(index);
    switch (uniform.kind) {
    case UniformKind::Float: return TavOperationParameters::floatValue(*this, uniform.name, uniform.absent);
    case UniformKind::Int: return float(TavOperationParameters::intValue(*this, uniform.name));
    case UniformKind::Flag: return TavOperationParameters::boolValue(*this, uniform.name) ? 1.0f : 0.0f;
    // A colour has no single float value, so it yields 0. A change of colour therefore never shows
    // in readParameters, and a kernel that needs the colour takes it from inputColorValue.
    case UniformKind::Color: break;
    }
    return 0.0f;
}

TavColor TavColorOperation::inputColorValue() const
{
    // A negative red means that no input pixel is set.
    if (inputColorPixel().r >= 0) return inputColorPixel();
    const QVariant value = parameters().value(QStringLiteral("inputColor"));
    // A value stored as another type is not converted; it reads as opaque black, like an absent
    // one.
    return value.metaType() == QMetaType::fromType<TavColor>() ? value.value<TavColor>() : TavColor(0, 0, 0, 1);
}

bool TavColorOperation::readParameters()
{
    std::vector<float> values(m_colorUniforms.size());
    for (size_t index = 0; index < values.size(); ++index) values[index] = uniformValue(index);
    // An empty list equals the initial empty reading, so a kernel without uniforms always answers
    // false. Otherwise the first reading counts as a change.
    if (values == m_parameterValues) return false;
    m_parameterValues = std::move(values);
    return true;
}

void TavColorOperation::setUniforms()
{
    TavOperation2::setUniforms();
    for (const ColorUniform& uniform : m_colorUniforms) {
        switch (uniform.kind) {
        case UniformKind::Float:
            setUniformFloatForName(TavOperationParameters::floatValue(*this, uniform.name, uniform.absent), uniform.name);
            break;
        case UniformKind::Int:
            setUniformIntForName(TavOperationParameters::intValue(*this, uniform.name), uniform.name);
            break;
        case UniformKind::Flag:
            setUniformIntForName(TavOperationParameters::boolValue(*this, uniform.name) ? 1 : 0, uniform.name);
            break;
        case UniformKind::Color:
            // This call takes no name: the colour comes from the input colour, not from the entry.
            autoSetUniformColorForInputColor();
            break;
        }
    }
}
