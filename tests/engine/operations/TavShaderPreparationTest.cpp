/*
 * Checks how fragment shader text is turned into text the device can compile, and how the
 * resulting programs are shared and used. The first tests compare prepared strings only: marked
 * sections are kept or cut, precision words removed and library placeholders filled in. The later
 * ones compile and link on the shared GPU context, in the variant that reads the framebuffer
 * directly and in the one that reads a texture. The last two cover program reuse and the need to
 * declare uniforms before the program is set.
 */
#include "OperationTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperation2.h"


#include <gtest/gtest.h>

using optest::ShaderOperation;

namespace {

QString prepare(const QString& source, bool reads)
{
    return TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, reads);
}

// Decides whether the FETCH variant can be compiled at all: its text starts with an #extension
// line marked require, which is a compile error on a device without the extension.
bool deviceHasFetch()
{
    return TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
}

// A blend-like shader using every library and both framebuffer variants.
const QString kEveryLibraryShader = QStringLiteral(R"(
_IOS_VERSION_ precision highp float; _IOS_VERSION_
_MAC_VERSION_ varying vec2 textureCoordinate; _MAC_VERSION_
varying vec2 textureCoordinate2;
uniform sampler2D inputImageTexture;
uniform sampler2D inputImageTexture2;
uniform float gradation;
uniform float gradationAngle;
uniform vec2 gradationCenter;
uniform float gradationLength;
uniform float hardEdgesThreshold;
uniform lowp float inputAlpha;
_HALFPACK_FUNCTIONS_
_PIGMENT_FUNCTIONS_
_FILTER_LOCATIONS_FUNCTIONS_
_DRAWCIRCLE_UNIFORMS_FUNCTIONS_
void main()
{
    mediump vec4 bottom;
    _FETCH_VERSION_ bottom = gl_LastFragData[0]; _FETCH_VERSION_
    _NOTFETCH_VERSION_ bottom = texture2D(inputImageTexture, textureCoordinate); _NOTFETCH_VERSION_
    vec4 top = halfUnpack(texture2D(inputImageTexture2, textureCoordinate2));
    vec3 mixed = pigment_mix(bottom.rgb, top.rgb, inputAlpha);
    vec4 sampled = filTexture2DInterpolatedAtLayerLocationNorm(inputImageTexture, textureCoordinate, 1)
                 + filTexture2DInterpolatedAtDocumentLocation(inputImageTexture, gl_FragCoord.xy)
                 + filTexture2DInterpolatedAtDocumentMipmap(inputImageTexture, gl_FragCoord.xy)
                 + filTexture2DAtDocumentLocationInt(inputImageTexture, filFragCoordToDocumentLocationInt(gl_FragCoord.xy))
                 + filTexture2DAtTextureCoordinateInt(inputImageTexture, filTextureCoordinateInt(textureCoordinate))
                 + filTexture2DAtDocumentMipmapInt(inputImageTexture, filTextureCoordinateToDocumentMipmapInt(textureCoordinate))
                 + filTexture2DAtLayerLocationNorm(inputImageTexture, filFragCoordToLayerLocationNorm(gl_FragCoord.xy), 0)
                 + filTexture2DAtDocumentLocation(inputImageTexture, filLayerLocationNormToDocumentLocation(textureCoordinate));
    float noise = filRandomFloat() + filRandomFloat2() + filRandomFloat3() + float(phase + imageWidth + imageHeight);
    float coverage = circleOrImageBrush(0.0) + circleOrImageBrush(1.5);
    gl_FragColor = halfPack(vec4(mixed * coverage, 1.0) + sampled * noise * 0.0001);
}
)");

// Compiles and links a prepared source the way the cache does, for one variant.
void expectCompilesAndLinks(const QString& vertex, const QString& fragment, bool reads)
{
    const QString prepared = prepare(fragment, reads);
    auto program = TavGPUContext::sharedContext().programForVertexShaderFragmentShader(vertex, prepared);
    // The context may return a program that was already linked for the same texts, and that one is
    // used as it is. A new one needs its attributes added before link, because GL applies
    // attribute locations only when linking.
    if (!program->initialized()) {
        for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
            program->addAttribute(QLatin1String(attribute));
        program->link();
    }
    // The prepared text is printed along with the log, since line numbers in the log refer to it
    // and not to the source passed in.
    EXPECT_TRUE(program->initialized()) << (reads ? "FETCH" : "NOTFETCH") << " variant:\n"
                                        << program->infoLog().toStdString() << "\n"
                                        << prepared.toStdString();
}

}  // namespace

