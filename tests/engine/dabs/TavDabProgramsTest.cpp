/*
 * Checks the dab passes as programs and as registered operations, apart from what they draw. One
 * table, programs(), names each pass with its inputs and uniforms, and all tests but the one on
 * flags loop over it. linkedProgram() builds a table entry's shader directly in the framebuffer
 * variant asked for, while the registry supplies the operation of the same name, so a pass has to
 * hold up both ways. What depends on the device is asked of the GPU context first.
 */
#include "DabTestSupport.h"

#include "engine/dabs/TavDabOperation.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

namespace {

struct Program {
    // Serves as registry key, as base of the shader's file name and as label in failure messages,
    // so it must match the registered name exactly.
    const char* name;
    // Selects the vertex shader that passes on a second texture coordinate. Auxiliary textures do
    // not count: the finalize pass reads inputImageTextureAux2 and still has one input.
    bool twoInputs;
    // Uniforms the program must use (names of the pass's tables, inputs and auto-setters). Half
    // packing is the identity here, so "unpackInput1" and "packOutput" may be optimised away.
    std::vector<const char*> uniforms;

    // The fetch twin runs the main dab's shader in its other variant, the one-component pass the
    // plain coverage shader with its switch on.
    std::string shaderFile() const
    {
        // The name is a plain character pointer; wrapping it in a string compares the text, where
        // == on two pointers would compare addresses.
        if (std::string(name) == "TavDrawMonoFetchOperation") return "TavDrawMonoOperation.glsl";
        if (std::string(name) == "TavDrawGLOneComponentOperation") return "TavDrawGLMonoOperation.glsl";
        return std::string(name) + ".glsl";
    }
    QString defines() const
    {
        // This text is put in front of the shader source, so it needs its closing newline to stay
        // a preprocessor line of its own.
        return std::string(name) == "TavDrawGLOneComponentOperation" ? QStringLiteral("#define DAB_ONE_COMPONENT true\n") : QString();
    }
};

// The tip uniforms, shared by the four passes that draw dabs. The pattern list serves the main
// dab, its fetch twin and both finalize passes; the last list serves the main dab and its twin
// alone.
const std::vector<const char*> kDrawCircle = {"drawTileOrigin", "drawCircleDiameter", "drawCircleCenter",
                                              "drawCircleHardness", "drawCircleEdgeSoftness", "drawCircleAngle",
                                              "drawCircleSqueeze", "drawCircleTiltScale", "drawCircleTiltAngle",
                                              "drawCircleRandomSeed", "gradation", "gradationAngle",
                                              "gradationCenter", "gradationLength", "hardEdgesThreshold",
                                              "inputImageTexture2", "inputAlpha"};
const std::vector<const char*> kPattern = {
    "inputImageTextureAux", "patternWidth", "patternHeight", "patternScale", "patternAngle", "patternBrightness",
    "patternContrastSlant", "patternOpacity", "patternInvert", "patternBlending", "patternOffset", "patternEmboss",
    "tileOriginXDocSpace", "tileOriginYDocSpace", "tileSizeDocSpace"};
const std::vector<const char*> kAux = {
    "inputImageTextureAux3", "auxMode", "rotatingAngle", "movementVector", "stampLocation", "auxStampAngle",
    "auxSize", "auxScale", "auxTextureRatio", "auxOffset", "auxBlending", "auxFlow", "auxJitterCount",
    "moreAuxData1", "moreAuxData2", "moreAuxData3", "moreAuxData4", "moreAuxData5", "moreAuxData6",
    "moreAuxData7", "moreAuxData8", "moreAuxData9"};

// Appends the lists in the order given and keeps duplicates; a name listed twice would merely be
// looked up twice. The entries point to string literals, so copying the pointers raises no
// question of lifetime.
std::vector<const char*> joined(std::initializer_list<std::vector<const char*>> parts)
{
    std::vector<const char*> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

const std::vector<Program>& programs()
{
    // Built on the first call and shared by all tests from then on. A pass added here is at once
    // linked, looked up in the registry, checked for framebuffer reads and expected to refuse a
    // CPU pass.
    static const std::vector<Program> list = {
        {"TavDrawMonoOperation", true,
         joined({kDrawCircle, kPattern, kAux,
                 {"stampSize", "maxAlpha", "glazing", "inputColor", "applyInputColor", "blendEachStamp", "blendMode",
                  "brightness", "contrastSlant", "patternOverrideStampBriCon", "emboss"}})},
        {"TavDrawMonoFetchOperation", true,
         joined({kDrawCircle, kPattern, kAux,
                 {"stampSize", "maxAlpha", "glazing", "inputColor", "applyInputColor", "blendEachStamp", "blendMode",
                  "brightness", "contrastSlant", "patternOverrideStampBriCon", "emboss"}})},
        {"TavDrawGLMonoOperation", true, kDrawCircle},
        {"TavDrawGLOneComponentOperation", true, kDrawCircle},
        {"TavDrawFinalizeOperation", false,
         joined({kPattern,
                 {"inputImageTexture", "inputImageTextureAux2", "wet", "applyInputColor", "inputColor",
                  "ditherStrength", "ditherSeed"}})},
        {"TavDrawFinalizeDoubleBrushOperation", true,
         joined({kPattern,
                 {"inputImageTexture", "inputImageTexture2", "inputImageTextureAux2", "wet", "blending", "emboss",
                  "applyInputColor", "inputColor"}})},
        {"TavEraserMergeOperation", true,
         {"inputImageTexture", "inputImageTexture2", "inputAlpha", "lockAlpha", "paintBlack", "hardEdges"}},
        {"TavDodgeBurnMergeOperation", true,
         {"inputImageTexture", "inputImageTexture2", "inputAlpha", "adjustMode", "protectColors"}},
        {"TavSpongeMergeOperation", true, {"inputImageTexture", "inputImageTexture2", "inputAlpha", "spongeMode"}},
        {"TavDrawBlurSharpenOperation", true,
         {"inputImageTexture", "inputImageTexture2", "inputAlpha", "blurOrSharpen", "textureWidth", "textureHeight"}},
        {"TavBrushOutlineOperation", false, {"inputImageTexture", "textureWidth", "textureHeight"}},
    };
    return list;
}

std::shared_ptr<TavGPUProgram> linkedProgram(const Program& program, bool framebufferReads)
{
    const QString fragment = TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(
        program.defines() + TavDabOperation::fragmentShader(program.shaderFile().c_str()), framebufferReads);
    const QString& vertex = program.twoInputs ? TavOperation2::twoInputVertexShader() : TavOperation2::vertexShader();
    // The shared context may hand back a program that is already linked for this pair of sources,
    // hence the check before attributes are added and the program is linked.
    auto linked = TavGPUContext::sharedContext().programForVertexShaderFragmentShader(vertex, fragment);
    if (!linked->initialized()) {
        // The attributes are named before linking, because OpenGL applies attribute bindings only
        // when a program is linked.
        for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
            linked->addAttribute(QLatin1String(attribute));
        // The outcome is not looked at here. A failed link leaves the program uninitialized, which
        // the caller asserts together with the info log.
        linked->link();
    }
    return linked;
}

}  // namespace

// Every pass compiles and links in both framebuffer variants, and every uniform it is given is one
// the program uses.
TEST(DabProgramsTest, EveryPassLinksInBothVariantsAndUsesItsUniforms)
{
    std::vector<bool> variants = {false};
    // The fetch variant needs this extension to compile, so on a device without it only the plain
    // variant is tried.
    if (TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch")))
        variants.push_back(true);
    for (const Program& program : programs()) {
        for (bool reads : variants) {
            const auto linked = linkedProgram(program, reads);
            // Fatal, because uniform lookups in a program that did not link would only add
            // misleading failures.
            ASSERT_TRUE(linked->initialized()) << program.name << (reads ? " FETCH\n" : " NOTFETCH\n")
                                               << linked->infoLog().toStdString();
            // A GLSL compiler drops uniforms that do not affect the result, and these then have no
            // location. An index of 0 or more therefore shows that the name is both declared and
            // used.
            for (const char* uniform : program.uniforms)
                EXPECT_GE(linked->uniformIndex(QLatin1String(uniform)), 0) << program.name << ": " << uniform;
        }
        // Separate from the program linked above: this proves that the name is registered and that
        // the operation builds a usable program by itself.
        const auto operation = TavOperationRegistry::createOperationWithName(QLatin1String(program.name));
        ASSERT_TRUE(operation) << program.name;
        EXPECT_TRUE(operation->isUsable()) << program.name;
    }
}

TEST(DabProgramsTest, OnlyTheFetchTwinReadsTheFramebufferAndOnlyWhereTheDeviceCan)
{
    const bool device = TavGPUContext::deviceSupportsFramebufferReads();
    for (const Program& program : programs()) {
        const auto operation = TavOperationRegistry::createOperationWithName(QLatin1String(program.name));
        const bool fetchTwin = std::string(program.name) == "TavDrawMonoFetchOperation";
        EXPECT_EQ(operation->readsFramebuffer(), fetchTwin && device) << program.name;
        // The flag is compared with the shader text as well. gl_LastFragData is the built-in
        // through which a fragment shader reads the framebuffer under the fetch extension, so the
        // flag and the source cannot drift apart unnoticed.
        EXPECT_EQ(operation->gpuProgram()->fragmentSource().contains(QStringLiteral("gl_LastFragData")),
                  fetchTwin && device)
            << program.name;
    }
}

TEST(DabProgramsTest, FlagsOfThePasses)
{
    // Returns a new operation on each call, so no line below depends on settings made by an
    // earlier one unless it keeps the object.
    const auto create = [](const char* name) { return TavOperationRegistry::createOperationWithName(QLatin1String(name)); };
    EXPECT_TRUE(create("TavDrawGLMonoOperation")->glBlending());
    EXPECT_TRUE(create("TavDrawGLOneComponentOperation")->glBlending());
    EXPECT_FALSE(create("TavDrawMonoOperation")->glBlending());
    EXPECT_FALSE(create("TavEraserMergeOperation")->dontProcessPlainInput2());
    EXPECT_TRUE(create("TavDodgeBurnMergeOperation")->dontProcessPlainInput2());
    EXPECT_TRUE(create("TavDrawMonoOperation")->needsPigmentLUT());
    EXPECT_EQ(create("TavDrawFinalizeDoubleBrushOperation")->processingMode(), TavOperation2::kModeGPU);
    // The 3 x 3 filter reads one pixel beyond each side: the origin moves from (10, 20) to (9, 19)
    // and the size grows by two, from 30 x 40 to 32 x 42.
    EXPECT_EQ(create("TavDrawBlurSharpenOperation")->sourceRectFromRectInLevel(TavRect(10, 20, 30, 40), 1),
              TavRect(9, 19, 32, 42));

    auto dab = create("TavDrawMonoOperation");
    EXPECT_FALSE(dab->needsOutputStorageDetails());
    dab->setPatternWidth(8);
    EXPECT_TRUE(dab->needsOutputStorageDetails());
    // The pattern is switched off again, so that the next expectation rests on the aux mode alone.
    dab->setPatternWidth(0);
    dab->setAuxMode(2);
    EXPECT_TRUE(dab->needsOutputStorageDetails());

    auto fetch = create("TavDrawMonoFetchOperation");
    EXPECT_FALSE(fetch->packOutput());
    // Forcing packed output also commits the pass to a packed first input.
    fetch->setForcePackOutput(true);
    EXPECT_TRUE(fetch->packOutput());
    EXPECT_TRUE(fetch->needsPackedInput1());
}

// A pass asked for a CPU pass it has no form for (here: no flow, noise on, or no CPU form at all)
// fails, and the failure reaches the caller instead of a tile that silently kept its old pixels.
TEST(DabProgramsTest, ForcedCPUProcessingFailsLoudly)
{
    StorageJar jar;
    for (const Program& program : programs()) {
        const auto operation = TavOperationRegistry::createOperationWithName(QLatin1String(program.name));
        operation->setForceCPUProcessing(true);
        const auto output = dabtest::makeUniform(jar, 4, 4, 5, {0, 0, 0, 0});
        try {
            // No inputs are set, since the pass is expected to throw before it needs them. The
            // line after it is reached only if nothing was thrown, and it records a failure
            // without ending the loop, so the remaining passes are still tried.
            dabtest::runPass(*operation, output);
            ADD_FAILURE() << program.name << " returned from a CPU pass";
        } catch (const TavException& e) {
            // The name is compared so that an exception raised for another reason does not pass
            // for the refusal.
            EXPECT_EQ(e.name(), "No CPU path") << program.name;
        }
    }
}
