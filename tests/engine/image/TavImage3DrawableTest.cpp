// The active layer's painting drawable: reused across layers of the same geometry for the same
// tool, rebuilt otherwise, parked and discarded as layers change.

#include "LayerTreeFixture.h"

#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/text/TavTextLayer.h"

// Drawable classes as a painting tool names them.
class LayerTreeTestDrawable : public TavDrawable3 {
public:
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new LayerTreeTestDrawable); }
    // A makeEmpty() inherited unchanged would yield the parent class, so each drawable class here
    // overrides it to return a fresh instance of its own kind.
    Ptr makeEmpty() const override { return create(); }
    bool selectionCutsCurrentContent() const override { return false; }
    bool cleanAfterBlit() const override { return true; }
    OperationFactory mergeNodeOperation() override { return &TavOperation2::createAsBase<TavPassthroughOperation>; }
};

// Behaves exactly like its parent and differs only in class identity, which lets a test ask
// whether a drawable of the parent class gets reused where this one was named.
class LayerTreeTestSubDrawable : public LayerTreeTestDrawable {
public:
    static std::shared_ptr<TavDrawable3> create() { return std::shared_ptr<TavDrawable3>(new LayerTreeTestSubDrawable); }
    Ptr makeEmpty() const override { return create(); }
};

namespace {

// Runs during static initialisation, before any test body. The && stops at the first registration
// that returns false, and the first test asserts the combined result. The strings must match what
// StubTool::drawableClass() returns, since the tool names its drawable class by text alone.
const bool registered = TavDrawable3::registerClass(QStringLiteral("LayerTreeTestDrawable"), &LayerTreeTestDrawable::create) &&
                        TavDrawable3::registerClass(QStringLiteral("LayerTreeTestSubDrawable"), &LayerTreeTestSubDrawable::create);

// Tool whose answers a test changes through public fields. A new mode or class name has no effect
// on the drawable already in place; it counts from the next activation on.
class StubTool : public TavImageActiveTool {
public:
    int drawableMode() const override { return mode; }
    QString drawableClass() const override { return drawableClassName; }
    void prepare() override { ++prepared; }
    // In these tests 5 gives an activated raster layer a drawable and 1 gives it none.
    int mode = 5;
    QString drawableClassName = QStringLiteral("LayerTreeTestDrawable");
    // Counts the prepare() calls, so a test can tell how many activations reached the tool.
    int prepared = 0;
};

// Installs the stub as the process-wide active tool for one test. Activating a layer then makes
// the session ask the tool for a mode and class, and the resulting drawable is either held by the
// active layer or parked in the session as the detached one.
class ActiveDrawable : public LayerTreeTest {
protected:
    // The tool member is already built here, because member initialisers run before the
    // constructor body.
    ActiveDrawable() { TavImageActiveTool::setActiveTool(tool); }
    // The order matters: deactivating can park the active drawable, so the parked one is cleaned
    // up afterwards, then whatever the layers still hold. The tool is withdrawn last, while the
    // member that owns it is still alive.
    ~ActiveDrawable() override
    {
        image->layers().activateMerger(nullptr);
        image->sessions().cleanupDetachedDrawable();
        // The cast is unchecked, so each layer a test adds, text layers included, has to be a
        // TavLoadContentMerger.
        for (const auto& merger : image->layers().allLayers()) std::static_pointer_cast<TavLoadContentMerger>(merger)->deleteDrawable();
        TavImageActiveTool::setActiveTool(nullptr);
    }
    std::shared_ptr<StubTool> tool = std::make_shared<StubTool>();
};

TEST_F(ActiveDrawable, LayersOfTheSameGeometryShareOneDrawable)
{
    ASSERT_TRUE(registered);
    const auto a = layer("a");
    const auto b = layer("b");
    image->layers().activateMerger(a);
    const auto drawable = image->sessions().activeDrawable();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(a->drawable(), drawable);
    EXPECT_TRUE(image->sessions().canUseCurrentDrawableForMerger(b));

    // Handed straight over by activation.
    image->layers().activateMerger(b);
    EXPECT_EQ(image->sessions().activeDrawable(), drawable);
    // The drawable has one holder at a time: once b takes it, a's pointer is empty.
    EXPECT_EQ(a->drawable(), nullptr);

    // Parked while nothing is active, then reused (a, left behind, was trimmed to its content: the
    // drawable no longer fits it).
    b->deselect();
    EXPECT_EQ(image->sessions().detachedDrawable(), drawable);
    b->select();
    EXPECT_EQ(image->sessions().activeDrawable(), drawable);
    EXPECT_EQ(image->sessions().detachedDrawable(), nullptr);
    // One prepare() per activation: a, then b, then b selected again. Neither deselecting nor
    // asking canUseCurrentDrawableForMerger adds to the count.
    EXPECT_EQ(tool->prepared, 3);
}

TEST_F(ActiveDrawable, ActivationTrimsTheRasterLayersLeftBehindToTheirContent)
{
    const TavRect canvas(0, 0, 64, 64), content(8, 8, 16, 16);
    const auto edited = layer("edited", nullptr, TavColor(1, 0, 0, 1), content);
    const auto untouched = layer("untouched", nullptr, TavColor(0, 1, 0, 1), content);
    const auto next = layer("next");
    // Both layers start at 16 by 16 and are grown to the 64 by 64 canvas, so a later trim shows as
    // a return to the content rectangle.
    for (const auto& grown : {edited, untouched}) {
        grown->updateSizeIfNecessary();
        ASSERT_EQ(grown->rectInDocumentSpace(), canvas);
    }
    // This flag is now the only difference between the two layers that matters to trimming.
    untouched->setWasSelectedButNotTrimmed(false);
    image->layers().activateMerger(edited);
    EXPECT_TRUE(edited->wasSelectedButNotTrimmed());
    EXPECT_EQ(edited->rectInDocumentSpace(), canvas) << "the active layer keeps its size";

    image->layers().activateMerger(next);
    EXPECT_EQ(edited->rectInDocumentSpace(), content);
    EXPECT_FALSE(edited->wasSelectedButNotTrimmed());
    EXPECT_EQ(untouched->rectInDocumentSpace(), canvas) << "never selected since it was last trimmed";
    EXPECT_EQ(next->rectInDocumentSpace(), canvas);
    EXPECT_TRUE(next->wasSelectedButNotTrimmed());

    // Activating the active layer again trims nothing.
    edited->setWasSelectedButNotTrimmed(true);
    edited->updateSizeIfNecessary();
    image->layers().activateMerger(next);
    EXPECT_EQ(edited->rectInDocumentSpace(), canvas);
}

TEST_F(ActiveDrawable, OtherGeometryOrClassGetsANewDrawable)
{
    const auto a = layer("a");
    const auto moved = layer("moved");
    // Same size but another origin, which is enough to make the geometry differ.
    moved->setOrigin(TavPoint(10, 10));
    const auto b = layer("b");
    image->layers().activateMerger(a);
    // Holding this pointer keeps the first drawable alive, so a new one cannot land at the same
    // address and confuse the comparison below.
    const auto first = image->sessions().activeDrawable();
    EXPECT_FALSE(image->sessions().canUseCurrentDrawableForMerger(moved));
    image->layers().activateMerger(moved);
    const auto second = image->sessions().activeDrawable();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->rectInDocumentSpace(), moved->rectInDocumentSpace());

