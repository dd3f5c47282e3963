/*
 * Checks which starting values a new-image model takes from its surroundings and how it turns
 * presets into dictionaries of sizes. The fixture puts its own document controller, pasteboard and
 * settings in the shared places, and its destructor puts the controller and the pasteboard back. A
 * test then changes the open image or the clipboard picture and creates another model, because the
 * starting values are taken at creation. The size presets live in a shared group, which is
 * invalidated after the settings or the list of recent presets change.
 */
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TavNewImage.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavMemoryPasteboard.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesAction.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

namespace {

class NewImageDocuments : public TavDocumentControllerInterface {
public:
    // Null until a test assigns it, which is how the tests express that no document is open.
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

class NewImageModel : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so previous and previousPasteboard
    // already hold the old shared objects when these are replaced. The preset group is refreshed
    // last, once the four settings have their test values.
    NewImageModel()
    {
        TavDocumentControllerInterface::setSharedDocumentController(documents);
        TavPasteboard::setShared(pasteboard);
        TLSettings::setIntegerForKey(640, TLSettingNewImageWidth);
        TLSettings::setIntegerForKey(480, TLSettingNewImageHeight);
        TLSettings::setIntegerForKey(150, TLSettingNewImageResolution);
        TLSettings::setIntegerForKey(2, TLSettingNewImageBackground);
        refreshSizes();
    }
    // Runs before the members are destroyed, so the presets are refreshed while settings still
    // exists; as the first member declared, it is the last one destroyed.
    ~NewImageModel() override
    {
        TavPasteboard::setShared(previousPasteboard);
        TavDocumentControllerInterface::setSharedDocumentController(previous);
        refreshSizes();
    }
    static void refreshSizes() { TavPresetManager::sharedInstance().imageSizesContainer()->invalidateCurrentGroup(); }
    static std::tuple<int, int, int, int> startValues(const TavNewImage& model)
    {
        const auto& p = *model.properties();
        return {p.integerForKey("preset"), p.integerForKey("width"), p.integerForKey("height"), p.integerForKey("resolution")};
    }
    // A missing key reads as 0, so a dictionary without sizes shows up as (0, 0) in the
    // comparison.
    static std::pair<int, int> sizeOf(const QVariantMap& dictionary)
    {
        return {dictionary.value(TLDocument::TLDocumentPresetWidth).toInt(), dictionary.value(TLDocument::TLDocumentPresetHeight).toInt()};
    }

    TemporarySettings settings;
    std::shared_ptr<TavDocumentControllerInterface> previous = TavDocumentControllerInterface::sharedDocumentController();
    std::shared_ptr<NewImageDocuments> documents = std::make_shared<NewImageDocuments>();
    std::shared_ptr<TavPasteboard> previousPasteboard = TavPasteboard::shared();
    std::shared_ptr<TavMemoryPasteboard> pasteboard = std::make_shared<TavMemoryPasteboard>();
    // A side of 0 makes a null QImage, which the first test uses to put an empty picture on the
    // clipboard.
    void putPicture(int width, int height) { pasteboard->setImage(QImage(width, height, QImage::Format_RGBA8888)); }
};

TEST_F(NewImageModel, StartsFromTheClipboardPictureElseTheActiveDocumentElseTheSettings)
{
    const auto model = TavNewImage::create();
    // With neither a picture nor a document, preset 1 is chosen and the three numbers are those
    // written by the fixture's constructor.
    EXPECT_EQ(startValues(*model), std::tuple(1, 640, 480, 150));
    EXPECT_EQ(model->properties()->integerForKey("background"), 2);
    EXPECT_EQ(model->name(), QStringLiteral("Untitled"));

    documents->image = TavImage3::createWithSize({300, 200});
    documents->image->properties()->setIntegerForKey(96, QStringLiteral("resolution"));
    EXPECT_EQ(startValues(*TavNewImage::create()), std::tuple(2, 300, 200, 96));

    putPicture(2000, 1000);
    // The picture gives its size but not the document's 96: the resolution becomes 72.
    EXPECT_EQ(startValues(*TavNewImage::create()), std::tuple(3, 2000, 1000, 72)) << "even with a document open";
    putPicture(0, 1000);
    EXPECT_EQ(startValues(*TavNewImage::create()), std::tuple(2, 300, 200, 96)) << "an empty picture is none";
}

TEST_F(NewImageModel, PresetDictionariesAndTheItemsThatCanBeChosen)
{
    // Both presets fall back to 1024 by 768 when their source is absent, the same size the device
    // preset gives in the swap test below.
    EXPECT_EQ(sizeOf(TavNewImage::dictForIdent(TavNewImage::kCurrentDocumentPreset)), std::pair(1024, 768)) << "no document";
    EXPECT_EQ(sizeOf(TavNewImage::dictForIdent(TavNewImage::kClipboardPreset)), std::pair(1024, 768)) << "no picture";
    EXPECT_EQ(TavNewImage::dictForIdent(TavNewImage::kDevicePreset).value(TLDocument::TLDocumentPresetName), QStringLiteral("Preset"));
    // A name that does not hold six fields gives the device size.
    EXPECT_EQ(TavNewImage::dictForIdent(TavNewImage::kCustomPreset), TavNewImage::deviceDict());
    EXPECT_EQ(TavNewImage::dictForIdent(9876), TavNewImage::deviceDict());
    EXPECT_EQ(sizeOf(TavNewImage::dictForIdent(12)), std::pair(1920, 1080));
    EXPECT_EQ(TavNewImage::unitForPreset(21), 1) << "inches";

    // Sides whose product passes the pixel limit are scaled to just fit under it.
    TavImageSizesPresetContainer::addToRecent(QVariantMap{{TLDocument::TLDocumentPresetWidth, 16384},
                                                          {TLDocument::TLDocumentPresetHeight, 16385},
                                                          {TLDocument::TLDocumentPresetResolution, 72},
                                                          {TLDocument::TLDocumentPresetBackground, 5},
                                                          {TLDocument::TLDocumentPresetColorProfile, 3},
                                                          {TLDocument::TLDocumentPresetUnit, 0}});
    refreshSizes();
    // Identifier 1000 reaches the recent preset just added; the refresh above makes the group take
    // it in.
    const QVariantMap scaled = TavNewImage::dictForIdent(1000);
    // 16384 * 16385 is 268451840, which is 16384 over the limit of 268435456. With both sides one
    // smaller, 16383 * 16384 is 268419072 and fits.
    EXPECT_EQ(sizeOf(scaled), std::pair(16383, 16384));
    EXPECT_LT(qint64(16383) * 16384, qint64(268435456));
    EXPECT_EQ(scaled.value(TLDocument::TLDocumentPresetResolution).toInt(), 72);

    putPicture(10, 10);
    documents->image = TavImage3::createWithSize({30, 20});
    const auto model = TavNewImage::create();
    const auto group = std::dynamic_pointer_cast<TavPresetKeyNumberGroup>(TavPresetManager::sharedInstance().imageSizesContainer()->currentGroup());
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->itemForIntValue(TavNewImage::kClipboardPreset)->enabled());
    pasteboard->clear();
    documents->image.reset();
    // Emptying the clipboard and closing the document do not reach the preset items by themselves;
    // this call looks at both again and updates the group fetched above.
    model->updatePresetsEnabled();
    EXPECT_FALSE(group->itemForIntValue(TavNewImage::kClipboardPreset)->enabled());
    EXPECT_FALSE(group->itemForIntValue(TavNewImage::kCurrentDocumentPreset)->enabled());
}

