// The outlines a tool draws for the handle-host interface: a line helper through the two
// endpoints and a rotated ellipse helper whose size is twice the semi-axes.

#include "engine/canvas/TavLineHelper.h"
#include "engine/canvas/TavRotatedEllipseHelper.h"
#include "engine/tools/TavToolOutline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ToolOutlineTest, LinesAndEllipsesTakeTheirGeometryInDocumentSpace)
{
    const auto line = TavToolLineOutline::create();
    ASSERT_EQ(line->helper()->numberOfPoints(), 2);
    line->setEndpoints(TavPoint(-5, 2), TavPoint(30, 40));
    EXPECT_EQ(line->helper()->points(), (QList<TavPoint>{TavPoint(-5, 2), TavPoint(30, 40)}));
    line->setHidden(true);
    EXPECT_TRUE(line->helper()->hidden());

    const auto ellipse = TavToolEllipseOutline::create();
    ellipse->setEllipse(TavPoint(100, 50), TavSize(30, 10), std::acos(-1) / 2);
    const auto& helper = *ellipse->helper();
    EXPECT_EQ(helper.centerPoint(), TavPoint(100, 50));
    EXPECT_EQ(helper.size(), TavSize(60, 20));
    // Turned a quarter: the 30-pixel semi-axis runs along y.
    double farthest = 0;
    for (const TavPoint& p : helper.ellipsePoints()) farthest = std::max(farthest, std::abs(p.y - 50));
    EXPECT_NEAR(farthest, 30, 1e-6);
    ellipse->remove();
    EXPECT_FALSE(helper.isShown());
}

}  // namespace
