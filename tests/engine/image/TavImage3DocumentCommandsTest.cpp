// Document commands: aligning and distributing layers, cropping them to the canvas, the layer
// command validators, helper settings carried between documents and through the settings store,
// and documents built from a layered-file reader's dictionary.

#include "LayerTreeFixture.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "platform/TavSettingsStore.h"

namespace {

// Runs layer, helper and import commands on small documents and checks the bounds, settings,
// selection and undo steps they leave. The layer tests build a tree through the shared fixture,
// select or activate mergers, then call a validator and usually its command too, so a refused
// command is also shown to change nothing. The helper tests move settings from one document to
// another, directly or through the settings store, and the last tests build documents from plain
// dictionaries. GoogleTest makes a new fixture object for each test, so no document carries over
// from one test to the next.
const TavColor kRed(1, 0, 0, 1);

// ---- Align and distribute -------------------------------------------------------------------

class AlignLayers : public LayerTreeTest {
protected:
    // Selecting here adds to the selection, so calling this twice leaves both layers selected and
    // ready to align. Tests that need an unselected layer call layer() directly.
    std::shared_ptr<TavLayer3> block(const QString& name, TavRect rect, const std::shared_ptr<TavGroupMerger>& group = nullptr)
    {
        const auto made = layer(name, group, kRed, rect);
        made->select();
        return made;
    }
    static TavRect bounds(const MergerPtr& merger) { return merger->contentBoundsInDocumentSpace(); }
};

// The target edge is the smallest left edge in the selection: min(4, 30) = 4, so the right block
// moves by -26 and keeps its y of 20. The whole alignment must be one undo step, however many
// layers move.
TEST_F(AlignLayers, AlignLeftKeepsTheLeftmostAndIsOneMoveStep)
{
    const auto left = block("left", TavRect(4, 10, 8, 8));
    const auto right = block("right", TavRect(30, 20, 8, 8));
    ASSERT_TRUE(image->layers().canAlign());
    image->layers().alignLeft();
    EXPECT_EQ(bounds(left), TavRect(4, 10, 8, 8));
    EXPECT_EQ(bounds(right), TavRect(4, 20, 8, 8));
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Tools", "Move Layers"));

    image->undoManager()->undo();
    EXPECT_EQ(bounds(right), TavRect(30, 20, 8, 8));
    image->undoManager()->redo();
    EXPECT_EQ(bounds(right), TavRect(4, 20, 8, 8));
}

// The outer layers stay put and the space left between them is shared out. The span runs from 0 to
// 100 and the widths add up to 10 + 20 + 30 = 60, which leaves 40 for two gaps of 20. The middle
// layer therefore starts at 10 + 20 = 30 and ends at 50, 20 short of the last one at 70.
TEST_F(AlignLayers, DistributeLeavesEqualGapsInTheOrderOfLeftEdges)
{
    // Created out of order: distribution sorts by the left edges.
    const auto wide = block("30", TavRect(70, 0, 30, 4));
    const auto narrow = block("10", TavRect(0, 10, 10, 4));
    const auto middle = block("20", TavRect(12, 20, 20, 4));
    // The sum is taken on both axes at once: widths 30 + 10 + 20 = 60 and heights 4 + 4 + 4 = 12.
    EXPECT_EQ(image->layers().alignSizeSum(), TavSize(60, 12));
    image->layers().distributeSpacingX();
    EXPECT_EQ(bounds(narrow).minX(), 0);
    EXPECT_EQ(bounds(middle).minX(), 30);
    EXPECT_EQ(bounds(wide).minX(), 70);
    // Spacing along x must leave y alone.
    EXPECT_EQ(bounds(middle).minY(), 20);
}

// The lock refuses the command as a whole instead of skipping the locked layer. Layer a is already
// at the top, so it is the unmoved b and the missing undo step that show nothing ran.
TEST_F(AlignLayers, APositionLockedLayerStopsTheWholeAlignment)
{
    const auto a = block("a", TavRect(0, 0, 8, 8));
    const auto b = block("b", TavRect(20, 20, 8, 8));
    // Set quietly so that the lock itself adds no undo step; the count of 0 at the end depends on
    // that.
    setQuiet(b, "lockPosition", 1);
    EXPECT_FALSE(image->layers().canAlign());
    image->layers().alignTop();
    EXPECT_EQ(bounds(a), TavRect(0, 0, 8, 8));
    EXPECT_EQ(bounds(b), TavRect(20, 20, 8, 8));
    EXPECT_EQ(undoSteps(), 0);
}

// A selected group counts as one block. Its top is 30 and the target is 20, so both inner layers
// move by -10, to 20 and 30, and keep their distance. Aligned one by one they would both end at
// 20.
TEST_F(AlignLayers, AGroupMovesAllOfItsContentLayersByItsOwnOffset)
{
    const auto g = group("g");
    const auto inner1 = layer("inner1", g, kRed, TavRect(10, 30, 4, 4));
    const auto inner2 = layer("inner2", g, kRed, TavRect(20, 40, 4, 4));
    // A hidden layer has to move with its group too, or it would be out of place when shown again.
    inner2->properties()->setBoolForKey(false, QStringLiteral("enabled"));
    g->select();
    const auto outside = block("outside", TavRect(0, 20, 4, 4));
    image->layers().alignTop();
    EXPECT_EQ(bounds(inner1).minY(), 20);
    EXPECT_EQ(bounds(inner2).minY(), 30);
    EXPECT_EQ(bounds(outside).minY(), 20);
}

// With a single layer and no pixel selection there is nothing to align to. The distribute command
// is called anyway, to show that it registers no step when it has nothing to do.
TEST_F(AlignLayers, OneLayerWithoutAPixelSelectionCannotAlign)
{
    block("only", TavRect(0, 0, 8, 8));
    EXPECT_FALSE(image->layers().canAlign());
    image->layers().distributeSpacingY();
    EXPECT_EQ(undoSteps(), 0);
}

// ---- Cropping and the layer command validators -----------------------------------------------

class LayerCommands : public LayerTreeTest {
protected:
    // Selects the rectangle of the canvas fully.
    void selectRect(const TavRect& rect)
    {
        const auto selection = image->selectable();
        selection->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), rect);
        selection->changed();
    }
    // A point with no sample reads as transparent black, so tests can check for alpha 0 whether
    // the pixel was cleared or its storage is gone.
    static TavColor colorAt(const MergerPtr& merger, TavPoint point)
    {
        return TavImageGeometry::sampleColorInMergerAtPoint(merger, point).value_or(TavColor(0, 0, 0, 0));
    }
};

