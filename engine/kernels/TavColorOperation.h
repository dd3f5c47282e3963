#pragma once
// The base of the colour kernels: one GPU pass that changes each pixel from its own straight
// colour alone, with no growth, edge mode 1 and nothing scaled per level. A kernel lists its
// parameters once, in the order its shader declares them; each feeds the uniform of the same
// name. Their shaders share one block of colour terms (luminance, hue in turns, HSL, clip,
// luminosity preservation, the shadow and highlight curve), spliced in where the source says
// _COLOR_FUNCTIONS_; the hue-range kernels share the nine ranges' uniforms, _HSL_RANGE_UNIFORMS_.

#include "engine/gpu/TavOperation2.h"

#include <QString>

#include <vector>

class TavColorOperation : public TavOperation2 {
public:
    enum class UniformKind {
        Float,
        Int,     // the parameter's integer value
        Flag,    // 1 or 0 from the parameter's boolean value
        Color,   // "inputColor", a vec3
    };
    struct ColorUniform {
        QString name;
        UniformKind kind = UniformKind::Float;
        // What an absent parameter reads, for the few whose zero would mean nothing (gamma,
        // factors and divisors); every other absent parameter reads 0.
        float absent = 0.0f;
    };

    // The kernel's fragment shader source with the shared colour terms and range uniforms spliced in.
    static QString fragmentShader(const char* fileName);

    const std::vector<ColorUniform>& colorUniforms() const { return m_colorUniforms; }
    // The value the uniform at the index of that list is sent, as a float: an integer's value, 1
    // or 0 for a flag; 0 for the colour.
    float uniformValue(size_t index) const;
    // Each pixel from its own colour alone, for the kernels that give rows.
    bool cpuRowsArePerPixel() const override { return true; }

protected:
    TavColorOperation() = default;
    // Declares the uniforms in their order and builds the program from the named shader.
    void initWithShaderUniforms(const char* fileName, std::vector<ColorUniform> uniforms);
    void setUniforms() override;

    // Reads every uniform's value, as uniformValue gives it, for parameter(): CPU rows read them
    // once per run, before their rows. Answers whether any differs from the last reading.
    bool readParameters();
    float parameter(size_t index) const { return m_parameterValues[index]; }
    // The colour the GL pass is sent as "inputColor": the input colour pixel when one is set,
    // else the parameter's colour, else black.
    TavColor inputColorValue() const;

    // Float uniforms named by the list, for kernels with long lists of sliders.
    static std::vector<ColorUniform> floatUniforms(const QStringList& names);
    // Every prefix followed by every suffix, prefix by prefix: ("reds", "blues") × ("Hue", "Saturation")
    // → "redsHue", "redsSaturation", "bluesHue", "bluesSaturation".
    static QStringList prefixedNames(const QStringList& prefixes, const QStringList& suffixes);
    // The six hue ranges in their order, then the three tones, as parameter name prefixes.
    static const QStringList& hueRangePrefixes();
    static const QStringList& tonePrefixes();

private:
    std::vector<ColorUniform> m_colorUniforms;
    std::vector<float> m_parameterValues;
};
