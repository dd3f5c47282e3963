// The image and pattern buttons of an object slot: their thumbnails (a pattern on the light
// checkerboard, a stamp image in light grey), an empty slot left empty, the changes that refresh
// them, and the application's pattern editor a plain button opens.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/presets/TavPresetTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLImageButton.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLPatternButton.h"

using namespace controlstest;

// A tool whose slot changes are announced like any tool's. Outside the anonymous namespace: tools
// are known by class name.
class ImageButtonProbeTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return 2; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    QString iconName() const override { return QStringLiteral("icon"); }
    // The key differs from the buttons' slot name, "colorItem", so a refresh after this call
    // cannot come from a matching key.
    void announce() { postDidChange(1, QStringLiteral("pattern")); }

protected:
    ImageButtonProbeTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(ImageButtonProbeTool, false)

namespace imagebuttontest {

// A square picture: a black mark in the left half on a clear ground.
QImage markedPicture(int side)
{
    // With a side of 60, columns 0 to 29 are opaque black and 30 to 59 have alpha 0; tests sample
    // one column from each half.
    QImage image(side, side, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side / 2; ++x) image.setPixelColor(x, y, Qt::black);
    return image;
}

// Puts an image button and a pattern button on the same slot. SetUp() names the slot but leaves
// the binding to each test, which can therefore choose what the slot holds when the buttons first
// read it.
class ImageButtonTest : public BoundControlTest {
protected:
    void SetUp() override
    {
        BoundControlTest::SetUp();
        // The cast gives both list elements one type, as a braced list in a range-for needs.
        for (TLImageButton* button : {image, static_cast<TLImageButton*>(pattern)}) {
            button->setPropertyName(QStringLiteral("colorItem"));
            button->resize(60, 60);
        }
    }
    void TearDown() override
    {
        // The shared editor outlives a single test, and the one installed below captures a local
        // vector by reference, so it is removed here even when an assertion has ended the test
        // early.
        TLImageEditors::installSharedEditor({});
        BoundControlTest::TearDown();
    }
    // Takes a position in points and multiplies it by the image's scale to reach the bitmap's
    // pixel: at scale 2, point (5, 1) reads pixel (10, 2).
    QColor shownPixel(const TLImageButton& button, int x, int y) const
    {
        const QImage& shown = button.shownImage().bitmap();
        const double scale = button.shownImage().scale();
        return shown.pixelColor(int(x * scale), int(y * scale));
    }

    TLImageButton* image = new TLImageButton(&window);
    TLPatternButton* pattern = new TLPatternButton(&window);
};

}  // namespace imagebuttontest

using namespace imagebuttontest;

