// Round and square tips: their renderings pixel by pixel, measures, changes and dictionary form.

#include "BrushTestSupport.h"

#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/brushes/TavStampMask.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavGauss.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <cmath>
#include <thread>

using namespace brushtest;

namespace {

std::shared_ptr<TavSquareStamp> squareTip(float diameter, float hardness, float border, float squeeze)
{
    auto tip = TavPresetItem::create<TavSquareStamp>();
    tip->properties()->setFloatForKey(diameter, QStringLiteral("diameter"));
    tip->properties()->setFloatForKey(hardness, QStringLiteral("hardness"));
    tip->properties()->setFloatForKey(border, QStringLiteral("border"));
    tip->properties()->setFloatForKey(squeeze, QStringLiteral("squeeze"));
    return tip;
}

// The rendering without its border.
Storage unborderedRendering(TavStamp& tip)
{
    tip.render();
    return tip.storage();
}

TEST(TavShapeTipTest, RoundTipOfTenPixelsHasItsHardCoreAndOnePixelFade)
{
    auto tip = roundTip(10, 0.9f);
    EXPECT_EQ(tip->fixedStorageSizeForSize(10), 10);
    Storage s = unborderedRendering(*tip);
    ASSERT_EQ(s->size(), TavSize(11, 11));
    EXPECT_EQ(s->format(), 1);
    EXPECT_EQ(maskValueAt(*s, 5, 5), 255);
    EXPECT_EQ(maskValueAt(*s, 0, 0), 0);
    // (10, 5) lies at d = 5 between R = 4.5 and Ro = 5.5, beyond Ri = 4.95: the fall-off at
    // (5 - 4.95) / 0.55, halved by the fade across the last pixel (t = 0.5).
    const TavGauss g;
    const float expected = g.valueFor((5.0f - 4.95f) / (5.5f - 4.95f)) * 0.5f;
    EXPECT_EQ(maskValueAt(*s, 10, 5), int(expected * 255.0f + 0.49999f));
    // (9, 5) lies at d = 4 inside Ri.
    EXPECT_EQ(maskValueAt(*s, 9, 5), 255);
    // With its border the tip rendering is two pixels larger.
    tip->invalidate();
    EXPECT_EQ(tip->storage()->size(), TavSize(13, 13));
}

TEST(TavShapeTipTest, SoftRoundTipIsAllFallOffAndLargeTipsAreCapped)
{
    auto soft = roundTip(100, 0);
    EXPECT_EQ(soft->fixedStorageSizeForSize(100), 166);
    Storage s = unborderedRendering(*soft);
    ASSERT_EQ(s->size(), TavSize(167, 167));
    EXPECT_EQ(maskValueAt(*s, 83, 83), 255);
    // Where a hard tip is still solid, the soft one has fallen off part way already.
    const int halfway = maskValueAt(*s, 83 + 40, 83);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 250);

    auto large = roundTip(4000, 0.5f);
    EXPECT_EQ(large->fixedStorageSizeForSize(4000), 4000);
    EXPECT_EQ(unborderedRendering(*large)->size(), TavSize(4001, 4001));
}

TEST(TavShapeTipTest, SqueezeBelowOneTakesTheEllipseBranch)
{
    // Written through the property set a squeeze keeps whole percents; the ellipse branch is
    // taken by any value other than exactly 1.
    auto roundOne = roundTip(40, 0.5f, 1), nearlyRound = roundTip(40, 0.5f, 1);
    nearlyRound->properties()->propertyForKey(QStringLiteral("squeeze"))->setValue(0.999f);
    Storage round = unborderedRendering(*roundOne);
    Storage nearly = unborderedRendering(*nearlyRound);
    const std::vector<int> a = maskValues(*round), b = maskValues(*nearly);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    // The ellipse's horizontal semi-axis is the circle's radius; the vertical one is shorter.
    const int side = round->width(), centre = side / 2;
    for (int x = 0; x < side; ++x) EXPECT_NEAR(a[size_t(centre * side + x)], b[size_t(centre * side + x)], 1) << x;
    int columnDifference = 0;
    for (int y = 0; y < side; ++y) columnDifference += a[size_t(y * side + centre)] - b[size_t(y * side + centre)];
    EXPECT_GT(columnDifference, 0);

    // Squeeze 0: the edge starts at R in every direction.
    for (const float theta : {0.0f, 0.3f, 1.2f, 2.5f, -1.0f}) {
        const auto edge = TavStampMask::ellipticEdge(4.5f, 0, std::sin(theta), std::cos(theta), 0.5f);
        EXPECT_EQ(edge.start, 4.5f) << theta;
    }
    // The centre pixel has direction 0, not 0 / 0.
    float sinTheta = 1, cosTheta = 0;
    TavStampMask::directionOf(0, 0, sinTheta, cosTheta);
    EXPECT_EQ(sinTheta, 0);
    EXPECT_EQ(cosTheta, 1);
}

