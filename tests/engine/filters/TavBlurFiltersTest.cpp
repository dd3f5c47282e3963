// The filter table and the menu's catalog, the five blur filters (their answers, parameters and kernel parameters, the
// preview and apply qualities), the simple blur from the menu, the layer-resize pre-blur and the
// menu rows whose filter classes do not exist.

#include "tests/engine/filters/FilterFixture.h"

#include "app/shell/TLAppController.h"
#include "engine/filters/blur/TavBlurSimpleFilter.h"
#include "engine/filters/blur/TavBoxBlurFilter.h"
#include "engine/filters/TavFilterCatalog.h"
#include "engine/filters/blur/TavGaussianBlurFilter.h"
#include "engine/filters/blur/TavMedianFilter.h"
#include "engine/filters/blur/TavSurfaceBlurFilter.h"
#include "engine/kernels/TavSparseGrid.h"
#include "engine/layers/TavLayerFilters.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavUndoManager.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Pins the table's size, tag uniqueness and ten sample rows, then checks that changing the
// returned list leaves the table alone.
TEST(FilterTableTest, ThirtyEightRowsInMenuOrderWithUniqueTags)
{
    QList<QVariantMap> rows = TavFilterable::getAllDicts();
    ASSERT_EQ(rows.size(), 38);
    std::set<int> tags;
    for (const QVariantMap& row : rows) tags.insert(row.value("tag").toInt());
    EXPECT_EQ(tags.size(), 38u);
    struct Pinned {
        int index;
        int tag;
        const char* title;
        const char* uniqId;
    };
    // Index and tag are pinned together because tags jump between groups: row 9 has 2009 but row
    // 10 has 2100, so an inserted or moved row shows up as a mismatch.
    for (const Pinned p : {Pinned{0, 2000, "Blur", "TavBlurSimpleFilter"}, Pinned{1, 2001, "GaussianBlur", "TavGaussianBlurFilter"},
                           Pinned{7, 2007, "SurfaceBlur", "TavSurfaceBlurFilter"}, Pinned{9, 2009, "Median", "TavMedianFilter"},
                           Pinned{10, 2100, "SharpenAdvanced", "TavSharpenFilter"}, Pinned{22, 2401, "Denoise", "TavFastDenoiseFilter"},
                           Pinned{27, 2406, "ChromaticAberration", "TavChromaticAberrationFilter"},
                           Pinned{33, 2503, "Pattern", "TavPatternizeFilter"}, Pinned{34, 2504, "PerlinNoise", "TavPerlinFilter"},
                           Pinned{37, 2507, "SeamlessPattern", "TavSeamlessPatternFilter"}}) {
        const QVariantMap& row = rows.at(p.index);
        EXPECT_EQ(row.value("tag").toInt(), p.tag) << p.index;
        EXPECT_EQ(row.value("title").toString(), p.title) << p.index;
        EXPECT_EQ(row.value("uniqId").toString(), p.uniqId) << p.index;
    }
    // The answer is the caller's own copy.
    rows[0]["title"] = QStringLiteral("Changed");
    // The copy now has 37 rows and a changed title; a list sharing its data with the table would
    // fail the two checks below.
    rows.removeLast();
    const QList<QVariantMap> again = TavFilterable::getAllDicts();
    EXPECT_EQ(again.size(), 38);
    EXPECT_EQ(again.first().value("title").toString(), "Blur");
}

// Rows 27 and 33 of the table name classes that cannot be created, so being listed does not mean
// being available.
TEST(FilterTableTest, ClassesWithoutImplementationAreUnavailable)
{
    EXPECT_FALSE(TavFilterable::isFilterClassAvailable("TavChromaticAberrationFilter"));
    EXPECT_FALSE(TavFilterable::isFilterClassAvailable("TavPatternizeFilter"));
    for (const char* name : {"TavBlurSimpleFilter", "TavGaussianBlurFilter", "TavBoxBlurFilter", "TavSurfaceBlurFilter", "TavMedianFilter",
                             "TavSharpenFilter", "TavSharpenSimpleFilter", "TavUnsharpMaskFilter", "TavHighPassFilter",
                             "TavEdgeDetectFilter", "TavEdgeDetectSimpleFilter"})
        EXPECT_TRUE(TavFilterable::isFilterClassAvailable(name)) << name;
}