// The layer spans x from 32 to 96 on a canvas 64 wide, so the crop leaves 32 to 64, a width of 32.
// Undo must bring back the pixels beyond the canvas edge as well, which the full width of 64
// shows.
TEST_F(LayerCommands, CropToImageBoundsDropsTheOutsideAndUndoBringsItBack)
{
    const auto half = layer("half", nullptr, kRed, TavRect(32, 0, 64, 64));
    half->select();
    ASSERT_TRUE(image->layers().canCropSelectedLayersToImageBounds());
    image->layers().cropSelectedLayersToImageBounds();
    EXPECT_EQ(half->contentBoundsInDocumentSpace(), TavRect(32, 0, 32, 64));
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "CropToImageBounds"));
    image->undoManager()->undo();
    EXPECT_EQ(half->contentBoundsInDocumentSpace(), TavRect(32, 0, 64, 64));
}

TEST_F(LayerCommands, CroppingWithNothingSelectedRegistersNoStep)
{
    layer("unselected", nullptr, kRed);
    EXPECT_FALSE(image->layers().canCropSelectedLayersToImageBounds());
    image->layers().cropSelectedLayersToImageBounds();
    EXPECT_EQ(undoSteps(), 0);
}

// Copy and merge are allowed without a pixel selection, while cut and crop to selection are not.
// Typing then blocks copy and merge although the layer is still active.
TEST_F(LayerCommands, ValidatorsRefuseWhileTypingAndViaCutNeedsASelection)
{
    const auto a = layer("a", nullptr, kRed);
    image->layers().activateMerger(a);
    EXPECT_TRUE(image->layers().canAddLayerViaCopy());
    EXPECT_TRUE(image->layers().canAddLayerViaMerge());
    EXPECT_FALSE(image->layers().canAddLayerViaCut());
    EXPECT_FALSE(image->layers().canCropSelectedLayersToSelection());
    image->setTyping(true);
    EXPECT_FALSE(image->layers().canAddLayerViaCopy());
    EXPECT_FALSE(image->layers().canAddLayerViaMerge());
    // Typing is a state of the document, so it is switched off again before the test ends.
    image->setTyping(false);
}