TEST(TavShapeTipTest, RowParallelRenderingIsBitIdenticalToSerial)
{
    auto render = [](int workers) {
        TavParallel::setWorkerCount(workers);
        auto tip = roundTip(700, 0.3f, 0.7f);
        tip->properties()->setFloatForKey(0.4f, QStringLiteral("angle"));
        auto values = maskValues(*unborderedRendering(*tip));
        auto square = squareTip(300, 0.2f, 0.7f, 0.6f);
        auto squareValues = maskValues(*unborderedRendering(*square));
        values.insert(values.end(), squareValues.begin(), squareValues.end());
        return values;
    };
    const std::vector<int> serial = render(1);
    const std::vector<int> parallel = render(8);
    TavParallel::setWorkerCount(0);
    EXPECT_EQ(serial, parallel);
}

TEST(TavShapeTipTest, SquareTipSizesFormatsAndCorners)
{
    auto tip = squareTip(10, 0.9f, 0.5f, 0.5f);
    EXPECT_EQ(tip->fixedStorageSizeForSize(10), 10);
    Storage s = unborderedRendering(*tip);
    EXPECT_EQ(s->size(), TavSize(10, 5));
    EXPECT_EQ(s->format(), 3);
    EXPECT_TRUE(tip->isRendered16Bit());
    EXPECT_TRUE(tip->lowerFlowFor1PxRadius());

    EXPECT_EQ(unborderedRendering(*squareTip(10, 0.9f, 0.5f, 0))->size(), TavSize(10, 1));

    // Border 0: a sharp rectangle, solid to its corners.
    auto sharpTip = squareTip(12, 0.9f, 0, 1);
    for (const int v : maskValues(*unborderedRendering(*sharpTip))) EXPECT_EQ(v, 65535);
    // Border 1: an ellipse, whose corners stay empty.
    auto ellipticTip = squareTip(12, 0.9f, 1, 1);
    Storage elliptic = unborderedRendering(*ellipticTip);
    EXPECT_EQ(maskValueAt(*elliptic, 0, 0), 0);
    EXPECT_EQ(maskValueAt(*elliptic, 6, 6), 65535);

    // Border 0.5 on a 10-pixel square: sides 2.5 from the centre, corner radius 2.5. (9, 5) lies on
    // a straight side inside the core's fall-off start; (9, 9) in a corner, 2.83 from the corner's
    // centre, in the last pixel's fade.
    auto roundedTip = squareTip(10, 0.9f, 0.5f, 1);
    Storage rounded = unborderedRendering(*roundedTip);
    ASSERT_EQ(rounded->size(), TavSize(10, 10));
    EXPECT_EQ(maskValueAt(*rounded, 9, 5), 65535);
    const float d = std::sqrt(8.0f), t = (d - 2.5f) / (3.5f - 2.5f);
    EXPECT_EQ(maskValueAt(*rounded, 9, 9), int((1 - t) * 65535.0f + 0.49999f));
}

