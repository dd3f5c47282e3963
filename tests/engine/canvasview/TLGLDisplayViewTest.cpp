#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/canvasview/TLColorProfileLookup.h"
#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

constexpr Rgb kBackground{26, 26, 26};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kChecker1{230, 230, 230};
constexpr Rgb kChecker2{204, 204, 204};

TEST(DisplayInterpolation, PlainSamplingOnlyAtOneToOneUnrotatedAndAboveThreeTimes)
{
    struct Case {
        double zoom, angle;
        bool disabled;
    };
    for (const Case& c : {Case{1, 0, true}, Case{1, 0.1, false}, Case{0.72, 0, false}, Case{3, 0, false}, Case{3.01, 0, true},
                          Case{3.01, 1, true}}) {
        EXPECT_EQ(TLGLDisplayView::isInterpolationDisabledForZoomAngle(c.zoom, c.angle), c.disabled) << c.zoom << " " << c.angle;
    }
}

// The neighbours of each tile by the plain rule: every other tile of the list at the same level
// one column or row away, a later one winning a place.
TLGLDisplayView::SurroundingTilesMap neighboursByScanningPairs(const TLGLDisplayView::Tiles& tiles)
{
    TLGLDisplayView::SurroundingTilesMap map;
    for (const auto& tile : tiles) {
        TLGLDisplayView::Neighbourhood neighbourhood;
        for (const auto& other : tiles) {
            const int dx = int(other.storage->location().x - tile.storage->location().x);
            const int dy = int(other.storage->location().y - tile.storage->location().y);
            if (other.storage->level() != tile.storage->level() || std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) continue;
            neighbourhood[size_t(dx + 1)][size_t(dy + 1)] = other.storage;
        }
        map[tile.storage->identifier()] = neighbourhood;
    }
    return map;
}

TEST(DisplayNeighbourMap, SameNeighboursAsScanningEveryPair)
{
    struct Tile {
        int level, column, row;
    };
    // A grid with a hole, a coarser level over it, a tile at a place already taken, negative places.
    const std::vector<std::vector<Tile>> lists = {
        {},
        {{1, 0, 0}},
        {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 0, 1}, {1, 2, 1}, {1, 0, 2}, {1, 1, 2}, {1, 2, 2}},
        {{4, 0, 0}, {4, 1, 0}, {3, 0, 0}, {3, 1, 1}, {1, 0, 0}, {1, 1, 1}, {1, 3, 3}},
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 1}},
        {{1, -1, -1}, {1, 0, 0}, {1, -1, 0}},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        TLGLDisplayView::Tiles tiles;
        for (const Tile& t : lists[i]) {
            auto storage = TavStorage2::createWithSizeColorFormat({4, 4}, std::nullopt, 5);
            storage->setLevel(t.level);
            storage->setLocation(TavPoint(t.column, t.row));
            tiles.append({t.level, storage, {}, {}});
        }
        EXPECT_EQ(TLGLDisplayView::surroundingTilesMapForTiles(tiles), neighboursByScanningPairs(tiles)) << "list " << i;
    }
}

using DisplayViewTest = CanvasDisplayFixture;

TEST_F(DisplayViewTest, FitPictureIsWhiteInsideItsBorderOnDarkGrey)
{
    showDocument({1000, 800});
    addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    refreshFully();
    const QImage frame = grab();
    ASSERT_EQ(frame.size(), QSize(800, 600));
    const TavPoint topLeft = viewPointOf({0, 0});
    const TavPoint bottomRight = viewPointOf({1000, 800});
    EXPECT_TRUE(near(pixelAt(frame, 5, 5), kBackground, 1));
    EXPECT_TRUE(near(pixelAt(frame, 795, 595), kBackground, 1));
    EXPECT_TRUE(near(pixelAt(frame, 400, 300), kWhite, 1));
    EXPECT_TRUE(near(pixelAt(frame, topLeft.x + 3, topLeft.y + 3), kWhite, 1));
    // The one-point border just outside the picture, where the transform puts it (±1 pixel).
    const auto darkNear = [&frame](double x, double y) {
        int darkest = 255;
        for (int d = -1; d <= 1; ++d) darkest = std::min(darkest, pixelAt(frame, x + d, y).r);
        return darkest;
    };
    EXPECT_LT(darkNear(topLeft.x - 1, 300), 10);
    EXPECT_LT(darkNear(bottomRight.x, 300), 10);

    // A dirty refresh draws no clear: the border stays.
    controller->syncDirtyRefresh();
    EXPECT_LT(darkNear(topLeft.x - 1, 300), 10);
}