// The menu and the table are two views of one catalog: each table row is a menu item under the same
// key, the menu's submenus come in one run each, and only the patch-based denoise is in the menu
// alone.
TEST(FilterTableTest, MenuAndTableReadOneCatalog)
{
    const std::vector<const TavFilterIdentity*> menu = TavFilterCatalog::menuRows();
    ASSERT_EQ(menu.size(), 39u);
    QStringList groups;
    std::set<QString> actions;
    QHash<QString, QString> keyOfClass;
    for (const TavFilterIdentity* filter : menu) {
        const QString group = QString::fromLatin1(filter->menu.group);
        // A group is added only when it differs from the one before, so a split submenu such as
        // Blur, Sharpen, Blur would give three entries and fail the comparison.
        if (groups.isEmpty() || groups.last() != group) groups.append(group);
        actions.insert(QString::fromLatin1(filter->menu.action));
        keyOfClass.insert(QString::fromLatin1(filter->className), QString::fromLatin1(filter->menu.key));
    }
    EXPECT_EQ(groups, QStringList({"Blur", "Sharpen", "Distort", "Noise", "Stylize", "Render"}));
    EXPECT_EQ(actions.size(), 39u);
    QStringList tableClasses;
    for (const QVariantMap& row : TavFilterable::getAllDicts()) {
        const QString className = row.value("uniqId").toString();
        tableClasses.append(className);
        // A table class that the menu lacks reads as an empty key here, which does not match a
        // title with text.
        EXPECT_EQ(keyOfClass.value(className), row.value("title").toString()) << className.toStdString();
    }
    QStringList menuOnly = keyOfClass.keys();
    for (const QString& className : tableClasses) menuOnly.removeAll(className);
    // The keys of a hash come in no fixed order, but with a single entry left the list comparison
    // does not depend on it.
    EXPECT_EQ(menuOnly, QStringList{"TavDenoiseFilter"});
}

// Adds shortcuts for filters made directly, without starting them on the image. A test that
// creates one also calls cleanup() on it before it ends.
class BlurFilterTest : public FilterTest {
protected:
    std::shared_ptr<TavFilterable> create(const QString& className)
    {
        // Goes through the factory registry, so a replaced factory is used too; the result is null
        // when the class is not a TavFilterable.
        return std::dynamic_pointer_cast<TavFilterable>(TavLayerFilters::createFilterWithNameImageMerger(className, image, raster));
    }
    // Reads what the kernel holds, not the property. A missing name gives an invalid QVariant,
    // which converts to 0 or false.
    static QVariant parameter(const TavFilterable& filter, const char* name) { return filter.filterOperation()->parameters().value(name); }
};

struct RangeCase {
    const char* key;
    float minimum;
    float maximum;
    float defaultValue;
    qint64 unit;       // display and default unit
    int pxDecimals;    // -1: not checked
    bool edgeModes;    // offered from the "Edge Modes" list
    qint64 curvature;
};

struct BlurCase {
    const char* className;
    const char* nodeName;
    const char* controller;
    // 0 stands for a filter without preview: the test derives the expected hasPreview() from it.
    int applyPopup;
    bool fast;
    const char* name;
    // In the order of allKeys(), since the key lists are compared as whole lists.
    std::vector<RangeCase> parameters;
};