TEST(TavShapeTipTest, MeasuresFollowTheDiameter)
{
    auto tip = roundTip(10, 0.9f, 0.5f);
    tip->properties()->propertyForKey(QStringLiteral("diameter"))->setValue(10.5f);
    tip->invalidate();
    EXPECT_EQ(tip->clampedDiameter(), 11);   // halves away from zero
    EXPECT_EQ(tip->diameter(), 11);
    EXPECT_EQ(tip->infoSize(), 10);
    EXPECT_FLOAT_EQ(tip->spacingSize(), 5.5f);
    EXPECT_EQ(tip->scatterSize(), TavPoint(11, 5.5));
    EXPECT_FLOAT_EQ(tip->previewScale(), 140.0f / 11);
    EXPECT_FLOAT_EQ(tip->currentScale(), 1.05f);
    tip->setMaxSize(8);
    EXPECT_EQ(tip->clampedDiameter(), 8);
    EXPECT_EQ(tip->diameter(), 8);
    EXPECT_EQ(tip->description(), QStringLiteral("TavCircleStamp: diameter: 10.500000 hardness: 0.900000"));

    tip->updateSizePropertyMaximumValue(6);
    EXPECT_EQ(tip->properties()->floatForKey(QStringLiteral("diameter")), 6);
}

TEST(TavShapeTipTest, ChangesDropRenderingsAndCopiesKeepState)
{
    auto tip = roundTip(20, 0.9f);
    tip->storageWithScaleIsSmallest(TavPoint(0.5, 0.5), nullptr);
    tip->previewStorage();
    ASSERT_TRUE(tip->hasStorage() && tip->areMipmapsReady() && tip->hasPreviewStorage());

    tip->properties()->setFloatForKey(30, QStringLiteral("diameter"));
    EXPECT_FALSE(tip->hasStorage());
    EXPECT_FALSE(tip->areMipmapsReady());
    EXPECT_TRUE(tip->hasPreviewStorage());   // the preview is drawn at a fixed size
    EXPECT_EQ(tip->diameter(), 30);

    tip->storage();
    tip->properties()->setFloatForKey(0.5f, QStringLiteral("angle"));
    EXPECT_FALSE(tip->hasStorage());
    EXPECT_FALSE(tip->hasPreviewStorage());
    EXPECT_EQ(tip->angle(), tip->properties()->floatForKey(QStringLiteral("angle")));
    EXPECT_NEAR(tip->angle(), 0.5f, 1e-4);

    // A cap above the tip's size keeps its rendering; one below it draws the tip again.
    const int fullWidth = tip->storage()->width();
    tip->setMaxSize(50);
    EXPECT_TRUE(tip->hasStorage());
    tip->setMaxSize(0);
    EXPECT_TRUE(tip->hasStorage());
    tip->setMaxSize(12);
    EXPECT_FALSE(tip->hasStorage());
    EXPECT_LT(tip->storage()->width(), fullWidth);

    tip->setMaxSize(50);
    tip->setMagnificationMipmapScale(2);
    tip->setDontAddBorder(true);
    auto copy = std::static_pointer_cast<TavCircleStamp>(tip->copy());
    EXPECT_EQ(copy->maxSize(), 0);
    EXPECT_EQ(copy->magnificationMipmapScale(), 2);
    EXPECT_TRUE(copy->dontAddBorder());
    EXPECT_EQ(copy->angle(), tip->angle());
    EXPECT_EQ(copy->diameter(), tip->diameter());
    EXPECT_FALSE(copy->hasStorage());
    EXPECT_TRUE(copy->isEqual(*tip));
    EXPECT_FALSE(copy->isEqual(*TavPresetItem::create<TavSquareStamp>()));
}

TEST(TavShapeTipTest, PreviewIsTrimmedBorderedAndLightGrey)
{
    auto tip = roundTip(10, 0.9f);
    Storage preview = tip->previewStorage();
    EXPECT_EQ(preview->format(), 5);
    // The 140-pixel rendering (149 with its soft edge) loses its empty rows to the trim and gains
    // a one-pixel border.
    EXPECT_LT(preview->width(), 149 + 2);
    EXPECT_EQ(preview->width(), preview->height());
    const int mid = preview->height() / 2;
    EXPECT_EQ(rgbaAt(*preview, 0, mid)[3], 0);
    EXPECT_GT(rgbaAt(*preview, 1, mid)[3], 2);
    const auto centre = rgbaAt(*preview, mid, mid);
    EXPECT_NEAR(centre[0], 204, 1);
    EXPECT_EQ(centre[3], 255);
}

