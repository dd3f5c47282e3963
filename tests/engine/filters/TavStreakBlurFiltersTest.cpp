// The motion, radial and zoom blur filters: their parameters, what they hand their kernels, the
// radial angle limit and the centre handle of the radial and zoom blurs.

#include "tests/engine/filters/FilterFixture.h"

#include "engine/filters/blur/TavCentredBlurFilter.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavHandleHost.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Checks the motion, radial and zoom blurs without applying them to pixels: the tests create a
// filter by class name, set its properties and read back the kernel parameters and the centre
// handle. The fixture installs a recording handle host before the test body runs, so that handles
// asked for by addHelpers land in lists the test can inspect and move. That host and the texture
// limit are shared static settings, which the fixture resets when it is destroyed. The constant
// below turns radians, in which the angles are stored, into degrees, about 57.3 for one radian.
constexpr float kDegree = 180 / std::numbers::pi_v<float>;

// A handle host that keeps the handles it hands out, placed and flagged as the filter leaves them.
class RecordingHost : public TavHandleHost {
public:
    // Holds plain state in place of a drawn handle. A test writes at directly to play a press or
    // drag, and reads it to see where the filter has put the handle.
    struct Handle : TavHandle {
        TavPoint at;
        bool receivesAll = false;
        bool removed = false;
        TavPoint location() const override { return at; }
        void setLocation(TavPoint location) override { at = location; }
        void setReceivesAllEvents(bool receives) override { receivesAll = receives; }
        void setHidden(bool) override {}
        // Only marks the handle. The object remains readable through the test's own pointer, which
        // is how removal can be checked after the filter's cleanup.
        void remove() override { removed = true; }
    };
    // Stores the handle and its delegate at the same index, so handles[i] and delegates[i] belong
    // together; clear both lists or neither.
    std::shared_ptr<TavHandle> addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate) override
    {
        // Expected rather than asserted, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_EQ(shape, TavHandleShape::Pivot);
        handles.push_back(std::make_shared<Handle>());
        delegates.push_back(delegate);
        return handles.back();
    }
    std::vector<std::shared_ptr<Handle>> handles;
    // Weak, so the recording host does not keep a filter alive.
    std::vector<std::weak_ptr<TavHandleDelegate>> delegates;
};

class StreakBlurFilterTest : public FilterTest {
protected:
    // The host member is declared last but is still ready here, as member initialisers run before
    // the constructor's body.
    StreakBlurFilterTest() { TavHandleHost::setFilterSessionHost(host); }
    // Runs also when an ASSERT has cut a test short, so neither the host nor a reduced texture
    // limit leaks into later tests.
    ~StreakBlurFilterTest() override
    {
        TavHandleHost::setFilterSessionHost({});
        TavGPUContext::setMaxTextureSizeForTesting(0);
    }
    // Without a document the fixture's 64 x 64 image is used. The merger is the fixture's raster
    // either way, so passing another document varies only the image the filter is given.
    std::shared_ptr<TavFilterable> create(const QString& className, const TavMerger::ImagePtr& document = nullptr)
    {
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, document ? document : TavMerger::ImagePtr(image), raster));
    }
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }

    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

// One expected property in stored units, radians for the angles. A pxDecimals below 0 means that
// the decimal places are not checked.
struct StreakPropertyCase {
    const char* key;
    float minimum;
    float maximum;
    float defaultValue;
    float factor;
    qint64 unit;
    int pxDecimals;
};

