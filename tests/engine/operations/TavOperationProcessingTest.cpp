/*
 * Runs operations on small storages and checks the pixels they leave, the textures GL has bound
 * afterwards and the processing mode they choose. A typical test builds an operation around a
 * short shader, gives it storages and the input and output rects, calls process() and reads the
 * output back. Storages and rects have to be in place before a GPU pass, while a forced CPU pass
 * reaches its kernel without them. The GPU context is shared by the tests, so bindings and the
 * active program outlive the operation that set them.
 */
#include "OperationTestSupport.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavException.h"

#include <gtest/gtest.h>

#include <cmath>

using optest::pixelAt;
using optest::ShaderOperation;
using optest::Storage;

namespace {

constexpr std::array<uint8_t, 4> kRed = {255, 0, 0, 255};

// Reads no texture. With blending on, drawing it must leave the output as it was; without blending
// it would clear the pixels to zero.
const QString kTransparentShader = QStringLiteral("void main() { gl_FragColor = vec4(0.0); }");
// Shows only what is bound for the second input, so a test that sets no second input sees what the
// pass put in its place.
const QString kInput2Shader = QStringLiteral(
    "varying vec2 textureCoordinate; uniform sampler2D inputImageTexture2; "
    "void main() { gl_FragColor = texture2D(inputImageTexture2, textureCoordinate); }");
// Adds 64 to the red byte and nothing else, so a pixel that went through the shader twice would be
// 128 brighter instead of 64.
const QString kBrightenShader = QStringLiteral(
    "varying vec2 textureCoordinate; uniform sampler2D inputImageTexture; "
    "void main() { gl_FragColor = texture2D(inputImageTexture, textureCoordinate) + vec4(64.0 / 255.0, 0.0, 0.0, 0.0); }");

class OperationProcessingTest : public ::testing::Test {
protected:
    // The active program belongs to the shared context, so it is cleared before the next test
    // starts with operations of its own.
    void TearDown() override { TavGPUContext::setActiveShaderProgram(nullptr); }
    Storage plain(int w, int h, std::optional<TavColor> colour)
    {
        // Format 5 is also what makeRGBA8 uses, so readRGBA8 can read these storages at four bytes
        // a pixel. With nullopt there is no defined colour, and the tests draw into the storage
        // before they look at its pixels.
        return jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(w, h), colour, 5));
    }
    Storage pattern(int w, int h) { return jar.keep(optest::makePattern(w, h)); }
    static std::shared_ptr<TavOperation2> passthrough()
    {
        auto op = TavOperation2::createOperation<TavOperation2>();
        op->setGPUProgramWithFragmentShader(TavOperation2::passthroughFragmentShader());
        return op;
    }
    static void setRects(TavOperation2& op, const TavRect& input, const TavRect& output)
    {
        // Both rects share one coordinate system: the input rect is where the quad lies and the
        // output rect is the area the output storage covers. Input (0, 0, 8, 4) in output (0, 0,
        // 8, 8) draws rows 0 to 3 and leaves rows 4 to 7.
        op.setInputRect(input);
        op.setOutputRect(output);
    }
    // The texture GL has bound in a unit now.
    static GLuint boundTexture(GLenum unit)
    {
        // The queried unit stays GL's active one after the call; the previous choice is not
        // restored.
        auto& gl = TavGPUContext::sharedContext().gl();
        gl.glActiveTexture(unit);
        GLint name = 0;
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return GLuint(name);
    }

    StorageJar jar;
};

// Has both a GPU program and a CPU kernel, so the run count tells which of the two a call to
// process() took.
class CPUKernelOperation : public TavOperation2 {
public:
    int kernelRuns = 0;

protected:
    // The constructor is protected, and createOperation() in the base class has to reach it.
    friend class TavOperation2;
    CPUKernelOperation() = default;
    void init() override { setGPUProgramWithFragmentShader(passthroughFragmentShader()); }
    void processCPU() override { ++kernelRuns; }
};

}  // namespace

