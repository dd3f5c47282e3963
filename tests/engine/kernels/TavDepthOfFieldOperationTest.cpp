// The depth of field kernel: the blur multiplier of the band and the ellipse, the sampling plan of
// preview and apply, the curve per level, the weight of bright samples, and the sharp and blurred
// parts of a rendered band.

#include "KernelTestSupport.h"

#include "engine/filters/blur/TavDepthOfFieldOperation.h"

#include <QPointF>
#include <QSizeF>

#include <cmath>

namespace {

using namespace kerneltest;

Kernel depthOfField(double radius, bool highestQuality, const QVariantMap& geometry)
{
    const Kernel k = kernelNamed("TavDepthOfFieldOperation");
    k->setParameterForName(radius, "radius");
    k->setParameterForName(highestQuality, "highestQuality");
    k->setParameterForName(2, "edgeMode");
    for (auto it = geometry.begin(); it != geometry.end(); ++it) k->setParameterForName(it.value(), it.key());
    return k;
}

QVariantMap band(double inner1, double outer1, double inner2, double outer2, QPointF center = QPointF(0, 0), double angle = 0)
{
    return {{"mode", 1},          {"center", center},     {"angle", angle},       {"innerDist1", inner1},
            {"outerDist1", outer1}, {"innerDist2", inner2}, {"outerDist2", outer2}};
}

QVariantMap ellipse(QSizeF size, double ratio, QPointF center = QPointF(0, 0), double angle = 0)
{
    return {{"mode", 2}, {"center", center}, {"angle", angle}, {"outerEllipseSize", size}, {"ellipseInnerOuterRatio", ratio}};
}

TEST(DepthOfFieldOperationTest, BlurMultiplierOfBandAndEllipse)
{
    struct Case {
        const char* name;
        QVariantMap geometry;
        TavPoint at;
        float multiplier;
    };
    const Case cases[] = {
        // Top side ramps from 10 to 30 above the line, the bottom side is a hard edge at 20.
        {"inside the band", band(10, 30, 20, 20.005), {5, -9}, 0},
        {"on the top ramp", band(10, 30, 20, 20.005), {5, -20}, 0.5f},
        {"beyond the top ramp", band(10, 30, 20, 20.005), {5, -31}, 1},
        {"just inside the hard edge", band(10, 30, 20, 20.005), {5, 19.9}, 0},
        {"just beyond the hard edge", band(10, 30, 20, 20.005), {5, 20.1}, 1},
        // Turned by 90°, the band's top side lies towards +x.
        {"turned band", band(10, 30, 20, 20, {100, 100}, std::acos(-1) / 2), {120, 100}, 0.5f},
        {"ellipse centre", ellipse({40, 20}, 0.5), {0, 0}, 0},
        {"ellipse ramp", ellipse({40, 20}, 0.5), {30, 0}, 0.5f},
        {"outside the ellipse", ellipse({40, 20}, 0.5), {0, 21}, 1},
        {"ratio 1, inside", ellipse({40, 20}, 1), {39, 0}, 0},
        {"ratio 1, outside", ellipse({40, 20}, 1), {41, 0}, 1},
        {"ratio above 1, inside", ellipse({40, 20}, 1.5), {0, 19.5}, 0},
        {"no height", ellipse({40, 0}, 0.5), {3, 0}, 0.0f},
        {"no height, off the axis", ellipse({40, 0}, 0.5), {3, 1}, 1},
    };
    for (const Case& c : cases) {
        const Kernel k = depthOfField(20, false, c.geometry);
        EXPECT_NEAR(TavDepthOfFieldFocus::fromParameters(*k).multiplierAt(c.at), c.multiplier, 1e-4) << c.name;
    }
}

TEST(DepthOfFieldOperationTest, SamplingPlanOfPreviewAndApply)
{
    struct Case {
        float rho;
        bool highestQuality;
        TavDepthOfFieldSampling plan;
    };
    const Case cases[] = {
        // Preview: discs from 8 on read the pre-blurred image on a grid of 2 · ceil(ρ / 16).
        {20, false, {true, 4, 21, 21}},
        {80, false, {true, 10, 81, 81}},
        {8, false, {true, 2, 9, 9}},
        {7.5f, false, {false, 2, 8, 8.5f}},
        // Apply: beyond 6 every second pixel of the image pre-blurred with R1 = 3.
        {20, true, {true, 2, 21, 21}},
        {6, true, {false, 1, 7, 7}},
        {0.5f, true, {false, 1, 1, 1.5f}},
    };
    for (const Case& c : cases) EXPECT_EQ(TavDepthOfFieldSampling::forRadius(c.rho, c.highestQuality), c.plan) << c.rho << " " << c.highestQuality;
    EXPECT_EQ(TavDepthOfFieldOperation::preBlurWidth(true), 3);
    EXPECT_EQ(TavDepthOfFieldOperation::preBlurWidth(false), 8);
    // Offsets −21 … 19 in steps of 4: eleven per axis.
    const TavDepthOfFieldSampling preview = TavDepthOfFieldSampling::forRadius(20, false);
    EXPECT_EQ(-preview.n + 10 * preview.step, 19);
}

TEST(DepthOfFieldOperationTest, CurveTexturePerLevelAndSourceGrowth)
{
    StorageJar jar;
    const Kernel k = depthOfField(20, false, band(0, 0, 0, 0));
    auto& dof = static_cast<TavDepthOfFieldOperation&>(*k);
    for (const auto& [level, texels] : {std::pair{1, 21}, std::pair{3, 6}, std::pair{1, 21}}) {
        k->setInputStorage1(paintedStorage(jar, 4, 4, [](int, int) { return opaque(0, 0, 0); }, level));
        EXPECT_EQ(dof.gaussCurveStorage()->width(), texels) << level;
    }
    k->setInputStorage1(nullptr);
    for (const int level : {1, 3}) EXPECT_EQ(k->sourceRectFromRectInLevel(TavRect(0, 0, 64, 64), level), TavRect(-40, -40, 144, 144));
    EXPECT_EQ(k->destRectFromRect(TavRect(0, 0, 64, 64)), TavRect(-40, -40, 144, 144));
    EXPECT_EQ(k->processingPhases(), 3);
    EXPECT_TRUE(k->needsOriginalStorageInAllPhases());
}

// White left of x = 256, black from it on; fully blurred everywhere.
Pixel halfWhite(int x, int) { return x < 256 ? opaque(255, 255, 255) : opaque(0, 0, 0); }

// With bokeh 1 a white sample weighs 11 black ones: the odds of white in a disc across the edge
// grow elevenfold. Applied at radius 5 every sample is an unblurred source pixel.
TEST(DepthOfFieldOperationTest, BokehWeighsWhiteSamplesElevenTimesBlackOnes)
{
    double odds[2] = {0, 0};
    for (const int bokeh : {0, 1}) {
        const Kernel k = depthOfField(5, true, band(0, 0, 0, 0, QPointF(0, -1000)));
        k->setParameterForName(bokeh, "bokeh");
        KernelGraph graph(TavRect(0, 0, 512, 512), halfWhite, k);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        const double white = Bytes(*tile).at(257, 100)[0] / 255.0;
        odds[bokeh] = white / (1 - white);
    }
    EXPECT_NEAR(odds[1] / odds[0], 11, 0.5);
}

// A hard-edged band 40 pixels above row 256 and a ramp from 40 to 140 below it: rows inside keep
// the source, rows beyond the edge are blurred at once, and the ramp blurs less than beyond it.
TEST(DepthOfFieldOperationTest, RenderedBandKeepsItsMiddleSharpAndBlursBeyondItsEdges)
{
    const auto stripes = [](int x, int) { return x / 16 % 2 ? opaque(250, 200, 20) : opaque(10, 40, 200); };
    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "preview");
        const Kernel k = depthOfField(12, apply, band(40, 40, 40, 140, QPointF(256, 256)));
        KernelGraph graph(TavRect(0, 0, 512, 512), stripes, k);
        const Storage tile = graph.tile(TavPoint(0, 0));
        ASSERT_TRUE(tile);
        const Bytes out(*tile);
        // How far a row strays from the stripes: at worst and on average.
        const auto change = [&](int y) {
            int worst = 0;
            double sum = 0;
            for (int x = 100; x < 400; ++x)
                for (size_t c = 0; c < 3; ++c) {
                    const int d = std::abs(out.at(x, y)[c] - stripes(x, y)[c]);
                    worst = std::max(worst, d);
                    sum += d;
                }
            return std::pair{worst, sum / 900};
        };
        for (const int y : {216, 250, 256, 295}) EXPECT_EQ(change(y).first, 0) << y;
        EXPECT_GT(change(214).first, 60);
        EXPECT_GT(change(200).first, 60);
        // A quarter down the ramp the disc has a quarter of the radius.
        EXPECT_GT(change(324).second, 1);
        EXPECT_LT(change(324).second, change(420).second / 2);
    }
}

}  // namespace
