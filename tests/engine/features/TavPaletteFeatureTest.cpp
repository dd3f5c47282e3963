// The palette from a photo: how many swatches each count and style gives, their order, the
// refresh requests the dialog reloads on, and the colour group Done adds.

#include "tests/engine/features/FeatureFixture.h"

#include "engine/features/TavPaletteFeature.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/storage/TavColorSpaces.h"

#include <QImage>

#include <algorithm>

namespace {

using Palette = TavPaletteFeature;

// Even 8-bit channels come back from the quantiser unchanged.
QImage pictureOf(const QList<QColor>& colors)
{
    // One column per colour and three rows, so the listed colours cover equal areas and none
    // outweighs another.
    QImage picture(int(colors.size()), 3, QImage::Format_RGBA8888);
    for (int x = 0; x < colors.size(); ++x)
        for (int y = 0; y < 3; ++y) picture.setPixelColor(x, y, colors[x]);
    return picture;
}

// Rec. 601 luma, in which green weighs most. The test ranks colours by it to predict the light
// half.
double luma(const TavColor& c) { return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue(); }

class PaletteTest : public FeatureTest {
protected:
    // The preset containers are emptied first, so groups left by an earlier test can't be taken
    // for new ones. The observer is attached before the feature starts, so requests made at the
    // start are counted too.
    PaletteTest()
    {
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification&) { ++refreshRequests; }, TavFeatureRefreshRequestNotification);
        palette = start<Palette>(Palette::kClassName);
    }
    // The default centre outlives the fixture and the observer captures this, so it has to be
    // removed before the object goes.
    ~PaletteTest() override
    {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
        if (image->isFeaturing()) image->sessions().endFeature();
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
    }
    void set(const QString& key, int value) { image->properties()->setIntegerForKey(value, key); }
    // Reads the items afresh at each call, so a test sees the swatches for the current picture and
    // settings.
    QList<TavColor> swatchColors()
    {
        QList<TavColor> colors;
        for (const auto& item : palette->colorItems()) colors.append(colorOfItem(item));
        return colors;
    }
    static std::shared_ptr<TavPresetContainer> library() { return TavPresetManager::sharedInstance().colorsContainer(); }

    std::shared_ptr<Palette> palette;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int refreshRequests = 0;
};

TEST_F(PaletteTest, FewerColoursThanAskedGiveOneSwatchEachOrHalfForAStyle)
{
    palette->setImage(pictureOf({QColor(200, 20, 20), QColor(20, 200, 20), QColor(20, 20, 200)}));
    struct Case {
        int count, style, swatches;
    };
    // The picture has three colours. The style for all keeps the three; the others keep half, and
    // 3 / 2 rounds down to 1.
    for (const Case& c : {Case{2, Palette::kAll, 3}, Case{1, Palette::kSaturated, 1}, Case{4, Palette::kDark, 1}})
    {
        set(Palette::kNumberOfColorsKey, c.count);
        set(Palette::kStyleKey, c.style);
        EXPECT_EQ(swatchColors().size(), c.swatches) << c.count << " " << c.style;
    }
    // Shown by hue, highest first: blue, green, red.
    set(Palette::kStyleKey, Palette::kAll);
    // Hues are 240 for blue, 120 for green and 0 for red. A channel of 200 is about 0.78, above
    // the 0.7 tested.
    const auto colors = swatchColors();
    ASSERT_EQ(colors.size(), 3);
    EXPECT_GT(colors[0].blue(), 0.7);
    EXPECT_GT(colors[2].red(), 0.7);
}

