// The resize canvas and resize image features: where the extension colour comes from, what Done
// stores and resizes, lengths typed in physical units, the remembered interpolation, and limits.

#include "tests/engine/features/FeatureFixture.h"

#include "engine/features/TavResizeCanvasFeature.h"
#include "engine/features/TavResizeImageFeature.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavLocalization.h"

namespace {

const QString kCanvas = TavResizeCanvasFeature::kClassName;
const QString kResizeImage = TavResizeImageFeature::kClassName;
// 0.4 and 0.6 are exactly 102 / 255 and 153 / 255, so rounding to 8 bits doesn't change this
// colour.
const TavColor kTeal(0, 0.4, 0.6, 1);

class ResizeFeatures : public FeatureTest {
protected:
    // The last interpolation is held for the whole process. Putting it back to 2 here also works
    // when an assertion ends a test early.
    ~ResizeFeatures() override { TavResizeImageFeature::setLastInterpolation(2); }
    // Opens the feature just to read the colour it proposes, then ends the session without Done.
    // The colour is copied out before the session ends.
    TavColor openingExtensionColor()
    {
        const auto feature = start<TavResizeCanvasFeature>(kCanvas);
        const TavColor color = colorOfItem(feature->extensionColor());
        image->sessions().endFeature();
        return color;
    }
    static void storeExtensionColor(const QVariantList& color) { TLSettings::setArrayForKey(color, TLSettingStoredResizeExtensionColor); }
    TavColor pixel(const std::shared_ptr<TavLayer3>& layer, TavPoint at) const
    {
        // A point that gives no sample counts as transparent.
        return TavImageGeometry::sampleColorInMergerAtPoint(layer, at).value_or(TavColor::clear());
    }
};

TEST_F(ResizeFeatures, TheExtensionColorIsThePlainBackgroundElseTheStoredColorElseWhite)
{
    storeExtensionColor({1.0, 0.0, 0.0});
    const auto bottom = layer("bottom", nullptr, kTeal);
    // The upper layer's black rectangle must have no influence; the colour comes from the bottom
    // layer.
    layer("top", nullptr, TavColor(0, 0, 0, 1), TavRect(8, 8, 8, 8));
    expectNear(openingExtensionColor(), kTeal, "four equal corners win over the setting");

    // Differing corners.
    bottom->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 1, 1, 1), TavRect(63, 63, 1, 1));
    // One white pixel at (63, 63) is enough to make the corners differ, so the stored red is used.
    expectNear(openingExtensionColor(), TavColor(1, 0, 0, 1));
    // Two components don't make a colour, so the setting is passed over and white is the result.
    storeExtensionColor({0.5, 0.5});
    expectNear(openingExtensionColor(), TavColor(1, 1, 1, 1));

    // A group at the bottom.
    image->rootLayers()->detachMerger(bottom);
    auto* root = image->rootLayers().get();
    const auto folder = group("folder");
    // Detaching and attaching again at index 0 moves the group below the remaining layer.
    root->detachMerger(folder);
    root->attachMergerAtIndex(folder, 0);
    storeExtensionColor({0.0, 0.0, 1.0});
    // With a group at the bottom there is no plain background to take, so the stored blue applies.
    expectNear(openingExtensionColor(), TavColor(0, 0, 1, 1));
}

TEST_F(ResizeFeatures, CanvasDoneResizesAroundTheAnchorAndStoresTheChoices)
{
    // Red differs from the teal background, which shows later whether Done replaced the stored
    // value.
    storeExtensionColor({1.0, 0.0, 0.0});
    const auto bottom = layer("bottom", nullptr, kTeal);
    auto feature = start<TavResizeCanvasFeature>(kCanvas);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->controllerName(), QStringLiteral("TLResizeCanvasController"));
    const auto p = feature->properties();
    EXPECT_EQ(p->integerForKey("useExtensionColor"), 1);
    EXPECT_EQ(p->integerForKey("deleteCropped"), 1);
    p->setIntegerForKey(80, "width");
    p->setIntegerForKey(72, "height");
    p->setIntegerForKey(2, "anchor");  // Top Left
    feature->process();
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(image->size(), TavSize(80, 72));
    EXPECT_EQ(undoTitle(), QStringLiteral("Resize Canvas"));
    // Anchored top left, the old content keeps its place at the origin and the canvas grows to the
    // right and down.
    expectNear(pixel(bottom, {3.5, 3.5}), kTeal);
    expectNear(pixel(bottom, {75.5, 68.5}), kTeal, "new area takes the extension colour");
    // Three components are stored, without alpha.
    EXPECT_EQ(TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor).value_or(QVariantList()).size(), 3);
    // Green is 0.4 in teal but 0 in the red stored at the start, so this proves that Done wrote
    // the new colour.
    EXPECT_NEAR(TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor)->at(1).toDouble(), 0.4, 1e-6);

    // Unticked: the new area stays transparent, the stored colour stays, the off state is kept.
    storeExtensionColor({1.0, 0.0, 0.0});
    // Opened after red was stored again: an unticked Done must leave that red alone.
    feature = start<TavResizeCanvasFeature>(kCanvas);
    feature->properties()->setIntegerForKey(0, "useExtensionColor");
    feature->properties()->setIntegerForKey(90, "width");
    feature->properties()->setIntegerForKey(2, "anchor");
    feature->process();
    image->sessions().endFeature();
    // The height was not set this time and stays at 72 from the first resize.
    EXPECT_EQ(image->size(), TavSize(90, 72));
    // x = 85.5 lies in the strip between 80 and 90 that this resize added.
    EXPECT_EQ(pixel(bottom, {85.5, 3.5}).alpha(), 0);
    const QVariantList kept = TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor).value_or(QVariantList());
    ASSERT_EQ(kept.size(), 3);
    // Red is 1 in the stored colour but 0 in teal, so a Done that overwrote the setting would fail
    // here.
    EXPECT_EQ(kept.at(0).toDouble(), 1.0);
    EXPECT_EQ(kept.at(2).toDouble(), 0.0);
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingStoredResizeUseExtensionColor));
    // A new session must pick up the unticked state that the last Done stored.
    feature = start<TavResizeCanvasFeature>(kCanvas);
    EXPECT_EQ(feature->properties()->integerForKey("useExtensionColor"), 0);
}