TEST_F(NewImageModel, ValuesComeFromPresetsSwapAndGoOutInPixels)
{
    const auto model = TavNewImage::create();
    model->updatePropertiesFromPreset(TavNewImage::kDevicePreset);
    EXPECT_EQ(sizeOf(model->dictFromPropertiesSizeInPixels(true)), std::pair(1024, 768));
    // The swap is reached by its action name, as a control would do it, and perform has to report
    // success for the sizes below to mean anything.
    ASSERT_TRUE(model->properties()->propActionForActionName(QStringLiteral("swapWidthHeight"))->perform());
    EXPECT_EQ(sizeOf(model->dictFromPropertiesSizeInPixels(true)), std::pair(768, 1024));

    model->properties()->setIntegerForKey(300, QStringLiteral("resolution"));
    model->properties()->setCurrentUnitForKey(1, QStringLiteral("width"));
    // Set after the unit, so the 1 stands for one inch: 1 * 300 ppi gives the 300 pixels expected
    // below.
    model->properties()->setFloatForKey(1, QStringLiteral("width"));
    const QVariantMap inPixels = model->dictFromPropertiesSizeInPixels(true);
    EXPECT_EQ(inPixels.value(TLDocument::TLDocumentPresetWidth).toInt(), 300) << "1 in at 300 ppi";
    EXPECT_EQ(inPixels.value(TLDocument::TLDocumentPresetName), QStringLiteral("Untitled"));
    EXPECT_EQ(inPixels.size(), 7);

    model->addCurrentPresetToRecent();
    const QVariantList recent = TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey).value_or(QVariantList());
    ASSERT_EQ(recent.size(), 1);
    // The stored entry leaves out the name that dictFromPropertiesSizeInPixels includes. The
    // assertion on the size comes first because first() needs a list that is not empty.
    EXPECT_FALSE(recent.first().toMap().contains(TLDocument::TLDocumentPresetName));
}

TEST_F(NewImageModel, NameChangesAreAnnouncedAndAnUnknownDefaultProfileIsNoFailure)
{
    const auto model = TavNewImage::create();
    int posted = 0;
    // The token serves just as the observer's identity. It has to be removed before the test ends,
    // since the callback holds a reference to the local counter.
    const auto token = std::make_shared<int>(0);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [&posted](const TavNotification&) { ++posted; }, QStringLiteral("TavPropertiesObjectDidChange"));
    model->setName(QStringLiteral("Untitled"));
    EXPECT_EQ(posted, 0) << "the same name";
    model->setName(QStringLiteral("Poster"));
    EXPECT_EQ(posted, 1);
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));

    // The setting counts profiles differently from the model: 2 in the setting becomes 3 in the
    // property. It is written before create, which reads it.
    TLSettings::setIntegerForKey(2, TLSettingDefaultColorProfileKey);
    EXPECT_EQ(TavNewImage::create()->properties()->integerForKey("colorProfile"), 3) << "the preferred sRGB profile";
    TLSettings::setIntegerForKey(99, TLSettingDefaultColorProfileKey);
    // An unknown profile maps to 0, which lies below the property's range, so the model created
    // next shows 1 and not 0.
    EXPECT_EQ(TavNewImage::mapDefaultColorProfileToPredefinedColorProfile(), 0u);
    EXPECT_EQ(TavNewImage::create()->properties()->integerForKey("colorProfile"), 1) << "clamped into the range";
}

}  // namespace
