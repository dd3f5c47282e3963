// The one-pixel blur that softens the smallest tip levels.

#include "BrushTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

using namespace brushtest;

namespace {

// Runs the blur over the whole of the source and returns a fresh storage of the same size and
// format. Input and output rectangles are the same, so what would spread past the edge of the
// source is cut off. The edge mode is fixed at 1; the strength is a parameter so that a test can
// vary it.
Storage blurred(const Storage& source, double strength = 1.0)
{
    auto output = TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), source->format());
    const auto blur = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("Tav1pxBlurOperation"));
    blur->setParameterForName(1, QStringLiteral("edgeMode"));
    blur->setParameterForName(strength, QStringLiteral("strength"));
    const TavRect whole(0, 0, source->width(), source->height());
    blur->setInputStorage1(source);
    blur->setOutputStorage(output);
    blur->setInputRect(whole);
    blur->setOutputRect(whole);
    blur->process();
    return output;
}

// The expected alphas follow from the weights 1-2-1 applied across and down, 16 in sum: the centre
// keeps 4/16 of 255, about 64, a side neighbour gets 2/16, about 32, and a diagonal one 1/16,
// about 16.
TEST(Tav1pxBlurOperationTest, SpreadsOnePixelBinomiallyAndKeepsAreasInside)
{
    Jar jar;
    auto dot = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(5, 5), TavColor::clear(), 5));
    dot->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(2, 2, 1, 1));
    auto out = jar.keep(blurred(dot));
    EXPECT_NEAR(rgbaAt(*out, 2, 2)[3], 64, 1);
    EXPECT_NEAR(rgbaAt(*out, 1, 2)[3], 32, 1);
    EXPECT_NEAR(rgbaAt(*out, 2, 3)[3], 32, 1);
    EXPECT_NEAR(rgbaAt(*out, 1, 1)[3], 16, 1);
    // This pixel is two steps from the dot, beyond the reach of the blur, so it is compared
    // exactly with zero.
    EXPECT_EQ(rgbaAt(*out, 0, 0)[3], 0);
    // Alpha is about 16 here, yet red stays near 255: the clear surroundings thin the colour out
    // but must not darken it.
    EXPECT_NEAR(rgbaAt(*out, 3, 3)[0], 255, 1);
    // The blur does not read "strength".
    auto weak = jar.keep(blurred(dot, 0.0));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(rgbaAt(*weak, x, y), rgbaAt(*out, x, y)) << x << "," << y;

    // An opaque area stays as it is inside; next to the transparent outside it fades.
    auto area = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(6, 6), TavColor::clear(), 5));
    area->fillWithColorInRect(TavColor(0.2, 0.4, 0.6, 1), TavRect(0, 0, 6, 6));
    auto soft = jar.keep(blurred(area));
    const auto inside = rgbaAt(*soft, 2, 3);
    // Green 0.4 is 102 of 255. Averaging equal pixels must give it back.
    EXPECT_NEAR(inside[1], 102, 1);
    EXPECT_EQ(inside[3], 255);
    EXPECT_NEAR(rgbaAt(*soft, 0, 0)[3], 143, 1);   // 9/16 of the weights inside
}

TEST(Tav1pxBlurOperationTest, AChangeSpreadsOnePixelAroundItself)
{
    const auto blur = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("Tav1pxBlurOperation"));
    // The origin moves by one to the left and up, and both sides grow by two: 20, 30 becomes 19,
    // 29 and 10 becomes 12.
    EXPECT_EQ(blur->destRectFromRect(TavRect(20, 30, 10, 10)), TavRect(19, 29, 12, 12));
}

TEST(Tav1pxBlurOperationTest, ShaderLinksWithAndWithoutFramebufferFetch)
{
    TavGPUContext::sharedContext().useAsCurrentContext();
    const QString source = TavShaderResource::text("Tav1pxBlurOperation.glsl");
    for (const bool fetch : {false, true}) {
        // A device without the extension skips the second round; the plain form is linked on every
        // device.
        if (fetch && !TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"))) continue;
        auto program = TavGPUProgram::createWithVertexShaderStringFragmentShaderString(
            TavOperation2::twoInputVertexShader(), TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, fetch));
        for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
            program->addAttribute(QLatin1String(attribute));
        EXPECT_TRUE(program->link()) << program->infoLog().toStdString();
    }
}

}  // namespace