TEST_F(PaletteTest, TwentyFourColoursLightestHalfOfFortyEightByHue)
{
    QList<QColor> colors;
    QList<TavColor> expected;
    for (int i = 0; i < 48; ++i) {
        // Hue goes up by 7 to at most 329, so it doesn't wrap. Saturation runs within 40 to 239
        // and value within 30 to 249.
        const QColor color = QColor::fromHsv(i * 7, 40 + (i * 37) % 200, 30 + (i * 53) % 220);
        // Rounds a channel down to an even number, such as 201 to 200, which the quantiser hands
        // back unchanged.
        const QColor even((color.red() / 2) * 2, (color.green() / 2) * 2, (color.blue() / 2) * 2);
        colors.append(even);
        expected.append(TavColor(even.redF(), even.greenF(), even.blueF(), 1));
    }
    std::sort(expected.begin(), expected.end(), [](const TavColor& a, const TavColor& b) { return luma(a) > luma(b); });
    // The light style keeps half of the 48 colours, so the 24 with the highest luma are expected.
    expected.resize(24);

    palette->setImage(pictureOf(colors));
    set(Palette::kNumberOfColorsKey, 4);
    set(Palette::kStyleKey, Palette::kLight);
    EXPECT_EQ(palette->requestedColorCount(), 48);
    const auto swatches = swatchColors();
    ASSERT_EQ(swatches.size(), 24);
    // Looks up each colour anywhere in the result, because one list is ordered by luma and the
    // other by hue. The tolerance of 0.001 is below one 8-bit step of about 0.0039, so a
    // neighbouring colour can't match.
    for (const TavColor& color : expected)
        EXPECT_TRUE(std::any_of(swatches.begin(), swatches.end(), [&](const TavColor& s) {
            return std::abs(s.red() - color.red()) < 1e-3 && std::abs(s.green() - color.green()) < 1e-3 && std::abs(s.blue() - color.blue()) < 1e-3;
        }));
    // Equal hues may stand in either order, hence the comparison that allows a tie.
    for (qsizetype i = 1; i < swatches.size(); ++i)
        EXPECT_GE(TavRGBToHue(swatches[i - 1].red(), swatches[i - 1].green(), swatches[i - 1].blue()),
                  TavRGBToHue(swatches[i].red(), swatches[i].green(), swatches[i].blue()));
}

TEST_F(PaletteTest, ValuesAndPicturesAskTheDialogToReloadAndASecondPictureReplacesTheFirst)
{
    // Drops requests counted since the fixture was built; after this, a property change and a new
    // picture must add exactly one each.
    refreshRequests = 0;
    set(Palette::kStyleKey, Palette::kMuted);
    EXPECT_EQ(refreshRequests, 1);
    palette->setImage(pictureOf({QColor(200, 20, 20)}));
    EXPECT_EQ(refreshRequests, 2);
    set(Palette::kStyleKey, Palette::kAll);
    EXPECT_EQ(swatchColors().size(), 1);

    palette->setImage(pictureOf({QColor(20, 200, 20), QColor(20, 20, 200)}));
    const auto colors = swatchColors();
    ASSERT_EQ(colors.size(), 2);
    // Both new colours have red 20 / 255, about 0.08. A swatch left from the first picture would
    // show about 0.78.
    EXPECT_LT(colors[0].red(), 0.1);
    EXPECT_LT(colors[1].red(), 0.1);

    // An empty image takes the old picture away instead of leaving its swatches in place.
    palette->setImage(QImage(0, 0, QImage::Format_RGBA8888));
    EXPECT_FALSE(palette->hasImage());
    EXPECT_TRUE(palette->colorItems().isEmpty());
}

TEST_F(PaletteTest, DoneAddsOneGroupOfTheLastSwatchesAndNothingWithoutAPicture)
{
    const auto before = library()->currentGroup();
    // Without a picture there are no swatches, and Done must leave the current group as it was.
    palette->process();
    EXPECT_EQ(library()->currentGroup(), before);

    palette->setImage(pictureOf({QColor(200, 20, 20), QColor(20, 20, 200)}));
    // Taken before Done, to compare the group with what was on show, colour by colour and in
    // order.
    const auto shown = palette->colorItems();
    palette->process();
    const auto added = library()->currentGroup();
    // The added group becomes the current one. The size check after it keeps the loop within the
    // group's items.
    ASSERT_NE(added, before);
    ASSERT_EQ(added->items().size(), shown.size());
    for (qsizetype i = 0; i < shown.size(); ++i) expectNear(colorOfItem(added->items()[i]), colorOfItem(shown[i]));
}

}  // namespace