TEST_F(ImageButtonTest, APatternLiesOnTheLightCheckerboardAStampIsLightGreyAndAnEmptySlotShowsNothing)
{
    for (TLImageButton* button : {image, static_cast<TLImageButton*>(pattern)})
        EXPECT_EQ(button->toolTip(), QStringLiteral("Click to open Images Editor"));

    set->configureObjectView(&window);
    // Binding to an empty slot must only read it: no thumbnail appears and no default item is
    // written back to the owner.
    EXPECT_TRUE(image->shownImage().isNull());
    EXPECT_EQ(owner->colorItem, nullptr) << "an empty slot is not filled";
    EXPECT_EQ(image->text(), QString());

    // A clear pattern shows the checkerboard alone: 4-point squares of white and white 0.85.
    QImage clear(60, 60, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    owner->colorItem = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(clear);
    // Assigning the owner's member directly announces nothing, so the button has to be told to
    // read the slot again.
    pattern->updateImage();
    ASSERT_FALSE(pattern->shownImage().isNull());
    EXPECT_EQ(pattern->shownImage().sizeInPoints(), QSizeF(60, 60));
    EXPECT_EQ(shownPixel(*pattern, 1, 1), QColor(255, 255, 255));
    // Point x = 5 lies in the second 4-point square, whose white of 0.85 gives 0.85 * 255 =
    // 216.75, rounded to 217.
    EXPECT_EQ(shownPixel(*pattern, 5, 1), QColor(217, 217, 217));

    // A stamp's mark takes grey 0.8 and keeps its alpha.
    owner->colorItem = TavImagePresetItem::createWithOSImage(markedPicture(60));
    image->updateImage();
    ASSERT_FALSE(image->shownImage().isNull());
    const QColor mark = shownPixel(*image, 5, 30);
    EXPECT_EQ(mark.alpha(), 255);
    // The picture's mark is black, so 0.8 * 255 = 204 shows that the grey replaces its colour,
    // while x = 45 in the clear half stays transparent.
    EXPECT_EQ(mark.red(), 204);
    EXPECT_EQ(mark.green(), 204);
    EXPECT_EQ(shownPixel(*image, 45, 30).alpha(), 0);

    owner->colorItem = nullptr;
    image->updateImage();
    EXPECT_TRUE(image->shownImage().isNull());
}

TEST_F(ImageButtonTest, ChangesOfImageItemsToolsAndTheSlotRefreshTheThumbnailOthersDoNot)
{
    const auto first = TavImagePresetItem::createWithOSImage(markedPicture(8));
    owner->colorItem = first;
    set->configureObjectView(&window);
    const auto shownNow = [&] { return image->shownImage(); };
    const TavBitmapImage before = shownNow();
    ASSERT_FALSE(before.isNull());

    // The slot changes behind the button's back; only a relevant announcement shows it.
    owner->colorItem = nullptr;
    TavColorPresetItem::createWithRedGreenBlue(0, 0, 1)->setName(QStringLiteral("blue"));
    EXPECT_TRUE(shownNow().isSameImage(before)) << "a colour's change";
    // This notification is built by hand and names just a change and a key; the key equals the
    // button's property name, which is what makes it relevant.
    TavNotificationCenter::defaultCenter()->postNotification(
        TavNotification(TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), 1}, {QStringLiteral("key"), QStringLiteral("colorItem")}}));
    EXPECT_TRUE(shownNow().isNull()) << "an owner's replacement of the slot";

    owner->colorItem = first;
    // The renamed item is not the one in the slot, yet the button reads its slot again and shows
    // the first item.
    TavImagePresetItem::createWithOSImage(markedPicture(4))->setName(QStringLiteral("other"));
    EXPECT_FALSE(shownNow().isNull()) << "any image item's change";

    owner->colorItem = nullptr;
    TavPresetItem::create<ImageButtonProbeTool>()->announce();
    EXPECT_TRUE(shownNow().isNull()) << "a tool's change";
}

TEST_F(ImageButtonTest, APlainButtonOpensTheApplicationsPatternEditorWithTheSlotsItemAndStoresItsPicks)
{
    // Records each call's delegate and item, so the test can check who asked for the editor and
    // with what.
    std::vector<std::pair<TLImageEditorDelegate*, std::shared_ptr<TavImagePresetItem>>> shown;
    TLImageEditors::installSharedEditor(
        [&](TLImageEditorDelegate* delegate, const std::shared_ptr<TavImagePresetItem>& item) { shown.emplace_back(delegate, item); });
    const auto current = TavImagePresetItem::createWithOSImage(markedPicture(8));
    owner->colorItem = current;
    set->configureObjectView(&window);
    for (TLImageButton* button : {image, static_cast<TLImageButton*>(pattern)}) button->click();
    ASSERT_EQ(shown.size(), 2u);
    // The button passes itself as the delegate, which is how a pick finds its way back to the slot
    // it came from.
    EXPECT_EQ(shown[0].first, image);
    EXPECT_EQ(shown[1].first, pattern) << "image and pattern buttons alike";
    // Comparing shared pointers tests identity: the editor gets the slot's own item and not an
    // equal copy.
    for (const auto& call : shown) EXPECT_EQ(call.second, current) << "the item itself";

    const auto picked = TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(markedPicture(4));
    // Stands in for the editor reporting a pick to its delegate; the button must store that very
    // item in the owner's slot and still show a thumbnail.
    pattern->imageObjectChanged(picked);
    EXPECT_EQ(owner->colorItem, picked);
    EXPECT_FALSE(pattern->shownImage().isNull());
}