TEST(ShaderPreparationTest, MobileSectionsGoAndDesktopMarkersAreDropped)
{
    EXPECT_EQ(prepare(QStringLiteral("A_IOS_VERSION_B_IOS_VERSION_C"), false), QStringLiteral("AC"));
    // Markers work in pairs, so the third one opens a section that is never closed, and everything
    // after it is dropped: D is lost while C, between two sections, stays.
    EXPECT_EQ(prepare(QStringLiteral("A_IOS_VERSION_B_IOS_VERSION_C_IOS_VERSION_D"), false), QStringLiteral("AC"));
    EXPECT_EQ(prepare(QStringLiteral("A_MAC_VERSION_B_MAC_VERSION_C"), false), QStringLiteral("ABC"));
    EXPECT_EQ(prepare(QStringLiteral("no markers at all"), false), QStringLiteral("no markers at all"));
}

TEST(ShaderPreparationTest, FramebufferSectionsFollowTheVariant)
{
    const QString source = QStringLiteral("X _FETCH_VERSION_fetch_FETCH_VERSION_ _NOTFETCH_VERSION_read_NOTFETCH_VERSION_ Y");
    const QString withReads = prepare(source, true);
    // The directive has to be at the very start, as GLSL wants #extension before any other code.
    EXPECT_TRUE(withReads.startsWith(QStringLiteral("#extension GL_EXT_shader_framebuffer_fetch : require\n")));
    EXPECT_TRUE(withReads.contains(QStringLiteral("fetch")));
    EXPECT_FALSE(withReads.contains(QStringLiteral("read")));
    EXPECT_FALSE(withReads.contains(QStringLiteral("_VERSION_")));

    const QString withoutReads = prepare(source, false);
    EXPECT_FALSE(withoutReads.contains(QStringLiteral("#extension")));
    EXPECT_FALSE(withoutReads.contains(QStringLiteral("fetch")));
    // The cut section leaves the spaces on both sides of it, hence two spaces between X and read.
    EXPECT_EQ(withoutReads, QStringLiteral("X  read Y"));
}

TEST(ShaderPreparationTest, PrecisionStatementsAndQualifiersAreRemoved)
{
    const QString prepared =
        prepare(QStringLiteral("precision mediump float; uniform highp float a; varying lowp vec2 b; mediump float c; ;"
                               " _PIGMENT_FUNCTIONS_ _FILTER_LOCATIONS_FUNCTIONS_ _DRAWCIRCLE_UNIFORMS_FUNCTIONS_"),
                false);
    // The placeholders in the source are replaced by library code, so this search also covers
    // precision words that the libraries bring in. The "; ;" entry checks that the stray empty
    // statement is gone too.
    for (const char* word : {"highp", "lowp", "mediump", "precision", "; ;", "_FUNCTIONS_"})
        EXPECT_FALSE(prepared.contains(QLatin1String(word))) << word;
    // Only the qualifier word is removed, not the space after it, which leaves two spaces.
    EXPECT_TRUE(prepared.contains(QStringLiteral("uniform  float a;")));
    // Comments and names that merely contain the words are not statements or qualifiers.
    const QString lookalikes = QStringLiteral("// single-precision rounding; kept\nconst float highpass = 1.0;");
    EXPECT_EQ(prepare(lookalikes, false), lookalikes);
    EXPECT_TRUE(prepared.contains(QStringLiteral("circleOrImageBrush")));
    EXPECT_TRUE(prepared.contains(QStringLiteral("filTexture2DAtTextureCoordinateInt")));
    EXPECT_TRUE(prepared.contains(QStringLiteral("pigment_mix")));
    // Both functions return their argument, so calls to halfPack and halfUnpack in a shader change
    // nothing here.
    EXPECT_EQ(prepare(QStringLiteral("_HALFPACK_FUNCTIONS_"), false),
              QStringLiteral("vec4 halfPack(vec4 p) { return p; } vec4 halfUnpack(vec4 p) { return p; }"));
}

