// The lighting filter: its answers, properties and kernel parameters, light points kept as
// fractions of the image, and the active light's handles: which exist for each light type and
// switch, where they open, and how dragging the spot's dots keeps its axes at right angles.

#include "tests/engine/filters/FilterFixture.h"
#include "tests/engine/filters/RecordingHandleHost.h"

#include "engine/filters/render/TavLightingFilter.h"
#include "engine/filters/render/TavLightingOperation.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Light = TavLightingOperation;

// Copies both arguments first, so each is evaluated once, and wraps the checks so that the macro
// behaves as one statement. The tolerance is needed because points are stored as float fractions
// of the image and converted back.
#define EXPECT_LIGHT_POINT_NEAR(a, b)                                                                                               \
    do {                                                                                                                            \
        const TavPoint pa = (a), pb = (b);                                                                                          \
        EXPECT_NEAR(pa.x, pb.x, 1e-3);                                                                                              \
        EXPECT_NEAR(pa.y, pb.y, 1e-3);                                                                                              \
    } while (false)

// Drives a lighting filter without a canvas: a recording host takes the place of the real one and
// keeps the handles, lines and ellipses that the filter asks for. A test changes properties or
// plays a drag, then compares three things that must agree: the handle positions, the stored
// points and the last ellipse. The filter is created in the constructor but shows no handles until
// addHelpers is called. Tests that replace the filter clean up the old one first.
class LightingFilterTest : public FilterTest {
protected:
    LightingFilterTest()
    {
        // The host is in place before the filter is made and is taken away only after its cleanup,
        // because cleanup still removes handles from it.
        TavHandleHost::setFilterSessionHost(host);
        filter = open(image);
    }
    ~LightingFilterTest() override
    {
        // The pointer is empty when a test has already cleaned up and reset the filter, or when
        // the filter could not be created.
        if (filter) filter->cleanup();
        TavHandleHost::setFilterSessionHost({});
    }
    // Gives null when the factory makes nothing or another class; the first test asserts on that.
    // The layer is always the fixture's raster, even when another image is passed.
    std::shared_ptr<TavLightingFilter> open(const TavMerger::ImagePtr& document) const
    {
        return std::dynamic_pointer_cast<TavLightingFilter>(TavLayerFilters::createFilterWithNameImageMerger(TavLightingFilter::kClassName, document, raster));
    }
    // Floats serve for switches and list choices too. With handles shown, a change made here also
    // rebuilds them, with no further call from the test.
    void set(const QString& key, float value) const { filter->properties()->setFloatForKey(value, key); }
    std::shared_ptr<RecordingHandleHost::Handle> handle(const TavLightingFilter::Slot& slot) const
    {
        return std::static_pointer_cast<RecordingHandleHost::Handle>(slot.handle);
    }
    // A drag as the tool runs it: a press on the handle, a move to the point, the release there.
    void drag(const TavLightingFilter::Slot& slot, TavPoint to) const
    {
        // The filter reads the position from the handle, so the new point is written after the
        // press and before the move. Written earlier, the press would already be at the target and
        // the drag would have no distance.
        const auto h = handle(slot);
        filter->beginHandle(h);
        h->at = to;
        filter->moveHandle(h);
        filter->endHandle(h);
    }
    // Counts the handles still on the canvas; those the filter has taken off do not count.
    size_t liveHandles() const { return RecordingHandleHost::live(host->handles); }
    size_t liveOutlines() const { return RecordingHandleHost::live(host->lines) + RecordingHandleHost::live(host->ellipses); }
    // Needs at least one ellipse to have been added, since back() on an empty list is undefined.
    // It gives the newest one.
    const RecordingHandleHost::Ellipse& lastEllipse() const { return *host->ellipses.back(); }
    TavPoint stored(const QString& key) const { return filter->pointInDocumentSpaceForKey(key); }
    // A spot light 1 about (32, 32): first dot 20 pixels to the left, second 10 above.
    void makeSpot() const
    {
        set(Light::typeKeyForLightIndex(1), 2);
        filter->movePointInDocumentSpaceForKey(TavPoint(32, 32), Light::centerKeyForLightIndex(1));
        filter->movePointInDocumentSpaceForKey(TavPoint(12, 32), Light::size1KeyForLightIndex(1));
        filter->movePointInDocumentSpaceForKey(TavPoint(32, 22), Light::size2KeyForLightIndex(1));
        // The moves above write the stored points; this call brings the handles and the outline to
        // them.
        filter->updateHelpersVisibilityAndPositions();
    }

