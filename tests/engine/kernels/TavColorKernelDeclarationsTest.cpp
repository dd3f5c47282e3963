// What every colour and automatic adjustment kernel declares: its registration by class name, a
// program with the shared colour terms that links in both framebuffer-fetch variants (none for
// the automatic kernels, which run on the CPU), and its uniforms in their order.

#include "ColorKernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/kernels/TavColorOperation.h"
#include "engine/kernels/TavHueSaturationOperation.h"
#include "engine/kernels/TavSelectiveColorOperation.h"
#include "engine/kernels/TavSelectiveHSLOperation.h"

namespace {

using namespace colorkerneltest;

// Each kernel is made from its class name through the registry, then questioned about what it
// declares, without any pixels being rendered. The first test walks the two name lists: kernels of
// the GPU list must have a program, and their shader is built again here, once without framebuffer
// fetch and once with it where the device offers it. Kernels of the CPU list must have no program
// and must allow CPU processing. The second test compares lists of uniform and property names,
// where position counts as much as spelling.
const char* const kGPUColourKernels[] = {
    "TavInvertOperation",          "TavPosterizeOperation",     "TavThresholdOperation",      "TavBriConOperation",
    "TavExposureGammaOperation",   "TavLevelsOperation",        "TavShadowsHighlightsOperation", "TavVibranceOperation",
    "TavTemperatureTintOperation", "TavColorBalanceOperation",  "TavBlackAndWhiteOperation",  "TavColTranspOperation",
    "TavHueSaturationOperation",   "TavSelectiveHSLOperation",  "TavSelectiveColorOperation", "TavCurvesOperation",
    "TavGradientMapOperation"};
// Kept apart from the list above because the checks are opposite: a null gpuProgram() fails there
// and is required here.
const char* const kCPUColourKernels[] = {"TavAutoLightnessOperation", "TavAutoSaturationOperation", "TavAutoContrastOperation",
                                         "TavAutoLevelsOperation"};

// Builds a program of its own from the shared vertex shader and the prepared source, so the
// kernel's program is left alone. A failed link is reported with the program's log and does not
// end the test, so the other variant and the remaining kernels are still tried.
bool colourShaderLinksWithFetch(const QString& source, bool fetch)
{
    auto program = TavGPUProgram::createWithVertexShaderStringFragmentShaderString(
        TavOperation2::vertexShader(), TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, fetch));
    // Both attributes are added before link(): in OpenGL a location bound to an attribute takes
    // effect only at the next link.
    for (const char* attribute : {"position", "inputTextureCoordinate"}) program->addAttribute(QLatin1String(attribute));
    const bool linked = program->link();
    EXPECT_TRUE(linked) << program->infoLog().toStdString();
    return linked;
}

TEST(ColorKernelDeclarationsTest, EveryKernelIsMadeByNameAndItsShaderLinksInBothVariants)
{
    // The context has to be current first, since the extension query and all the shader building
    // below need one.
    TavGPUContext::sharedContext().useAsCurrentContext();
    const bool fetch = TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
    for (const char* name : kGPUColourKernels) {
        SCOPED_TRACE(name);
        const auto kernel = TavOperationRegistry::createOperationWithName(QLatin1String(name));
        // Fatal, unlike most checks here, because the lines after it dereference the kernel.
        ASSERT_TRUE(kernel);
        EXPECT_EQ(kernel->className(), QLatin1String(name));
        EXPECT_TRUE(kernel->gpuProgram() && kernel->isUsable());
        EXPECT_EQ(kernel->edgeMode(), 1);
        const TavRect tile(512, 0, 512, 512);
        // A point kernel reads just the pixel it writes, so the source rectangle is the tile
        // itself, with no margin, at level 3 too.
        EXPECT_EQ(kernel->sourceRectFromRectInLevel(tile, 3), tile);
        // The shader's file name is derived from the class name, so renaming one without the other
        // breaks this lookup.
        const QString file = QLatin1String(name) + QStringLiteral(".glsl");
        const QString source = TavColorOperation::fragmentShader(file.toUtf8().constData());
        EXPECT_TRUE(colourShaderLinksWithFetch(source, false));
        // A shader that relies on the extension cannot be expected to compile on a device without
        // it, so the second variant is tried only where it is reported.
        if (fetch) {
            EXPECT_TRUE(colourShaderLinksWithFetch(source, true));
        }
    }
    for (const char* name : kCPUColourKernels) {
        SCOPED_TRACE(name);
        const auto kernel = TavOperationRegistry::createOperationWithName(QLatin1String(name));
        ASSERT_TRUE(kernel);
        EXPECT_EQ(kernel->className(), QLatin1String(name));
        EXPECT_FALSE(kernel->gpuProgram());
        EXPECT_TRUE(kernel->allowCPUProcessing());
    }
}

