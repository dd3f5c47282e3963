// The marching ants: tracing the mask's boundary, rasterising the screen segments into groups,
// rebuilding the groups for a screen offset, and the fixed capacities.

#include "engine/image/TavImage3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavSelectionRenderer.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using Segment = std::array<int, 4>;

class SelectionRendererTest : public ::testing::Test {
protected:
    SelectionRendererTest()
    {
        TavSelectionRenderer::setActiveViewSource([this] { return view; });
    }
    ~SelectionRendererTest() override { TavSelectionRenderer::setActiveViewSource(nullptr); }

    void useImageOfSize(int width, int height)
    {
        image = TavImage3::createWithSize(TavSize(width, height));
        mask = image->selectable();
    }
    // Sets the pixels where the function answers a value, through the tiles.
    template <class F>
    void paint(F valueAt)
    {
        const TavRect rect = mask->rectInDocumentSpace();
        const auto storage = TavStorage2::createWithSizeColorFormat(rect.size, TavColor::clear(), 1);
        storage->allocRAM();
        for (int y = 0; y < storage->height(); ++y)
            for (int x = 0; x < storage->width(); ++x) storage->data8()[y * storage->bytesPerRow() + x] = valueAt(x, y);
        storage->markNotPlain();
        mask->getTiledBuffer()->applyRAMStorageWithRect(*storage, rect);
        storage->cleanup();
        mask->updateMarchingAnts();
    }
    std::set<Segment> boundary()
    {
        mask->renderIfNeed();
        const TavSelectionRenderer& renderer = mask->selectionRenderer();
        std::set<Segment> segments;
        for (int i = 0; i < renderer.numberOfBoundarySegments(); ++i) {
            const auto& s = renderer.boundarySegment(i);
            segments.insert({s.x1, s.y1, s.x2, s.y2});
        }
        return segments;
    }
    static std::set<Segment> square(int x, int y)
    {
        return {{x, y, x + 1, y}, {x, y + 1, x + 1, y + 1}, {x, y, x, y + 1}, {x + 1, y, x + 1, y + 1}};
    }

    std::optional<TavSelectionRenderer::View> view = TavSelectionRenderer::View{QTransform(), TavSize(64, 64), 1};
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavSelectable> mask;
};

TEST_F(SelectionRendererTest, BoundaryFollowsThePixelEdgesFromHalfOn)
{
    useImageOfSize(8, 6);
    EXPECT_FALSE(mask->isAnythingSelected());
    EXPECT_TRUE(boundary().empty());

    paint([](int x, int y) { return x == 2 && y == 3 ? 128 : 0; });
    EXPECT_EQ(boundary(), square(2, 3));
    EXPECT_TRUE(mask->isAnythingSelected());

    // Touching at a corner only: two squares.
    paint([](int x, int y) { return (x == 2 && y == 2) || (x == 3 && y == 3) ? 255 : 0; });
    std::set<Segment> expected = square(2, 2);
    expected.merge(square(3, 3));
    EXPECT_EQ(boundary().size(), 8u);
    EXPECT_EQ(boundary(), expected);

    // Partly selected below one half: selected, but no ants.
    paint([](int x, int y) { return uint8_t(1 + (x + 8 * y) % 127); });
    EXPECT_TRUE(mask->isAnythingSelected());
    EXPECT_TRUE(boundary().empty());
    for (int group = 0; group < 8; ++group) EXPECT_EQ(mask->getMarchingAntsForGroup(group).count, 0);
}

// The pixels are numbered along the segments in their order, out of the view too.
TEST_F(SelectionRendererTest, ScreenSegmentsFallIntoGroupsAlongTheOutline)
{
    useImageOfSize(4, 4);
    TavSelectionRenderer& renderer = mask->selectionRenderer();
    renderer.clear();
    renderer.setScreen(100, 100, 1);
    renderer.addScreenSegment(0, 0, 10, 0);
    renderer.addScreenSegment(0, 20, 5, 25);
    renderer.addScreenSegment(-3, 1, -3, 1);
    renderer.selRenderPoints();
    renderer.saveOriginalRenderPoints();
    std::multiset<std::pair<int, int>> inGroup[8];
    for (int group = 0; group < 8; ++group) {
        const float* points = renderer.originalPoints(group);
        for (int i = 0; i < renderer.getNumOriginalPoints(group); ++i)
            inGroup[group].insert({int(points[2 * i]), int(points[2 * i + 1])});
    }
    for (int x = 0; x < 10; ++x) EXPECT_EQ(inGroup[x % 8].count({x, 0}), 1u) << x;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(inGroup[(10 + i) % 8].count({i, 20 + i}), 1u) << i;
    int total = 0;
    for (const auto& points : inGroup) total += int(points.size());
    EXPECT_EQ(total, 15);
    EXPECT_EQ(renderer.getNumOutPoints(7), 1);
    EXPECT_EQ(renderer.outPoints(7)[0], -3);
    EXPECT_EQ(renderer.outPoints(7)[1], 1);
}

