#include "engine/dabs/TavDrawGLMonoOperation.h"
#include "engine/dabs/TavDrawGLOneComponentOperation.h"
#include "engine/dabs/TavDrawMonoFetchOperation.h"
#include "engine/dabs/TavDrawMonoOperation.h"
#include "engine/drawables/TavPaintDrawable.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<TavPaintDrawable> newPaintDrawable()
{
    const auto drawableClass = TavDrawable3::classNamed(QStringLiteral("TavPaintDrawable"));
    EXPECT_TRUE(drawableClass);
    return std::dynamic_pointer_cast<TavPaintDrawable>(drawableClass());
}

TEST(PaintDrawableTest, IsMadeByNameAndAnswersForItsBlendMode)
{
    const auto drawable = newPaintDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->isStrokeDrawable());
    EXPECT_TRUE(drawable->cleanAfterBlit());
    EXPECT_FALSE(drawable->selectionCutsCurrentContent());
    EXPECT_TRUE(drawable->allowSortedDrawing());
    EXPECT_FALSE(drawable->ditheringAllowed());

    drawable->setPaintBlendMode(33);
    EXPECT_TRUE(drawable->eraseBlendMode());
    EXPECT_EQ(drawable->clearBehind(), 2);
    EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(1));
    drawable->setPaintBlendMode(4);
    EXPECT_FALSE(drawable->eraseBlendMode());
    EXPECT_EQ(drawable->mergeNodeOperation(), TavBlendOperationClassForMode(4));
}

TEST(PaintDrawableTest, TheStrokeDrawablesOwnFieldsTakePartInTheOperationChoice)
{
    const auto drawable = newPaintDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_TRUE(drawable->useGLMonoOperation());
    EXPECT_TRUE(drawable->hasFinalizeNode());
    drawable->updateDrawOperationWithSecondBrush(false);
    const auto mono = drawable->drawOperation();
    EXPECT_EQ(mono->factory(), &TavOperation2::createAsBase<TavDrawGLMonoOperation>);

    drawable->setEmboss(0.3f);
    EXPECT_FALSE(drawable->hasFinalizeNode());
    drawable->updateDrawOperationWithSecondBrush(false);
    const auto perDab = TavGPUContext::deviceSupportsFramebufferReads()
                            ? &TavOperation2::createAsBase<TavDrawMonoFetchOperation>
                            : &TavOperation2::createAsBase<TavDrawMonoOperation>;
    EXPECT_EQ(drawable->drawOperation()->factory(), perDab);
    drawable->setPaintWet(0.5f);
    EXPECT_TRUE(drawable->hasFinalizeNode());

    drawable->updateDrawOperationWithSecondBrush(true);
    EXPECT_EQ(drawable->drawOperation()->factory(), &TavOperation2::createAsBase<TavDrawGLOneComponentOperation>);
    const auto main = drawable->cachedDrawOperationMain();
    drawable->updateDrawOperationWithSecondBrush(false);
    EXPECT_EQ(drawable->drawOperation(), main);
}

// Each dab carries its colour when the colour varies per dab; otherwise the dabs draw coverage and
// the finalize pass applies the one colour, unless there is no finalize pass.
TEST(PaintDrawableTest, TheColourIsAppliedByTheDabsOrByTheFinalizePass)
{
    struct Case {
        bool colorsDynamics;
        float wet;
        bool drawAppliesColor;
        int finalizeAppliesColor;  // -1: no finalize pass
    };
    for (const Case& c : {Case{false, 0, false, 1}, Case{true, 0, true, -1}, Case{true, 0.5f, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.colorsDynamics << " " << c.wet);
        const auto drawable = newPaintDrawable();
        ASSERT_TRUE(drawable);
        drawable->setPaintColorsDynamics(c.colorsDynamics);
        drawable->setPaintWet(c.wet);
        drawable->updateDrawOperationWithSecondBrush(false);
        drawable->updateFromToolPropertiesWithSecondBrush(false);
        EXPECT_EQ(drawable->drawOperation()->applyInputColor(), c.drawAppliesColor);
        ASSERT_EQ(drawable->hasFinalizeNode(), c.finalizeAppliesColor >= 0);
        if (c.finalizeAppliesColor >= 0) {
            const auto finalize = drawable->finalizeNode()->operation();
            EXPECT_EQ(finalize->parameters().value(QStringLiteral("applyInputColor")).toInt(), c.finalizeAppliesColor);
            EXPECT_DOUBLE_EQ(finalize->parameters().value(QStringLiteral("inputAlpha")).toDouble(), 1.0);
        }
    }
}

}  // namespace