// The new layer becomes the active one and its bounds shrink to the selected 16 by 16 square. The
// source must keep its full 64 by 64, which is what sets copying apart from cutting.
TEST_F(LayerCommands, ViaCopyKeepsOnlyTheSelectedPixelsShrunkToThem)
{
    const auto source = layer("source", nullptr, kRed);
    image->layers().activateMerger(source);
    selectRect(TavRect(8, 8, 16, 16));
    image->layers().addLayerViaCopy();
    const auto copy = image->activeLayer();
    // Asserted first, because if no layer had been made the active layer would still be the source
    // and the bounds checks below would describe the wrong one.
    ASSERT_NE(copy, source);
    EXPECT_EQ(copy->contentBoundsInDocumentSpace(), TavRect(8, 8, 16, 16));
    EXPECT_EQ(source->contentBoundsInDocumentSpace(), TavRect(0, 0, 64, 64));
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "AddLayerViaCopy"));
}

// The selection covers the left half, so the copy gets x 0 to 32 and the source shrinks to x 32 to
// 64. A hidden source still gives up its pixels, and the new layer is visible although it was cut
// from a hidden one.
TEST_F(LayerCommands, ViaCutClearsTheSelectionInTheSourceEvenWhenHidden)
{
    const auto source = layer("source", nullptr, kRed);
    setQuiet(source, "enabled", 0);
    image->layers().activateMerger(source);
    selectRect(TavRect(0, 0, 32, 64));
    ASSERT_TRUE(image->layers().canAddLayerViaCut());
    image->layers().addLayerViaCut();
    const auto copy = image->activeLayer();
    EXPECT_EQ(copy->contentBoundsInDocumentSpace(), TavRect(0, 0, 32, 64));
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_EQ(source->contentBoundsInDocumentSpace(), TavRect(32, 0, 32, 64));
    EXPECT_EQ(colorAt(source, TavPoint(4, 4)).alpha(), 0);
    // Adding the layer and clearing the source form a single step, so one undo restores the full
    // source.
    EXPECT_EQ(undoSteps(), 1);
    image->undoManager()->undo();
    EXPECT_EQ(source->contentBoundsInDocumentSpace(), TavRect(0, 0, 64, 64));
}

// Each refusal has a pixel selection in place, so that cannot be the reason. First two layers are
// selected at once; then the active merger is a group, which is refused even though it holds a
// raster layer.
TEST_F(LayerCommands, ViaCutNeedsOneSelectedRasterLayerThatIsActive)
{
    const auto a = layer("a", nullptr, kRed);
    const auto b = layer("b", nullptr, kRed);
    selectRect(TavRect(0, 0, 8, 8));
    a->select();
    b->select();
    EXPECT_FALSE(image->layers().canAddLayerViaCut());
    const auto g = group("g");
    layer("inner", g, kRed);
    image->layers().activateMerger(g);
    EXPECT_FALSE(image->layers().canAddLayerViaCut());
}

// A selected group is resolved to the layers inside it: afterwards inner is selected in its place
// and the group is not. With two layers selected no single one is active, hence the null active
// layer.
TEST_F(LayerCommands, CropToSelectionCropsEveryLayerAndReselectsThem)
{
    const auto g = group("g");
    const auto inner = layer("inner", g, kRed);
    const auto outside = layer("outside", nullptr, kRed);
    g->select();
    outside->select();
    selectRect(TavRect(16, 16, 8, 8));
    ASSERT_TRUE(image->layers().canCropSelectedLayersToSelection());
    image->layers().cropSelectedLayersToSelection();
    // Both are wrapped as MergerPtr so that the braced list has a single element type.
    for (const auto& cropped : {MergerPtr(inner), MergerPtr(outside)}) {
        EXPECT_EQ(cropped->contentBoundsInDocumentSpace(), TavRect(16, 16, 8, 8));
        EXPECT_TRUE(cropped->isSelected());
    }
    EXPECT_FALSE(g->isSelected());
    EXPECT_EQ(image->activeLayer(), nullptr);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("Menu", "CropToSelection"));
    EXPECT_EQ(undoSteps(), 1);
}

