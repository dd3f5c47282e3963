/*
 * Checks the cursor that a tool builds for itself: its size, hot spot, centre mark, icon and
 * label, and when it is kept or built anew. The fixture installs a shared document, whose canvas
 * transform supplies zoom and rotation, and an image provider that answers from a map of pictures.
 * Assigning a plain member of the tool tells the tool nothing, so a test changes the brush, icon,
 * setting or transform first and then calls updateCursor(). Cursors from before and after a change
 * are compared with isSameCursor(), which needs a copy of the earlier one.
 */
#include "engine/canvas/TavCanvas.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolCanvasDriver.h"
#include "engine/tools/TavToolCursor.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavImageAdditions.h"

#include <QPainter>

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

// A tool with an optional brush and icon.
class CursorTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    // Answered by needsBrush(); a test clears it to get from the brush cursor to the cross.
    bool withBrush = true;
    QString icon;
    // Kept as the base type that brushItem() returns. tipScatter() casts it down without a check,
    // so it must hold a TavBrushPresetItem whenever that is called.
    std::shared_ptr<TavPresetItem> brush;

    qint64 type() const override { return kPaintType; }
    QString iconName() const override { return icon; }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return withBrush; }
    bool needsColor() const override { return false; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }

protected:
    CursorTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(CursorTool, false)

namespace {

class CanvasDocument : public TavDocumentControllerInterface {
public:
    // setZoomAndRotation() writes the transform of this canvas, and the cursor's size on screen
    // follows it.
    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({400, 300});
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
};

// A 10 × 10 picture of opaque blue, with one pixel of the colour at (x, y) when given.
TavBitmapImage pictureWithPixel(std::optional<QPoint> at = std::nullopt, QColor colour = QColor())
{
    // The format is not premultiplied, so a half-transparent colour such as (100, 255, 0, 200) is
    // stored exactly and can be compared exactly later.
    QImage bitmap(10, 10, QImage::Format_RGBA8888);
    bitmap.fill(QColor(0, 0, 255));
    if (at) bitmap.setPixelColor(*at, colour);
    return TavBitmapImage(bitmap, 1);
}

class ToolCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // With the icon off, the size of a brush cursor comes from the brush alone; tests that
        // want the icon turn it on themselves.
        TLSettings::setBoolForKey(false, TLSettingToolIconInCursorKey);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        // The map is read at each call, so a test may insert pictures after SetUp(). A name that
        // is not in the map yields a default-constructed image.
        toolcursor::setImageProvider([this](const QString& name) { return pictures.value(name); });
        tool->brush = brushWithDiameter(40);
    }
    void TearDown() override
    {
        // The provider captures this fixture, which is destroyed after the test, so it must not
        // stay installed.
        toolcursor::setImageProvider(nullptr);
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }
    static std::shared_ptr<TavBrushPresetItem> brushWithDiameter(float diameter)
    {
        auto brush = TavBrushPresetItem::defaultBrush();
        // The stamp names its own size property, so the key is asked for instead of being written
        // out.
        brush->stamp()->properties()->setFloatForKey(diameter, brush->stamp()->sizePropertyName());
        return brush;
    }
    void setZoomAndRotation(double zoom, double degrees)
    {
        // The transform starts from identity and replaces the old one, so the degrees are
        // absolute: calls with 3 and then 6 leave the view at 6, not 9.
        document->canvas->setCanvasTransform(QTransform().rotate(degrees).scale(zoom, zoom));
    }
    TavPoint tipScatter() const { return std::static_pointer_cast<TavBrushPresetItem>(tool->brush)->stamp()->scatterSize(); }

    // Declared first, so it is built before the document and the tool and destroyed after them.
    TemporarySettings settings;
    std::shared_ptr<CanvasDocument> document = std::make_shared<CanvasDocument>();
    std::shared_ptr<CursorTool> tool = TavPresetItem::create<CursorTool>();
    QMap<QString, TavBitmapImage> pictures;
};

