// The Image Size, Canvas Size and New Image sheets: proportional sizes from the starting size,
// remembered units and what reset returns to, the extension colour's switch, and the size presets
// that fill the fields until a size is typed.

#include "tests/app/shell/FeatureDialogFixture.h"

#include "app/shell/TLNewImageController.h"
#include "app/shell/TLResizeControllers.h"
#include "engine/features/TavResizeCanvasFeature.h"
#include "engine/features/TavResizeImageFeature.h"
#include "engine/properties/TavProperty.h"
#include "model/documentmodel/TavNewImage.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLPopUpButtonWideBox2.h"
#include "ui/controls/TLTextFieldWideBox.h"

#include <QAction>

namespace {

// The tests here open a sheet, change the properties behind it by key and compare what the linked
// properties, controls and settings then hold. The fixture starts from a 400 x 300 image, so
// expected proportional sizes follow from a 4:3 ratio. Settings that a sheet reads at load are
// written before it is opened, and the property set is fetched after opening, from the image's
// current featurable.
class SizeWindowsTest : public FeatureWindowTest {
protected:
    SizeWindowsTest() { useImage(TavImage3::createWithSize({400, 300})); }
    std::shared_ptr<TavProperties> featureProperties() const
    {
        // The cast result is used unchecked, so call this only while the image's sessions have a
        // featurable, which the tests arrange by opening a sheet first.
        return std::dynamic_pointer_cast<TavFeaturable>(image->sessions().featurable())->properties();
    }
    QSize size() const
    {
        const auto p = featureProperties();
        // The conversion to int drops any fraction, so 149.9 would read as 149; the tests use
        // sizes whose scaled partner is a whole number.
        return QSize(int(p->propertyForKey("width")->value()), int(p->propertyForKey("height")->value()));
    }
};

TEST_F(SizeWindowsTest, ProportionalScalingKeepsTheStartingProportions)
{
    auto& sheet = open<TLResizeImageController>(TavResizeImageFeature::kClassName);
    EXPECT_EQ(sheet.doneButton()->text(), "Resize");
    const auto p = featureProperties();
    ASSERT_TRUE(p->boolForKey("scaleProportionally"));
    p->setFloatForKey(200, "width");
    EXPECT_EQ(size(), QSize(200, 150));
    // The height is edited after the width already moved both values. 120 x 400 / 300 gives 160.
    p->setFloatForKey(120, "height");
    EXPECT_EQ(size(), QSize(160, 120)) << "the ratio of 400 x 300, not of the edited values";

    // Switching the proportions off, and later on again, also puts the starting size back, so the
    // edits before each switch are gone: 160 x 120 and then 100 x 300 both return to 400 x 300.
    p->setBoolForKey(false, "scaleProportionally");
    EXPECT_EQ(size(), QSize(400, 300));
    p->setFloatForKey(100, "width");
    EXPECT_EQ(size(), QSize(100, 300));
    p->setBoolForKey(true, "scaleProportionally");
    EXPECT_EQ(size(), QSize(400, 300));
}

TEST_F(SizeWindowsTest, ImageSizeRemembersEveryUnitAndResetsToPixels)
{
    // Stored before opening, because the sheet takes its first unit from this setting.
    TLSettings::setIntegerForKey(2, TLSettingImageResizeUnitKey);
    auto& sheet = open<TLResizeImageController>(TavResizeImageFeature::kClassName);
    const auto p = featureProperties();
    EXPECT_EQ(p->integerForKey("units"), 2);
    p->setIntegerForKey(3, "units");
    // The setting follows the property at once, without the sheet being confirmed.
    EXPECT_EQ(TLSettings::integerForKey(TLSettingImageResizeUnitKey), 3);
    sheet.resetClicked();
    // Reset goes to unit 0 and not to the remembered 3, unlike the canvas sheet, whose reset
    // returns to the remembered unit.
    EXPECT_EQ(p->integerForKey("units"), 0);
}

TEST_F(SizeWindowsTest, CanvasSizeResetsToTheRememberedUnitAndItsColourFollowsTheSwitch)
{
    TLSettings::setIntegerForKey(2, TLSettingResizeCanvasUnitKey);
    // Both starting values are tried, so the colour box is seen enabled and disabled at load and
    // then following a flip in each direction.
    for (const bool use : {false, true}) {
        TLSettings::setBoolForKey(use, TLSettingStoredResizeUseExtensionColor);
        auto& sheet = open<TLResizeCanvasController>(TavResizeCanvasFeature::kClassName);
        const auto p = featureProperties();
        EXPECT_EQ(sheet.extensionColorBox()->isEnabled(), use) << "at load";
        p->setBoolForKey(!use, "useExtensionColor");
        EXPECT_EQ(sheet.extensionColorBox()->isEnabled(), !use);
        EXPECT_EQ(p->integerForKey("units"), 2);
        // Moves the unit away from the remembered 2, so that the reset has something to undo. The
        // second pass expects 2 again after opening.
        p->setIntegerForKey(1, "units");
        sheet.resetClicked();
        EXPECT_EQ(p->integerForKey("units"), 2);
        // Ends this pass's sheet before the next pass stores the other value and opens a new one.
        sheet.cancelClicked();
    }
}

// ---- New image ----------------------------------------------------------------------------------

class NewImageWindowTest : public FeatureWindowTest {
protected:
    static QAction* presetItem(TLNewImageController& sheet, int preset)
    {
        for (QAction* item : sheet.presetsBox()->popupButton()->itemArray())
            if (TLPlatformPopUpButton::tagOfItem(item) == preset) return item;
        // Null means the list has no item with that tag, so callers check the result where an item
        // may be absent.
        return nullptr;
    }
};

TEST_F(NewImageWindowTest, APresetFillsTheSizesUntilASizeOrResolutionIsTyped)
{
    TLNewImageController sheet;
    const auto p = sheet.newImage()->properties();
    // Zero stands for none found yet: the loop keeps the first tag above the clipboard preset and
    // ignores later ones.
    int preset = 0;
    for (QAction* item : sheet.presetsBox()->popupButton()->itemArray())
        if (const int tag = TLPlatformPopUpButton::tagOfItem(item); tag > TavNewImage::kClipboardPreset && !preset) preset = tag;
    ASSERT_NE(preset, 0) << "a size preset of the list";
    p->setIntegerForKey(preset, "preset");
    EXPECT_EQ(p->integerForKey("preset"), preset);
    EXPECT_EQ(p->integerForKey("units"), TavNewImage::unitForPreset(preset));

    for (const char* key : {"width", "height", "resolution"}) {
        // Chosen again in each round, since the previous round's edit left the preset at custom.
        p->setIntegerForKey(preset, "preset");
        // Adding 3 to the current value makes sure the property really changes, whatever size the
        // preset filled in.
        p->setFloatForKey(p->floatForKey(key) + 3, key);
        EXPECT_EQ(p->integerForKey("preset"), TavNewImage::kCustomPreset) << key;
    }
}

TEST_F(NewImageWindowTest, TheCurrentDocumentPresetNeedsADocument)
{
    {
        TLNewImageController sheet;
        QAction* current = presetItem(sheet, TavNewImage::kCurrentDocumentPreset);
        ASSERT_TRUE(current);
        EXPECT_TRUE(current->isEnabled());
        if (QAction* clipboard = presetItem(sheet, TavNewImage::kClipboardPreset)) {
            EXPECT_EQ(clipboard->isEnabled(), TavNewImage::canSelectClipboardPreset());
        }
    }
    // The first sheet is already destroyed by its scope, so the new one builds its list with no
    // current image.
    document->image = nullptr;
    TLNewImageController sheet;
    EXPECT_FALSE(presetItem(sheet, TavNewImage::kCurrentDocumentPreset)->isEnabled());
}

}  // namespace
