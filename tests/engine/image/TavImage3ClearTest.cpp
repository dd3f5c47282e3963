// Clearing the selected area of the selected layers, and the size limit of inpainting.

#include "tests/engine/image/RenderFixture.h"

#include "engine/image/TavImageAppController.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"

namespace {

// Records the filters the menu would start.
class ClearTestAppController : public TavImageAppController {
public:
    // Only notes the filter name and starts nothing, so the inpaint test can tell from the list
    // whether the command got past its size check.
    void startFilter(const QString& className) override { started.append(className); }
    void endFilter() override {}
    void endFeature() override {}
    void startFeatureAsSheetModal(const QString&, bool, bool) override {}
    QStringList started;
};

// Each test runs with the recording controller installed as the shared one, and the destructor
// takes it out again before the member itself is released. Selections are painted straight into
// the selection's level 1 buffer, so selectRect adds to what is already selected.
class ClearTest : public RenderTest {
protected:
    ClearTest() { TavImageAppController::setShared(controller); }
    ~ClearTest() override { TavImageAppController::setShared(nullptr); }

    void selectRect(const TavRect& rect)
    {
        const auto selection = image->selectable();
        // The fill bypasses the selection object, so changed() has to follow it.
        selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        selection->changed();
    }
    static double alphaAt(const MergerPtr& merger, TavPoint point)
    {
        // A point with no sample counts as transparent, so an alpha of 0 means cleared or nothing
        // there; the tests therefore also check a point that must stay opaque.
        return TavImageGeometry::sampleColorInMergerAtPoint(merger, point).value_or(TavColor(0, 0, 0, 0)).alpha();
    }

    std::shared_ptr<ClearTestAppController> controller = std::make_shared<ClearTestAppController>();
};

TEST_F(ClearTest, ClearValidationRefusesLockedAndAllHiddenSelections)
{
    const auto a = solid("a", kRed);
    const auto b = solid("b", kGreen);
    EXPECT_FALSE(image->layers().editCanClear()) << "nothing selected";
    a->select();
    b->select();
    EXPECT_TRUE(image->layers().editCanClear());
    // One locked layer refuses the whole command, whereas a hidden one is tolerated as long as
    // another selected layer is visible.
    setQuiet(b, "lockPixels", 1);
    EXPECT_FALSE(image->layers().editCanClear()) << "one of them pixel-locked";
    setQuiet(b, "lockPixels", 0);
    hide(a);
    EXPECT_TRUE(image->layers().editCanClear()) << "one still visible";
    hide(b);
    EXPECT_FALSE(image->layers().editCanClear()) << "all hidden";
}

TEST_F(ClearTest, ClearRecordsOneStepPerLayerAndKeepsTheActiveLayer)
{
    const MergerList layers{solid("a", kRed), solid("b", kGreen), solid("c", kBlue)};
    const auto hidden = solid("hidden", kRed);
    hide(hidden);
    image->layers().activateMerger(layers[1]);
    for (const auto& merger : layers) merger->select();
    hidden->select();
    const auto active = image->activeLayer();
    // Covers columns 0 to 15, so x = 8 is cleared and x = 40 is not.
    selectRect(TavRect(0, 0, 16, 64));
    endTurn();
    const int steps = undoSteps();

    image->layers().editClear();
    endTurn();
    // Four layers are selected, but the hidden one adds no step.
    EXPECT_EQ(undoSteps(), steps + 3);
    EXPECT_EQ(image->activeLayer(), active);
    for (const auto& merger : layers) {
        EXPECT_EQ(alphaAt(merger, {8, 8}), 0) << merger->name().toStdString();
        EXPECT_EQ(alphaAt(merger, {40, 8}), 1) << merger->name().toStdString();
    }
    EXPECT_EQ(alphaAt(hidden, {8, 8}), 1) << "hidden layers are skipped";
}

TEST_F(ClearTest, InpaintIsRefusedAboveAFifthOfThePixels)
{
    image = TavImage3::createWithSize({1000, 100});
    image->layers().activateMerger(solid("photo", kRed));
    struct Case {
        int columns;
        bool starts;
    };
    // Exactly a fifth is refused: its single-precision share lies just above 0.2.
    for (const Case& c : {Case{199, true}, Case{201, false}, Case{200, false}}) {
        // Without this the 200-column case would still hold the 201 columns selected before it.
        image->selectable()->deselect();
        selectRect(TavRect(0, 0, c.columns, 100));
        // The command stays available at any of these sizes; the limit applies only when it runs.
        // With 100 rows, 199 columns are 19,900 of 100,000 pixels, or 19.9 percent.
        ASSERT_TRUE(image->layers().editCanInpaint());
        controller->started.clear();
        const int alerts = count(TavShowAlertRequest);
        image->layers().editInpaint();
        EXPECT_EQ(controller->started, c.starts ? QStringList{"TavInpaintFilter"} : QStringList{}) << c.columns;
        EXPECT_EQ(count(TavShowAlertRequest), alerts + (c.starts ? 0 : 1)) << c.columns;
    }
    image->selectable()->deselect();
    EXPECT_FALSE(image->layers().editCanInpaint()) << "no selection";
}

}  // namespace