TEST_F(ToolCursorTest, ScreenSizeFollowsTheTipAndZoomWithinTheLimit)
{
    // Whole points, at least 2, the larger side at most 250 with the aspect kept.
    const struct {
        TavSize size, limited;
    } limits[] = {{{100, 50}, {100, 50}}, {{600, 300}, {250, 125}}, {{300, 600}, {125, 250}}, {{250, 250}, {250, 250}}};
    // 600 by 300 is scaled by 250/600 to 250 by 125, while 250 by 250 lies exactly on the limit
    // and stays as it is.
    for (const auto& c : limits) EXPECT_EQ(tool->limitedCursorSizeFromSize(c.size), c.limited) << c.size.width << "x" << c.size.height;

    setZoomAndRotation(2, 0);
    const TavPoint tip = tipScatter();
    // Taking off a half before rounding drops the fraction: 80.9 gives round(80.4) = 80, and a
    // whole 80 gives round(79.5) = 80, because std::round moves halves away from zero.
    EXPECT_EQ(tool->cursorScreenSize(), TavSize(std::round(tip.x * 2 - 0.5), std::round(tip.y * 2 - 0.5)));
    EXPECT_FALSE(tool->isCursorSizeLimited());

    tool->brush = brushWithDiameter(1);
    setZoomAndRotation(0.25, 0);
    // A diameter of 1 at a quarter of full size falls below the lower limit, so both sides are
    // raised to 2.
    EXPECT_EQ(tool->cursorScreenSize(), TavSize(2, 2));
    TLSettings::setIntegerForKey(toolcursor::kCircle, TLSettingCursorShapeKey);
    tool->updateCursor();
    ASSERT_TRUE(tool->cursor());
    EXPECT_GE(tool->cursor()->image().sizeInPoints().width(), 2);

    // Too large to show: rings at most 250 points (plus their margin), hot spot at the centre less half a point.
    tool->brush = brushWithDiameter(900);
    setZoomAndRotation(1, 0);
    EXPECT_TRUE(tool->isCursorSizeLimited());
    tool->updateCursor();
    const QSizeF rings = tool->cursor()->image().sizeInPoints();
    EXPECT_LE(rings.width(), 254);
    EXPECT_GE(rings.width(), 250);
    EXPECT_EQ(tool->cursor()->hotspot(), TavPoint(rings.width() / 2 - 0.5, rings.height() / 2 - 0.5));
    // The QCursor takes whole points, and another half point comes off before the fraction is cut.
    // For rings 253 wide the hot spot is at 126 and the QCursor's at int(125.5) = 125.
    EXPECT_EQ(tool->cursor()->qCursor().hotSpot(), QPoint(int(rings.width() / 2 - 1), int(rings.height() / 2 - 1)));
}

TEST_F(ToolCursorTest, CentreMarkAndIconOfTheBrushCursor)
{
    using toolcursor::CentreMark;
    // For shape 1 the shorter side fits every row: 8 and 10 give no mark, 15 and 20 a dot, 25 a
    // cross. So 25 by 15 gets a dot although its longer side would be enough for a cross.
    const struct {
        int shape;
        TavSize size;
        CentreMark mark;
    } cases[] = {{1, {15, 15}, CentreMark::kDot},  {1, {25, 25}, CentreMark::kCross}, {1, {8, 8}, CentreMark::kNone},
                 {1, {25, 15}, CentreMark::kDot},  {1, {21, 10}, CentreMark::kNone},  {3, {25, 25}, CentreMark::kNone},
                 {0, {25, 25}, CentreMark::kNone}, {1, {20, 20}, CentreMark::kDot}};
    for (const auto& c : cases)
        EXPECT_EQ(toolcursor::centreMarkForShapeSize(c.shape, c.size), c.mark) << c.shape << " " << c.size.width << "x" << c.size.height;

    // The icon sits at the centre's upper right: the picture grows up and right past the brush.
    tool->updateCursor();
    // Measured before the icon is turned on, because the hot spot expected below is worked out
    // from the size without it.
    const QSizeF plain = tool->cursor()->image().sizeInPoints();
    TLSettings::setBoolForKey(true, TLSettingToolIconInCursorKey);
    tool->icon = QStringLiteral("ToolPaint");
    pictures.insert(tool->icon, exif::emptyImageWithSize({60, 60}, 1));
    tool->updateCursor();
    // A reference is enough here, as no later update replaces the cursor.
    const TavToolCursor& withIcon = *tool->cursor();
    EXPECT_GT(withIcon.image().sizeInPoints().width(), plain.width());
    EXPECT_GT(withIcon.image().sizeInPoints().height(), plain.height());
    EXPECT_EQ(withIcon.hotspot().x, plain.width() / 2 - 0.5);
    // The hot spot is counted from the top, so growth upwards moves it down. With a plain cursor
    // 44 high in a picture 70 high, y is 70 - 22 - 0.5 = 47.5, while x stays at 21.5.
    EXPECT_EQ(withIcon.hotspot().y, withIcon.image().sizeInPoints().height() - plain.height() / 2 - 0.5);
}