    std::shared_ptr<RecordingHandleHost> host = std::make_shared<RecordingHandleHost>();
    std::shared_ptr<TavLightingFilter> filter;
};

TEST_F(LightingFilterTest, AnswersAndProperties)
{
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->firstFilterNode()->name(), "Filter Node");
    EXPECT_EQ(filter->filterOperation()->className(), "TavLightingOperation");
    EXPECT_EQ(filter->controllerName(), "TLLightingFilterController");
    EXPECT_EQ(filter->description(), "Lighting...");
    EXPECT_TRUE(filter->isFast());
    EXPECT_TRUE(filter->allowSmallZoom());
    EXPECT_EQ(filter->applyPopup(), 0);
    EXPECT_TRUE(filter->needsColor() && filter->needsColor1() && filter->needsColor5());
    QStringList keys = filter->properties()->allKeys();
    // Left out because it is not one of the lighting keys; the filter in the node tests has it
    // too.
    keys.removeAll("iosKeyboardUnit");
    // Five shared keys, then eleven for each of the five lights, 60 in all. The lists are compared
    // in order, so a key declared in another place fails too.
    QStringList expected{"ambient", "emboss", "embossSource", "edgeMode", "active"};
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        expected << "center" + n + "X" << "center" + n + "Y" << "type" + n << "hotspot" + n << "enabled" + n << "intensity" + n << "angle" + n
                 << "size1_" + n + "X" << "size1_" + n + "Y" << "size2_" + n + "X" << "size2_" + n + "Y";
    }
    EXPECT_EQ(keys, expected);
    // Angles are kept in radians. The conversion factor 57.2957802 in the table is 180 / π, which
    // turns them into degrees.
    const float pi = std::numbers::pi_v<float>;
    // A null list means that the row makes no check on a list of choices.
    struct Row {
        const char* key;
        float minimum, maximum, defaultValue, factor;
        const char* list;
    };
    // In the 64 x 64 canvas: the first size point 16 pixels left of the middle, the second 8 above.
    for (const Row& r : {Row{"ambient", 0, 5, 0, 100, nullptr}, Row{"emboss", -1, 1, 0, 100, nullptr},
                         Row{"embossSource", 1, 2, 1, 1, "Emboss Sources"}, Row{"edgeMode", 1, 4, 2, 1, "Edge Modes"},
                         Row{"active", 1, 5, 1, 1, "Numbers"}, Row{"center3X", -10000, 10000, 0.5f, 1, nullptr},
                         Row{"type2", 1, 3, 1, 1, "Light Types"}, Row{"hotspot4", 1, 10, 4, 100, nullptr},
                         Row{"enabled1", 0, 1, 1, 1, nullptr}, Row{"enabled5", 0, 1, 0, 1, nullptr},
                         Row{"intensity2", 0, 5, 1, 100, nullptr}, Row{"angle3", -pi, pi, 0, 57.2957802f, nullptr},
                         Row{"size1_5X", -10000, 10000, 0.25f, 1, nullptr}, Row{"size1_5Y", -10000, 10000, 0.5f, 1, nullptr},
                         Row{"size2_1X", -10000, 10000, 0.5f, 1, nullptr}, Row{"size2_1Y", -10000, 10000, 0.375f, 1, nullptr}}) {
        SCOPED_TRACE(r.key);
        const auto property = filter->properties()->propertyForKey(r.key);
        ASSERT_TRUE(property);
        EXPECT_FLOAT_EQ(property->minimumValue(), r.minimum);
        EXPECT_FLOAT_EQ(property->maximumValue(), r.maximum);
        EXPECT_FLOAT_EQ(property->value(), r.defaultValue);
        EXPECT_FLOAT_EQ(property->conversionFactor(), r.factor);
        if (r.list) {
            ASSERT_TRUE(property->dataObj());
            EXPECT_EQ(property->dataObj()->name(), r.list);
        }
    }
    EXPECT_TRUE(filter->properties()->propertyForKey("emboss")->biDirectional());
}