// Compares answers and properties with a table; the key lists are compared in order, and the order
// differs between the three filters.
TEST_F(StreakBlurFilterTest, AnswersAndParametersInOrder)
{
    const float pi = std::numbers::pi_v<float>;
    const StreakPropertyCase radius{"radius", 0.1f, 500, 40, 1, TavUnitPixels, 1};
    const StreakPropertyCase edgeMode{"edgeMode", 1, 4, 2, 1, TavUnitNone, -1};
    // The fixture's document is 64 x 64.
    struct Case {
        const char* className;
        const char* nodeName;
        const char* controller;
        const char* name;
        std::vector<StreakPropertyCase> properties;
    };
    // The radial centre stays within the document, 0 to 64, while the zoom centre may lie one
    // document size outside on either side, -64 to 128. Both start in the middle at 32. The radial
    // angle runs from 1 to 45 degrees and its default of 0.08726646 is 5 degrees.
    const std::vector<Case> cases{
        {"TavMotionBlurFilter", "Motion Blur Node", "TLMotionBlurFilterController", "Motion Blur...",
         {radius, edgeMode, {"angle", -pi, pi, 0, kDegree, TavUnitDegrees, 2}}},
        {"TavRadialBlurFilter", "Radial Blur Node", "TLRadialBlurFilterController", "Radial Blur...",
         {{"angle", pi / 180, pi / 4, 0.08726646f, kDegree, TavUnitDegrees, 2}, edgeMode, {"centerX", 0, 64, 32, 1, TavUnitPixels, 1},
          {"centerY", 0, 64, 32, 1, TavUnitPixels, 1}}},
        {"TavZoomBlurFilter", "Zoom Blur Node", "TLZoomBlurFilterController", "Zoom Blur...",
         {radius, edgeMode, {"centerX", -64, 128, 32, 1, TavUnitPixels, 1}, {"centerY", -64, 128, 32, 1, TavUnitPixels, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = create(c.className);
        ASSERT_TRUE(filter);
        ASSERT_EQ(filter->filterNodes().size(), 1);
        EXPECT_EQ(filter->firstFilterNode()->name(), c.nodeName);
        // The kernel's class name follows from the filter's: TavZoomBlurFilter must hold a
        // TavZoomBlurOperation.
        EXPECT_EQ(filter->filterOperation()->className(), QString(c.className).replace("Filter", "Operation"));
        EXPECT_EQ(filter->controllerName(), c.controller);
        EXPECT_EQ(filter->applyPopup(), 2);
        EXPECT_EQ(filter->description(), c.name);
        QStringList keys = filter->properties()->allKeys();
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const StreakPropertyCase& p : c.properties) expectedKeys.append(p.key);
        EXPECT_EQ(keys, expectedKeys);
        for (const StreakPropertyCase& p : c.properties) {
            SCOPED_TRACE(p.key);
            const auto property = filter->properties()->propertyForKey(p.key);
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum);
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum);
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue);
            // Looser than the float comparisons around it, as the factor for degrees is the result
            // of a division.
            EXPECT_NEAR(property->conversionFactor(), p.factor, 1e-4);
            EXPECT_EQ(property->displayUnit(), p.unit);
            if (p.pxDecimals >= 0) EXPECT_EQ(property->pxUnitDecimalPlaces(), p.pxDecimals);
        }
        filter->cleanup();
    }
}