TEST_F(ToolCursorTest, BrushCursorIsKeptWhileTheViewTurnsLessThanFiveDegrees)
{
    TLSettings::setIntegerForKey(toolcursor::kCircle, TLSettingCursorShapeKey);
    tool->updateCursor();
    const TavToolCursor first = *tool->cursor();
    setZoomAndRotation(1, 3);
    tool->updateCursor();
    EXPECT_TRUE(tool->cursor()->isSameCursor(first));
    // The angle is compared with the one the cursor was built at, not with the last one seen: 6 is
    // only 3 degrees past the previous view but 6 past the first.
    setZoomAndRotation(1, 6);
    tool->updateCursor();
    EXPECT_FALSE(tool->cursor()->isSameCursor(first));

    // A triangle does not turn with the view.
    TLSettings::setIntegerForKey(toolcursor::kTriangle, TLSettingCursorShapeKey);
    tool->updateCursor();
    const TavToolCursor triangle = *tool->cursor();
    // The triangle was built with the view at 6 degrees, so this is a turn of 54, far beyond what
    // a circle cursor is kept for.
    setZoomAndRotation(1, 60);
    tool->updateCursor();
    EXPECT_TRUE(tool->cursor()->isSameCursor(triangle));
}

TEST_F(ToolCursorTest, ColourChangesRebuildOnlyADotCursor)
{
    TLSettings::setIntegerForKey(toolcursor::kCircle, TLSettingCursorShapeKey);
    tool->updateCursor();
    const TavToolCursor circle = *tool->cursor();
    const auto colour = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    tool->updateCursorIfNecessaryForPresetItem(colour);
    // Invalidating and preparing gives the tool a second chance to rebuild, and the circle must
    // still be the same cursor.
    tool->invalidateCursor();
    tool->prepare();
    EXPECT_TRUE(tool->cursor()->isSameCursor(circle));

    TLSettings::setIntegerForKey(toolcursor::kDot, TLSettingCursorShapeKey);
    tool->updateCursor();
    const TavToolCursor dot = *tool->cursor();
    // No updateCursor() follows, so this call itself has to replace the dot. The colour is only
    // passed in and never set on the tool.
    tool->updateCursorIfNecessaryForPresetItem(colour);
    EXPECT_FALSE(tool->cursor()->isSameCursor(dot));
    EXPECT_TRUE(tool->changedAfterLastLoadOrSave());
}

TEST_F(ToolCursorTest, TipOutlineIsTheTipsEdgeAtItsSizeOnScreen)
{
    TLSettings::setIntegerForKey(toolcursor::kTipOutline, TLSettingCursorShapeKey);
    const TavSize size = tool->cursorScreenSize();
    // Asks for the image directly with its type, angle and size, without going through
    // updateCursor().
    const TavBitmapImage outline = tool->cursorImageForTypeAngleSize(toolcursor::kTipOutline, 0, size);
    ASSERT_FALSE(outline.isNull());
    EXPECT_NEAR(outline.sizeInPoints().width(), size.width, 1.5);
    const QImage pixels = outline.bitmap().convertToFormat(QImage::Format_RGBA8888);
    int black = 0, clear = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = pixels.pixelColor(x, y);
            // Counts only nearly opaque, dark pixels, so the soft pixels along the edge fall into
            // neither count.
            black += c.alpha() > 200 && c.red() < 60;
            clear += c.alpha() == 0;
        }
    EXPECT_GT(black, 40) << "the tip's edge";
    // A filled disc covers about 78 percent of its square and leaves only 22 percent clear, so it
    // would fail here; an outline passes.
    EXPECT_GT(clear, pixels.width() * pixels.height() / 2) << "inside and outside the edge";
    // A tiny tip is enlarged at most ten times.
    const TavBitmapImage enlarged = tool->cursorImageForTypeAngleSize(toolcursor::kTipOutline, 0, {size.width * 30, size.height * 30});
    // Thirty times the size was asked for. The bounds of 9 and 12 enclose ten times with some
    // room, and an unlimited enlargement would break the upper one.
    EXPECT_GT(enlarged.sizeInPoints().width(), size.width * 9);
    EXPECT_LT(enlarged.sizeInPoints().width(), size.width * 12);

    tool->updateCursor();
    EXPECT_FALSE(tool->cursor()->image().isNull());
}