// An elliptical selection: within a few pixels of every pixel of its outline, the arcs at 45
// degrees among them, there are pixels of a black run of groups and of a white one, so the dashes
// alternate all the way round.
TEST_F(SelectionRendererTest, EveryArcOfAnEllipseAlternatesBlackAndWhiteGroups)
{
    useImageOfSize(256, 256);
    paint([](int x, int y) { return std::pow((x + 0.5 - 128) / 120, 2) + std::pow((y + 0.5 - 128) / 70, 2) <= 1 ? 255 : 0; });
    view = TavSelectionRenderer::View{QTransform(), TavSize(256, 256), 1};
    mask->renderIfNeed();
    const TavSelectionRenderer& renderer = mask->selectionRenderer();
    struct Pixel {
        float x, y;
        bool black;
    };
    std::vector<Pixel> outline;
    for (int group = 0; group < 8; ++group) {
        const float* points = renderer.originalPoints(group);
        for (int i = 0; i < renderer.getNumOriginalPoints(group); ++i) outline.push_back({points[2 * i], points[2 * i + 1], group < 4});
    }
    ASSERT_GT(outline.size(), 500u);
    int oneColoured = 0;
    for (const Pixel& p : outline) {
        bool black = false, white = false;
        for (const Pixel& q : outline) {
            if (std::hypot(q.x - p.x, q.y - p.y) > 6) continue;
            (q.black ? black : white) = true;
        }
        if (!black || !white) ++oneColoured;
    }
    EXPECT_EQ(oneColoured, 0);
}

TEST_F(SelectionRendererTest, GroupsAreRebuiltOncePerOffset)
{
    useImageOfSize(40, 40);
    // A square from (30, 30) on: at a zoom of 2 part of its outline lies beyond the 64-point view.
    paint([](int x, int y) { return x >= 30 && x < 36 && y >= 30 && y < 36 ? 255 : 0; });
    view->documentToView = QTransform::fromScale(2, 2);
    EXPECT_TRUE(mask->getMarchingAntsForGroup(3).needsConverting);
    EXPECT_FALSE(mask->getMarchingAntsForGroup(3).needsConverting);
    int traced = 0;
    int out = 0;
    for (int group = 0; group < 8; ++group) {
        EXPECT_EQ(mask->getMarchingAntsForGroup(group).needsConverting, group != 3) << group;
        traced += mask->selectionRenderer().getNumOriginalPoints(group);
        out += mask->selectionRenderer().getNumOutPoints(group);
    }
    EXPECT_GT(traced, 0);
    EXPECT_GT(out, 0);

    // A new trace rebuilds every group once, even at no offset.
    mask->updateMarchingAnts();
    for (int group = 0; group < 8; ++group) EXPECT_TRUE(mask->getMarchingAntsForGroup(group).needsConverting) << group;

    // Dragged by (3, 4): the traced points move, and the points beyond the view join them.
    mask->setMarchingAntsDeltaInScreenSpace(TavPoint(3.4, 3.6));
    int moved = 0;
    for (int group = 0; group < 8; ++group) {
        const TavPointGroup points = mask->getMarchingAntsForGroup(group);
        const TavSelectionRenderer& renderer = mask->selectionRenderer();
        ASSERT_TRUE(points.needsConverting);
        ASSERT_EQ(points.count, renderer.getNumOriginalPoints(group) + renderer.getNumOutPoints(group));
        for (int i = 0; i < renderer.getNumOriginalPoints(group); ++i) {
            EXPECT_EQ(points.points[2 * i], renderer.originalPoints(group)[2 * i] + 3);
            EXPECT_EQ(points.points[2 * i + 1], renderer.originalPoints(group)[2 * i + 1] + 4);
        }
        moved += points.count;
    }
    EXPECT_EQ(moved, traced + out);
}

// A checkerboard has far more edges than the arrays hold: the rest is dropped, and nothing is
// written beyond them.
TEST_F(SelectionRendererTest, CapacitiesDropTheRest)
{
    useImageOfSize(1024, 512);
    paint([](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    view = TavSelectionRenderer::View{QTransform::fromScale(8, 8), TavSize(1500, 1500), 1};
    mask->renderIfNeed();
    const TavSelectionRenderer& renderer = mask->selectionRenderer();
    EXPECT_EQ(renderer.numberOfBoundarySegments(), TavSelectionRenderer::kMaxSegments);
    EXPECT_EQ(renderer.numberOfScreenSegments(), TavSelectionRenderer::kMaxSegments);
    for (int group = 0; group < 8; ++group) {
        EXPECT_EQ(renderer.getNumOriginalPoints(group), TavSelectionRenderer::kMaxPointsPerGroup) << group;
        EXPECT_EQ(renderer.getNumOutPoints(group), TavSelectionRenderer::kMaxOutPointsPerGroup) << group;
    }
    mask->setMarchingAntsDeltaInScreenSpace(TavPoint(1, 1));
    EXPECT_EQ(mask->getMarchingAntsForGroup(0).count, TavSelectionRenderer::kMaxPointsPerGroup);
}

}  // namespace
