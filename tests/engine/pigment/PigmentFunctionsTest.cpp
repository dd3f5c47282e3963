/*
 * Runs the pigment GLSL functions on the GPU and compares the colours with fixed values, with the
 * table image and with the CPU mix. Each expression is wrapped in a small fragment shader, drawn
 * into a one-pixel storage and read back as three bytes. Results are therefore exact only to about
 * one step in 255, which sets the tolerances.
 */
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavPigmentLUT.h"
#include "engine/storage/TavStorage2.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using RGB = std::array<double, 3>;

const QString kVertex = QStringLiteral("attribute vec4 position; void main() { gl_Position = position; }");
const QString kSampler = QStringLiteral("inputImageTexturePigmentLUT");

// Evaluates a GLSL vec3 expression over the pigment functions in one pixel, with the table bound
// in texture unit 1 with linear filtering as operation passes bind it.
class PigmentFunctionsTest : public ::testing::Test {
protected:
    // Leaves no program active for the test that runs next.
    void TearDown() override { TavGPUContext::setActiveShaderProgram(nullptr); }

    // Returns the pixel's first three channels as 0 to 255. They stay at -1 if the target cannot
    // be locked for reading, a value no drawn pixel can have, so the comparisons that follow fail.
    static std::array<int, 3> evaluate(const QString& expression)
    {
        TavGPUContext& context = TavGPUContext::sharedContext();
        // arg applies only to the main function's literal and not to the joined text, so a percent
        // sign in the library source would not be touched.
        const auto program = context.programForVertexShaderFragmentShader(
            kVertex, TavPigmentLUT::pigmentFunctionsSource() +
                         QStringLiteral("\nvoid main() { gl_FragColor = vec4(%1, 1.0); }").arg(expression));
        // An expression evaluated before may get its linked program back. For a new one, position
        // is added first and takes location 0, which the vertex calls below rely on.
        if (!program->initialized()) {
            program->addAttribute(QStringLiteral("position"));
            EXPECT_TRUE(program->link()) << program->infoLog().toStdString();
        }
        TavGPUContext::setActiveShaderProgram(program);
        program->updateUniformIndex(kSampler);
        // The sampler receives the unit number 1, matching GL_TEXTURE1 in the bind call below.
        program->setUniformIntForUniformName(1, kSampler);

        const auto table = TavPigmentLUT::pigmentLUTStorage();
        table->loadToVRAMForReadingAndWriting();
        context.bindTextureInUnitWithFilterWithClamp(table.get(), GL_TEXTURE1, GL_LINEAR, GL_CLAMP_TO_EDGE);

        const auto target = TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, 5);
        target->allocVRAM();
        context.bindFramebufferWithSizeWithTexture(target->framebuffer(), target->size(), target->texture());
        static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        TavGLFunctions& gl = context.gl();
        // With no buffer bound, GL takes the last argument of glVertexAttribPointer as a memory
        // address; otherwise it would be an offset into the buffer.
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        gl.glEnableVertexAttribArray(0);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        std::array<int, 3> pixel{-1, -1, -1};
        if (target->lockInRAMToRead()) {
            for (int channel = 0; channel < 3; ++channel) pixel[channel] = target->data8()[channel];
            target->unlock();
        }
        target->cleanup();
        return pixel;
    }

    static void expectColor(const QString& expression, const RGB& expected)
    {
        const auto pixel = evaluate(expression);
        // Expected fractions are rounded to bytes and may be off by one: 0.2 becomes 51, and 50 to
        // 52 pass.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], std::lround(expected[channel] * 255.0), 1)
                << expression.toStdString() << " channel " << channel;
    }

    static RGB mixedColor(float a, float b, float c)
    {
        const auto rgb = TavPigmentLUT::mixedColorForConcentrations(a, b, c);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static RGB average(const RGB& x, const RGB& y)
    {
        return {(x[0] + y[0]) / 2, (x[1] + y[1]) / 2, (x[2] + y[2]) / 2};
    }
    // The forward table's concentrations of a grid colour (steps of 63).
    static RGB forwardTexel(const QImage& image, int red, int green, int blue)
    {
        // The image is 8 by 8 tiles of 64 by 64 pixels: blue picks the tile, red the column in it
        // and green the row. For (10, 40, 23), blue 23 is tile row 2, column 7, so the pixel is at
        // x = 458, y = 168.
        const uchar* p = image.constScanLine((blue / 8) * 64 + green) + 4 * ((blue % 8) * 64 + red);
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
};

// Half-way between two tiles the lookups interpolate the tiles' texels; this finds tiles
// chosen from the wrong row or column and regions placed wrongly in the texture.
TEST_F(PigmentFunctionsTest, LookupsAddressTheirRegionsAndBlendBetweenTiles)
{
    expectColor(QStringLiteral("getLUTColor2(vec3(0.0))"), {1.0, 1.0, 1.0});
    expectColor(QStringLiteral("getLUTColor2(vec3(0.0, 0.0, 1.0))"), {0.7, 0.05, 0.05});
    // 77.5 lies half-way between steps 77 and 78 of the third concentration, so the result must be
    // the average of both mixed colours.
    expectColor(QStringLiteral("getLUTColor2(vec3(20.0, 100.0, 77.5) / 143.0)"),
                average(mixedColor(20 / 143.0f, 100 / 143.0f, 77 / 143.0f),
                        mixedColor(20 / 143.0f, 100 / 143.0f, 78 / 143.0f)));

    const QImage forward = TavPigmentLUT::pigmentLUTImage();
    expectColor(QStringLiteral("getLUTColor(vec3(10.0, 40.0, 23.0) / 63.0)"), forwardTexel(forward, 10, 40, 23));
    // Blue 15 is the last tile of its row and 16 the first of the next. The two texels are far
    // apart in the texture, so filtering alone cannot blend them and the function has to look up
    // both.
    expectColor(QStringLiteral("getLUTColor(vec3(50.0, 3.0, 15.5) / 63.0)"),
                average(forwardTexel(forward, 50, 3, 15), forwardTexel(forward, 50, 3, 16)));
}

TEST_F(PigmentFunctionsTest, MixingGivesBackTheEndColoursAtTZeroAndOne)
{
    const struct {
        const char* expression;
        RGB expected;
    } cases[] = {
        {"pigment_mix(vec3(0.9, 0.2, 0.1), vec3(0.1, 0.3, 0.8), 0.0)", {0.9, 0.2, 0.1}},
        {"pigment_mix(vec3(0.9, 0.2, 0.1), vec3(0.1, 0.3, 0.8), 1.0)", {0.1, 0.3, 0.8}},
        // Colours outside 0 … 1 come back clamped.
        {"pigment_mix(vec3(1.2, -0.1, 0.5), vec3(0.0, 1.0, 0.0), 0.0)", {1.0, 0.0, 0.5}},
        {"pigment_mix(vec3(0.3, 0.6, 0.2), vec3(0.0, 0.0, 0.0), 1.0)", {0.0, 0.0, 0.0}},
        // Paint of colour 1 into a transparent colour 0 at t = 1 is colour 1.
        {"pigment_mix2(vec4(0.9, 0.2, 0.1, 0.0), vec3(0.1, 0.3, 0.8), 1.0)", {0.1, 0.3, 0.8}},
        {"pigment_mix2(vec4(0.9, 0.2, 0.1, 1.0), vec3(0.1, 0.3, 0.8), 0.0)", {0.9, 0.2, 0.1}},
    };
    // The table alone would not return these end colours, as some lie outside what the pigments
    // can mix; pigment_mix has to make up the difference.
    for (const auto& c : cases) expectColor(QString::fromLatin1(c.expression), c.expected);
}

// The CPU mix (gradient tables) and the GPU pass read the same table and polynomial; they differ
// by the GPU's half-float table and 8-bit output.
TEST_F(PigmentFunctionsTest, CPUMixAgreesWithTheGPUPass)
{
    struct Case {
        std::array<float, 3> a, b;
        float w;
    };
    const Case cases[] = {
        {{0.9f, 0.2f, 0.1f}, {0.1f, 0.3f, 0.8f}, 0.5f}, {{0, 0, 1}, {1, 1, 0}, 0.5f},   {{1, 1, 1}, {0.2f, 0.6f, 0.1f}, 0.25f},
        {{0.3f, 0.6f, 0.2f}, {0, 0, 0}, 0.7f},          {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, 0.4f},
    };
    for (const Case& c : cases) {
        const auto cpu = TavPigmentLUT::pigmentMix(c.a, c.b, c.w);
        QStringList numbers;
        // Four decimals write 1 as 1.0000, which keeps the last argument a GLSL float literal and
        // loses nothing of the values above.
        for (float v : {c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2], c.w}) numbers.append(QString::number(v, 'f', 4));
        const QString expression = QStringLiteral("pigment_mix(vec3(%1), vec3(%2), %3)")
                                       .arg(numbers.mid(0, 3).join(", "), numbers.mid(3, 3).join(", "), numbers.at(6));
        const auto gpu = evaluate(expression);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(gpu[channel], cpu[channel] * 255.0, 2.0) << expression.toStdString() << " channel " << channel;
    }
}

TEST_F(PigmentFunctionsTest, BlueAndYellowPaintMakeGreen)
{
    // Averaging the RGB values would give an even grey, with all channels near 128. A green lead
    // of more than 20 steps shows that pigments were mixed instead.
    const auto green = evaluate(QStringLiteral("pigment_mix(vec3(0.0, 0.0, 1.0), vec3(1.0, 1.0, 0.0), 0.5)"));
    EXPECT_GT(green[1], green[0] + 20);
    EXPECT_GT(green[1], green[2] + 20);

    // An opaque colour 0 mixes exactly as pigment_mix does.
    const auto opaque = evaluate(QStringLiteral("pigment_mix2(vec4(0.0, 0.0, 1.0, 1.0), vec3(1.0, 1.0, 0.0), 0.5)"));
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(opaque[channel], green[channel], 1) << channel;
}

}  // namespace