TEST_F(ToolCursorTest, SpecialCursorsAndTheirHotSpotMarks)
{
    const struct {
        const char* name;
        Qt::CursorShape shape;
    } platform[] = {{"IBeamCursor", Qt::IBeamCursor}, {"resizeLeftRightCursor", Qt::SizeHorCursor}, {"resizeUpDownCursor", Qt::SizeVerCursor}};
    for (const auto& c : platform) {
        tool->setSpecialCursorName(QString::fromLatin1(c.name));
        // The name alone brings the cursor up to date, without updateCursor(). The map holds no
        // pictures yet, so these shapes cannot come from the image provider.
        ASSERT_TRUE(tool->cursor() && tool->cursor()->isPlatformCursor()) << c.name;
        EXPECT_EQ(tool->cursor()->qCursor().shape(), c.shape);
    }

    // Without a mark the corner is the hot spot; a mark turns grey and becomes the hot spot (the last one wins).
    pictures.insert(QStringLiteral("Plain"), pictureWithPixel());
    tool->setSpecialCursorName(QStringLiteral("Plain"));
    EXPECT_EQ(tool->cursor()->hotspot(), TavPoint(0, 0));
    QImage marked = pictureWithPixel(QPoint(2, 1), QColor(100, 255, 0, 200)).bitmap();
    marked.setPixelColor(QPoint(7, 4), QColor(30, 255, 0));
    pictures.insert(QStringLiteral("Marked"), TavBitmapImage(marked, 1));
    tool->setSpecialCursorName(QStringLiteral("Marked"));
    EXPECT_EQ(tool->cursor()->hotspot(), TavPoint(7, 4));
    const QImage cleaned = tool->cursor()->image().bitmap().convertToFormat(QImage::Format_RGBA8888);
    // The red value becomes the grey level and alpha is kept: (100, 255, 0, 200) turns into (100,
    // 100, 100, 200). Both marks are greyed, though only the later one is the hot spot.
    EXPECT_EQ(cleaned.pixelColor(2, 1), QColor(100, 100, 100, 200));
    EXPECT_EQ(cleaned.pixelColor(7, 4), QColor(30, 30, 30));
    // A mark needs full green and no blue at all; a blue of 1 already makes it an ordinary pixel.
    EXPECT_FALSE(toolcursor::findHotspotInImage(pictureWithPixel(QPoint(3, 3), QColor(0, 255, 1))));

    // A name without a picture leaves the cursor to be asked for again.
    tool->invalidateCursor();
    // The cursor has just been invalidated, so cursorValid() could become true only if this call
    // managed to build one.
    tool->setSpecialCursorName(QStringLiteral("Missing"));
    EXPECT_FALSE(tool->cursorValid());
    // Clears the special name and builds the tool's usual cursor in the same call.
    tool->resetCursor();
    EXPECT_TRUE(tool->specialCursorName().isEmpty());
    EXPECT_TRUE(tool->cursorValid());
}

TEST_F(ToolCursorTest, StandardCrossWithIconAndLabel)
{
    // A tool without icon and without brush has no cursor.
    tool->withBrush = false;
    tool->updateCursor();
    EXPECT_FALSE(tool->cursor());
    TavToolCanvasDriver driver;
    EXPECT_FALSE(driver.cursor(tool));

    tool->icon = QStringLiteral("ToolMove");
    pictures.insert(tool->icon, pictureWithPixel());
    // Having an icon is enough to get the cross, even while the setting keeps the icon itself out
    // of the picture.
    tool->updateCursor();
    ASSERT_TRUE(tool->cursor());
    const QSizeF cross = tool->cursor()->image().sizeInPoints();
    // The cross uses its exact centre, without the half point that is taken off for a brush
    // cursor.
    EXPECT_EQ(tool->cursor()->hotspot(), TavPoint(cross.width() / 2, cross.height() / 2)) << "no icon with the setting off";

    TLSettings::setBoolForKey(true, TLSettingToolIconInCursorKey);
    tool->updateCursor();
    const TavToolCursor boxed = *tool->cursor();
    const QSizeF box = boxed.image().sizeInPoints();
    EXPECT_GT(box.width(), cross.width());
    // The icon overlaps the cross's upper right corner: the cross sits at the bottom left.
    EXPECT_EQ(boxed.hotspot(), TavPoint(cross.width() / 2, box.height() - cross.height() / 2));
    // The canvas sets the very cursor the tool built, so an unchanged cursor is not set again.
    const std::optional<QCursor> shown = driver.cursor(tool);
    ASSERT_TRUE(shown);
    // A pixmap drawn again gets a new cache key even if its pixels are equal, so equal keys show
    // that the tool's own pixmap was passed on.
    EXPECT_EQ(shown->pixmap().cacheKey(), boxed.qCursor().pixmap().cacheKey());
    EXPECT_EQ(shown->hotSpot(), QPoint(int(boxed.hotspot().x), int(boxed.hotspot().y)));

    tool->setToolCursorLabel(QStringLiteral("Label"));
    const TavToolCursor labelled = *tool->cursor();
    EXPECT_GT(labelled.image().sizeInPoints().height(), box.height());
    // Growth below the hot spot leaves y alone, unlike the icon, which grows the picture upwards.
    EXPECT_EQ(labelled.hotspot().y, boxed.hotspot().y) << "the label lies under the box";
    // The same label again rebuilds nothing.
    tool->invalidateCursor();
    // The cursor was invalidated just before, so if this call rebuilt it, cursorValid() would be
    // true.
    tool->setToolCursorLabel(QStringLiteral("Label"));
    EXPECT_FALSE(tool->cursorValid());
    tool->prepare();
    EXPECT_TRUE(tool->cursor()->isSameCursor(labelled));
}

}  // namespace