TEST_F(LightingFilterTest, KernelParametersAreDocumentPointsAndTheSlotsColours)
{
    set("ambient", 0.4f);
    set("embossSource", 2);
    set("edgeMode", 3);
    // Slot 3 colours light 3. Red has no green part, while the untouched slots are white with
    // green 1, so the green channel tells them apart below.
    filter->setColorInSlot(TavLayerFilters::colorItemWithColor(TavColor(1, 0, 0, 1)), 3);
    filter->movePointInDocumentSpaceForKey(TavPoint(8, 48), Light::centerKeyForLightIndex(3));
    // The kernel's parameters are a copy made by this call, so it has to follow the changes above.
    filter->updateOperationsParameters();
    const auto& parameters = filter->filterOperation()->parameters();
    EXPECT_FLOAT_EQ(parameters.value("ambient").toFloat(), 0.4f);
    EXPECT_EQ(parameters.value("embossSource").toInt(), 2);
    EXPECT_EQ(parameters.value("edgeMode").toInt(), 3);
    EXPECT_TRUE(parameters.value("enabled1").toBool());
    EXPECT_FALSE(parameters.value("enabled2").toBool());
    EXPECT_EQ(parameters.value("type4").toInt(), 1);
    EXPECT_LIGHT_POINT_NEAR(parameters.value("center3").value<TavPoint>(), TavPoint(8, 48));
    // Defaults in a 64-pixel image: 0.25 × 64 = 16 and 0.5 × 64 = 32. The second size point below
    // has 0.375 × 64 = 24 as its height.
    EXPECT_LIGHT_POINT_NEAR(parameters.value("size1_1").value<TavPoint>(), TavPoint(16, 32));
    EXPECT_LIGHT_POINT_NEAR(parameters.value("size2_2").value<TavPoint>(), TavPoint(32, 24));
    EXPECT_EQ(parameters.value("color3").value<TavColor>().green(), 0);
    EXPECT_EQ(parameters.value("color2").value<TavColor>().green(), 1);
    EXPECT_EQ(parameters.value("ambientColor").value<TavColor>().blue(), 1);
    EXPECT_EQ(parameters.value("imageWidth").toInt(), 64);
}

// Light points are fractions of the image: remembered, they put a light at the same relative
// place in an image of another size.
TEST_F(LightingFilterTest, RememberedLightPointsKeepTheirPlaceRelativeToTheImage)
{
    // Stored as 16 / 64 = 0.25 and 48 / 64 = 0.75. In the image of 200 × 100 the same fractions
    // give (50, 75).
    filter->movePointInDocumentSpaceForKey(TavPoint(16, 48), Light::centerKeyForLightIndex(1));
    EXPECT_FLOAT_EQ(filter->properties()->floatForKey("center1X"), 0.25f);
    // Remembering comes before the next filter is opened, because a new filter takes its values
    // when it is made.
    filter->properties()->rememberAllValues();
    filter->cleanup();
    const auto wide = TavImage3::createWithSize(TavSize(200, 100));
    filter = open(wide);
    EXPECT_LIGHT_POINT_NEAR(filter->pointInDocumentSpaceForKey(Light::centerKeyForLightIndex(1)), TavPoint(50, 75));
    // The memory lasts as long as the process: the other tests open with the canvas's defaults.
    filter->cleanup();
    filter = open(image);
    // Remembering the defaults replaces the moved light in the memory; a reset alone would change
    // this filter and leave the memory as it was.
    filter->properties()->resetAllValuesToDefaultWithQuiet(true);
    filter->properties()->rememberAllValues();
}