TEST_F(BlurFilterTest, AnswersAndParameters)
{
    // Four of the five filters share this edge mode property, so its values are written once.
    const RangeCase edgeMode{"edgeMode", 1, 4, 2, TavUnitNone, -1, true, 0};
    const RangeCase curvedRadius{"radius", 0.1f, 500, 20, TavUnitPixels, 1, false, 3};
    const std::vector<BlurCase> cases{
        {"TavBlurSimpleFilter", "Simple Blur Node", "", 0, false, "Blur", {}},
        {"TavGaussianBlurFilter", "Gaussian Blur Node", "TLGaussianBlurFilterController", 2, true, "Gaussian Blur...", {curvedRadius, edgeMode}},
        {"TavBoxBlurFilter", "Box Blur Node", "TLBoxBlurFilterController", 2, true, "Box Blur...", {curvedRadius, edgeMode}},
        {"TavSurfaceBlurFilter", "Surface Blur Node", "TLSurfaceBlurFilterController", 2, false, "Surface Blur...",
         {{"radius", 1, 100, 15, TavUnitPixels, 0, false, 0}, {"threshold", 2, 255, 50, TavUnitNone, -1, false, 0}, edgeMode}},
        {"TavMedianFilter", "Median Node", "TLMedianFilterController", 2, false, "Median...",
         {{"radius", 1, 100, 3, TavUnitPixels, 0, false, 0}, edgeMode}},
    };
    for (const BlurCase& c : cases) {
        const auto filter = create(c.className);
        ASSERT_TRUE(filter) << c.className;
        EXPECT_EQ(filter->filterClassName(), c.className);
        ASSERT_EQ(filter->filterNodes().size(), 1) << c.className;
        EXPECT_EQ(filter->firstFilterNode()->name(), c.nodeName);
        EXPECT_EQ(filter->controllerName(), c.controller);
        EXPECT_EQ(filter->hasPreview(), c.applyPopup != 0) << c.className;
        EXPECT_EQ(filter->applyPopup(), c.applyPopup) << c.className;
        EXPECT_EQ(filter->isFast(), c.fast) << c.className;
        EXPECT_EQ(filter->description(), c.name);
        QStringList keys = filter->properties()->allKeys();
        keys.removeAll("iosKeyboardUnit");
        QStringList expectedKeys;
        for (const RangeCase& p : c.parameters) expectedKeys.append(p.key);
        EXPECT_EQ(keys, expectedKeys) << c.className;
        EXPECT_TRUE(filter->properties()->hasActionNamed("reset"));
        for (const RangeCase& p : c.parameters) {
            const auto property = filter->properties()->propertyForKey(p.key);
            const std::string what = std::string(c.className) + " " + p.key;
            EXPECT_FLOAT_EQ(property->minimumValue(), p.minimum) << what;
            EXPECT_FLOAT_EQ(property->maximumValue(), p.maximum) << what;
            EXPECT_FLOAT_EQ(property->value(), p.defaultValue) << what;
            EXPECT_FLOAT_EQ(property->conversionFactor(), 1) << what;
            EXPECT_EQ(property->displayUnit(), p.unit) << what;
            EXPECT_EQ(property->defaultUnit(), p.unit) << what;
            if (p.pxDecimals >= 0) {
                EXPECT_EQ(property->pxUnitDecimalPlaces(), p.pxDecimals) << what;
            }
            EXPECT_EQ(property->curvatureType(), p.curvature) << what;
            // Without a data object the name is a null QString, which equals the empty text
            // expected for properties that have no list.
            EXPECT_EQ(property->dataObj() ? property->dataObj()->name() : QString(), p.edgeModes ? "Edge Modes" : "") << what;
        }
        filter->cleanup();
    }
}

// Sets properties to values other than their defaults, copies them to the kernel and reads them
// back, first as a preview and then after prepareToApply().
TEST_F(BlurFilterTest, KernelParametersAndTheQualityOfPreviewAndApply)
{
    struct Case {
        const char* className;
        QVariantMap written;   // besides "highestQuality"
        bool hasQualitySwitch;
    };
    const std::vector<Case> cases{
        {"TavGaussianBlurFilter", {{"edgeMode", 3}, {"radius", 12.5}, {"hardness", 0}, {"position", 1}}, true},
        {"TavBoxBlurFilter", {{"edgeMode", 3}, {"radius", 12.5}}, true},
        // Whole pixels: the radius is kept without decimals.
        {"TavSurfaceBlurFilter", {{"edgeMode", 3}, {"radius", 13}, {"threshold", 77}}, true},
        {"TavMedianFilter", {{"edgeMode", 3}, {"radius", 13}}, false},
    };
    for (const Case& c : cases) {
        const auto filter = create(c.className);
        filter->properties()->setFloatForKey(3, "edgeMode");
        // The same 12.5 suits all four filters: those with one decimal place keep it, those with
        // none store 13.
        filter->properties()->setFloatForKey(12.5f, "radius");
        if (filter->properties()->hasPropertyForKey("threshold")) filter->properties()->setFloatForKey(77, "threshold");
        filter->updateOperationsParameters();
        for (auto it = c.written.begin(); it != c.written.end(); ++it)
            EXPECT_DOUBLE_EQ(parameter(*filter, it.key().toLatin1()).toDouble(), it.value().toDouble()) << c.className << " " << it.key().toStdString();
        // isValid() tells a missing switch from one that is false. The median has none, so the
        // same flag also gives the expected value after prepareToApply(): true for the other
        // three, false for it.
        EXPECT_EQ(parameter(*filter, "highestQuality").isValid(), c.hasQualitySwitch) << c.className;
        EXPECT_FALSE(parameter(*filter, "highestQuality").toBool()) << c.className;
        filter->prepareToApply();
        EXPECT_EQ(parameter(*filter, "highestQuality").toBool(), c.hasQualitySwitch) << c.className;
        filter->cleanup();
    }
}

