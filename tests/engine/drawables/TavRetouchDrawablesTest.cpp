// The blur-sharpen, clone and heal drawables: their operations, the clone's blend modes through
// the commit, and the heal's membrane solve.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/dabs/TavDrawBlurSharpenOperation.h"
#include "engine/drawables/TavBlurSharpenDrawable.h"
#include "engine/drawables/TavCloneDrawable.h"
#include "engine/drawables/TavHealDrawable.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavCopyInput2Operation.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavNotificationCenter.h"

#include "../dabs/DabTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the retouch drawables against a real 256 x 256 image, with no canvas or tool in between. A
// small document double is installed as the shared document controller, and the fixture puts a
// layer of one colour with the wanted drawable on it into that image. The tests then take the
// drawable's steps by hand: choose a mode, rebuild the draw operation, draw a dab, commit or
// finalize. Results are read back as single pixels of the tiles. The solver test needs no layer
// and works on plain arrays.
class RetouchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({256, 256});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

// Level 1 is the full-size level, so coordinates are image pixels. Layers, drawables and the aux
// drawable all pass as a TavContentMerger; the reference lasts only as long as the merger's
// buffer.
TavTiledBuffer& retouchTiles(const TavContentMerger& merger) { return *merger.contentNode()->mipmapBuffer()->bufferInLevel(1); }

dabtest::Rgba retouchPixel(const TavContentMerger& merger, int x, int y)
{
    return dabtest::readPixels(*retouchTiles(merger).getVRAMStorageWithRectDestStorageEdgeMode(TavRect(x, y, 1, 1), nullptr, 1))[0];
}

class RetouchDrawablesTest : public ::testing::Test {
protected:
    void SetUp() override { TavDocumentControllerInterface::setSharedDocumentController(document); }
    void TearDown() override
    {
        // The solver test never makes a layer, hence the null check. The drawable goes while the
        // document controller is still installed.
        if (layer) layer->deleteDrawable();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    // The class name picks what is created, and Drawable must match it: on a mismatch the cast
    // yields null, which callers catch with ASSERT_TRUE. Each call overwrites the layer field but
    // leaves an earlier layer attached to the image.
    template <class Drawable>
    std::shared_ptr<Drawable> drawableOn(const TavColor& layerColour, int mode, const char* className)
    {
        layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(document->image, TavRect(0, 0, 256, 256), layerColour, 5);
        document->image->rootLayers()->attachMergerAtIndex(layer, 0);
        layer->addDrawableWithModeAndClass(mode, TavDrawable3::classNamed(QLatin1String(className)));
        return std::dynamic_pointer_cast<Drawable>(layer->drawable());
    }

    std::shared_ptr<RetouchDocument> document = std::make_shared<RetouchDocument>();
    std::shared_ptr<TavLayer3> layer;
};

// A uniform picture S and clone C with the correction S - C outside the painted square.
TavHealSolution uniformHealField(int side, int paintedFrom, int paintedTo)
{
    TavHealSolution s;
    s.width = s.height = side;
    // Row-major, three floats per pixel: with side 48, pixel (4, 4) has index 4 * 48 + 4 = 196 and
    // its values start at 588.
    s.correction.assign(size_t(side * side) * 3, 0.0f);
    s.painted.assign(size_t(side * side), 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const size_t i = size_t(y * side + x);
            // The range is half open: 4 to 44 paints 4..43 and leaves a ring four pixels wide.
            // Painted pixels keep correction 0, so the solver has to carry the ring's values
            // inwards.
            if (x >= paintedFrom && x < paintedTo && y >= paintedFrom && y < paintedTo) s.painted[i] = 1;
            else {
                s.correction[i * 3] = 10;
                s.correction[i * 3 + 1] = -20;
                s.correction[i * 3 + 2] = 5;
            }
        }
    return s;
}

}  // namespace

TEST_F(RetouchDrawablesTest, BlurSharpenWorksOnTheLayersCopy)
{
    const auto drawable = drawableOn<TavBlurSharpenDrawable>(TavColor(0.5, 0.5, 0.5, 1), 6, "TavBlurSharpenDrawable");
    ASSERT_TRUE(drawable);
    EXPECT_FALSE(drawable->cleanAfterBlit());
    EXPECT_FALSE(drawable->allowSortedDrawing());
    // The drawable hands out a factory function rather than an operation, so addresses of
    // functions are compared.
    EXPECT_EQ(drawable->mergeNodeOperation(), &TavOperation2::createAsBase<TavCopyInput2Operation>);
    drawable->setBlurOrSharpen(1);
    drawable->updateDrawOperationWithSecondBrush(false);
    // Holding the first operation keeps its address from being reused, so the inequality below
    // proves that each update builds a new one.
    const auto first = drawable->drawOperation();
    drawable->updateDrawOperationWithSecondBrush(false);
    EXPECT_NE(drawable->drawOperation(), first);
    EXPECT_TRUE(std::dynamic_pointer_cast<TavDrawBlurSharpenOperation>(drawable->drawOperation()));
    // The blur or sharpen choice is read from the operation's parameters after this call, made on
    // the latest operation.
    drawable->updateFromToolPropertiesWithSecondBrush(false);
    EXPECT_EQ(drawable->drawOperation()->parameters().value(QStringLiteral("blurOrSharpen")).toInt(), 1);
    // The drawable starts as the layer's copy.
    dabtest::expectNear(retouchPixel(*drawable, 10, 10), {0.5f, 0.5f, 0.5f, 1}, "copy of the layer");
}