TEST_F(OperationProcessingTest, ProcessingModeFollowsProgramInputsAndFlags)
{
    // None is a null storage and Empty a fully transparent one. Content is a single colour too,
    // opaque red, so it is transparency that sets Empty apart here, not being plain.
    enum Input { None, Empty, Content };
    struct Case {
        const char* what;
        bool program;
        bool twoInputs;
        Input input1;
        Input input2;
        bool flagsCleared;
        int mode;
    };
    // The order of the checks shows in the cases. Without a program the mode is 1 even when input
    // 1 is missing, which otherwise gives 4. A transparent single input, or a missing or
    // transparent input 2, gives 2. Clearing the flags turns that into 0 as long as there is
    // something to draw, but two transparent inputs stay at 2.
    const Case cases[] = {
        {"no program", false, false, Content, None, false, 1},
        {"no program, no input", false, true, None, None, false, 1},
        {"no input 1", true, false, None, None, false, 4},
        {"single empty input", true, false, Empty, None, false, 2},
        {"single empty input, flag cleared", true, false, Empty, None, true, 0},
        {"single input", true, false, Content, None, false, 0},
        {"input 2 absent", true, true, Content, None, false, 2},
        {"input 2 empty", true, true, Content, Empty, false, 2},
        {"input 2 empty, flag cleared", true, true, Content, Empty, true, 0},
        {"both empty, flag cleared", true, true, Empty, Empty, true, 2},
        {"two inputs", true, true, Content, Content, false, 0},
    };
    const auto storage = [this](Input input) -> Storage {
        if (input == None) return nullptr;
        return plain(4, 4, input == Empty ? TavColor::clear() : TavColor(1, 0, 0, 1));
    };
    for (const Case& c : cases) {
        auto op = c.program ? passthrough() : TavOperation2::createOperation<TavOperation2>();
        auto node = TavNode3::createNode();
        node->setOperation(op);
        // The number of inputs follows from the node's children and not from the shader: the same
        // pass-through program reports one or two inputs depending on this loop.
        if (c.twoInputs)
            for (int i = 0; i < 2; ++i) TavNode3::createNode()->connectToParentNode(node);
        op->setInputStorage1(storage(c.input1));
        op->setInputStorage2(storage(c.input2));
        // Both flags are set in every case, so the results do not depend on their defaults.
        op->setDontProcessPlainSingleInput1(!c.flagsCleared);
        op->setDontProcessPlainInput2(!c.flagsCleared);
        EXPECT_EQ(op->hasTwoInputs(), c.twoInputs) << c.what;
        EXPECT_EQ(op->processingMode(), c.mode) << c.what;
        node->cleanup();
    }
}

TEST_F(OperationProcessingTest, ForcedCPUProcessingRunsTheKernelDespiteAProgram)
{
    auto op = TavOperation2::createOperation<CPUKernelOperation>();
    // The GPU is available and the CPU is not allowed, so only the force flag can make the kernel
    // run.
    ASSERT_TRUE(op->isGPUProcessingAvailable());
    EXPECT_FALSE(op->allowCPUProcessing());
    op->setForceCPUProcessing(true);
    // No storage or rect is set yet: the forced path gets to the kernel without them.
    op->process();
    EXPECT_EQ(op->kernelRuns, 1);

    op->setForceCPUProcessing(false);
    // Back on the GPU path the operation needs its storages and rects. The count staying at 1
    // shows that the kernel was not called again.
    op->setInputStorage1(pattern(4, 4));
    op->setOutputStorage(plain(4, 4, std::nullopt));
    setRects(*op, TavRect(0, 0, 4, 4), TavRect(0, 0, 4, 4));
    op->process();
    EXPECT_EQ(op->kernelRuns, 1);
}

TEST_F(OperationProcessingTest, PassThroughCopyIsByteExact)
{
    // The pattern repeats every 256 pixels, so red and green take every byte value, and
    // neighbouring pixels differ, so a shift by one pixel would show.
    const Storage input = pattern(512, 512);
    const Storage output = plain(512, 512, std::nullopt);
    auto op = passthrough();
    op->setInputStorage1(input);
    op->setOutputStorage(output);
    setRects(*op, TavRect(0, 0, 512, 512), TavRect(0, 0, 512, 512));
    op->process();
    // The output now holds drawn pixels, so it must no longer report a single colour.
    EXPECT_FALSE(output->plainColor().has_value());
    EXPECT_TRUE(optest::readRGBA8(*output) == optest::readRGBA8(*input));
}

