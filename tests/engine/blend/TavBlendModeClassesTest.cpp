// Blend mode numbers to operation classes, and the shaders every blend operation builds.

#include "engine/gpu/TavBlendDissolveOperation.h"
#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavFullBlendDissolveOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"


#include <gtest/gtest.h>

#include <typeinfo>

namespace {

// Decides whether the FETCH shader variant can be compiled on this device. The query goes to the
// GPU context, so the answer can differ from one machine to the next.
bool deviceHasFetch()
{
    return TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
}

void expectCompilesAndLinks(const QString& vertex, const QString& fragment, bool reads, const std::string& what)
{
    // The same fragment source becomes one of two variants here, depending on whether it may read
    // the framebuffer.
    const QString prepared = TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(fragment, reads);
    auto program = TavGPUContext::sharedContext().programForVertexShaderFragmentShader(vertex, prepared);
    // A program that is already initialized is used as it is. Otherwise the attribute names are
    // added before link, because in OpenGL a location binding only takes effect at the next link.
    if (!program->initialized()) {
        for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
            program->addAttribute(QLatin1String(attribute));
        program->link();
    }
    EXPECT_TRUE(program->initialized()) << what << (reads ? ", FETCH" : ", NOTFETCH") << " variant:\n"
                                        << program->infoLog().toStdString();
}

}  // namespace

TEST(BlendModeClasses, ModeNumbersPickTheirClasses)
{
    struct Case {
        int64_t mode;
        // type_info can't be copied, so the table holds references. They stay valid because the
        // objects behind typeid live as long as the program.
        const std::type_info& painting;
        const std::type_info& layer;
    };
    // Modes 28 to 34, 1000 and -1 must fall back to the Normal classes. The cast to uint64_t turns
    // -1 into 18446744073709551615, so the lookup also has to cope with the largest possible
    // number.
    const Case cases[] = {
        {0, typeid(TavBlendPigmentOperation), typeid(TavFullBlendPigmentOperation)},
        {1, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {2, typeid(TavBlendDissolveOperation), typeid(TavFullBlendDissolveOperation)},
        {17, typeid(TavBlendLinearLightOperation), typeid(TavFullBlendLinearLightOperation)},
        {27, typeid(TavBlendLuminosityOperation), typeid(TavFullBlendLuminosityOperation)},
        {28, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {29, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {30, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {31, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {32, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {33, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {34, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {1000, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
        {-1, typeid(TavBlendNormalOperation), typeid(TavFullBlendNormalOperation)},
    };
    for (const Case& c : cases) {
        // The lookup returns something callable, and the trailing parentheses call it to make the
        // operation.
        const auto painting = TavBlendOperationClassForMode(uint64_t(c.mode))();
        const auto layer = TavFullBlendOperationClassForMode(uint64_t(c.mode))();
        // Dereferencing makes typeid report the dynamic type, so a subclass of the expected class
        // would fail too.
        EXPECT_EQ(typeid(*painting), c.painting) << "mode " << c.mode;
        EXPECT_EQ(typeid(*layer), c.layer) << "mode " << c.mode;
        EXPECT_TRUE(painting->isUsable() && layer->isUsable()) << "mode " << c.mode;
    }
    // The registry must find these classes by their text names. ASSERT_TRUE ends the test on a
    // null result, before isUsable would dereference it.
    for (const char* name : {"TavBlendLinearLightOperation", "TavBlendDissolveOperation", "TavFullBlendPigmentOperation",
                             "TavFullBlendDissolveOperation", "TavFullBlendMergeOperation"}) {
        const auto op = TavOperationRegistry::createOperationWithName(QLatin1String(name));
        ASSERT_TRUE(op) << name;
        EXPECT_TRUE(op->isUsable()) << name;
    }
    EXPECT_EQ(typeid(*TavOperationRegistry::createOperationWithName(QStringLiteral("TavFullBlendLinearLightOperation"))),
              typeid(TavFullBlendLinearLightOperation));
}

// Every blend shader, with every formula, compiles and links whether or not the framebuffer
// can be read.
TEST(BlendModeClasses, EveryBlendShaderCompilesAndLinksInBothVariants)
{
    // The variant without framebuffer reads is tested on every device, the other only where the
    // extension exists.
    std::vector<bool> variants = {false};
    if (deviceHasFetch()) variants.push_back(true);
    const QString& twoInputs = TavOperation2::twoInputVertexShader();
    for (bool reads : variants) {
        // Each formula is put into both shader files, so a formula that breaks in only one of them
        // is still caught, and the message names file and mode.
        for (const char* file : {"TavBlendOperation.glsl", "TavFullBlendOperation.glsl"})
            for (int mode = 0; mode < kBlendModePassThrough; ++mode)
                expectCompilesAndLinks(
                    twoInputs,
                    TavBlendFormulas::shaderWithFormula(TavShaderResource::text(file), TavBlendFormulas::formulaForMode(mode)),
                    reads, std::string(file) + " with the formula of mode " + std::to_string(mode));
        for (const char* file : {"TavBlendDissolveOperation.glsl", "TavFullBlendMergeOperation.glsl",
                                 "TavEffectFinalBlendOperation.glsl"})
            expectCompilesAndLinks(twoInputs, TavShaderResource::text(file), reads, file);
        // This shader has one input, so it is linked with the one-input vertex shader.
        expectCompilesAndLinks(TavOperation2::vertexShader(),
                               TavShaderResource::text("TavFullBlendSingleInputOperation.glsl"), reads,
                               "TavFullBlendSingleInputOperation.glsl");
    }
    // GTEST_SKIP returns from the test, so it comes last, after the NOTFETCH checks have run. A
    // failure among those still counts as a failure.
    if (!deviceHasFetch()) GTEST_SKIP() << "the FETCH variant needs GL_EXT_shader_framebuffer_fetch";
}

