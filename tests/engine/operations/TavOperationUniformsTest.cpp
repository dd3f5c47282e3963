/*
 * Checks the values that operations send to their shader's uniforms, then base behaviour of
 * TavOperation2: mipmap scaling, copying, creation by name, the CPU path and the list of declared
 * uniforms. A uniform test sets properties or parameters, calls an autoSet method and reads the
 * result back from the GL program. Operations built from the same shader text share one program,
 * so a value sent by one operation stays until another call overwrites it.
 */
#include "OperationTestSupport.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

#include <cmath>

using optest::ShaderOperation;
using optest::uniformValue;

namespace {

// Adds the four floats into the alpha so that each uniform affects the output. A GLSL linker may
// drop an unused uniform, which could then not be read back.
const QString kUniformShader = QStringLiteral(
    "uniform float inputAlpha; uniform float inputAlpha2; uniform float hardEdgesThreshold; "
    "uniform float contrastSlant; uniform vec3 inputColor; "
    "void main() { gl_FragColor = vec4(inputColor, inputAlpha + inputAlpha2 + hardEdgesThreshold + contrastSlant); }");

class OperationUniformsTest : public ::testing::Test {
protected:
    // The operation is new but its program is not: uniform values sent by an earlier operation are
    // still in it. It is activated here because glUniform calls write to the program in use.
    std::shared_ptr<ShaderOperation> freshOperation()
    {
        auto op = ShaderOperation::withFragmentShader(kUniformShader);
        op->activate();
        return op;
    }
    float value(const ShaderOperation& op, const char* name) { return uniformValue(*op.gpuProgram(), name); }
    std::array<float, 3> colour(const ShaderOperation& op)
    {
        auto& gl = TavGPUContext::sharedContext().gl();
        const GLuint program = op.gpuProgram()->program();
        GLfloat v[3] = {};
        gl.glGetUniformfv(program, gl.glGetUniformLocation(program, "inputColor"), v);
        return {v[0], v[1], v[2]};
    }
};

}  // namespace

TEST_F(OperationUniformsTest, OpacityUniformsFallBackFromPropertyToParameter)
{
    auto setter = freshOperation();
    setter->setInputAlpha(0.25f);
    setter->autoSetInputAlphaUniform();
    ASSERT_FLOAT_EQ(value(*setter, "inputAlpha"), 0.25f);

    // A fresh operation sends inputAlpha2 = -2 and leaves inputAlpha alone.
    auto fresh = freshOperation();
    auto& gl = TavGPUContext::sharedContext().gl();
    // The counts are cleared after set-up, so only calls made by autoSetInputAlphaUniform are
    // counted. The 0.25 found below was sent by the first operation and is still in the shared
    // program.
    gl.resetCallCounts();
    fresh->autoSetInputAlphaUniform();
    EXPECT_EQ(gl.callCount("glUniform1f"), 0);
    EXPECT_FLOAT_EQ(value(*fresh, "inputAlpha"), 0.25f);
    fresh->autoSetInputAlpha2Uniform();
    EXPECT_FLOAT_EQ(value(*fresh, "inputAlpha2"), -2.0f);

    // With the property unset, the parameter speaks.
    fresh->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    fresh->autoSetInputAlphaUniform();
    EXPECT_FLOAT_EQ(value(*fresh, "inputAlpha"), 0.5f);
    // -2 is sent as a value of its own, as seen above, so the property goes to -3 here to let the
    // parameter through.
    fresh->setInputAlpha2(-3.0f);
    fresh->setParameterForName(0.125, QStringLiteral("inputAlpha2"));
    fresh->autoSetInputAlpha2Uniform();
    EXPECT_FLOAT_EQ(value(*fresh, "inputAlpha2"), 0.125f);
}

TEST_F(OperationUniformsTest, HardEdgeThresholdFollowsTheTip)
{
    struct Case {
        bool hardEdges;
        float diameter;
        bool scaledDown;
        float threshold;
    };
    // Without hard edges the threshold is 1. With them, the rows with diameter 10 and 0 give 0.1,
    // the second even though the stamp is scaled down. Only at diameter -1 does scaling matter:
    // 0.5 normally, 0.01 when scaled down.
    const Case cases[] = {{false, 10, false, 1.0f}, {true, 10, false, 0.1f}, {true, 0, true, 0.1f},
                          {true, -1, false, 0.5f},  {true, -1, true, 0.01f}};
    auto op = freshOperation();
    for (const Case& c : cases) {
        op->setHardEdges(c.hardEdges);
        op->setDrawCircleDiameter(c.diameter);
        op->setStampScaledDown(c.scaledDown);
        op->autoSetHardEdgeUniform();
        EXPECT_FLOAT_EQ(value(*op, "hardEdgesThreshold"), c.threshold)
            << "hard " << c.hardEdges << " diameter " << c.diameter << " scaled " << c.scaledDown;
    }
}

TEST_F(OperationUniformsTest, ContrastBecomesASlant)
{
    auto op = freshOperation();
    // At 0.5 the slant is tan((1 + 0.5) * 3.14159 / 4), about 2.414; at -0.5 it is 1 - 0.5 = 0.5,
    // where the tangent would give 0.414. The shortened pi matters: the full constant shifts the
    // result by about 7e-6, more than EXPECT_FLOAT_EQ accepts.
    for (const auto& [contrast, slant] : {std::pair{0.0f, 1.0f}, {0.5f, float(std::tan(1.5 * 3.14159 / 4))},
                                          {-0.5f, 0.5f}}) {
        op->setContrast(contrast);
        op->autoSetGeneralBrightnessContrastUniforms();
        EXPECT_FLOAT_EQ(value(*op, "contrastSlant"), slant) << "contrast " << contrast;
    }
}