// ---- Attached guides and grids ---------------------------------------------------------------

// Guides that remember what they were given.
class RecordingGuides : public TavImageGuides {
public:
    void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) override
    {
        lines = dictionary;
        withUndo = undo;
    }
    QVariantMap dictionaryValue() const override { return lines; }
    void deleteAllGuidelines() override { lines.clear(); }
    void configureGrid() override {}
    void reconfigureGrid() override {}
    void invalidatePerspectivePoints() override {}
    QVariantMap lines;
    bool withUndo = false;
};

class AttachedHelpers : public LayerTreeTest {
protected:
    // The guides member has a default initialiser, which runs before this body, so the pointer
    // handed over is already set.
    AttachedHelpers() { image->helpers().setGuides(guides); }
    // Writes the property and the lines directly, without selecting anything, so tests can set a
    // known state before a selection replaces it.
    void showGuides(bool on, int lineCount)
    {
        image->properties()->setBoolForKey(on, QStringLiteral("showGuidelines"));
        guides->lines = {{"count", lineCount}};
    }
    bool guidesShown() const { return image->properties()->boolForKey(QStringLiteral("showGuidelines")); }
    // The snapshot a layer takes when guides are attached, with guide lines of the given count.
    void attachGuides(const MergerPtr& merger, bool on, int lineCount)
    {
        showGuides(on, lineCount);
        merger->enableAttachGuides();
        auto snapshot = *merger->autosetGuidesDict();
        snapshot.insert(QStringLiteral("guidelines"), guides->lines);
        merger->setAutosetGuidesDict(snapshot);
    }
    std::shared_ptr<RecordingGuides> guides = std::make_shared<RecordingGuides>();
};

// The plain layer has no snapshot, so it takes the 3 lines of its group; the other layer has its
// own and takes 5 lines with the guides hidden. No merger here has an attached grid, so the lookup
// for that key finds no source.
TEST_F(AttachedHelpers, ALayerTakesItsOwnGuidesBeforeItsGroupsAndOnlyTheLinesRegisterUndo)
{
    const auto g = group("g");
    const auto plain = layer("plain", g);
    const auto own = layer("own", g);
    attachGuides(g, true, 3);
    attachGuides(own, false, 5);
    // Resets the document to 0 lines after both snapshots are taken. Otherwise the 5 lines left by
    // the second attach could be mistaken for an applied snapshot.
    showGuides(true, 0);
    // Counted after the attaching, so the comparison covers just the selecting and deselecting.
    const int stepsBefore = undoSteps();

    plain->select();
    EXPECT_TRUE(guidesShown());
    EXPECT_EQ(guides->lines.value("count").toInt(), 3);
    EXPECT_TRUE(guides->withUndo);
    plain->deselect();
    own->select();
    EXPECT_FALSE(guidesShown());
    EXPECT_EQ(guides->lines.value("count").toInt(), 5);
    EXPECT_EQ(undoSteps(), stepsBefore);
    EXPECT_EQ(image->helpers().autosetSourceMergerForMergerAutosetKey(plain, QStringLiteral("attachGrid")), nullptr);
}

// One layer with guides and one without give no clear direction for a toggle, so both validators
// refuse and the command leaves each layer as it was. Once a single layer with guides remains,
// disabling guides and enabling a grid become possible until typing starts.
TEST_F(AttachedHelpers, AMixedSelectionOrTypingDisablesEveryValidator)
{
    const auto with = layer("with");
    const auto without = layer("without");
    attachGuides(with, true, 1);
    with->select();
    without->select();
    EXPECT_FALSE(image->helpers().canEnableAutosetGuides());
    EXPECT_FALSE(image->helpers().canDisableAutosetGuides());
    image->helpers().enableDisableAutosetGuides();
    EXPECT_FALSE(without->isAttachGuidesEnabled());
    EXPECT_TRUE(with->isAttachGuidesEnabled());

    without->deselect();
    EXPECT_TRUE(image->helpers().canDisableAutosetGuides());
    EXPECT_TRUE(image->helpers().canEnableAutosetGrid());
    image->setTyping(true);
    EXPECT_FALSE(image->helpers().canDisableAutosetGuides());
    EXPECT_FALSE(image->helpers().canEnableAutosetGrid());
    EXPECT_FALSE(image->helpers().canEnableDisableAutosetPerspectiveGrid());
    EXPECT_FALSE(image->helpers().canEnableAutosetGuidesForMergers({}));
    image->setTyping(false);
}

