// The number badge (shown from 2, a capsule around its count, a circle for a narrow one) and the
// pixel-size row of the size dialogs (follows width, height and resolution only).

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/properties/TavUnitProcessor.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLNumberBadgeView.h"
#include "ui/controls/TLSizeInPiexelsBox.h"
#include "util/TavColorAdditions.h"

using namespace controlstest;

// The badge tests set a count and read back visibility, text and a rendered pixel, or ask the
// static frame function directly. The pixel-size tests share a fixture that builds a table with
// resolution, width, height and opacity but leaves the box unbound. A test binds it with
// configureFromProperties when it is ready, so changes made before and after binding can be told
// apart. From then on the box's label is the single output that is read.
TEST(TLNumberBadgeView, CountsFromTwoShowTheBadgeInACapsuleAroundTheirText)
{
    QWidget window;
    auto* badge = new TLNumberBadgeView(&window);
    badge->resize(40, 20);
    // The sequence ends on 1 again after 2, so it also checks that a badge already on show is
    // hidden when the count drops.
    for (const auto& [value, hidden] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}, std::pair{1, true}}) {
        badge->setValue(value);
        EXPECT_EQ(badge->isHidden(), hidden) << value;
    }
    // The loop left the badge hidden at 1. Three digits make the text wider than it is high, which
    // the width check below relies on.
    badge->setValue(123);
    EXPECT_EQ(badge->text(), QStringLiteral("123"));
    const TavRect capsule = badge->capsuleFrame();
    EXPECT_GT(capsule.size.width, capsule.size.height);

    // The capsule is orange and the view around it stays clear.
    const QImage image = render(*badge);
    // capsuleFrame counts from the bottom edge and QImage from the top, so the frame is flipped
    // before sampling. The sample lies 2 points in from the left at mid-height, where the rounded
    // end reaches furthest out.
    const QPointF centre = flipped::rectInHeight(capsule, badge->height()).toQRectF().center();
    const QColor inside = image.pixelColor(int(flipped::rectInHeight(capsule, badge->height()).origin.x + 2), int(centre.y()));
    EXPECT_EQ(inside.rgb(), color::qColor(color::tavloraOrangeColor()).rgb());
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
}

// Text and view sizes are passed in, so no font metrics enter the expected frames. In the second
// case 16 whole points give x = (30 - 16) / 2 = 7, where the true width of 15.5 would give 7.25.
TEST(TLNumberBadgeView, ANarrowTextGetsACircleCentredOnePointBelowTheMiddle)
{
    // Text 5 x 12 in a 30 x 30 view: radius 6, a 12-point circle at x 9, y round(9) - 1.
    EXPECT_EQ(TLNumberBadgeView::capsuleFrameForTextSizeInViewSize({5, 12}, {30, 30}), (TavRect{9, 8, 12, 12}));
    // Text 9 x 11: radius 6, width 12 + 3.5 = 15.5 placed by its 16 whole points.
    EXPECT_EQ(TLNumberBadgeView::capsuleFrameForTextSizeInViewSize({9, 11}, {30, 30}), (TavRect{7, 8, 15.5, 12}));
}

namespace {

// The window owns the box. It is declared first because the box's initialiser takes its address.
class SizeInPixelsBox : public ::testing::Test {
protected:
    QWidget window;
    TLSizeInPiexelsBox* box = new TLSizeInPiexelsBox(QRect(0, 0, 250, 30), &window);
    std::shared_ptr<TavProperties> set = TavProperties::properties();

    void SetUp() override
    {
        set->addRangedPropertyWithKey(QStringLiteral("resolution"), QStringLiteral("Resolution"), 1, 10000, 300, 1);
        addLength(QStringLiteral("width"), 640);
        addLength(QStringLiteral("height"), 480);
        set->addRangedPropertyWithKey(QStringLiteral("opacity"), QStringLiteral("Opacity"), 0, 100, 50, 1);
    }
    // A length starts in pixels, so 640 and 480 are shown as they are; the unit processor lets a
    // test switch the width to inches.
    void addLength(const QString& key, float pixels)
    {
        const auto length = set->addRangedPropertyWithKey(key, key, 1, 100000, pixels, 1);
        length->setUnitProcessor(TavUnitProcessor::createWithType(1));
        length->setDefaultUnit(TavUnitPixels);
        length->setDisplayUnit(TavUnitPixels);
    }
    QString shown() const { return box->pixelLabel()->stringValue(); }
};

}  // namespace

TEST_F(SizeInPixelsBox, ShowsTheSizeInPixelsAtOnceAndAfterEveryChangeOfItsLengths)
{
    EXPECT_EQ(shown(), QString());
    box->configureFromProperties(set);
    EXPECT_EQ(shown(), QStringLiteral("640 x 480"));

    // The unit is switched first so that the 1 counts as an inch: at a resolution of 300 it shows
    // as 300 pixels, and the height stays 480.
    set->setCurrentUnitForKey(TavUnitInches, QStringLiteral("width"));
    set->setFloatForKey(1, QStringLiteral("width"));
    EXPECT_EQ(shown(), QStringLiteral("300 x 480"));

    set->setFloatForKey(200, QStringLiteral("height"));
    EXPECT_EQ(shown(), QStringLiteral("300 x 200"));
}

TEST_F(SizeInPixelsBox, OtherPropertiesAndABoxWithoutATableChangeNothing)
{
    // The label stays empty before binding, but the table keeps the 200, which turns up in the
    // last expectation.
    set->setFloatForKey(200, QStringLiteral("height"));
    EXPECT_EQ(shown(), QString());

    box->configureFromProperties(set);
    // The marker is a text the box would not write itself, so it survives exactly as long as the
    // box leaves the label alone.
    box->pixelLabel()->setStringValue(QStringLiteral("marker"));
    set->setFloatForKey(70, QStringLiteral("opacity"));
    EXPECT_EQ(shown(), QStringLiteral("marker"));
    // The new resolution makes the box write its label again. The lengths are in pixels, so 640
    // and 200 do not scale with it.
    set->setFloatForKey(72, QStringLiteral("resolution"));
    EXPECT_EQ(shown(), QStringLiteral("640 x 200"));
}
