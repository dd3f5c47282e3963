// Blend formulas evaluated on the GPU with exact pixels given as uniforms.

#include "BlendTestSupport.h"

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavBlendMode.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"

#include <gtest/gtest.h>

using namespace blendtest;

namespace {

// Writes the colour a formula leaves for the bottom and top pixels it is given.
const QString kProbeTemplate = QStringLiteral(R"(
uniform vec4 bottom;
uniform vec4 top;
uniform float inputAlpha;
_PIGMENT_FUNCTIONS_
_BLENDING_FUNCTIONS_
void main()
{
    vec3 blend = vec3(-1.0);
    int pigmentBlendingUsed = 0;
    {
        _BLENDING_FORMULA_;
    }
    gl_FragColor = vec4(blend, 1.0);
}
)");

// Runs one blend formula as a GPU pass without input storages: the two pixels go in as uniforms
// and the formula's colour lands in the output. Build it with withFormula, set the pixels, the
// output and the rects, then call process.
class FormulaProbe : public TavOperation2 {
public:
    static std::shared_ptr<FormulaProbe> withFormula(const QString& formula)
    {
        auto probe = createOperation<FormulaProbe>();
        // The formula is placed into the template, where blend starts at -1. A formula that never
        // assigns blend therefore leaves -1, which no expected colour matches.
        probe->setGPUProgramWithFragmentShader(TavBlendFormulas::shaderWithFormula(kProbeTemplate, formula));
        return probe;
    }
    // True whatever the formula, because the same class runs the pigment cases and all the others.
    bool needsPigmentLUT() const override { return true; }

    // Both start as transparent black and are read when the uniforms are set, so they must be
    // filled in before process.
    Pixel bottomPixel{}, topPixel{};
    float opacity = 1.0f;

protected:
    // The constructor is protected, so code in TavOperation2 can construct a probe only through
    // this friendship.
    friend class TavOperation2;
    FormulaProbe() = default;
    // Adds the probe's own values after the base class has set its uniforms. As uniforms the
    // inputs are not first rounded to half floats, as pixels in a storage would be.
    void setUniforms() override
    {
        TavOperation2::setUniforms();
        TavGLFunctions& gl = TavGPUContext::sharedContext().gl();
        const GLuint program = gpuProgram()->program();
        // Many formulas leave some of these uniforms unused, and the shader compiler may then drop
        // them. The location is then -1, which glUniform ignores without an error, so no check is
        // needed. The calls act on the program currently in use, which has to be this one.
        gl.glUniform4f(gl.glGetUniformLocation(program, "bottom"), bottomPixel[0], bottomPixel[1], bottomPixel[2],
                       bottomPixel[3]);
        gl.glUniform4f(gl.glGetUniformLocation(program, "top"), topPixel[0], topPixel[1], topPixel[2], topPixel[3]);
        gl.glUniform1f(gl.glGetUniformLocation(program, "inputAlpha"), opacity);
    }
};

Pixel grey(float value, float alpha = 1.0f)
{
    return {value, value, value, alpha};
}

}  // namespace