// Every shader text the engine itself can prepare compiles and links, in both variants.
TEST(ShaderPreparationTest, EveryEngineShaderCompilesAndLinksInBothVariants)
{
    // The NOTFETCH variant is tested on any device, the FETCH variant only where its required
    // extension exists.
    std::vector<bool> variants = {false};
    if (deviceHasFetch()) variants.push_back(true);
    for (bool reads : variants) {
        expectCompilesAndLinks(TavOperation2::vertexShader(), TavOperation2::passthroughFragmentShader(), reads);
        expectCompilesAndLinks(TavOperation2::twoInputVertexShader(), TavOperation2::passthroughFragmentShader(),
                               reads);
        // This shader reads textureCoordinate2, so it needs the two-input vertex shader: a varying
        // the vertex stage does not declare would fail at link time.
        expectCompilesAndLinks(TavOperation2::twoInputVertexShader(), kEveryLibraryShader, reads);
    }
    // Comes last so that the NOTFETCH variant has been checked by now; the skip only records that
    // the other one was not.
    if (!deviceHasFetch()) GTEST_SKIP() << "the FETCH variant needs GL_EXT_shader_framebuffer_fetch";
}

TEST(ShaderPreparationTest, FetchVariantNeedsDeviceSupportAndTheOperationsConsent)
{
    auto declining = ShaderOperation::withFragmentShader(kEveryLibraryShader, true);
    EXPECT_FALSE(declining->gpuProgram()->fragmentSource().contains(QStringLiteral("gl_LastFragData")));

    // Created without a shader so that framebuffer reads can be allowed before the program is set.
    // The variant is already visible in the program's source right after that call.
    auto op = TavOperation2::createOperation<ShaderOperation>();
    op->setAllowFramebufferRead(true);
    op->setGPUProgramWithVertexShaderFragmentShader(TavOperation2::twoInputVertexShader(), kEveryLibraryShader);
    const QString& fragment = op->gpuProgram()->fragmentSource();
    // Compared with the device's answer and not with true, so the test holds on devices with and
    // without framebuffer reads.
    EXPECT_EQ(fragment.contains(QStringLiteral("gl_LastFragData")), TavGPUContext::deviceSupportsFramebufferReads());
    EXPECT_EQ(fragment.startsWith(QStringLiteral("#extension")), TavGPUContext::deviceSupportsFramebufferReads());
    EXPECT_TRUE(op->isUsable());
}

TEST(ShaderPreparationTest, OperationsOfOneShaderShareOneLinkedProgram)
{
    const QString fragment = QStringLiteral("varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; "
                                            "void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate).bgra; }");
    auto first = ShaderOperation::withFragmentShader(fragment);
    ASSERT_TRUE(first->gpuProgram()->initialized());
    // Attribute locations are fixed before linking, in declaration order.
    EXPECT_EQ(first->getAttribute(QStringLiteral("position")), 0);
    EXPECT_EQ(first->getAttribute(QStringLiteral("inputTextureCoordinate")), 1);
    EXPECT_EQ(first->getAttribute(QStringLiteral("inputTextureCoordinate2")), 2);
    auto& gl = TavGPUContext::sharedContext().gl();
    // Asks GL itself. The checks above show only the indexes the operation reports; these show
    // that the linked program really uses them.
    EXPECT_EQ(gl.glGetAttribLocation(first->gpuProgram()->program(), "position"), 0);
    EXPECT_EQ(gl.glGetAttribLocation(first->gpuProgram()->program(), "inputTextureCoordinate"), 1);

    auto second = ShaderOperation::withFragmentShader(fragment);
    EXPECT_EQ(second->gpuProgram(), first->gpuProgram());
    EXPECT_EQ(second->gpuProgram()->fragmentShader(), 0u);  // linked once: its shaders are gone
}

TEST(ShaderPreparationTest, UniformDeclaredAfterSetUpCannotBeSetByName)
{
    const QString fragment = QStringLiteral("uniform float early; uniform float late; "
                                            "void main() { gl_FragColor = vec4(early, late, 0.0, 1.0); }");
    auto op = TavOperation2::createOperation<ShaderOperation>();
    op->addUniform(QStringLiteral("early"));
    op->setGPUProgramWithFragmentShader(fragment);
    // Declared too late: the program is already set, so setting this uniform by name has no
    // effect. The shader does use late, so the 0 read back is the value GL gives uniforms at link
    // time and not the sign of a missing uniform.
    op->addUniform(QStringLiteral("late"));
    op->activate();
    op->setUniformFloatForName(0.25f, QStringLiteral("early"));
    op->setUniformFloatForName(0.75f, QStringLiteral("late"));
    EXPECT_FLOAT_EQ(optest::uniformValue(*op->gpuProgram(), "early"), 0.25f);
    EXPECT_FLOAT_EQ(optest::uniformValue(*op->gpuProgram(), "late"), 0.0f);
}