// The clone masks its source by the coverage and blends it with its blend mode, Behind and Clear
// through "clearBehind"; the commit clears the coverage but keeps the source.
TEST_F(RetouchDrawablesTest, CloneBlendsTheSourceThroughTheCoverage)
{
    const auto drawable = drawableOn<TavCloneDrawable>(TavColor(0.1, 0.2, 0.9, 1), 8, "TavCloneDrawable");
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->cleanAfterBlit());
    EXPECT_FALSE(drawable->cleanAuxAfterBlit());
    EXPECT_EQ(drawable->useDoubleInputFinalizeNode(), 2);
    EXPECT_EQ(drawable->finalizeNodeOperation(), &TavOperation2::createAsBase<TavMaskOperation>);
    const struct {
        int64_t mode;
        int clearBehind;
        bool erases;
    } cases[] = {{1, 0, false}, {32, 1, false}, {33, 2, true}};
    for (const auto& c : cases) {
        drawable->setCloneBlendMode(c.mode);
        EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(uint64_t(c.mode))) << c.mode;
        EXPECT_EQ(drawable->clearBehind(), c.clearBehind) << c.mode;
        EXPECT_EQ(drawable->eraseBlendMode(), c.erases) << c.mode;
    }
    // Unlike blur-sharpen, the clone keeps its draw operation when updated again.
    drawable->updateDrawOperationWithSecondBrush(false);
    const auto draw = drawable->drawOperation();
    drawable->updateDrawOperationWithSecondBrush(false);
    EXPECT_EQ(drawable->drawOperation(), draw);
}

// Through the commit: the covered part of the layer takes the source in Normal, keeps its own
// opaque pixels in Behind and is erased by Clear (its colour kept under alpha 0); uncovered
// pixels never change.
TEST_F(RetouchDrawablesTest, CloneCommitBlendsTheSourceIntoTheLayer)
{
    const TavColor layerColour(0.1, 0.2, 0.9, 1);
    const struct {
        int64_t mode;
        dabtest::Rgba covered;
    } cases[] = {{1, {0.8f, 0.3f, 0.1f, 1}}, {32, {0.1f, 0.2f, 0.9f, 1}}, {33, {0.1f, 0.2f, 0.9f, 0}}};
    const auto brush = TavBrushPresetItem::defaultBrush();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // From the second case on, the previous case's layer is still in the root layers and has
        // to leave before a new one takes index 0.
        if (layer) document->image->rootLayers()->detachMerger(layer);
        const auto drawable = drawableOn<TavCloneDrawable>(layerColour, 8, "TavCloneDrawable");
        ASSERT_TRUE(drawable);
        drawable->setCloneBlendMode(c.mode);
        document->image->updateGraphIfNecessary();
        // The source is filled directly with one colour, so the expected result does not depend on
        // where the clone would sample from.
        retouchTiles(*drawable->auxDrawable()).fillWithColor(TavColor(0.8, 0.3, 0.1, 1));
        drawable->updateDrawOperationWithSecondBrush(false);
        drawable->updateFromToolPropertiesWithSecondBrush(false);
        const auto strokeState = std::make_shared<TavPaintStrokeState>();
        strokeState->updateWithBrush(*brush);
        // One dab is built by hand instead of by a paint path. It takes both stamps from the brush
        // and is centred on the pixel checked as covered.
        auto dab = std::make_shared<TavPaintStroke>();
        dab->setStrokeState(strokeState);
        dab->setInputStamp(brush->stamp());
        dab->setRotatingStamp(brush->secondStamp());
        dab->setLocation({55, 55});
        drawable->drawStrokeArraySecondBrushDisplayPredicted({dab}, false, true, false);
        // No observer answers a commit request in this fixture, so the test commits itself.
        drawable->doBlit();
        // With the drawable gone, the pixels read below must come from the layer itself. TearDown
        // calls this again for the last layer, so a repeated call has to be harmless.
        layer->deleteDrawable();
        dabtest::expectNear(retouchPixel(*layer, 55, 55), c.covered, "covered", 2.01f / 255);
        dabtest::expectNear(retouchPixel(*layer, 10, 10), {0.1f, 0.2f, 0.9f, 1}, "uncovered", 2.01f / 255);
    }
}