TEST(ColorKernelDeclarationsTest, UniformsAreDeclaredInTheirOrder)
{
    const auto hueSaturation = kernelNamed("TavHueSaturationOperation");
    const QStringList colour = static_cast<TavHueSaturationOperation&>(*hueSaturation).colorPropertyNames();
    // 33 names make eleven groups of three: the unprefixed group at 0 to 2, reds at 3 to 5, and
    // colorize last, at 30 to 32.
    ASSERT_EQ(colour.size(), 33);
    EXPECT_EQ(colour.mid(0, 6), (QStringList{"hue", "saturation", "lightness", "redsHue", "redsSaturation", "redsLightness"}));
    EXPECT_EQ(colour.mid(30), (QStringList{"colorizeHue", "colorizeSaturation", "colorizeLightness"}));
    const QStringList bounds = TavHueSaturationOperation::hueRangePropertyNames();
    // Fatal because first() and last() below need a list that is not empty.
    ASSERT_EQ(bounds.size(), 24);
    EXPECT_EQ(bounds.first(), "redsHueOuterRangeMin");
    EXPECT_EQ(bounds.last(), "magentasHueInnerRangeMax");
    // 33 colour names, 24 bounds and 3 flags make the 60 compared here. Uniforms declared after
    // them are not looked at.
    EXPECT_EQ(hueSaturation->uniforms().mid(0, 60), (colour + bounds + QStringList{"preserveLuminosity", "relative", "colorize"}));

    const QStringList hsl = static_cast<TavSelectiveHSLOperation&>(*kernelNamed("TavSelectiveHSLOperation")).colorPropertyNames();
    EXPECT_EQ(hsl.size(), 27);
    EXPECT_EQ(hsl.last(), "blacksLightness");
    const QStringList cmyk = static_cast<TavSelectiveColorOperation&>(*kernelNamed("TavSelectiveColorOperation")).colorPropertyNames();
    // Ten groups of four, from master to blacks.
    EXPECT_EQ(cmyk.size(), 40);
    EXPECT_EQ(cmyk.mid(0, 4), (QStringList{"masterRedCyan", "masterGreenMagenta", "masterBlueYellow", "masterWhiteBlack"}));
    EXPECT_EQ(cmyk.last(), "blacksWhiteBlack");

    // Each row gives the leading uniforms only. The loop cuts the kernel's list to the row's
    // length, so a uniform appended at the end passes, while one inserted or moved among those
    // listed fails.
    const struct {
        const char* kernel;
        QStringList uniforms;
    } cases[] = {
        {"TavPosterizeOperation", {"levels", "alphaLevels"}},
        {"TavBriConOperation", {"brightness", "contrast", "linear"}},
        {"TavExposureGammaOperation", {"exposure", "gamma", "multiply", "divide"}},
        {"TavLevelsOperation", {"processAlpha", "blackLevel", "whiteLevel", "gamma", "outputBlackLevel", "outputWhiteLevel",
                                "minRLevel", "maxRLevel", "gammaR", "outputMinRLevel", "outputMaxRLevel"}},
        {"TavColorBalanceOperation", {"shaCyanRed", "shaMagentaGreen", "shaYellowBlue", "midCyanRed"}},
        {"TavBlackAndWhiteOperation", {"method", "tint", "inputColor", "red", "green", "blue", "cyan", "magenta", "yellow"}},
        {"TavGradientMapOperation", {"invert", "dither", "ditherSeed"}},
    };
    for (const auto& c : cases) EXPECT_EQ(kernelNamed(c.kernel)->uniforms().mid(0, c.uniforms.size()), c.uniforms) << c.kernel;
}

}  // namespace