TEST_F(LightingFilterTest, ANewFilterShowsAPointLightInTheMiddleWithAQuarterSideCircle)
{
    filter->addHelpers();
    ASSERT_EQ(liveHandles(), 2u);
    ASSERT_EQ(liveOutlines(), 1u);
    EXPECT_EQ(handle(filter->centerHelper())->shape, TavHandleShape::Pivot);
    EXPECT_EQ(handle(filter->aux1Helper())->shape, TavHandleShape::Dot);
    EXPECT_LIGHT_POINT_NEAR(filter->centerHelper().location(), TavPoint(32, 32));
    EXPECT_LIGHT_POINT_NEAR(filter->aux1Helper().location(), TavPoint(16, 32));
    EXPECT_LIGHT_POINT_NEAR(lastEllipse().center, TavPoint(32, 32));
    // The radius is the distance from the centre (32, 32) to the dot (16, 32), a quarter of the
    // 64-pixel side. A point light uses it for both axes.
    EXPECT_NEAR(lastEllipse().semiAxes.width, 16, 1e-3);
    EXPECT_NEAR(lastEllipse().semiAxes.height, 16, 1e-3);
    // Dragging the centre takes the radius dot along and stores both.
    drag(filter->centerHelper(), TavPoint(40, 20));
    // The centre moved by (8, -12), and the dot at (16, 32) moves by the same amount, so the
    // radius stays 16.
    EXPECT_LIGHT_POINT_NEAR(filter->aux1Helper().location(), TavPoint(24, 20));
    EXPECT_LIGHT_POINT_NEAR(stored(Light::size1KeyForLightIndex(1)), TavPoint(24, 20));
    EXPECT_LIGHT_POINT_NEAR(lastEllipse().center, TavPoint(40, 20));
}

// Each change of the active light, its type or its switch takes the old handles off the canvas
// before it adds the new set.
TEST_F(LightingFilterTest, TheHandleSetFollowsTheActiveLightItsTypeAndItsSwitch)
{
    filter->addHelpers();
    set("active", 3);
    // Light 3 is switched off by default, so choosing it leaves the canvas empty until its switch
    // is turned on.
    EXPECT_EQ(liveHandles(), 0u);
    EXPECT_EQ(liveOutlines(), 0u);
    set("enabled3", 1);
    EXPECT_EQ(liveHandles(), 2u);
    set("type3", 3);
    EXPECT_EQ(liveHandles(), 2u);
    // Type 3 has the same two handles as the point light but joins them with a line from the
    // centre to the first size point, where the point light has a circle.
    ASSERT_EQ(RecordingHandleHost::live(host->lines), 1u);
    EXPECT_LIGHT_POINT_NEAR(host->lines.back()->start, TavPoint(32, 32));
    EXPECT_LIGHT_POINT_NEAR(host->lines.back()->end, TavPoint(16, 32));
    set("type3", 2);
    // The spot adds a third handle for its second radius, and its outline is an ellipse again.
    EXPECT_EQ(liveHandles(), 3u);
    EXPECT_EQ(RecordingHandleHost::live(host->ellipses), 1u);
    set("enabled3", 0);
    EXPECT_EQ(liveHandles(), 0u);
    EXPECT_EQ(liveOutlines(), 0u);
    set("active", 1);
    EXPECT_EQ(liveHandles(), 2u);
    filter->cleanup();
    EXPECT_EQ(liveHandles(), 0u);
    EXPECT_EQ(liveOutlines(), 0u);
    // The filter is already cleaned up; emptying the pointer keeps the destructor from doing it
    // again.
    filter.reset();
}