// Uniform S and C converge to U = S - C, so the healed pixels equal S; the border is never
// updated; iterations over 1 and over 8 tasks give the same correction.
TEST_F(RetouchDrawablesTest, HealSolveConvergesToTheSurroundingDifference)
{
    TavHealSolution uniform = uniformHealField(48, 4, 44);
    const int iterations = TavHealDrawable::solve(uniform, 4);
    // Staying below the cap shows that the solve stopped because it converged, not because it ran
    // out of iterations.
    EXPECT_LT(iterations, TavHealDrawable::kMaxIterations);
    for (size_t i = 0; i < uniform.painted.size(); ++i) {
        ASSERT_NEAR(uniform.correction[i * 3], 10.0f, 0.5f) << i;
        ASSERT_NEAR(uniform.correction[i * 3 + 1], -20.0f, 0.5f) << i;
    }

    // Here every pixel is flagged as painted, even those on the edge. An edge pixel lacks a
    // neighbour on one side, so the solver must leave it as given: 7 in the top row, 0 in the
    // bottom one.
    TavHealSolution border = uniformHealField(16, 0, 16);
    for (int x = 0; x < 16; ++x) border.correction[size_t(x) * 3] = 7;
    TavHealDrawable::solve(border, 2);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(border.correction[size_t(x) * 3], 7.0f) << "top border " << x;
        EXPECT_EQ(border.correction[size_t(15 * 16 + x) * 3], 0.0f) << "bottom border " << x;
    }

    // However many tasks share an iteration (an area this size is split into several bands),
    // the result is the same.
    constexpr int kSide = 300;
    TavHealSolution one = uniformHealField(kSide, 3, 250);
    // The third channel gets x - y outside the painted square, for example 299 - 10 = 289 at (299,
    // 10). An uneven surround makes a mistake at a band's edge visible, which a constant one could
    // hide.
    for (size_t i = 0; i < one.painted.size(); ++i)
        if (!one.painted[i]) one.correction[i * 3 + 2] = float(i % kSide) - float(i / kSide);
    // Copied after the gradient is written, so both solutions start out identical.
    TavHealSolution eight = one;
    const float relaxation = TavHealDrawable::relaxationForSize(kSide, kSide);
    // Four iterations compare the fields while they are still changing. The returned values may
    // differ by 1e-3, but the corrections must match exactly.
    for (int iteration = 0; iteration < 4; ++iteration)
        EXPECT_NEAR(TavHealDrawable::healLaplaceIterationSolutionMaskRelaxation(one, relaxation, 1),
                    TavHealDrawable::healLaplaceIterationSolutionMaskRelaxation(eight, relaxation, 8), 1e-3);
    EXPECT_EQ(one.correction, eight.correction);
    // For 100 x 100: 0.1575 * 100 + 0.8 = 16.55, and 2 - 1 / 16.55 is about 1.9396. The function
    // returns a quarter of that, about 0.4849.
    EXPECT_NEAR(TavHealDrawable::relaxationForSize(100, 100) * 4, 2 - 1 / (0.1575f * 100 + 0.8f), 1e-6f);
    EXPECT_FLOAT_EQ(TavHealDrawable::errorLimitForWidth(100), 1.53787e-3f);
}

// Healing nothing painted changes nothing; a painted square over a uniform clone takes the
// layer's colour.
TEST_F(RetouchDrawablesTest, HealCorrectsTheCloneToThePicture)
{
    const auto drawable = drawableOn<TavHealDrawable>(TavColor(0.2, 0.6, 0.4, 1), 8, "TavHealDrawable");
    ASSERT_TRUE(drawable);
    document->image->updateGraphIfNecessary();
    retouchTiles(*drawable->auxDrawable()).fillWithColor(TavColor(0.8, 0.3, 0.1, 1));
    drawable->finalizePaintedArea();
    dabtest::expectNear(retouchPixel(*drawable->auxDrawable(), 60, 60), {0.8f, 0.3f, 0.1f, 1}, "nothing painted");
    // The drawable's own tiles are the coverage. This marks pixels 40..69 in both directions as
    // painted without drawing a dab.
    retouchTiles(*drawable).fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(40, 40, 30, 30));
    drawable->finalizePaintedArea();
    // The surrounding difference is layer minus clone, (-0.6, 0.3, 0.3). Added to the clone's
    // (0.8, 0.3, 0.1) it gives the layer's (0.2, 0.6, 0.4).
    dabtest::expectNear(retouchPixel(*drawable->auxDrawable(), 55, 55), {0.2f, 0.6f, 0.4f, 1}, "healed", 2.01f / 255);
    dabtest::expectNear(retouchPixel(*drawable->auxDrawable(), 10, 10), {0.8f, 0.3f, 0.1f, 1}, "outside the area");
}