TEST_F(BlurFilterTest, GaussianPreviewComputesASparseGridAndApplyEveryPixel)
{
    const auto filter = create("TavGaussianBlurFilter");
    filter->properties()->setFloatForKey(100, "radius");
    filter->updateOperationsParameters();
    // At full size the preview blurs one pixel in 6 x 6 and a third phase interpolates the rest.
    EXPECT_FLOAT_EQ(TavSparseGrid::spacing(100), 6);
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 3);
    // No second updateOperationsParameters() is called: prepareToApply() alone must take the
    // kernel from three phases to two.
    filter->prepareToApply();
    EXPECT_EQ(filter->filterOperation()->processingPhases(), 2);
    filter->cleanup();
}

TEST_F(BlurFilterTest, SimpleBlurAlwaysClampsItsEdges)
{
    const auto filter = create("TavBlurSimpleFilter");
    // This filter has no edgeMode property, so 1 is written straight into the kernel; the update
    // must put back 2.
    filter->filterOperation()->setParameterForName(1, "edgeMode");
    filter->updateOperationsParameters();
    EXPECT_EQ(parameter(*filter, "edgeMode").toInt(), 2);
    filter->cleanup();
}

// Filters > Blur from the menu: applied at once as one undo step, the border kept opaque.
TEST_F(BlurFilterTest, SimpleBlurFromTheMenuAppliesAtOnce)
{
    tilesOf(raster)->fillWithColorInRect(kGreen, TavRect(10, 10, 1, 1));
    raster->changed();
    const int steps = image->undoManager()->undoStepCount();
    TLAppController::sharedInstance()->startFilter("TavBlurSimpleFilter");
    // Both checks rule out a waiting preview: no filter session stays open and no window is shown.
    EXPECT_FALSE(image->isFiltering());
    EXPECT_TRUE(TLAppController::sharedInstance()->openWindowName().isEmpty());
    ASSERT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    EXPECT_EQ(undoTitle(), "Blur");
    // One green pixel on red shows the weights directly: 4/16, 2/16 and 1/16 for centre, edge and
    // corner. 255/4 gives 64 green and leaves 191 red, 255/8 gives 32 and 223, 255/16 gives 16 and
    // 239.
    expectPixel(pixelOf(raster, 10, 10), {191, 64, 0, 255}, "centre");
    expectPixel(pixelOf(raster, 11, 10), {223, 32, 0, 255}, "edge neighbour");
    expectPixel(pixelOf(raster, 11, 11), {239, 16, 0, 255}, "corner neighbour");
    // Reading transparent pixels outside the canvas would lose weight here: only 9 of 16 parts lie
    // inside, so alpha would drop to about 143.
    expectPixel(pixelOf(raster, 0, 0), {255, 0, 0, 255}, "canvas corner");
    image->undoManager()->undo();
    expectPixel(pixelOf(raster, 10, 10), {0, 255, 0, 255}, "after undo");
}

TEST_F(BlurFilterTest, MissingFilterClassesChangeNothing)
{
    tilesOf(raster)->fillWithColorInRect(kGreen, TavRect(10, 10, 4, 4));
    raster->changed();
    const QByteArray before = tilesOf(raster)->BMPDataInRect(TavRect(0, 0, 64, 64));
    const int steps = image->undoManager()->undoStepCount();
    for (const char* name : {"TavChromaticAberrationFilter", "TavPatternizeFilter"}) {
        TLAppController::sharedInstance()->startFilter(name);
        EXPECT_FALSE(image->isFiltering()) << name;
        EXPECT_FALSE(raster->filterable()) << name;
        EXPECT_EQ(image->undoManager()->undoStepCount(), steps) << name;
        EXPECT_EQ(tilesOf(raster)->BMPDataInRect(TavRect(0, 0, 64, 64)), before) << name;
        // A start that turned registration off and then gave up would leave later edits without
        // undo steps.
        EXPECT_TRUE(image->undoManager()->isUndoRegistrationEnabled()) << name;
    }
}

TEST_F(BlurFilterTest, MedianOfRadiusHundredReadsAWindowOf201Pixels)
{
    const auto filter = create("TavMedianFilter");
    filter->properties()->setFloatForKey(100, "radius");
    filter->updateOperationsParameters();
    const TavRect source = filter->filterOperation()->sourceRectFromRectInLevel(TavRect(0, 0, 1, 1), 1);
    // 100 pixels on either side plus the pixel itself: 2 * 100 + 1 = 201. The rectangle starts at
    // -100, so it is not clipped to the canvas.
    EXPECT_EQ(source, TavRect(-100, -100, 201, 201));
    filter->cleanup();
}