    // A subclass of the parked drawable's class is never served by it.
    image->layers().activateMerger(b);
    tool->drawableClassName = QStringLiteral("LayerTreeTestSubDrawable");
    image->layers().activateMerger(a);
    ASSERT_NE(image->sessions().activeDrawable(), nullptr);
    // The cast gives null for a plain LayerTreeTestDrawable, so this proves the named subclass was
    // built and the parent instance was not passed on.
    EXPECT_NE(dynamic_cast<LayerTreeTestSubDrawable*>(image->sessions().activeDrawable().get()), nullptr);
}

TEST_F(ActiveDrawable, ToolsWithoutDrawableAndOtherLayerKinds)
{
    const auto a = layer("a");
    const auto b = layer("b");
    const auto text = TavMerger::createWithImage<TavTextLayer>(image);
    attach(text, nullptr);
    image->layers().activateMerger(a);
    const auto drawable = image->sessions().activeDrawable();

    tool->mode = 1;
    // Deselecting parks the drawable even though the tool no longer wants one, and selecting b
    // neither takes it nor throws it away.
    a->deselect();
    b->select();
    EXPECT_EQ(image->sessions().activeDrawable(), nullptr);
    EXPECT_EQ(image->sessions().detachedDrawable(), drawable);

    // The mode is back at 5, so the missing drawable below is due to the text layer and not to the
    // tool. Activating that layer also discards the parked drawable.
    tool->mode = 5;
    image->layers().activateMerger(text);
    EXPECT_FALSE(image->sessions().canUseCurrentDrawableForMerger(a));
    EXPECT_EQ(image->sessions().activeDrawable(), nullptr);
    EXPECT_EQ(image->sessions().detachedDrawable(), nullptr);
}

}  // namespace