TEST(TavShapeTipTest, DictionaryFormAndKinds)
{
    auto tip = roundTip(33, 0.4f, 0.8f);
    const QVariantMap dictionary = tip->dictionaryValue();
    EXPECT_EQ(dictionary.value(QStringLiteral("type")), QStringLiteral("circle"));
    EXPECT_EQ(dictionary.value(QStringLiteral("name")), QStringLiteral("Item"));
    EXPECT_EQ(dictionary.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_EQ(dictionary.value(QStringLiteral("properties")).toMap().keys(),
              (QStringList{"angle", "diameter", "edgeSoftness", "hardness", "squeeze"}));
    auto read = TavStamp::stampWithDictionary(dictionary);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isEqual(*tip));
    EXPECT_EQ(read->diameter(), 33);
    EXPECT_FLOAT_EQ(read->squeeze(), 0.8f);

    EXPECT_EQ(TavPresetItem::create<TavSquareStamp>()->dictionaryValue().value(QStringLiteral("properties")).toMap().keys(),
              (QStringList{"angle", "border", "diameter", "hardness", "squeeze"}));

    EXPECT_EQ(TavStamp::typeFromName(QStringLiteral("square")), 2);
    EXPECT_EQ(TavStamp::typeFromName(QStringLiteral("Circle")), 0);
    EXPECT_EQ(TavStamp::classFromType(3)->name(), QStringLiteral("TavImageStamp"));
    EXPECT_EQ(TavStamp::classFromType(4), nullptr);
    EXPECT_EQ(TavStamp::stampWithDictionary({{"type", "Circle"}}), nullptr);
}

// A tip kind that calls the base rendering anyway.
class BaseCallingTip : public TavCircleStamp {
public:
    BaseCallingTip() = default;
    void callBase() { TavStamp::renderWithPreview(false); }
};

TEST(TavShapeTipTest, BaseOperationsAreUnimplementedAndWorkersCannotRender)
{
    auto base = TavPresetItem::create<BaseCallingTip>();
    try {
        base->callBase();
        FAIL();
    } catch (const TavUnimplemented& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("renderWithPreview: in "))) << e.what();
    }
    auto tip = TavPresetItem::create<TavCircleStamp>();

    bool threw = false;
    std::thread worker([&] {
        try {
            tip->storageWithScaleIsSmallest(TavPoint(0.3, 0.3), nullptr);
        } catch (const TavException&) {
            threw = true;
        }
    });
    worker.join();
    EXPECT_TRUE(threw);
    EXPECT_FALSE(tip->areMipmapsReady());
}

TEST(TavShapeTipTest, ThumbnailPrintsTheSizeUnderTheTurnedTip)
{
    auto tip = roundTip(30, 0.9f, 0.5f);
    tip->properties()->setFloatForKey(float(M_PI / 2), QStringLiteral("angle"));
    tip->setMaxSize(12);
    const TavBitmapImage thumbnail = tip->thumbnailWithSize(TavSize(50, 50));
    EXPECT_EQ(tip->maxSize(), 12);
    ASSERT_FALSE(thumbnail.isNull());
    const QImage image = thumbnail.bitmap().convertToFormat(QImage::Format_RGBA8888);
    const double s = thumbnail.scale();
    EXPECT_EQ(image.size(), QSize(qRound(50 * s), qRound(50 * s)));
    // The squeezed tip, turned a quarter, stands upright: taller than wide around the point 5
    // above the middle.
    auto alphaAt = [&](double x, double y) { return qAlpha(image.pixel(int(x * s), int(y * s))); };
    EXPECT_GT(alphaAt(25, 20), 200);
    EXPECT_GT(alphaAt(25, 20 - 10), 0);
    EXPECT_EQ(alphaAt(25 - 10, 20), 0);
    const QColor grey = QColor::fromRgba(image.pixel(int(25 * s), int(20 * s)));
    EXPECT_NEAR(grey.red(), 204, 2);
    // The label sits in the bottom 14 points; nothing of the tip reaches there.
    bool label = false;
    for (int y = int(36 * s); y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) label = label || qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(label);
}

}  // namespace