// ---- Helper settings -------------------------------------------------------------------------

class HelperSettings : public ::testing::Test {
protected:
    // Compares the colour values, not the pointers. Both arguments must hold a TavColorPresetItem,
    // since the cast results are dereferenced directly.
    static bool sameColor(const std::shared_ptr<TavPropertyObject>& a, const std::shared_ptr<TavPropertyObject>& b)
    {
        return std::dynamic_pointer_cast<TavColorPresetItem>(a)->isEqualToColor(*std::dynamic_pointer_cast<TavColorPresetItem>(b));
    }
    static TavProperties& props(const std::shared_ptr<TavImage3>& image) { return *image->properties(); }

    // Declared before the documents, so it is constructed before them and destroyed after them.
    TemporarySettings settings;
    std::shared_ptr<TavImage3> source = TavImage3::createWithSize({200, 100});
    std::shared_ptr<TavImage3> target = TavImage3::createWithSize({64, 64});
};

// Grid and perspective settings carry over, while symmetry stays off, the resolution stays 72 and
// the mirror stays off. The copying must leave the new document without undo steps.
TEST_F(HelperSettings, ANewDocumentCopiesHelpersButNotSymmetryResolutionOrMirror)
{
    source->helpers().setGridColor2(TavColorPresetItem::colorWithRedGreenBlue(0.1, 0.2, 0.3));
    props(source).setBoolForKey(true, QStringLiteral("showGrid"));
    props(source).setIntegerForKey(37, QStringLiteral("gridSpacing"));
    props(source).setFloatForKey(0.25f, QStringLiteral("persP3Y"));
    props(source).setBoolForKey(true, QStringLiteral("symmEnabled"));
    props(source).setIntegerForKey(300, QStringLiteral("resolution"));
    props(source).setBoolForKey(true, QStringLiteral("mirrorView"));

    target->helpers().updateBasicSettingsFromTavImage(source);
    EXPECT_TRUE(sameColor(target->helpers().gridColor2(), source->helpers().gridColor2()));
    // Equal in colour but a different object: the target gets its own item, so the two documents
    // do not share one.
    EXPECT_NE(target->helpers().gridColor2(), source->helpers().gridColor2());
    EXPECT_TRUE(props(target).boolForKey(QStringLiteral("showGrid")));
    EXPECT_EQ(props(target).integerForKey(QStringLiteral("gridSpacing")), 37);
    EXPECT_FLOAT_EQ(props(target).floatForKey(QStringLiteral("persP3Y")), 0.25f);
    EXPECT_FALSE(props(target).boolForKey(QStringLiteral("symmEnabled")));
    EXPECT_EQ(props(target).integerForKey(QStringLiteral("resolution")), 72);
    EXPECT_FALSE(props(target).boolForKey(QStringLiteral("mirrorView")));
    EXPECT_EQ(target->undoManager()->undoStepCount(), 0);
}