// The CPU draws a tile's dabs into a RAM copy of its texture. A pass that reads the tile (the
// canvas showing it) gets what the CPU drew and leaves the copy, so the next dabs need no
// read-back; a pass that draws into a storage drops the storage's copy, which GL has outdated.
TEST_F(OperationProcessingTest, APassSendsTheCPUsChangesToItsInputAndLeavesTheCopy)
{
    const Storage input = pattern(8, 8);
    const Storage output = plain(8, 8, std::nullopt);
    // Both textures are on the GPU before a RAM copy of them is asked for.
    input->loadToVRAMForReadingAndWriting();
    output->loadToVRAMForReadingAndWriting();
    // Fills one row of 8 pixels with the same value in all four channels, then reports that row as
    // changed, which tells the storage what the next pass has to send. ASSERT_NE leaves only the
    // lambda, not the test.
    const auto paintInCopy = [&](int y, uint8_t value) {
        uint8_t* copy = input->textureCopyInRAM();
        ASSERT_NE(copy, nullptr);
        std::memset(copy + size_t(y) * size_t(input->textureCopyBytesPerRow()), value, 8 * 4);
        input->markTextureCopyChanged(0, y, 8, 1);
    };
    // Each pass uses a new operation, so whatever carries over between the two passes is held by
    // the storages.
    const auto pass = [&] {
        auto op = passthrough();
        op->setInputStorage1(input);
        op->setOutputStorage(output);
        setRects(*op, TavRect(0, 0, 8, 8), TavRect(0, 0, 8, 8));
        op->process();
    };
    // Gives the output a copy too, so that there is one for the pass to drop.
    ASSERT_NE(output->textureCopyInRAM(), nullptr);
    paintInCopy(2, 0x40);
    pass();
    EXPECT_TRUE(input->hasTextureCopy());
    EXPECT_FALSE(output->hasTextureCopy());
    // Painted into the copy that survived the first pass. Row 2 must still read 0x40 at the end,
    // so the second change may not undo the first.
    paintInCopy(5, 0x80);
    pass();
    const auto pixels = optest::readRGBA8(*output);
    // Column 3 stands for each row: rows 2 and 5 carry the painted bytes and the others the
    // pattern, such as (3, 4, 7, 255) in row 4.
    for (int y = 0; y < 8; ++y) {
        const std::array<uint8_t, 4> expected = y == 2   ? std::array<uint8_t, 4>{0x40, 0x40, 0x40, 0x40}
                                                : y == 5 ? std::array<uint8_t, 4>{0x80, 0x80, 0x80, 0x80}
                                                         : std::array<uint8_t, 4>{3, uint8_t(y), uint8_t(3 + y), 255};
        EXPECT_EQ(pixelAt(pixels, 8, 3, y), expected) << y;
    }
}

TEST_F(OperationProcessingTest, ABlendedPassShowsWhatTheOutputHeldBeforeIt)
{
    // A blended pass reads what it draws over, so the output's pixels are loaded even where the
    // pass covers all of it: transparent pixels leave the old colour standing.
    for (const bool wholeOutput : {true, false}) {
        const Storage output = plain(8, 8, TavColor(1, 0, 0, 1));
        auto op = ShaderOperation::withFragmentShader(kTransparentShader);
        op->setGlBlending(true);
        op->setOutputStorage(output);
        // The quad covers either the whole output or its top left quarter. Pixel (2, 2) lies under
        // it both times, so it is always drawn over.
        setRects(*op, wholeOutput ? TavRect(0, 0, 8, 8) : TavRect(0, 0, 4, 4), TavRect(0, 0, 8, 8));
        op->process();
        EXPECT_EQ(pixelAt(optest::readRGBA8(*output), 8, 2, 2), kRed) << (wholeOutput ? "whole" : "part");
    }
}

TEST_F(OperationProcessingTest, QuadIsTrimmedToTheOutputsContentKeepingThePlacement)
{
    const Storage input = pattern(8, 8);
    const Storage output = plain(8, 8, TavColor(0, 0, 1, 1));
    output->setTextureCoords(TavRect(0, 0, 0.5, 1));  // only the left half holds content
    auto op = passthrough();
    op->setInputStorage1(input);
    op->setOutputStorage(output);
    setRects(*op, TavRect(0, 0, 8, 8), TavRect(0, 0, 8, 8));
    op->process();
    // Positions run from -1 to 1 across the output. The content ends at x = 4 of 8, and 4 / 8 * 2
    // - 1 = 0.
    EXPECT_FLOAT_EQ(op->positions()[2], 0.0f);  // right edge at the middle of the output
    const auto pixels = optest::readRGBA8(*output);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The texture coordinates have to be cut along with the quad: column 3 still shows 3.
            // If only the quad shrank, the whole input would be squeezed into the left half and
            // column 3 would show 6 or 7.
            const std::array<int, 4> expected =
                x < 4 ? std::array<int, 4>{x, y, x + y, 255} : std::array<int, 4>{0, 0, 255, 255};
            optest::expectPixelNear(pixelAt(pixels, 8, x, y), expected, "trimmed pass");
        }
}

