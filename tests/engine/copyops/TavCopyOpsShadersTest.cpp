/*
 * Builds a GL program from the fragment shader of each listed operation and creates the same
 * operations by name through the registry, so that a broken shader or a missing registration is
 * reported under its name. One list of names drives both checks: shaderOf turns a name into shader
 * text, prepareFragmentShaderFrameStorageReadsAllowed makes the variant with or without
 * framebuffer reads, and links compiles and links it. The framebuffer-fetch variants are tried
 * only where the device has the extension.
 */
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

namespace {

// Each entry serves both as a registry name and, apart from the exceptions handled below, as the
// base name of a .glsl file. An operation added here is covered by both tests.
const char* const kOperations[] = {"TavSumAndClipMergeOperation",
                                   "TavSumMergeOperation",
                                   "TavAverageMergeOperation",
                                   "TavDissolveMergeOperation",
                                   "TavPassthroughOperation",
                                   "TavPassthroughDissolveOperation",
                                   "TavMaskOperation",
                                   "TavMaskInvertedOperation",
                                   "TavMaskSwappedOperation",
                                   "TavMaskTopOperation",
                                   "TavMaskMonoOperation",
                                   "TavMaskMonoInvertedOperation",
                                   "TavRedMaskMonoOperation",
                                   "TavLayerFinalMaskOperation",
                                   "TavCopyOperation",
                                   "TavCopyPackOperation",
                                   "TavCopyInput2Operation",
                                   "TavCopyAndPremultiplyOperation",
                                   "TavCopyAndDemultiplyOperation",
                                   "TavFillOperation",
                                   "TavFillAndPackOperation",
                                   "TavMakeOpaqueOperation",
                                   "TavConvertOne8ToRGBAOperation",
                                   "TavConvertRGBAToOne8Operation",
                                   "TavInvertMonoOperation",
                                   "TavHardEdgeMonoOperation",
                                   "TavMatchColorProfileOperation",
                                   "TavGradientOperation",
                                   "TavPatternOperation",
                                   "TavClearOperation",
                                   "TavEffectInnerFinalizeOperation",
                                   "TavEffectOuterFinalizeOperation"};

// The fragment shader an operation of the list runs: its own file, or for the swapped mask the
// mask's with its define.
QString shaderOf(const char* name)
{
    // The define is put in front because the preprocessor applies it only to the text after it.
    if (QLatin1String(name) == QLatin1String("TavMaskSwappedOperation"))
        return QStringLiteral("#define MASK_SWAPPED\n") + TavShaderResource::text("TavMaskOperation.glsl");
    // The temporary byte array lives until the end of the full expression, so the pointer from
    // constData() is valid during the call.
    return TavShaderResource::text((QLatin1String(name) + QStringLiteral(".glsl")).toUtf8().constData());
}

// Pairs the fragment shader with the shared two-input vertex shader. A failure records the info
// log here, and the caller's own expectation adds the operation's name.
bool links(const QString& fragment)
{
    auto program = TavGPUProgram::createWithVertexShaderStringFragmentShaderString(
        TavOperation2::twoInputVertexShader(), fragment);
    // The attributes are added before link(), since GL applies a bound attribute location only at
    // the next link.
    for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
        program->addAttribute(QLatin1String(attribute));
    const bool linked = program->link();
    EXPECT_TRUE(linked) << program->infoLog().toStdString();
    return linked;
}

}  // namespace

TEST(CopyOpsShadersTest, EveryShaderLinksWithAndWithoutFramebufferFetch)
{
    // GL calls need a current context, so this comes before the extension query and the first
    // program.
    TavGPUContext::sharedContext().useAsCurrentContext();
    const bool fetch =
        TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
    for (const char* name : kOperations) {
        if (QLatin1String(name) == QLatin1String("TavCopyOperation")) continue;  // the standard pass-through shader
        const QString source = shaderOf(name);
        EXPECT_TRUE(links(TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, false))) << name;
        if (fetch) {
            EXPECT_TRUE(links(TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, true))) << name;
        }
    }
    // Skipping comes last, after the plain variants have been checked, and failures recorded above
    // still fail the test. The skip keeps a run without the extension from looking like full
    // coverage.
    if (!fetch) GTEST_SKIP() << "no framebuffer fetch here: only the plain variants were linked";
}

TEST(CopyOpsShadersTest, EveryOperationIsMadeByNameWithAUsableProgram)
{
    for (const char* name : kOperations) {
        auto op = TavOperationRegistry::createOperationWithName(QLatin1String(name));
        // Stops the test on a null operation, because the next line dereferences it.
        ASSERT_TRUE(op) << name;
        EXPECT_TRUE(op->gpuProgram() && op->isUsable()) << name;
    }
    // These two are registered like the others but have no GPU program, so they are kept out of
    // the shader list.
    for (const char* cpuOnly : {"TavMonoToColorOperation", "TavLoadBufferOperation"}) {
        auto op = TavOperationRegistry::createOperationWithName(QLatin1String(cpuOnly));
        ASSERT_TRUE(op) << cpuOnly;
        EXPECT_FALSE(op->gpuProgram()) << cpuOnly;
    }
}

TEST(CopyOpsShadersTest, MissingShaderFileIsReported)
{
    // A wrong name throws instead of yielding empty text, so a misspelt entry in the list cannot
    // pass unnoticed.
    EXPECT_THROW(TavShaderResource::text("NoSuchShader.glsl"), TavException);
}