// Sets values, runs the update and reads the kernel, then prepares the apply and looks at the
// quality flag once more.
TEST_F(StreakBlurFilterTest, KernelParametersAndTheQualityOfPreviewAndApply)
{
    struct Case {
        const char* className;
        QVariantMap set;
        QVariantMap written;
    };
    const std::vector<Case> cases{
        {"TavMotionBlurFilter", {{"radius", 12.5}, {"angle", 1.5}}, {{"radius", 12.5}, {"angle", 1.5}}},
        // The zoom's ray reaches twice its radius.
        {"TavZoomBlurFilter", {{"radius", 40}, {"centerX", -10}, {"centerY", 100}}, {{"radius", 80}}},
        {"TavRadialBlurFilter", {{"angle", 0.2}, {"centerX", 10}, {"centerY", 50}}, {{"angle", 0.2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto filter = create(c.className);
        // 3 is not the default of 2, so reading it back shows that the property was passed on. The
        // tables leave this key out, as it is the same for the three filters.
        filter->properties()->setFloatForKey(3, "edgeMode");
        for (auto it = c.set.begin(); it != c.set.end(); ++it) filter->properties()->setFloatForKey(it.value().toFloat(), it.key());
        filter->updateOperationsParameters();
        EXPECT_EQ(parameter(*filter, "edgeMode").toInt(), 3);
        EXPECT_EQ(parameter(*filter, "imageWidth").toInt(), 64);
        EXPECT_EQ(parameter(*filter, "imageHeight").toInt(), 64);
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            // Angles are kept to the hundredth of a degree shown.
            EXPECT_NEAR(parameter(*filter, it.key().toLatin1()).toDouble(), it.value().toDouble(), 2e-4) << it.key().toStdString();
        if (c.set.contains("centerX")) {
            // The two properties reach the kernel joined in one point. The zoom case uses (-10,
            // 100), outside the document, and it must arrive without being pulled in.
            const TavPoint centre = qvariant_cast<TavPoint>(parameter(*filter, "blurCenter"));
            EXPECT_EQ(centre, TavPoint(c.set.value("centerX").toDouble(), c.set.value("centerY").toDouble()));
        } else {
            // The motion blur has no centre, so the parameter must be absent and not merely (0,
            // 0).
            EXPECT_FALSE(parameter(*filter, "blurCenter").isValid());
        }
        // Read before prepareToApply, because that call switches the kernel to the better quality;
        // in the other order the preview's setting could not be seen.
        EXPECT_FALSE(parameter(*filter, "highestQuality").toBool());
        filter->prepareToApply();
        EXPECT_TRUE(parameter(*filter, "highestQuality").toBool());
        filter->cleanup();
    }
}

// The widest sweep keeps the arc at the far side of a large document within a texture of 4096.
TEST_F(StreakBlurFilterTest, RadialAngleIsLimitedByTheTextureSizeOnLargeDocuments)
{
    // Set before a filter is created, since the angle's range is read straight after creation.
    TavGPUContext::setMaxTextureSizeForTesting(4096);
    // At 2000 pixels the limit is still the 45 degrees found on the small document, so the texture
    // does not narrow it. At 6000 the sweep has to shrink to 17.38 degrees.
    for (const auto& [width, degrees] : {std::pair{6000.0, 17.38f}, std::pair{2000.0, 45.0f}}) {
        SCOPED_TRACE(width);
        const auto document = TavImage3::createWithSize(TavSize(width, 16));
        const auto filter = create("TavRadialBlurFilter", document);
        EXPECT_NEAR(filter->properties()->propertyForKey("angle")->maximumValue() * kDegree, degrees, 0.01);
        // The centre's range must come from the document passed in, not from the fixture's 64
        // pixels.
        EXPECT_FLOAT_EQ(filter->properties()->propertyForKey("centerX")->maximumValue(), float(width));
        filter->cleanup();
    }
}

// Follows the centre both ways: from a press on the handle into the properties and the kernel, and
// from the properties back to the handle.
TEST_F(StreakBlurFilterTest, CentreHandleFollowsPressesAndTypedCentres)
{
    struct Case {
        const char* className;
        TavPoint press;
        TavPoint centre;   // where the press puts the centre, within its range
    };
    // The first press shows rounding to a tenth, 50.26 becoming 50.3. The same press at (-30, 90)
    // is pulled to (0, 64) by the radial blur and kept by the zoom blur, whose wider range stops
    // (500, -500) at (128, -64).
    for (const Case& c : {Case{"TavRadialBlurFilter", TavPoint(10.04, 50.26), TavPoint(10, 50.3)},
                          Case{"TavRadialBlurFilter", TavPoint(-30, 90), TavPoint(0, 64)},
                          Case{"TavZoomBlurFilter", TavPoint(-30, 90), TavPoint(-30, 90)},
                          Case{"TavZoomBlurFilter", TavPoint(500, -500), TavPoint(128, -64)}}) {
        SCOPED_TRACE(c.className);
        // One host serves the whole test, so the lists are emptied for each case and index 0 is
        // the handle of the current filter.
        host->handles.clear();
        host->delegates.clear();
        const auto filter = std::dynamic_pointer_cast<TavCentredBlurFilter>(create(c.className));
        ASSERT_TRUE(filter);
        filter->addHelpers();
        ASSERT_EQ(host->handles.size(), 1u);
        const auto handle = host->handles[0];
        // The delegate has to be the filter itself; the cast brings both sides to the same pointer
        // type for the comparison.
        EXPECT_EQ(host->delegates[0].lock(), std::dynamic_pointer_cast<TavHandleDelegate>(filter));
        EXPECT_EQ(handle->at, TavPoint(32, 32));
        EXPECT_TRUE(handle->receivesAll);
        // A press away from the handle takes it there; the stored centre puts it back in range.
        handle->at = c.press;
        // Plays the press: the handle is already at the pressed point, and the filter reads it
        // from there, stores the centre and writes the adjusted position back.
        filter->beginHandle(handle);
        EXPECT_NEAR(filter->center().x, c.centre.x, 1e-4);
        EXPECT_NEAR(filter->center().y, c.centre.y, 1e-4);
        EXPECT_NEAR(handle->at.x, c.centre.x, 1e-4);
        EXPECT_NEAR(handle->at.y, c.centre.y, 1e-4);
        filter->updateOperationsParameters();
        EXPECT_NEAR(qvariant_cast<TavPoint>(parameter(*filter, "blurCenter")).x, c.centre.x, 1e-4);
        // A typed centre moves the handle, a reset takes both back to the middle.
        filter->properties()->setFloatForKey(20, "centerY");
        EXPECT_NEAR(handle->at.y, 20, 1e-4);
        // Not quiet, so the reset is announced and the handle can follow it back to (32, 32).
        filter->properties()->resetAllValuesToDefaultWithQuiet(false);
        EXPECT_EQ(handle->at, TavPoint(32, 32));
        filter->cleanup();
        EXPECT_TRUE(handle->removed);
    }
}

// The counterpart to the centred blurs: with the same host in place, addHelpers must not ask for a
// handle.
TEST_F(StreakBlurFilterTest, MotionBlurHasNoHandles)
{
    const auto filter = create("TavMotionBlurFilter");
    filter->addHelpers();
    EXPECT_TRUE(host->handles.empty());
    filter->cleanup();
}

}  // namespace