TEST_F(OperationProcessingTest, UnitThreeNeverSamplesTheOutput)
{
    // The output is red, so if the pass left it bound for the missing second input, red could turn
    // up under the quad. GL does not define what reading a texture gives while it is being drawn
    // into.
    const Storage output = plain(8, 8, TavColor(1, 0, 0, 1));
    auto op = ShaderOperation::withFragmentShader(kInput2Shader);
    op->setOutputStorage(output);
    setRects(*op, TavRect(0, 0, 8, 4), TavRect(0, 0, 8, 8));
    op->process();
    EXPECT_NE(boundTexture(GL_TEXTURE3), output->texture());
    const auto pixels = optest::readRGBA8(*output);
    EXPECT_EQ(pixelAt(pixels, 8, 3, 1), (std::array<uint8_t, 4>{0, 0, 0, 0}));  // the stand-in is transparent
    EXPECT_EQ(pixelAt(pixels, 8, 3, 6), kRed);                                // outside the quad
}

TEST_F(OperationProcessingTest, InputThatIsTheOutputIsReadFromACopy)
{
    const Storage storage = pattern(8, 8);
    auto op = ShaderOperation::withFragmentShader(kBrightenShader);
    op->setInputStorage1(storage);
    op->setOutputStorage(storage);
    setRects(*op, TavRect(0, 0, 8, 8), TavRect(0, 0, 8, 8));
    op->process();

    EXPECT_EQ(op->inputStorage1(), storage);  // the slot has its storage back
    // The pass must have bound something other than the texture it was drawing into.
    EXPECT_NE(boundTexture(GL_TEXTURE2), storage->texture());
    // Asks the pool for the format and size the copy had; a copy that was never given back would
    // still be locked.
    auto scratch = TavStorageManager::sharedInstance().getUnlockedSizeStorageWithFormatSizeVram(5, TavSize(8, 8), true);
    EXPECT_FALSE(scratch->isAuxLocked());  // the copy went back to its pool
    const auto pixels = optest::readRGBA8(*storage);
    // Every red byte rises by 64 exactly once, from 0 to 64 up to 7 to 71, so no pixel was read
    // after it had been drawn.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            optest::expectPixelNear(pixelAt(pixels, 8, x, y), {x + 64, y, x + y, 255}, "brightened in place");
}

TEST_F(OperationProcessingTest, BlendingPassesLeaveUnitTwoAlone)
{
    const Storage input = pattern(4, 4);
    auto op = ShaderOperation::withFragmentShader(kTransparentShader);
    op->setGlBlending(true);
    op->setInputStorage1(input);
    op->setOutputStorage(plain(4, 4, std::nullopt));
    setRects(*op, TavRect(0, 0, 4, 4), TavRect(0, 0, 4, 4));
    // Unit 2 is emptied first, so any texture bound by the pass would be seen. The operation does
    // have an input that it could have bound there.
    TavGPUContext::sharedContext().bindGLTextureInUnitMinFilterMagFilterWithClamp(0, GL_TEXTURE2, GL_NEAREST,
                                                                                  GL_NEAREST, GL_CLAMP_TO_EDGE);
    op->process();
    EXPECT_EQ(boundTexture(GL_TEXTURE2), 0u);
}

TEST_F(OperationProcessingTest, OutputRecordsWhetherThePassPacked)
{
    auto op = ShaderOperation::withFragmentShader(TavOperation2::passthroughFragmentShader());
    op->setInputStorage1(pattern(4, 4));
    op->setOutputStorage(plain(4, 4, std::nullopt));
    setRects(*op, TavRect(0, 0, 4, 4), TavRect(0, 0, 4, 4));
    op->setPackOutput(true);
    op->process();
    EXPECT_TRUE(op->outputStorage()->halfPacked());
    // The same operation and output are used again, so the second pass has to overwrite the record
    // left by the first.
    op->setPackOutput(false);
    op->process();
    EXPECT_FALSE(op->outputStorage()->halfPacked());
}

