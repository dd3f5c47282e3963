/*
 * Checks what the image, the layers and the brush engine learn from the tool that is active in the
 * shared tools container. Activating a paint tool gives the image's sessions a stroke drawable,
 * and prepareToProcess() later carries the brush's current values to the tool and that drawable.
 * The container and the document controller are shared by the whole process, so each test installs
 * its own tool and document and takes them away again. The last test covers the limits that a
 * brush and its tool place on flow and tip size.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/drawables/TavStrokeDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawableTool.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavPaintTool.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace {

class LinkedDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({400, 300});
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// A paint tool active on a raster layer of the active document: the lower floors see it through
// its link.
class ToolImageLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // The layer and the brush are in place before the tool is activated, so that activation
        // finds both.
        document->image->layers().addEmptyLayerWithUndoTitlePigmentMode(QStringLiteral("Add"), false);
        tool->setBrush(TavBrushPresetItem::defaultBrush());
        container()->setActiveTool(tool);
    }
    void TearDown() override
    {
        // The container outlives the fixture and would go on holding the tool. It is emptied while
        // the document is still installed.
        container()->setActiveTool(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    // Null when there is no active drawable or when it is of another type, so tests assert it
    // before use.
    std::shared_ptr<TavStrokeDrawable> strokeDrawable() const
    {
        return std::dynamic_pointer_cast<TavStrokeDrawable>(document->image->sessions().activeDrawable());
    }

    TemporarySettings settings;
    std::shared_ptr<LinkedDocument> document = std::make_shared<LinkedDocument>();
    std::shared_ptr<TavPaintTool> tool = TavPresetItem::create<TavPaintTool>();
};

TEST_F(ToolImageLinkTest, ProcessingRefreshesTheStrokeDrawableFromTheBrush)
{
    // Fetched before the brush changes: the new opacity must arrive in this very object, not in a
    // replacement.
    const auto drawable = strokeDrawable();
    ASSERT_TRUE(drawable);
    tool->brush()->properties()->setIntegerForKey(5, QStringLiteral("blending"));
    tool->brush()->properties()->setFloatForKey(0.25f, QStringLiteral("opacity"));
    // Until here the values were written only to the brush; this call is what passes them on.
    document->image->prepareToProcess();
    EXPECT_EQ(tool->strokeBlendingMode(), 5);
    EXPECT_FLOAT_EQ(drawable->paintOpacity(), 0.25f);
}

// A painting tool that answers the fill tool's type: fills paint no stroke.
class FillTypedPaintTool : public TavPaintTool {
public:
    // Nothing else differs from TavPaintTool, so the type alone has to stop the refresh.
    qint64 type() const override { return 22; }
};

TEST_F(ToolImageLinkTest, NothingIsRefreshedWhileTheFillToolIsActive)
{
    const auto fill = TavPresetItem::create<FillTypedPaintTool>();
    fill->setBrush(TavBrushPresetItem::defaultBrush());
    // Takes the place of the fixture's tool; TearDown() empties the container whichever tool is
    // active.
    container()->setActiveTool(fill);
    // A drawable exists here too, so the missing refresh below cannot be put down to the lack of
    // one.
    ASSERT_TRUE(strokeDrawable());
    fill->brush()->properties()->setIntegerForKey(5, QStringLiteral("blending"));
    document->image->prepareToProcess();
    EXPECT_NE(fill->strokeBlendingMode(), 5);
}

TEST_F(ToolImageLinkTest, TheActiveToolIsSeenByTheLayersAndTheBrushEngineUntilDeactivated)
{
    {
        // Held only inside this block, so the pointer is gone before the tool is deactivated
        // below.
        const auto brushTool = TavActiveBrushTool::activeTool();
        ASSERT_TRUE(brushTool);
        // Pointers are compared, so the engine must see the tool's own brush and properties and
        // not equal copies.
        EXPECT_EQ(brushTool->brush(), tool->brush());
        EXPECT_EQ(brushTool->properties(), tool->properties());
    }
    EXPECT_TRUE(TavDrawableTool::activeTool());
    // The first stroke drawable the paint tool was given drew the warm-up dab once.
    EXPECT_TRUE(tool->properties()->boolForKey(QStringLiteral("everPrepared2")));
    // This is asked of the class, while the flag above belongs to the one tool that the fixture
    // created.
    EXPECT_TRUE(TavStrokeDrawable::warmUpDabDrawn());

    // TearDown() makes the same call again, so emptying an already empty container has to work.
    container()->setActiveTool(nullptr);
    EXPECT_FALSE(TavActiveBrushTool::activeTool());
    EXPECT_FALSE(TavDrawableTool::activeTool());
}

TEST_F(ToolImageLinkTest, BrushLimitsFollowTheBrushsMaximaAndTheToolsLargestTip)
{
    const auto& brush = tool->brush();
    brush->properties()->setFloatForKey(0.8f, QStringLiteral("flow"));
    // Lowering the maximum also pulls down a value already above it: flow goes from 0.8 to 0.5.
    brush->properties()->setFloatForKey(0.5f, QStringLiteral("maxFlow"));
    EXPECT_FLOAT_EQ(brush->properties()->floatForKey(QStringLiteral("flow")), 0.5f);
    EXPECT_FLOAT_EQ(brush->properties()->propertyForKey(QStringLiteral("flow"))->maximumValue(), 0.5f);

    const auto& tip = brush->stamp();
    ASSERT_TRUE(tip);
    const QString size = tip->sizePropertyName();
    // The tip's maximum is the smaller of the brush's maxSize and the tool's maxStampSize(), so
    // with 8000 the tool's limit decides.
    brush->properties()->setFloatForKey(8000, QStringLiteral("maxSize"));
    EXPECT_FLOAT_EQ(tip->properties()->propertyForKey(size)->maximumValue(), tool->maxStampSize());
    tip->properties()->setFloatForKey(3000, size);
    // Now the brush's 100 is the smaller limit, and the tip's size of 3000 is cut to it along with
    // the maximum.
    brush->properties()->setFloatForKey(100, QStringLiteral("maxSize"));
    EXPECT_FLOAT_EQ(tip->properties()->propertyForKey(size)->maximumValue(), 100);
    EXPECT_FLOAT_EQ(tip->properties()->floatForKey(size), 100);
}

}  // namespace
