// What every kernel declares: its uniforms in order, its registration by class name, a program
// that links in both framebuffer-fetch variants (none for CPU kernels), and the absent-value rule
// of its parameters.

#include "KernelTestSupport.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavGPUProgram.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavBoxBlurOperation.h"
#include "engine/filters/blur/TavGaussianBlurFastOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "platform/TavException.h"

#include <typeinfo>

// A kernel with neither a program nor a CPU path (outside the anonymous namespace, so that its
// class name is plain).
class KernelWithoutAnyPath : public TavOperation2 {
protected:
    // createOperation<KernelWithoutAnyPath>() is called as a member of TavOperation2, so this
    // friendship is what lets the base reach the protected constructor below.
    friend class TavOperation2;
    KernelWithoutAnyPath() = default;
};

namespace {

using namespace kerneltest;

// Every kernel of the image-processing kernels, by the name it registers; kernels added later
// add their names here. CPU kernels are listed with cpu = true.
struct ListedKernel {
    // One string serves three purposes: the key looked up in the registry, the className()
    // expected back, and, with ".glsl" appended, the name of the shader resource. A kernel passes
    // only if all three agree.
    const char* name;
    // True expects gpuProgram() to be null and skips the shader checks; false expects a usable
    // program and a shader source that links.
    bool cpu;
};
// The test below walks this table and not the registry, so a kernel is checked only once its name
// stands here.
const ListedKernel kKernels[] = {
    {"Tav1pxBlurOperation", false},
    {"TavBoxBlurOperation", false},
    {"TavBoxBlurFastOperation", false},
    {"TavBumpmapOperation", false},
    {"TavCheckerboardOperation", false},
    {"TavCloudsOperation", false},
    {"TavDiffuseOperation", false},
    {"TavEdgeDetectOperation", false},
    {"TavEmbossOperation", false},
    {"TavGaussianBlurOperation", false},
    {"TavGaussianBlurFastOperation", false},
    {"TavHalftoneOperation", false},
    {"TavHighPassOperation", false},
    {"TavInvertOperation", false},
    {"TavLightingOperation", false},
    {"TavMedianOperation", true},
    {"TavOffsetOperation", false},
    {"TavPixelizeOperation", false},
    {"TavPolarCoordinatesOperation", true},
    {"TavSeamlessPatternOperation", true},
    {"TavSharpenOperation", false},
    {"TavStripesOperation", false},
    {"TavSurfaceBlurOperation", false},
    {"TavUnsharpMaskOperation", false},
    {"TavVignetteOperation", false},
    {"TavWindOperation", false},
};

// Builds a throwaway program from the shared two-input vertex shader and the given fragment
// source, prepared with or without framebuffer fetch. It needs a current GPU context, which the
// caller sets up. A failed link is recorded without ending the test, so the other variant and the
// remaining kernels still get their turn.
bool linksWithFetch(const QString& source, bool fetch)
{
    auto program = TavGPUProgram::createWithVertexShaderStringFragmentShaderString(
        TavOperation2::twoInputVertexShader(), TavOperation2::prepareFragmentShaderFrameStorageReadsAllowed(source, fetch));
    // OpenGL applies attribute bindings at link time, so the names are added before link().
    for (const char* attribute : {"position", "inputTextureCoordinate", "inputTextureCoordinate2"})
        program->addAttribute(QLatin1String(attribute));
    const bool linked = program->link();
    // The streamed part of an expectation is evaluated only when it fails, so the log is fetched
    // just for a program that did not link.
    EXPECT_TRUE(linked) << program->infoLog().toStdString();
    return linked;
}

TEST(KernelDeclarationsTest, EveryListedKernelIsMadeByNameWithAProgramThatLinksInBothVariants)
{
    // OpenGL calls act on the context current in this thread, so this comes before the extension
    // query and before any program is built.
    TavGPUContext::sharedContext().useAsCurrentContext();
    // The variant without fetch is linked on every device; the one with fetch only where the
    // driver reports the extension, since a shader that requires an unsupported extension does not
    // compile.
    const bool fetch = TavGPUContext::deviceSupportsOpenGLESExtension(QStringLiteral("GL_EXT_shader_framebuffer_fetch"));
    for (const ListedKernel& listed : kKernels) {
        SCOPED_TRACE(listed.name);
        const auto kernel = TavOperationRegistry::createOperationWithName(QLatin1String(listed.name));
        // This ends the whole test, not just this round of the loop, because the lines after it
        // dereference the kernel.
        ASSERT_TRUE(kernel);
        EXPECT_EQ(kernel->className(), QLatin1String(listed.name));
        if (listed.cpu) {
            // A CPU kernel is done here: it has no program to query, and no shader source is
            // looked up for it.
            EXPECT_FALSE(kernel->gpuProgram());
            continue;
        }
        // The program is tested first, so isUsable() is asked only of a kernel that has one.
        EXPECT_TRUE(kernel->gpuProgram() && kernel->isUsable());
        // The temporary byte array behind constData() lives until the end of this full expression,
        // so the pointer stays valid during the call; kept in a variable for later use it would
        // dangle.
        const QString source = TavShaderResource::text((QLatin1String(listed.name) + QStringLiteral(".glsl")).toUtf8().constData());
        EXPECT_TRUE(linksWithFetch(source, false));
        if (fetch) {
            EXPECT_TRUE(linksWithFetch(source, true));
        }
    }
}

TEST(KernelDeclarationsTest, UniformsAreDeclaredInTheirOrder)
{
    // The common beginning of many of the lists below. "phase" has to stay last, because onePhase
    // is made by cutting off the final entry: 18 names here, 17 there.
    const QStringList tileGeometry = {"textureWidth", "textureHeight", "imageWidth", "imageHeight",
                                      "tileOriginXDocSpace", "tileOriginYDocSpace", "textureWidthDocSpace",
                                      "textureHeightDocSpace", "inputTileOriginXDocSpace", "inputTileOriginYDocSpace",
                                      "inputTextureWidthDocSpace", "inputTextureHeightDocSpace", "layerWidth",
                                      "layerHeight", "layerOriginX", "layerOriginY", "randomSeed", "phase"};
    // One-phase kernels declare no "phase".
    const QStringList onePhase = tileGeometry.mid(0, tileGeometry.size() - 1);
    // Each list is compared with as many names from the start of the kernel's uniforms. A missing,
    // renamed or swapped name within that length fails, and so does a kernel that declares fewer;
    // names beyond it are not looked at. A list may therefore stop early, but it cannot leave out
    // a name in the middle.
    const struct {
        const char* kernel;
        QStringList uniforms;
    } cases[] = {
        {"TavBoxBlurOperation", {"textureWidth", "textureHeight", "radius", "phase", "loopStep", "unpackInput1"}},
        {"TavBoxBlurFastOperation", tileGeometry + QStringList{"radius", "unpackInput1", "highestQuality"}},
        {"TavSurfaceBlurOperation", {"textureWidth", "textureHeight", "radius", "threshold", "step"}},
        {"TavGaussianBlurOperation",
         {"textureWidth", "textureHeight", "radius", "hardness", "invertAlpha", "phase", "curveLength", "curveSum"}},
        {"TavGaussianBlurFastOperation",
         tileGeometry + QStringList{"radius", "hardness", "invertAlpha", "curveLength", "curveSum", "highestQuality"}},
        {"TavSharpenOperation", {"textureWidth", "textureHeight", "strength"}},
        {"TavUnsharpMaskOperation", tileGeometry + QStringList{"amount", "threshold", "curveLength", "curveSum"}},
        {"TavHighPassOperation", tileGeometry + QStringList{"amount", "curveLength", "curveSum"}},
        {"TavEdgeDetectOperation", tileGeometry + QStringList{"curveLength", "curveSum", "amount", "threshold", "colorMode", "black"}},
        {"TavTwirlOperation", onePhase + QStringList{"center", "angle", "proportional", "interpolation", "scale", "twirlWidth", "twirlHeight"}},
        {"TavPinchOperation", onePhase + QStringList{"center", "amount", "proportional", "interpolation", "scale", "pinchWidth", "pinchHeight"}},
        {"TavCircleWavesOperation", onePhase + QStringList{"center", "angle", "count", "proportional", "interpolation", "scale",
                                                           "circleWavesWidth", "circleWavesHeight"}},
        {"TavOffsetOperation", onePhase + QStringList{"offsetX", "offsetY"}},
        {"TavDiffuseOperation", onePhase + QStringList{"amount"}},
        {"TavEmbossOperation", onePhase + QStringList{"angle", "height", "amount", "color"}},
        {"TavBumpmapOperation", onePhase + QStringList{"angle", "height", "amount"}},
        {"TavWindOperation", tileGeometry + QStringList{"lengthParam", "angle", "dark", "forceNearest", "mode", "center"}},
        {"TavHalftoneOperation", onePhase + QStringList{"size", "color", "angle", "transparent", "keepAlpha", "lines", "hardEdges", "brightness"}},
        {"TavPixelizeOperation", tileGeometry + QStringList{"mipmapSize", "ratio"}},
        {"TavLightingOperation", onePhase + QStringList{"ambient", "ambientColor", "emboss", "embossSource", "enabled1", "type1", "intensity1",
                                                        "hotspot1", "center1", "size1", "angle1", "color1", "enabled2", "type2"}},
        {"TavCloudsOperation", onePhase + QStringList{"size", "ratio", "turbulence", "colors", "seamless", "octaves", "brightness", "contrast",
                                                      "details", "blending"}},
        {"TavStripesOperation", onePhase + QStringList{"angle", "thickness", "spacing", "stripeOpacity", "color", "origin"}},
        {"TavCheckerboardOperation", onePhase + QStringList{"size", "checkerboardOpacity", "color", "checkerboardOpacity2", "color2", "invert", "origin"}},
        {"TavVignetteOperation", onePhase + QStringList{"radius", "hardness", "vignetteOpacity", "proportional", "color", "center",
                                                        "vignetteWidth", "vignetteHeight"}},
    };
    // The program set-up appends the sampler names after the kernel's own.
    for (const auto& c : cases) EXPECT_EQ(kernelNamed(c.kernel)->uniforms().mid(0, c.uniforms.size()), c.uniforms) << c.kernel;
}

TEST(KernelDeclarationsTest, AbsentParametersReadTheirZeroValues)
{
    for (const char* name : {"TavBoxBlurOperation", "TavBoxBlurFastOperation", "TavGaussianBlurOperation",
                             "TavGaussianBlurFastOperation", "TavMedianOperation"}) {
        SCOPED_TRACE(name);
        const Kernel kernel = kernelNamed(name);
        // The two Gaussian kernels declare a uniform of this name, yet contains() is still false
        // for them: declaring a uniform does not give the parameter a value.
        const QString absent = QStringLiteral("hardness");
        EXPECT_FALSE(TavOperationParameters::contains(*kernel, absent));
        // The float read is handed its fallback by the caller, while the int, bool and point reads
        // take none and must come to zero by themselves.
        EXPECT_EQ(TavOperationParameters::floatValue(*kernel, absent, 0.0f), 0.0f);
        EXPECT_EQ(TavOperationParameters::intValue(*kernel, absent), 0);
        EXPECT_FALSE(TavOperationParameters::boolValue(*kernel, absent));
        EXPECT_EQ(TavOperationParameters::pointValue(*kernel, absent), TavPoint::zero());
        // Absent edge mode and radius: transparent outside, nothing to reach.
        EXPECT_EQ(kernel->edgeMode(), 1);
        const TavRect tile(0, 0, 512, 512);
        // With no radius set, the source rectangle is the tile itself, 512 × 512 at the origin,
        // with no margin added on any side.
        EXPECT_EQ(kernel->sourceRectFromRectInLevel(tile, 1), tile);
    }
    // A point parameter can be stored as a TavPoint, wrapped with fromValue because QVariant has
    // no constructor for it, or as a QPointF. Both go under the same name with different values,
    // so reading (1, 4) at the end also shows that the second replaced (2, -3).
    const Kernel gaussian = kernelNamed("TavGaussianBlurOperation");
    gaussian->setParameterForName(QVariant::fromValue(TavPoint(2, -3)), QStringLiteral("sourceOffset"));
    EXPECT_EQ(TavOperationParameters::pointValue(*gaussian, QStringLiteral("sourceOffset")), TavPoint(2, -3));
    gaussian->setParameterForName(QPointF(1, 4), QStringLiteral("sourceOffset"));
    EXPECT_EQ(TavOperationParameters::pointValue(*gaussian, QStringLiteral("sourceOffset")), TavPoint(1, 4));
}

TEST(KernelDeclarationsTest, AKernelWithoutProgramOrCPUPathNamesItselfWhenRun)
{
    StorageJar jar;
    // Made from its type through the template, not by name through the registry as the listed
    // kernels are.
    const auto kernel = TavOperation2::createOperation<KernelWithoutAnyPath>();
    kernel->setInputStorage1(paintedStorage(jar, 2, 2, [](int, int) { return opaque(1, 2, 3); }));
    kernel->setOutputStorage(paintedStorage(jar, 2, 2, [](int, int) { return Pixel{}; }));
    try {
        kernel->process();
        // Reached only if process() returns normally. An exception of another type passes the
        // handler below and is reported by GoogleTest as a failure of this test.
        ADD_FAILURE() << "no exception";
    } catch (const TavUnimplemented& e) {
        EXPECT_EQ(e.name(), "Unimplemented method");
        // what() returns a C string, so the characters are compared; EXPECT_EQ would compare the
        // two pointers.
        EXPECT_STREQ(e.what(), "processCPU: in KernelWithoutAnyPath");
    }
}

}  // namespace