TEST_F(DisplayViewTest, AResizeClearsTheNextTwoFramesAndAScreenChangeTakesItsPixelRatio)
{
    showDocument({600, 400});
    addLayer({0, 0, 600, 400}, {1, 1, 1, 1});
    refreshFully();
    TLGLDisplayView& view = *controller->glDisplayView();
    ASSERT_TRUE(view.windowIsReady());
    EXPECT_EQ(view.forcedEraseCounter(), 0);
    view.resize(700, 500);
    const double scale = document->canvas->scaleFactor();
    EXPECT_EQ(view.oldBackingWidth(), int(view.width() * scale));
    EXPECT_EQ(view.oldBackingHeight(), int(view.height() * scale));
    // Both buffers of the surface are wiped: the repaint Qt makes of the resized widget and the
    // next frame start cleared.
    EXPECT_EQ(view.forcedEraseCounter(), 1);
    refreshFully();
    EXPECT_EQ(view.forcedEraseCounter(), 0);

    // A scale left from another screen gives way to this screen's pixel ratio.
    document->canvas->setScaleFactor(2);
    view.viewDidChangeBackingProperties();
    const double ratio = view.devicePixelRatioF();
    EXPECT_EQ(document->canvas->scaleFactor(), ratio);
    EXPECT_EQ(view.backingWidth(), int(view.width() * ratio));
}

TEST_F(DisplayViewTest, TileBorderBlendsLikeOneBilinearPicture)
{
    showDocument({1024, 512});
    addLayer({0, 0, 512, 512}, {1, 0, 0, 1});
    addLayer({512, 0, 512, 512}, {0, 0, 1, 1});
    document->canvas->scaleTo(1.5f);
    const double angle = 37 * std::numbers::pi / 180;
    QTransform t = document->canvas->canvasTransform();
    const TavPoint centre = viewPointOf({512, 256});
    t = t * QTransform().translate(-centre.x, -centre.y) * QTransform().rotateRadians(angle) * QTransform().translate(centre.x, centre.y);
    document->canvas->setCanvasTransformDOC(t);
    document->canvas->setCanvasTransform(t);
    refreshFully();
    const QImage frame = grab();
    const QTransform toDocument = document->canvas->mirroredCanvasTransform().inverted();
    int compared = 0;
    for (int y = 200; y < 400; y += 3) {
        for (int x = 250; x < 550; x += 3) {
            const QPointF u = toDocument.map(QPointF(x + 0.5, y + 0.5));
            if (u.x() < 400 || u.x() > 624 || u.y() < 4 || u.y() > 508) continue;
            // Pixel centres at i + 0.5: the blue weight rises across the one pixel step at 512.
            const double blue = std::clamp(u.x() - 0.5 - 511, 0.0, 1.0);
            const Rgb expected{int(std::lround(255 * (1 - blue))), 0, int(std::lround(255 * blue))};
            EXPECT_TRUE(near(pixelAt(frame, x, y), expected, 2)) << x << ", " << y << " doc " << u.x();
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);
}

// Each tile's inside and the ring along its edges are drawn apart: together they cover every
// pixel of the picture, turned and reduced as it may be, and the four tiles meet without a gap.
TEST_F(DisplayViewTest, InterpolatedTilesLeaveNoPixelUndrawn)
{
    showDocument({1024, 1024});
    addLayer({0, 0, 1024, 1024}, {1, 1, 1, 1});
    document->canvas->scaleTo(0.7f);
    QTransform t = document->canvas->canvasTransform();
    const TavPoint centre = viewPointOf({512, 512});
    t = t * QTransform().translate(-centre.x, -centre.y) * QTransform().rotate(23) * QTransform().translate(centre.x, centre.y);
    document->canvas->setCanvasTransformDOC(t);
    document->canvas->setCanvasTransform(t);
    refreshFully();
    ASSERT_FALSE(controller->glDisplayView()->isInterpolationDisabled());
    const QImage frame = grab();
    const QTransform toDocument = document->canvas->mirroredCanvasTransform().inverted();
    int compared = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QPointF u = toDocument.map(QPointF(x + 0.5, y + 0.5));
            if (u.x() < 4 || u.x() > 1020 || u.y() < 4 || u.y() > 1020) continue;
            ASSERT_TRUE(near(pixelAt(frame, x, y), kWhite, 1)) << x << ", " << y << " doc " << u.x() << ", " << u.y();
            ++compared;
        }
    }
    EXPECT_GT(compared, 20000);
}