TEST_F(LightingFilterTest, SwitchingASpotToAPointKeepsItsCentreAndFirstSizePoint)
{
    filter->addHelpers();
    makeSpot();
    // Moves the centre by (4, -2). The first size point goes from (12, 32) to (16, 30), the second
    // from (32, 22) to (36, 20).
    drag(filter->centerHelper(), TavPoint(36, 30));
    set("type1", 1);
    EXPECT_EQ(liveHandles(), 2u);
    EXPECT_LIGHT_POINT_NEAR(filter->centerHelper().location(), TavPoint(36, 30));
    EXPECT_LIGHT_POINT_NEAR(filter->aux1Helper().location(), TavPoint(16, 30));
    // A point light shows no second dot, but the stored point is kept, including its move with the
    // centre.
    EXPECT_LIGHT_POINT_NEAR(stored(Light::size2KeyForLightIndex(1)), TavPoint(36, 20));
}

// The second dot stays on the axis at +90° to the first, between a tenth and all of the first
// radius (20 pixels here).
TEST_F(LightingFilterTest, TheSpotsSecondDotStopsBetweenATenthAndTheWholeFirstRadius)
{
    filter->addHelpers();
    makeSpot();
    ASSERT_EQ(liveHandles(), 3u);
    EXPECT_LIGHT_POINT_NEAR(filter->aux2Helper().location(), TavPoint(32, 22));
    struct Case {
        TavPoint to;
        TavPoint stop;
    };
    // The target is first projected onto the axis, here x = 32, and then limited. (35, 40) lies on
    // the far side of the centre and stops at a tenth, 2 pixels above it. (30, 2) would be 30
    // pixels away and stops at 20. (29, 18) is 14 away, within the limits, and just loses its
    // sideways part. The cases run on from one another, as the limits depend on the first radius
    // and not on the previous stop.
    for (const Case& c : {Case{TavPoint(35, 40), TavPoint(32, 30)}, Case{TavPoint(30, 2), TavPoint(32, 12)},
                          Case{TavPoint(29, 18), TavPoint(32, 18)}}) {
        drag(filter->aux2Helper(), c.to);
        EXPECT_LIGHT_POINT_NEAR(filter->aux2Helper().location(), c.stop);
        EXPECT_LIGHT_POINT_NEAR(stored(Light::size2KeyForLightIndex(1)), c.stop);
        EXPECT_NEAR(lastEllipse().semiAxes.height, 32 - c.stop.y, 1e-3);
    }
}

TEST_F(LightingFilterTest, DraggingTheSpotsFirstDotScalesAndTurnsTheEllipse)
{
    filter->addHelpers();
    makeSpot();
    // Twice as far: the second radius doubles too.
    drag(filter->aux1Helper(), TavPoint(-8, 32));
    // The first radius grows from 20 to 40, so the second grows from 10 to 20 and its dot moves
    // from y = 22 to y = 12. The dragged point lies outside the image and is still accepted.
    EXPECT_LIGHT_POINT_NEAR(filter->aux2Helper().location(), TavPoint(32, 12));
    EXPECT_NEAR(lastEllipse().semiAxes.width, 40, 1e-3);
    EXPECT_NEAR(lastEllipse().semiAxes.height, 20, 1e-3);
    EXPECT_NEAR(filter->properties()->floatForKey("angle1"), 0, 1e-5);
    // A quarter turn: the light now comes from above.
    drag(filter->aux1Helper(), TavPoint(32, -8));
    // The first radius is 40 again, so only the direction changes: the second dot keeps its 20
    // pixels and turns from above the centre to its right. The angle is measured from the first
    // dot's place on the left and grows clockwise on the screen.
    EXPECT_LIGHT_POINT_NEAR(filter->aux2Helper().location(), TavPoint(52, 32));
    EXPECT_NEAR(filter->properties()->floatForKey("angle1"), std::numbers::pi / 2, 1e-4);
    EXPECT_NEAR(lastEllipse().angle, std::numbers::pi / 2, 1e-4);
    // The property already holds the new angle; the operation gets it with this call.
    filter->updateOperationsParameters();
    EXPECT_NEAR(filter->filterOperation()->parameters().value("angle1").toFloat(), std::numbers::pi / 2, 1e-4);
}

}  // namespace