TEST_F(OperationUniformsTest, InputColourComesFromPropertyThenParameterElseBlack)
{
    auto op = freshOperation();
    op->setParameterForName(QVariant::fromValue(TavColor(0.25, 0.5, 0.75, 1)), QStringLiteral("inputColor"));
    op->autoSetUniformColorForInputColor();
    EXPECT_EQ(colour(*op), (std::array<float, 3>{0.25f, 0.5f, 0.75f}));

    op->setInputColorPixel(TavColor(1, 0, 0.5, 1));
    op->autoSetUniformColorForInputColor();
    EXPECT_EQ(colour(*op), (std::array<float, 3>{1, 0, 0.5f}));

    // A red of -1 leaves the property unset and null empties the parameters, so neither source
    // remains. The program still holds 1, 0, 0.5 from the step before, so the zeros must really
    // have been sent.
    op->setInputColorPixel(TavColor(-1, 0, 0, 0));
    op->setParameters(nullptr);
    op->autoSetUniformColorForInputColor();
    EXPECT_EQ(colour(*op), (std::array<float, 3>{0, 0, 0}));
}

TEST(OperationBaseTest, ValuesScaleWithTheMipmapLevel)
{
    // Levels 0 and 1 both keep the full value, and each further level halves it. Level 5 means
    // four halvings: 8 / 16 = 0.5.
    for (const auto& [level, expected] : {std::pair{0, 8.0}, {1, 8.0}, {2, 4.0}, {3, 2.0}, {5, 0.5}})
        EXPECT_DOUBLE_EQ(TavOperation2::valueForMipmapLevel(8.0, level), expected) << "level " << level;
    EXPECT_EQ(TavOperation2::pointForMipmapLevel(TavPoint(6, -2), 2), TavPoint(3, -1));
}

TEST(OperationBaseTest, CopiesShareTheParameterDictionary)
{
    StorageJar jar;
    auto op = TavOperation2::createOperation<TavOperation2>();
    op->setName(QStringLiteral("Pack Operation"));
    op->setFiltering(GL_LINEAR);
    op->setGlBlending(true);
    op->setDontProcessPlainInput2(false);
    op->setInputStorage1(jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(4, 4), std::nullopt, 5)));
    op->setParameterForName(1, QStringLiteral("radius"));

    auto copy = op->copyWithZone();
    EXPECT_EQ(copy->name(), QStringLiteral("Pack Operation"));
    EXPECT_EQ(copy->filtering(), GL_LINEAR);
    EXPECT_TRUE(copy->glBlending());
    EXPECT_FALSE(copy->dontProcessPlainInput2());
    EXPECT_EQ(copy->inputStorage1(), op->inputStorage1());

    // Written through the copy and read through the original, which works only if both hold the
    // same dictionary.
    copy->setParameterForName(2, QStringLiteral("phase"));
    EXPECT_EQ(op->parameters().value(QStringLiteral("phase")).toInt(), 2);
    // null empties the shared dictionary rather than dropping it.
    op->setParameters(nullptr);
    EXPECT_TRUE(copy->parameters().isEmpty());
    // A new dictionary is adopted by this operation alone.
    op->setParameters(std::make_shared<QVariantMap>(QVariantMap{{QStringLiteral("radius"), 3}}));
    EXPECT_TRUE(copy->parameters().isEmpty());
}

TEST(OperationBaseTest, CopiesAreOfTheSameClass)
{
    auto op = ShaderOperation::withFragmentShader(kUniformShader);
    auto copy = op->copyWithZone();
    EXPECT_NE(std::dynamic_pointer_cast<ShaderOperation>(copy), nullptr);
    EXPECT_EQ(copy->gpuProgram(), op->gpuProgram());
}

TEST(OperationBaseTest, OperationsAreMadeByName)
{
    auto op = TavOperationRegistry::createOperationWithName(QStringLiteral("TavOperation2"));
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->className(), QStringLiteral("TavOperation2"));
    EXPECT_EQ(op->name(), QStringLiteral("Default Operation"));
    EXPECT_EQ(TavOperationRegistry::createOperationWithName(QStringLiteral("TavNoSuchOperation")), nullptr);
    EXPECT_FALSE(TavOperationRegistry::registerOperation<TavOperation2>(QStringLiteral("TavOperation2")));
}

TEST(OperationBaseTest, CpuPathWithoutAKernelIsUnimplemented)
{
    auto op = TavOperation2::createOperation<TavOperation2>();
    try {
        // The base class has no kernel of its own, so process ends in a processCPU that throws.
        // FAIL is reached only if nothing was thrown.
        op->process();
        FAIL() << "expected TavUnimplemented";
    } catch (const TavUnimplemented& e) {
        EXPECT_EQ(e.name(), "Unimplemented method");
        EXPECT_STREQ(e.reason(), "processCPU: in TavOperation2");
    }
}

TEST(OperationBaseTest, UniformDeclarationsFollowTheOperation)
{
    auto op = TavOperation2::createOperation<TavOperation2>();
    op->addTextureUniforms();
    EXPECT_EQ(op->uniforms().size(), 17);  // "phase" only for multi-pass operations
    EXPECT_EQ(op->uniforms().last(), QStringLiteral("randomSeed"));
    op->addDrawCircleUniforms();
    EXPECT_EQ(op->uniforms().size(), 27);
    // addUniform appends without looking for an existing entry, so a repeated name is listed
    // twice.
    op->addUniform(QStringLiteral("randomSeed"));
    EXPECT_EQ(op->uniforms().count(QStringLiteral("randomSeed")), 2);
}