TEST_F(DisplayViewTest, TransparentPictureShowsScreenFixedCheckerboardAnchoredAtItsOrigin)
{
    showDocument({1000, 800});
    for (const double degrees : {0.0, 30.0}) {
        QTransform t = document->canvas->canvasTransform();
        const TavPoint centre = viewPointOf({500, 400});
        t = t * QTransform().translate(-centre.x, -centre.y) * QTransform().rotate(degrees) * QTransform().translate(centre.x, centre.y);
        document->canvas->setCanvasTransformDOC(t);
        document->canvas->setCanvasTransform(t);
        refreshFully();
        const QImage frame = grab();
        const TavPoint origin = viewPointOf({0, 0});
        int probes = 0;
        for (double x = 300.5; x < 500; x += 7) {
            for (double y = 200.5; y < 400; y += 11) {
                const double cx = (x - origin.x) / 5, cy = (y - origin.y) / 5;
                // Skip centres on a square's edge, where llvmpipe and a GPU may round apart.
                if (std::abs(cx - std::round(cx)) < 0.1 || std::abs(cy - std::round(cy)) < 0.1) continue;
                const bool even = (int(std::floor(cx)) + int(std::floor(cy))) % 2 == 0;
                EXPECT_TRUE(near(pixelAt(frame, x, y), even ? kChecker1 : kChecker2, 1)) << degrees << "° at " << x << ", " << y;
                ++probes;
            }
        }
        EXPECT_GT(probes, 100);
        document->canvas->scaleToFit();
    }
}

// The number of colour components that differ by more than one between two frames.
int differingComponents(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* rowA = a.constScanLine(y);
        const uchar* rowB = b.constScanLine(y);
        for (qsizetype i = 0; i < a.bytesPerLine(); ++i) differing += std::abs(int(rowA[i]) - int(rowB[i])) > 1 ? 1 : 0;
    }
    return differing;
}

// A dirty refresh after a small change draws only the pixels that show it, tile borders and
// interpolation included: the frame equals the one a full refresh draws. What changes the rest of
// the frame (here another colour table) takes a whole frame.
TEST_F(DisplayViewTest, DirtyRefreshDrawsOnlyTheChangedAreaIntoTheLastFrame)
{
    showDocument({1000, 800});
    ASSERT_FALSE(controller->glDisplayView()->isInterpolationDisabled()) << "fitted, the picture is reduced and interpolated";
    const auto layer = addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    refreshFully();
    const QRect whole(0, 0, 800, 600);
    EXPECT_EQ(controller->glDisplayView()->framePixels(), whole);

    // Across the corner of four tiles, as a stroke changes a layer's pixels.
    const TavRect changed(500, 500, 40, 30);
    layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(1, 0, 0, 1), changed);
    layer->contentNode()->dirtyRect(changed);
    controller->syncDirtyRefresh();
    const QRect drawn = controller->glDisplayView()->framePixels();
    EXPECT_GT(drawn.width() * drawn.height(), 0);
    EXPECT_LT(drawn.width() * drawn.height(), whole.width() * whole.height() / 100);
    const QImage partial = grab();
    const TavPoint inside = viewPointOf({520, 515});
    EXPECT_TRUE(near(pixelAt(partial, inside.x, inside.y), {255, 0, 0}, 1));
    refreshFully();
    EXPECT_EQ(controller->glDisplayView()->framePixels(), whole);
    const QImage full = grab();
    ASSERT_EQ(partial.size(), full.size());
    EXPECT_EQ(differingComponents(partial, full), 0);

    const auto dirtyRefreshOfTheChange = [&] {
        document->image->displayNode()->dirtyRect(changed);
        controller->syncDirtyRefresh();
        return controller->glDisplayView()->framePixels();
    };
    EXPECT_EQ(dirtyRefreshOfTheChange(), drawn) << "nothing else changed";
    document->image->geometry().setColorProfile(QStringLiteral("Linear sRGB"));
    EXPECT_EQ(dirtyRefreshOfTheChange(), whole) << "a new colour table";
}