TEST_F(ResizeFeatures, ImageLengthsConvertAtTheDialogsResolutionAndSidesStayInRange)
{
    // Set before the feature starts, because the dialog takes its first resolution from the
    // document.
    image->properties()->setIntegerForKey(72, QStringLiteral("resolution"));
    const auto feature = start<TavResizeImageFeature>(kResizeImage);
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->controllerName(), QStringLiteral("TLResizeImageController"));
    const auto p = feature->properties();
    EXPECT_EQ(p->integerForKey("resolution"), 72);
    EXPECT_FALSE(p->propertyForKey("scaleProportionally")->save());
    // Changes the dialog's resolution, so that it differs from the document's 72 when lengths are
    // converted.
    p->setIntegerForKey(300, "resolution");
    // The unit is chosen before the value, so that 2.54 is read as centimetres.
    p->setCurrentUnitForKey(TavUnitCentimeters, "width");
    p->setFloatForKey(2.54f, "width");
    // 2.54 cm is one inch, which is 300 pixels at the dialog's 300 per inch. The document's
    // resolution would have given 72.
    EXPECT_EQ(p->integerPixelsForKey("width"), 300);

    p->setCurrentUnitForKey(TavUnitPixels, "height");
    // A side is held between 1 and 16384 pixels: 0 and -5 both become 1, and a million becomes
    // 16384.
    for (const auto& [typed, kept] : {std::pair{0.0f, 1}, std::pair{-5.0f, 1}, std::pair{1e6f, 16384}}) {
        p->setFloatForKey(typed, "height");
        EXPECT_EQ(p->integerPixelsForKey("height"), kept) << typed;
    }
}

TEST_F(ResizeFeatures, ImageDoneResizesAsOneStepAndTheLastInterpolationIsTheNextDefault)
{
    const auto bottom = layer("bottom", nullptr, kTeal);
    auto feature = start<TavResizeImageFeature>(kResizeImage);
    // The default at the start of a run is 2; choosing 4 below makes a remembered choice visible.
    EXPECT_EQ(feature->properties()->integerForKey("interpolation"), 2);
    feature->properties()->setIntegerForKey(4, "interpolation");
    feature->properties()->setIntegerForKey(32, "width");
    feature->properties()->setIntegerForKey(16, "height");
    feature->properties()->setIntegerForKey(144, "resolution");
    feature->process();
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(image->size(), TavSize(32, 16));
    EXPECT_EQ(image->properties()->integerForKey("resolution"), 144);
    // Size and resolution change together in one step, so a single undo covers both.
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "ResizeImage"));
    // Near the far corner of the 32 x 16 result, to show that the content was scaled to the full
    // new size.
    expectNear(pixel(bottom, {30.5, 14.5}), kTeal);
    // The choice is written to the settings even though remembering is not switched on yet.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingStoredResizeInterpolation), 4);

    // Not remembered across runs: the same run starts at 4, a new run (the process-wide value
    // at its start) at 2, whatever was stored.
    feature = start<TavResizeImageFeature>(kResizeImage);
    EXPECT_EQ(feature->properties()->integerForKey("interpolation"), 4);
    image->sessions().endFeature();
    // Stands in for a new run by putting the process-wide value back to its starting 2, while the
    // stored value remains 4.
    TavResizeImageFeature::setLastInterpolation(2);
    feature = start<TavResizeImageFeature>(kResizeImage);
    EXPECT_EQ(feature->properties()->integerForKey("interpolation"), 2);
    image->sessions().endFeature();
    // Remembered: the stored value.
    TLSettings::setBoolForKey(true, TLSettingRememberResizeInterpolation);
    feature = start<TavResizeImageFeature>(kResizeImage);
    // With remembering on, the stored 4 wins over the process-wide 2.
    EXPECT_EQ(feature->properties()->integerForKey("interpolation"), 4);
}

}  // namespace