// The layer's own box blur runs before it is scaled below half its size.
class PreBlurTest : public BlurFilterTest {
protected:
    // Wraps the registered box blur factory so that each blur made while a test runs is recorded,
    // including those the layer makes inside a resize.
    PreBlurTest()
    {
        // Read before the wrapper is registered; afterwards the registry would return the wrapper,
        // which would then call itself.
        m_original = TavLayerFilters::factoryForName(TavBoxBlurFilter::kClassName);
        TavLayerFilters::registerFilter(TavBoxBlurFilter::kClassName, [this](const TavMerger::ImagePtr& owner, const TavMerger::Ptr& merger) {
            auto made = m_original(owner, merger);
            const auto blur = std::dynamic_pointer_cast<TavBoxBlurFilter>(made);
            // Shared ownership keeps the blur readable after the layer has dropped it.
            blurs.append(blur);
            // The layer cleans the filter up after the blur: its kernel is kept here.
            kernels.append(blur->filterOperation());
            return made;
        });
    }
    // The wrapper captures this, and the registry outlives the fixture, so the original goes back
    // before the object is gone. m_original is still alive in the destructor body.
    ~PreBlurTest() override { TavLayerFilters::registerFilter(TavBoxBlurFilter::kClassName, m_original); }

    // In order of creation, with kernels[i] belonging to blurs[i]. Blurs made through create() are
    // recorded as well.
    QList<std::shared_ptr<TavBoxBlurFilter>> blurs;
    QList<std::shared_ptr<TavOperation2>> kernels;

private:
    TavLayerFilters::Factory m_original;
};

TEST_F(PreBlurTest, ScalingToTenPercentBlursInTwoPhasesFirst)
{
    // A one-pixel line that scaling alone would mostly drop.
    tilesOf(raster)->fillWithColorInRect(kGreen, TavRect(0, 31, 64, 1));
    raster->changed();
    raster->resizeWithScaleInterpolation(TavPoint(0.1, 0.1), 4);
    // Exactly one blur is expected, and front() below needs a non-empty list.
    ASSERT_EQ(blurs.size(), 1);
    const auto& blur = blurs.front();
    // Scaling to 0.1 shrinks by 10, which gives a radius of about 4.44. At half size the same
    // formula gives (2 - 2) / 1.8 = 0.
    EXPECT_NEAR(blur->properties()->floatForKey("radius"), (10 - 2) / 1.8, 1e-4);
    EXPECT_TRUE(blur->applying());
    const auto& kernel = kernels.front();
    EXPECT_TRUE(kernel->parameters().value("highestQuality").toBool());
    EXPECT_EQ(kernel->processingPhases(), 2);
    // The kernel keeps the last phase it was given, so 2 shows that the second phase was reached.
    EXPECT_EQ(kernel->parameters().value("phase").toInt(), 2);
}

TEST_F(PreBlurTest, RadiusIsCappedAtTheLayersLargerSide)
{
    // Shrinking by 250 would give (250 - 2) / 1.8, about 138, by the formula in the test above;
    // the 64-pixel layer limits it to 64, well under the property's own maximum of 500.
    raster->resizeWithScaleInterpolation(TavPoint(0.004, 0.004), 4);
    ASSERT_EQ(blurs.size(), 1);
    EXPECT_FLOAT_EQ(blurs.front()->properties()->floatForKey("radius"), 64);
}

TEST_F(PreBlurTest, LeavesTheRememberedBoxBlurValuesAlone)
{
    const auto chosen = create(TavBoxBlurFilter::kClassName);
    chosen->properties()->setFloatForKey(33, "radius");
    chosen->properties()->rememberAllValues();
    chosen->cleanup();
    // This blur sets its own radius of about 4.44 on the same filter class. If that were
    // remembered, the reopened filter would show it; if nothing were remembered, it would show the
    // default of 20.
    raster->resizeWithScaleInterpolation(TavPoint(0.1, 0.1), 4);
    const auto reopened = create(TavBoxBlurFilter::kClassName);
    EXPECT_FLOAT_EQ(reopened->properties()->floatForKey("radius"), 33);
    reopened->cleanup();
}

}  // namespace