TEST_F(OperationProcessingTest, OperationWhoseProgramDidNotLinkRefusesToDraw)
{
    // The shader names an undeclared variable and cannot compile. Building the operation does not
    // throw; the refusal comes from process().
    auto op = ShaderOperation::withFragmentShader(
        QStringLiteral("void main() { gl_FragColor = noSuchVariable; }"));
    EXPECT_FALSE(op->isUsable());
    const Storage output = pattern(4, 4);
    // Taken before the attempt, to show that the refusal comes before anything is drawn.
    const auto before = optest::readRGBA8(*output);
    op->setInputStorage1(pattern(4, 4));
    op->setOutputStorage(output);
    setRects(*op, TavRect(0, 0, 4, 4), TavRect(0, 0, 4, 4));
    try {
        op->process();
        FAIL() << "expected the pass to fail";
    } catch (const TavException& e) {
        EXPECT_EQ(e.name(), "Unusable operation");
    }
    EXPECT_TRUE(optest::readRGBA8(*output) == before);
    // A shader that does build must get a program of its own and not the failed one.
    EXPECT_FALSE(ShaderOperation::withFragmentShader(kTransparentShader)->gpuProgram() == op->gpuProgram());
}

// A round tip with a hard core draws exactly 1 inside its radius and 0 beyond it.
TEST_F(OperationProcessingTest, RoundBrushTipIsHardInsideAndEmptyOutside)
{
    // circleOrImageBrush is not written out here: the upper-case token stands for the brush
    // uniforms and functions and is replaced before compiling. The shader also takes
    // textureCoordinate2, hence the vertex shader for two inputs.
    const QString shader = QStringLiteral(
        "varying vec2 textureCoordinate; varying vec2 textureCoordinate2; uniform sampler2D inputImageTexture2; "
        "uniform float gradation; uniform float gradationAngle; uniform vec2 gradationCenter; "
        "uniform float gradationLength; uniform float hardEdgesThreshold; _DRAWCIRCLE_UNIFORMS_FUNCTIONS_ "
        "void main() { float c = circleOrImageBrush(0.0); gl_FragColor = vec4(c, c, c, 1.0); }");
    auto op = ShaderOperation::withFragmentShader(shader, true);
    ASSERT_TRUE(op->isUsable());
    op->setDrawCircleDiameter(20);
    op->setDrawCircleCenter(TavPoint(16, 16));
    op->setDrawCircleHardness(1);
    op->setDrawCircleSqueeze(1);
    op->setDrawCircleTiltScale(1);
    op->setDrawCircleRandomSeed(-1);
    op->setOutputUntrimmedRect(TavRect(0, 0, 32, 32));
    // These setters write to the program that is current, so they run from the hook inside the
    // pass and not before process().
    op->extraUniforms = [](ShaderOperation& o) {
        o.autoSetDrawCircleUniforms();
        o.autoSetDrawStampSizeUniforms();
        o.autoSetHardEdgeUniform();
        o.autoSetGradationUniform();
    };
    const Storage output = plain(32, 32, std::nullopt);
    op->setOutputStorage(output);
    setRects(*op, TavRect(0, 0, 32, 32), TavRect(0, 0, 32, 32));
    op->process();

    const auto pixels = optest::readRGBA8(*output);
    const double tipRadius = 10.5;  // radius 10 plus the half pixel of the edge
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Measured from the pixel's centre. On row 16, column 25 is 9.51 away and must be 255,
            // while column 26 is 10.51 away and must be 0.
            const double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16);
            // Pixels practically on the edge could fall either way through rounding, so they are
            // not judged.
            if (std::abs(d - tipRadius) < 0.01) continue;
            inside += d < tipRadius;
            ASSERT_EQ(pixelAt(pixels, 32, x, y)[0], d < tipRadius ? 255 : 0) << x << "," << y;
        }
    // A disc of radius 10.5 covers about 346 pixels, so the loop has checked a good number of lit
    // ones and not just the empty surroundings.
    EXPECT_GT(inside, 300);
}