// Each case is worked out by hand from its formula. Hue, for example, keeps the bottom's
// saturation 0.8 - 0.2 = 0.6 and luminosity 0.3858: red at that saturation is (0.6, 0, 0) with
// luminosity 0.1794, and adding the difference 0.2064 to each channel gives (0.8064, 0.2064,
// 0.2064).
TEST(BlendFormulas, GiveTheColoursOfTheirModes)
{
    struct Case {
        const char* what;
        QString formula;
        Pixel bottom, top;
        // Often given with three values, which leaves alpha at 0. That does no harm, as only the
        // colour channels are compared.
        Pixel expected;
    };
    const auto mode = [](int m) { return TavBlendFormulas::formulaForMode(m); };
    // The clip case has luminosity 0.6409. Its lower step scales around that by 0.6409 / 0.7409,
    // turning 1.2 into 1.1245; the upper step then scales by 0.3591 / 0.5591, still using the
    // maximum 1.2 measured beforehand. Red so ends at 0.95153 and not at 1, and a version that
    // measured again would fail here. The other edge cases fix what happens at black or white
    // tops, where a division by zero threatens, and at ties.
    const Case cases[] = {
        {"Normal", mode(kBlendModeNormal), grey(0.2f), {0.1f, 0.6f, 0.9f, 1}, {0.1f, 0.6f, 0.9f}},
        {"Normal for numbers without a formula", mode(40), grey(0.2f), grey(0.7f), grey(0.7f)},
        {"Darken", mode(kBlendModeDarken), {0.25f, 0.75f, 0.5f, 1}, grey(0.5f), {0.25f, 0.5f, 0.5f}},
        {"Lighten", mode(kBlendModeLighten), {0.25f, 0.75f, 0.5f, 1}, grey(0.5f), {0.5f, 0.75f, 0.5f}},
        {"Multiply", mode(kBlendModeMultiply), grey(0.5f), grey(0.5f), grey(0.25f)},
        {"Screen", mode(kBlendModeScreen), grey(0.5f), grey(0.5f), grey(0.75f)},
        {"Color Burn", mode(kBlendModeColorBurn), grey(0.75f), grey(0.5f), grey(0.5f)},
        {"Color Burn, black top", mode(kBlendModeColorBurn), grey(0.5f), grey(0.0f), grey(0.0f)},
        {"Color Burn, white bottom, black top", mode(kBlendModeColorBurn), grey(1.0f), grey(0.0f), grey(1.0f)},
        {"Linear Burn", mode(kBlendModeLinearBurn), grey(0.75f), grey(0.5f), grey(0.25f)},
        {"Darker Color takes the darker top", mode(kBlendModeDarkerColor), {1, 0, 0, 1}, {0, 0.5f, 0, 1}, {0, 0.5f, 0}},
        {"Darker Color takes the darker bottom", mode(kBlendModeDarkerColor), {0, 0.5f, 0, 1}, {1, 0, 0, 1}, {0, 0.5f, 0}},
        {"Color Dodge", mode(kBlendModeColorDodge), grey(0.25f), grey(0.5f), grey(0.5f)},
        {"Color Dodge, white top", mode(kBlendModeColorDodge), grey(0.5f), grey(1.0f), grey(1.0f)},
        {"Color Dodge, white top over black", mode(kBlendModeColorDodge), grey(0.0f), grey(1.0f), grey(0.0f)},
        {"Linear Dodge", mode(kBlendModeLinearDodge), grey(0.75f), grey(0.5f), grey(1.0f)},
        {"Lighter Color takes the lighter bottom", mode(kBlendModeLighterColor), {1, 0, 0, 1}, {0, 0.5f, 0, 1}, {1, 0, 0}},
        // 0.299 x 0.587 both ways: the same luminosity to the last bit.
        {"Lighter Color, a tie", mode(kBlendModeLighterColor), {0.587f, 0, 0, 1}, {0, 0.299f, 0, 1}, {0, 0.299f, 0}},
        {"Overlay, dark bottom", mode(kBlendModeOverlay), grey(0.25f), grey(0.5f), grey(0.25f)},
        {"Overlay, light bottom", mode(kBlendModeOverlay), grey(0.75f), grey(0.5f), grey(0.75f)},
        {"Soft Light, dark top", mode(kBlendModeSoftLight), grey(0.5f), grey(0.25f), grey(0.375f)},
        {"Soft Light, light top", mode(kBlendModeSoftLight), grey(0.25f), grey(0.75f), grey(0.375f)},
        {"Hard Light", mode(kBlendModeHardLight), grey(0.5f), grey(0.75f), grey(0.75f)},
        {"Vivid Light, dark top", mode(kBlendModeVividLight), grey(0.75f), grey(0.25f), grey(0.5f)},
        {"Vivid Light, light top", mode(kBlendModeVividLight), grey(0.25f), grey(0.75f), grey(0.5f)},
        {"Vivid Light, black top", mode(kBlendModeVividLight), grey(0.5f), grey(0.0f), grey(0.0f)},
        {"Vivid Light, white top", mode(kBlendModeVividLight), grey(0.5f), grey(1.0f), grey(1.0f)},
        {"Linear Light", mode(kBlendModeLinearLight), grey(0.25f), grey(0.75f), grey(0.75f)},
        {"Pin Light", mode(kBlendModePinLight), grey(0.75f), grey(0.25f), grey(0.5f)},
        {"Hard Mix at the middle", mode(kBlendModeHardMix), grey(0.5f), grey(0.5f), grey(0.5f)},
        {"Hard Mix above it", mode(kBlendModeHardMix), grey(0.6f), grey(0.6f), grey(1.0f)},
        {"Difference", mode(kBlendModeDifference), grey(0.25f), grey(0.75f), grey(0.5f)},
        {"Exclusion", mode(kBlendModeExclusion), grey(0.5f), grey(0.5f), grey(0.5f)},
        {"Subtract", mode(kBlendModeSubtract), grey(0.25f), grey(0.75f), grey(0.0f)},
        {"Divide", mode(kBlendModeDivide), grey(0.25f), grey(0.5f), grey(0.5f)},
        {"Divide, black top", mode(kBlendModeDivide), grey(0.5f), grey(0.0f), grey(1.0f)},
        {"Hue of greys", mode(kBlendModeHue), grey(0.3f), grey(0.7f), grey(0.3f)},
        {"Hue", mode(kBlendModeHue), {0.2f, 0.4f, 0.8f, 1}, {1, 0, 0, 1}, {0.8064f, 0.2064f, 0.2064f}},
        {"Saturation over grey", mode(kBlendModeSaturation), grey(0.4f), {1, 0, 0, 1}, grey(0.4f)},
        {"Saturation", mode(kBlendModeSaturation), {0.5f, 0.25f, 0.25f, 1}, {0.5f, 0, 0, 1}, {0.67525f, 0.17525f, 0.17525f}},
        {"Color of greys", mode(kBlendModeColor), grey(0.3f), grey(0.7f), grey(0.3f)},
        {"Luminosity of greys", mode(kBlendModeLuminosity), grey(0.3f), grey(0.7f), grey(0.7f)},
        {"Luminosity", mode(kBlendModeLuminosity), {0, 0, 1, 1}, grey(0.5f), {0.43567f, 0.43567f, 1.0f}},
        {"Pigment, both transparent", mode(kBlendModePigment), {0.2f, 0.4f, 0.6f, 0}, {0.9f, 0.1f, 0.1f, 0},
         {0.2f, 0.4f, 0.6f}},
        {"Pigment, opaque top", mode(kBlendModePigment), grey(0.5f), {0.9f, 0.1f, 0.1f, 1}, {0.9f, 0.1f, 0.1f}},
        {"clip", QStringLiteral("blend = clip(vec3(1.2, 0.5, -0.1))"), grey(0), grey(0), {0.95153f, 0.56262f, 0.22926f}},
    };
    StorageJar jar;
    // One pixel is enough, since the uniforms are the same for the whole pass. The storage is
    // shared by all cases, and each pass overwrites it before it is read.
    const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, kRGBAHalf));
    for (const Case& c : cases) {
        auto probe = FormulaProbe::withFormula(c.formula);
        // An unusable probe ends the whole test, while a wrong colour is only recorded and the
        // remaining cases still run.
        ASSERT_TRUE(probe->isUsable()) << c.what;
        probe->bottomPixel = c.bottom;
        probe->topPixel = c.top;
        probe->setOutputStorage(output);
        probe->setInputRect(TavRect(0, 0, 1, 1));
        probe->setOutputRect(TavRect(0, 0, 1, 1));
        probe->process();
        // Compares three channels, because the template always writes alpha 1. If the storage
        // could not be read the list is empty, and at(0) throws instead of reading past its end.
        expectNear(readPixels(*output).at(0), c.expected, c.what, 3);
    }
}
