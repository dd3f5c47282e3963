// Whether helpers are drawn and snapped to: the document's switches, the master switches, the
// active tool's own snap switch and the suspension of guide snapping; the display mipmap level.

#include "tests/engine/image/LayerTreeFixture.h"

#include "engine/image/TavImageActiveTool.h"
#include "engine/image/helpers/TavImageHelpers.h"

namespace {

// Switches are written by key into the image's properties, and the combined answers are read back
// from image->helpers(); nothing is drawn or snapped here. Switches that a test does not set keep
// their initial values, and several expectations rest on those. The active tool is set through a
// static call rather than on the image, so a test that sets one has to clear it again.
class HelperSwitches : public LayerTreeTest {
protected:
    void set(const char* key, bool on) { image->properties()->setBoolForKey(on, QString::fromLatin1(key)); }
};

// A tool with a "snap" switch of its own.
class HelpersSnappingTool : public TavImageActiveTool {
public:
    HelpersSnappingTool() : m_properties(TavProperties::properties())
    {
        // The switch starts on, which the test relies on: snapping comes back as soon as the tool
        // is active, before anything is set on it.
        m_properties->addRangedPropertyWithKey(QStringLiteral("snap"), QStringLiteral("Snap"), 0, 1, 1, 1);
    }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    // The same set is handed out on each call, so a change made through it is seen wherever the
    // tool's properties are read.
    std::shared_ptr<TavProperties> properties() const override { return m_properties; }

private:
    std::shared_ptr<TavProperties> m_properties;
};

TEST_F(HelperSwitches, MipmapLevelsAreClampedFromOneToFour)
{
    // Each pair is the level set and the level read back. Values below the range, such as -3, give
    // 1, and 7 gives 4.
    const std::pair<int, int> levels[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {4, 4}, {7, 4}};
    for (const auto& [level, expected] : levels) {
        image->setMipmapLevel(level);
        EXPECT_EQ(image->mipmapLevel(), expected) << level;
    }
}

TEST_F(HelperSwitches, AToolsOwnSnapSwitchOverridesTheDocumentsButNotTheMasterSwitch)
{
    set("snap", false);
    EXPECT_FALSE(image->helpers().snapToImageBounds());
    const auto tool = std::make_shared<HelpersSnappingTool>();
    TavImageActiveTool::setActiveTool(tool);
    EXPECT_TRUE(image->helpers().snap());
    EXPECT_TRUE(image->helpers().snapToImageBounds());
    // The master answer still follows the document's switch, which is off, even while snap() is
    // true through the tool.
    EXPECT_FALSE(image->helpers().masterSnapEnabled());
    tool->properties()->setBoolForKey(false, QStringLiteral("snap"));
    EXPECT_FALSE(image->helpers().snapToImageCenter());
    // Left active, the tool would go on overriding the document's snap switch in later tests.
    TavImageActiveTool::setActiveTool(nullptr);
}

TEST_F(HelperSwitches, ThePerspectiveGridReplacesTheGridAndItsHorizonNeedsIt)
{
    set("showGrid", true);
    EXPECT_TRUE(image->helpers().drawGrid());
    EXPECT_TRUE(image->helpers().snapToGrid());
    set("showPerspectiveGrid", true);
    // showGrid is still on; the perspective grid alone suppresses both the drawing of the plain
    // grid and the snapping to it.
    EXPECT_FALSE(image->helpers().drawGrid());
    EXPECT_FALSE(image->helpers().snapToGrid());
    EXPECT_TRUE(image->helpers().drawPerspectiveGrid());
    EXPECT_TRUE(image->helpers().drawPerspectiveHorizon());
    set("showPerspectiveGrid", false);
    // The horizon's own switch must be on here, or the next expectation would hold without the
    // grid having any part in it.
    ASSERT_TRUE(image->properties()->boolForKey(QStringLiteral("persShowHorizon")));
    EXPECT_FALSE(image->helpers().drawPerspectiveHorizon());
}

TEST_F(HelperSwitches, HidingHelpersStopsDrawingAndGuideSnappingButNotBoundsSnapping)
{
    EXPECT_TRUE(image->helpers().masterShowHelpersEnabled());
    EXPECT_TRUE(image->helpers().drawGuidelines());
    EXPECT_TRUE(image->helpers().snapToGuidelines());
    set("showPixelGrid", true);
    // Switched on first, so that the false further down can only come from hiding the helpers.
    EXPECT_TRUE(image->helpers().drawPixelGrid());
    set("showHelpers", false);
    EXPECT_FALSE(image->helpers().drawGuidelines());
    EXPECT_FALSE(image->helpers().drawPixelGrid());
    EXPECT_FALSE(image->helpers().snapToGuidelines());
    EXPECT_TRUE(image->helpers().snapToImageBounds());
    EXPECT_TRUE(image->helpers().snapToLayerBounds());
    EXPECT_TRUE(image->helpers().snapToLayerCenter());
}

TEST_F(HelperSwitches, ThePerspectiveAssistTurnsEveryOtherSnappingOff)
{
    set("showPerspectiveGrid", true);
    set("perspectiveGridAssist", true);
    EXPECT_TRUE(image->helpers().snapToPerspectiveAssist());
    EXPECT_FALSE(image->helpers().snapToGuidelines());
    EXPECT_FALSE(image->helpers().snapToImageBounds());
    EXPECT_FALSE(image->helpers().snapToLayerCenter());
    set("snap", false);
    // The assist depends on the snap switch as well: the grid and the assist are both still on
    // here.
    EXPECT_FALSE(image->helpers().snapToPerspectiveAssist());
}

TEST_F(HelperSwitches, GuideSnappingStaysSuspendedUntilLifted)
{
    image->helpers().disableSnappingToGuidelines();
    EXPECT_FALSE(image->helpers().snapToGuidelines());
    // Asked twice on purpose: reading the answer must not use up the suspension.
    EXPECT_FALSE(image->helpers().snapToGuidelines());
    image->helpers().enableSnappingToGuidelines();
    EXPECT_TRUE(image->helpers().snapToGuidelines());
}

}  // namespace