TEST_F(DisplayViewTest, ColourProfileIsMatchedToTheDisplay)
{
    showDocument({600, 400});
    const double grey = 128 / 255.0;
    addLayer({0, 0, 600, 400}, {grey, grey, grey, 1});
    refreshFully();
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {128, 128, 128}, 1)) << "no profile: no look-up";
    document->image->geometry().setColorProfile(ColorProfileUtils::srgbProfileName());
    refreshFully();
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {128, 128, 128}, 1));
    EXPECT_EQ(controller->glDisplayView()->colorProfileLookup().colorProfileLookupTableStorage(), nullptr) << "sRGB on sRGB: no look-up";

    // Linear light 0.502 is 0.735 in sRGB.
    document->image->geometry().setColorProfile(QStringLiteral("Linear sRGB"));
    refreshFully();
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {188, 188, 188}, 2));
    TLColorProfileLookup& lookup = controller->glDisplayView()->colorProfileLookup();
    const auto table = lookup.colorProfileLookupTableStorage();
    ASSERT_NE(table, nullptr);
    refreshFully();
    EXPECT_EQ(lookup.colorProfileLookupTableStorage(), table) << "built once per profile";
    // Another screen: the next frame builds the table again.
    controller->glDisplayView()->didChangeScreenColorProfile();
    refreshFully();
    EXPECT_NE(lookup.colorProfileLookupTableStorage(), table);
    EXPECT_EQ(lookup.currentColorProfile(), QStringLiteral("Linear sRGB"));
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {188, 188, 188}, 2));

    document->image->geometry().setColorProfile(QString());
    refreshFully();
    EXPECT_TRUE(near(pixelAt(grab(), 400, 300), {128, 128, 128}, 1));
    EXPECT_EQ(controller->glDisplayView()->colorProfileLookup().colorProfileLookupTableStorage(), nullptr);
}

}  // namespace

namespace {
// The darkest and lightest red of the pixels around a point of the frame (a GL point on a pixel
// corner lands on one of the four pixels that share it).
std::pair<int, int> darkestAndLightestAround(const QImage& frame, double x, double y)
{
    int darkest = 255;
    int lightest = 0;
    for (int dx = -1; dx <= 0; ++dx) {
        for (int dy = -1; dy <= 0; ++dy) {
            const int red = pixelAt(frame, x + dx, y + dy).r;
            darkest = std::min(darkest, red);
            lightest = std::max(lightest, red);
        }
    }
    return {darkest, lightest};
}
}  // namespace

// Marching ants are GL points, one screen point wide, placed by view points converted to clip space.
TEST_F(DisplayViewTest, MarchingAntsAreDrawnAsPointsInTheirColour)
{
    showDocument({1000, 800});
    addLayer({0, 0, 1000, 800}, {0.5, 0.5, 0.5, 1});
    refreshFully();
    TLGLDisplayView& view = *controller->glDisplayView();
    std::vector<float> black{200, 150, 260, 150, 320, 150};
    std::vector<float> white{200, 400, 260, 400};
    TavPointGroup blackGroup{black.data(), 3, true};
    TavPointGroup whiteGroup{white.data(), 2, true};
    view.prepareAntsForOpenGLDisplay(blackGroup);
    view.prepareAntsForOpenGLDisplay(whiteGroup);
    EXPECT_FALSE(blackGroup.needsConverting);
    EXPECT_FLOAT_EQ(black[0], 2 * 200.0f / 800 - 1);
    EXPECT_FLOAT_EQ(black[1], 2 * (1 - 150.0f / 600) - 1);
    TavPointGroup empty;
    view.prepareAntsForOpenGLDisplay(empty);

    view.prepareToDisplay();
    view.draw();
    view.drawMarchingAntsWithColor(blackGroup, TavColor::black());
    view.drawMarchingAntsWithColor(whiteGroup, TavColor::white());
    view.drawMarchingAntsWithColor(empty, TavColor::white());
    view.display();
    view.finishDrawing();
    const QImage frame = grab();
    for (double x : {200.0, 260.0, 320.0}) {
        EXPECT_EQ(darkestAndLightestAround(frame, x, 150).first, 0) << x;
        EXPECT_EQ(darkestAndLightestAround(frame, x, 400).second, x < 300 ? 255 : 128) << x;
    }
    // One point each, nothing between them.
    EXPECT_TRUE(near(pixelAt(frame, 230, 150), {128, 128, 128}, 1));
    EXPECT_TRUE(near(pixelAt(frame, 230, 400), {128, 128, 128}, 1));
}