// Goes through the store's whole cycle: nothing stored, stored, partly removed and reset. A null
// source means reading from the store, and with nothing stored the grid spacing keeps its default
// of 100.
TEST_F(HelperSettings, StoredSettingsAreTypedRestoredAndForgotten)
{
    EXPECT_FALSE(TavImageHelpers::hasStoredBasicSettings());
    target->helpers().updateBasicSettingsFromTavImage(nullptr);
    EXPECT_EQ(props(target).integerForKey(QStringLiteral("gridSpacing")), 100);

    props(source).setIntegerForKey(12, QStringLiteral("gridSubdivisions"));
    props(source).setBoolForKey(true, QStringLiteral("snapToGrid"));
    source->helpers().storeBasicSettings();
    const auto store = TavSettingsStore::standard();
    // The type is checked as well as the value, because a flag stored as a number would still read
    // as true.
    EXPECT_EQ(store->objectForKey(QStringLiteral("BasicSettings_snapToGrid")).typeId(), QMetaType::Bool);
    EXPECT_EQ(store->objectForKey(QStringLiteral("BasicSettings_gridSubdivisions")).toInt(), 12);
    EXPECT_TRUE(TLSettings::dictionaryForKey(QStringLiteral("BasicSettings_guidelinesColor")).has_value());
    ASSERT_TRUE(TavImageHelpers::hasStoredBasicSettings());

    // A missing number reads as 0 and lands on the property's minimum; a missing colour stays.
    TLSettings::removeObjectForKey(QStringLiteral("BasicSettings_gridSpacing"));
    TLSettings::removeObjectForKey(QStringLiteral("BasicSettings_gridColor1"));
    // Compared by pointer further down, so a missing stored colour must leave the very same object
    // in place.
    const auto defaultColor = target->helpers().gridColor1();
    target->helpers().updateBasicSettingsFromTavImage(nullptr);
    EXPECT_EQ(props(target).integerForKey(QStringLiteral("gridSubdivisions")), 12);
    EXPECT_TRUE(props(target).boolForKey(QStringLiteral("snapToGrid")));
    EXPECT_EQ(props(target).integerForKey(QStringLiteral("gridSpacing")), 1);
    EXPECT_EQ(target->helpers().gridColor1(), defaultColor);

    TLSettings::resetImageBasicSettings();
    EXPECT_FALSE(TavImageHelpers::hasStoredBasicSettings());
}

// ---- Documents from a layered file's dictionary ----------------------------------------------

TEST(PhotoshopFormats, ColourModeDepthChannelsAndAlphaGiveTheFormat)
{
    struct Case {
        unsigned mode;
        int channels, depth;
        bool alpha;
        int64_t format;
    };
    const Case cases[] = {
        {3, 3, 8, false, 10}, {3, 4, 8, true, 5},    {3, 4, 8, false, 10}, {1, 2, 16, false, 16}, {1, 1, 32, false, 17},
        {4, 5, 8, true, 12},  {4, 5, 16, true, 20},  {4, 4, 32, false, 5}, {4, 5, 32, true, 5},   {7, 3, 8, false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TavImageStoredForm::formatFromColorModelAndNumberOfChannelsAndDepthAndAlpha(c.mode, c.channels, c.depth, c.alpha), c.format)
            << c.mode << " " << c.channels << " " << c.depth << " " << c.alpha;
    }
}

class PhotoshopDocument : public ::testing::Test {
protected:
    // The resolution of 9000 is deliberately above the accepted range, so a document built from
    // this header shows the clamping to 5000.
    static QVariantMap header(int width, int height)
    {
        return {{"width", width}, {"height", height}, {"colorMode", 3}, {"numberOfChannels", 3}, {"resolution", 9000}};
    }
    TemporarySettings settings;
};

// The recording flag comes from the application setting, not from the dictionary, so it has to be
// set before the document is made. The header names no profile and the document's stays empty
// instead of falling back to a default name.
TEST_F(PhotoshopDocument, BuildsTheCanvasWithClampedResolutionAndRecordingSetting)
{
    TLSettings::setBoolForKey(true, TLSettingAutoVideoRecordingKey);
    std::optional<TavError> error;
    const auto image = TavImageStoredForm::createWithPSDDictionaryError(header(120, 80), error);
    ASSERT_TRUE(image);
    EXPECT_FALSE(error);
    EXPECT_EQ(image->size(), TavSize(120, 80));
    EXPECT_EQ(image->properties()->integerForKey(QStringLiteral("resolution")), 5000);
    EXPECT_TRUE(image->videoRecording());
    EXPECT_TRUE(image->colorProfile().isEmpty());
    EXPECT_TRUE(image->undoManager());
}

// Covers a zero width, a zero height and both entries missing. The error is declared inside the
// loop so that one left by an earlier dictionary cannot satisfy a later check.
TEST_F(PhotoshopDocument, AZeroOrMissingSizeIsRefusedWithAnError)
{
    for (const QVariantMap& dictionary : {header(0, 80), header(120, 0), QVariantMap{{"colorMode", 3}}}) {
        std::optional<TavError> error;
        EXPECT_FALSE(TavImageStoredForm::createWithPSDDictionaryError(dictionary, error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 101);
    }
}

}  // namespace
