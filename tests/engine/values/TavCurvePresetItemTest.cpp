// Curve items: samples, lookups and extremes, the editing rules of a curve editor, change
// tracking, the dictionary forms and the multi-curve lookup storage.

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavCurveMultiPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TLSettings.h"
#include "tests/engine/storageops/StorageOpsSupport.h"
#include "tests/support/TemporarySettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Curve = std::shared_ptr<TavCurvePresetItem>;

// Passes the points on in the order given, without sorting, so tests can also build unsorted,
// empty and one-point curves.
Curve curveThrough(std::initializer_list<TavPoint> locations)
{
    TavCurvePresetItem::Points points;
    for (const TavPoint& p : locations) points.append(TavCurvePointPresetItem::createWithPoint(p));
    return TavCurvePresetItem::createWithPointsArray(points);
}

// The stored form of one curve point, as a curve keeps it in its "points" list.
QVariantMap pointDictionary(double x, double y) { return {{"name", "p"}, {"version", 1}, {"properties", QVariantMap{{"x", x}, {"y", y}}}}; }

TEST(CurveSamples, DefaultCurveIsTheIdentity)
{
    const Curve curve = TavCurvePresetItem::defaultCurve();
    const auto& samples = curve->flatSamples();
    for (int i = 0; i < 256; ++i) ASSERT_FLOAT_EQ(samples[size_t(i)], float(i) / 255.0f) << i;
    EXPECT_TRUE(curve->isIdentityCurve());
    EXPECT_FALSE(curve->isBottomPartOnly());
    EXPECT_EQ(curve->minSampleValue(), 0);
    EXPECT_EQ(curve->maxSampleValue(), 1);
    // Locations outside 0 to 1 take the value at the nearer end.
    EXPECT_EQ(curve->valueAtLocation(-1), curve->valueAtLocation(0));
    EXPECT_EQ(curve->valueAtLocation(2), curve->valueAtLocation(1));
    // 0.5 * 255 is 127.5, between samples 127 and 128. Neither of them holds 0.5, so the lookup
    // has to interpolate.
    EXPECT_FLOAT_EQ(curve->valueAtLocation(0.5f), 0.5f);
    curve->addPointAtLocation({0.5, 0.7});
    EXPECT_FALSE(curve->isIdentityCurve());
    EXPECT_GT(curve->valueAtLocation(0.5f), 0.69f);
}

TEST(CurveSamples, FewPointsAndFlatEnds)
{
    // Expected values at the start, middle and end of the curve. A negative at05 means that the
    // middle is not checked.
    struct Case {
        const char* what;
        Curve curve;
        float at0, at05, at1;
    };
    // Outside its points a curve stays flat at the y of the nearest one, and without points it is
    // 0. Coordinates go to 255ths: 0.25 and 0.75 become 64 and 191, which keeps the middle at 0.5,
    // and the last 0.3 becomes 77.
    const QList<Case> cases{
        {"no point", curveThrough({}), 0, 0, 0},
        {"one point", curveThrough({{0.4, 0.6}}), 0.6f, 0.6f, 0.6f},
        {"flat before and after", curveThrough({{0.25, 0.2}, {0.75, 0.8}}), 0.2f, 0.5f, 0.8f},
        {"inverted", TavCurvePresetItem::defaultCurveInverted(), 1, 0.5f, 0},
        // The last two points share no sample position: the tail still takes the last y.
        {"last points between samples", curveThrough({{0, 0}, {0.9, 1}, {0.9, 0.3}}), 0, -1, 77.0f / 255},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->valueAtLocation(0), c.at0, 1e-5f) << c.what;
        if (c.at05 >= 0) {
            EXPECT_NEAR(c.curve->valueAtLocation(0.5f), c.at05, 1e-5f) << c.what;
        }
        EXPECT_NEAR(c.curve->valueAtLocation(1), c.at1, 1e-5f) << c.what;
    }
    // Both points lie on y = 0, in contrast to the identity curve above, which reports false.
    EXPECT_TRUE(curveThrough({{0, 0}, {1, 0}})->isBottomPartOnly());
    const Curve tilt = TavCurvePresetItem::defaultRealisticInversedTiltCurve();
    EXPECT_NEAR(tilt->points()[0]->cgPoint().x, 48.0 / 255, 1e-6);
    EXPECT_EQ(tilt->valueAtLocation(0), 1);
    EXPECT_EQ(tilt->valueAtLocation(1), 0);
}

TEST(CurveSamples, CurvesFromFilesAreSortedAndNeverGiveNaN)
{
    // The first and last points take part in the flat ends and in the editing rules, so order by x
    // has to be restored on loading.
    const QVariantMap unsorted{{"points", QVariantList{pointDictionary(1, 1), pointDictionary(0, 0), pointDictionary(0.5, 0.25)}}};
    const Curve read = TavPresetItem::createWithDictionary<TavCurvePresetItem>(unsorted);
    ASSERT_EQ(read->points().size(), 3);
    EXPECT_EQ(read->points()[0]->cgPoint(), TavPoint(0, 0));
    EXPECT_EQ(read->points()[2]->cgPoint(), TavPoint(1, 1));

    // Three points at one x leave no width between neighbours, and a slope worked out there would
    // divide by zero.
    const QVariantMap stacked{{"points", QVariantList{pointDictionary(0.5, 0.1), pointDictionary(0.5, 0.9), pointDictionary(0.5, 0.4)}}};
    const Curve flat = TavPresetItem::createWithDictionary<TavCurvePresetItem>(stacked);
    for (float sample : flat->flatSamples()) ASSERT_TRUE(std::isfinite(sample) && sample >= 0 && sample <= 1);
    EXPECT_TRUE(std::isfinite(flat->valueAtLocation(0.5f)));
    // Comparisons with NaN are false, so limiting the location by comparison alone could let it
    // through to a sample index.
    EXPECT_TRUE(std::isfinite(flat->valueAtLocation(std::nanf(""))));

    // A vertical step inside the curve, built directly and not loaded from a dictionary.
    const Curve jump = curveThrough({{0, 0}, {0.4, 0.2}, {0.4, 0.8}, {1, 1}});
    for (float sample : jump->flatSamples()) ASSERT_TRUE(std::isfinite(sample));
}

TEST(CurvePicking, DistancesAndNearestPoints)
{
    const Curve curve = TavCurvePresetItem::defaultCurve();
    // The nearest spot on the diagonal is (0.5, 0.5). For (2, 2) it is the end point (1, 1), since
    // the line is not continued past its ends.
    EXPECT_NEAR(curve->distanceFromLocation({1, 0}), std::sqrt(2.0) / 2, 1e-6);
    EXPECT_NEAR(curve->distanceFromLocation({2, 2}), std::sqrt(2.0), 1e-6);
    // Distances are capped: beyond a certain range the answer is kFarthest and not the real
    // length. The picking of points below has a limit too and then returns null.
    EXPECT_EQ(curve->distanceFromLocation({100, 100}), TavCurvePresetItem::kFarthest);
    EXPECT_EQ(curve->nearestPointWithLocation({0.9, 0.8}), curve->points()[1]);
    // Equally near: the later point.
    EXPECT_EQ(curve->nearestPointWithLocation({0.5, 0.5}), curve->points()[1]);
    EXPECT_EQ(curve->nearestPointWithLocation({50, 50}), nullptr);
    EXPECT_EQ(curveThrough({})->nearestPointWithLocation({0, 0}), nullptr);
}

// Starts each test with an identity curve of three points whose middle one is active. The move
// calls act on the active point, and middle is the curve's own point object, so its position shows
// the result directly.
class CurveEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Snapping is on by default.
        TLSettings::registerDefaults();
        curve = curveThrough({{0, 0}, {0.5, 0.5}, {1, 1}});
        middle = curve->points()[1];
        curve->setActivePoint(middle);
    }
    TemporarySettings settings;
    Curve curve;
    TavCurvePresetItem::Point middle;
};

TEST_F(CurveEditing, DraggingSnapsToSixteenthsThenToWholeUnits)
{
    // 0.3 * 16 is 4.8, so x goes to 5/16, which is 79.7 and then 80 in 255ths. 0.52 goes to 8/16,
    // or 128.
    curve->moveActivePointToLocation({0.3, 0.52});
    EXPECT_EQ(middle->cgPoint(), TavPoint(80.0f / 255, 128.0f / 255));
    TLSettings::setBoolForKey(false, TLSettingCurveSnappingKey);
    curve->moveActivePointToLocation({0.3, 0.52});
    // Without the grid only the 255ths remain: 76.5 becomes 77 and 132.6 becomes 133. The override
    // below must give the same while the setting is on.
    EXPECT_EQ(middle->cgPoint(), TavPoint(77.0f / 255, 133.0f / 255));
    TLSettings::setBoolForKey(true, TLSettingCurveSnappingKey);
    curve->setForceSnappingDisabled(true);
    curve->moveActivePointToLocation({0.3, 0.52});
    EXPECT_EQ(middle->cgPoint(), TavPoint(77.0f / 255, 133.0f / 255));
}

TEST_F(CurveEditing, ADraggedPointKeepsItsDistanceFromItsNeighbours)
{
    // Without this the grid of sixteenths would hide the limit of a single unit.
    curve->setForceSnappingDisabled(true);
    curve->moveActivePointToLocation({1, 0.5});
    // The neighbour sits at x = 1, so the point stops one 255th before it. This keeps the order of
    // the points and a width between them.
    EXPECT_EQ(middle->cgPoint().x, 254.0f / 255);
    curve->moveActivePointToLocation({-0.2, 0.5});
    EXPECT_EQ(middle->cgPoint().x, 1.0f / 255);
    // -0.2 is outside the curve but not far enough to hide the point, unlike the 2 used in the
    // next test.
    EXPECT_EQ(curve->hiddenPoint(), nullptr);
}

TEST_F(CurveEditing, DraggingAnInnerPointOutHidesItAndReleasingDeletesIt)
{
    curve->setLocationInPoint({0.5, 0.9}, middle);
    EXPECT_GT(curve->valueAtLocation(0.5f), 0.85f);
    // A hidden point is still in the list but no longer shapes the curve, so the middle falls back
    // to the straight line between the ends.
    curve->moveActivePointToLocation({2, 0.9});
    EXPECT_EQ(curve->hiddenPoint(), middle);
    EXPECT_NEAR(curve->valueAtLocation(0.5f), 0.5f, 1e-5f);
    // Back inside: visible again.
    curve->moveActivePointToLocation({0.5, 0.9});
    EXPECT_EQ(curve->hiddenPoint(), nullptr);
    curve->moveActivePointToLocation({0.5, -1});
    // The deletion waits for the release, which is why the drag back inside above could still
    // rescue the point.
    curve->endMovingActivePoint();
    EXPECT_EQ(curve->points().size(), 2);
    EXPECT_EQ(curve->activePoint(), nullptr);
    EXPECT_TRUE(curve->isIdentityCurve());

    // The ends never hide.
    curve->setActivePoint(curve->points().last());
    curve->moveActivePointToLocation({2, 2});
    EXPECT_EQ(curve->hiddenPoint(), nullptr);
    curve->endMovingActivePoint();
    EXPECT_EQ(curve->points().size(), 2);
    // Refuses because an end point is active. It stays active, so the first deactivation below
    // succeeds and the second finds nothing to do.
    EXPECT_FALSE(curve->deleteActivePointIfPossible());
    EXPECT_TRUE(curve->deactivateActivePointIfPossible());
    EXPECT_FALSE(curve->deactivateActivePointIfPossible());
}

TEST_F(CurveEditing, PointChangesFromAnyWhereDropTheSamples)
{
    // This lookup makes the curve compute its samples. Without it the edit below would meet no old
    // samples to drop.
    EXPECT_NEAR(curve->valueAtLocation(1), 1, 1e-6f);
    // Edits the point through its own parameters, without calling the curve, which still has to
    // notice the change.
    curve->points().last()->properties()->setFloatForKey(0, "y");
    EXPECT_NEAR(curve->valueAtLocation(1), 0, 1e-6f);
    // Flipping maps y to 1 - y: the first point goes from 0 to 1, and the last, just set to 0,
    // goes back to 1.
    curve->flipY();
    EXPECT_NEAR(curve->valueAtLocation(0), 1, 1e-6f);
    EXPECT_EQ(curve->points().last()->cgPoint(), TavPoint(1, 1));
}

TEST(CurveDictionary, PointsAreWrittenSortedAndReadBack)
{
    const Curve curve = curveThrough({{1, 1}, {0, 0}, {0.25, 0.5}});
    const QVariantMap dictionary = curve->dictionaryValue();
    const QVariantList points = dictionary.value("points").toList();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[0].toMap().value("name").toString(), "p");
    // 0.25 * 255 is 63.75, stored as 64/255 and not as 0.25.
    EXPECT_NEAR(points[1].toMap().value("properties").toMap().value("x").toDouble(), 64.0 / 255, 1e-6);
    EXPECT_TRUE(dictionary.value("properties").toMap().isEmpty());
    const Curve read = TavPresetItem::createWithDictionary<TavCurvePresetItem>(dictionary);
    EXPECT_EQ(read->description(), curve->description());
    EXPECT_EQ(read->description(), "Curve: 0.00,0.00 0.25,0.50 1.00,1.00");

    // Input that is no list, here a text and then a single map, leaves the points as they were. A
    // proper list replaces all of them and is sorted.
    read->updateWithJSONPoints(QVariant(QStringLiteral("not an array")));
    read->updateWithJSONPoints(QVariant(QVariantMap{{"x", 1}}));
    EXPECT_EQ(read->points().size(), 3);
    read->updateWithJSONPoints(QVariantList{pointDictionary(1, 0), pointDictionary(0, 1)});
    EXPECT_EQ(read->description(), "Curve: 0.00,1.00 1.00,0.00");

    const auto copy = std::static_pointer_cast<TavCurvePresetItem>(read->copy());
    // The copy must own its points. If it shared them, this edit would move the point of the
    // original too.
    copy->points()[0]->properties()->setFloatForKey(0.5f, "y");
    EXPECT_EQ(read->points()[0]->cgPoint().y, 1);
}

TEST(CurveMulti, LookupStorageHoldsOneRowPerCurve)
{
    storageops::Jar jar;
    const auto multi = TavCurveMultiPresetItem::defaultCurveMRGBA();
    const auto storage = multi->storage();
    ASSERT_TRUE(storage);
    // 256 samples wide with one row for each of the five curves, one byte per sample.
    EXPECT_EQ(storage->size(), TavSize(256, 5));
    EXPECT_EQ(storage->format(), 1);
    EXPECT_EQ(storage->name(), "Curve");
    const std::vector<uint8_t> bytes = storageops::bytesOf(*storage);
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes[size_t(row * 256 + i)], i) << row << "," << i;
    // While no curve changes, the same storage object is handed out again instead of being
    // rebuilt.
    EXPECT_EQ(multi->storage(), storage);

    // A point of the red curve changes: the table is built again.
    multi->curves()[1]->points().last()->properties()->setFloatForKey(0, "y");
    const auto rebuilt = multi->storage();
    EXPECT_NE(rebuilt, storage);
    // Last sample of row 1, at index row * 256 + 255. Row 0 keeps its 255, so the edit touched one
    // curve only.
    EXPECT_EQ(storageops::bytesOf(*rebuilt)[256 + 255], 0);
    EXPECT_EQ(storageops::bytesOf(*rebuilt)[255], 255);
}

TEST(CurveMulti, DictionaryCopyAndActiveCurve)
{
    const auto multi = TavCurveMultiPresetItem::defaultCurveMRGBA();
    multi->curves()[3]->addPointAtLocation({0.5, 0.25});
    multi->setActiveCurveIndex(3);
    EXPECT_EQ(multi->activeCurve(), multi->curves()[3]);
    EXPECT_EQ(multi->inactiveCurves().size(), 4);
    // The valid indexes are 0 to 4, so 5 is the first one past the end.
    EXPECT_THROW(multi->setActiveCurveIndex(5), std::out_of_range);
    // Looks for this point object itself, the one just added between the two ends of curve 3.
    EXPECT_TRUE(multi->containsCurvePoint(multi->curves()[3]->points()[1].get()));

    const auto read = TavPresetItem::createWithDictionary<TavCurveMultiPresetItem>(multi->dictionaryValue());
    ASSERT_EQ(read->curves().size(), 5);
    EXPECT_EQ(read->curves()[3]->description(), multi->curves()[3]->description());
    // The active index is not part of the dictionary, so a loaded item starts at 0, while copy()
    // below carries the 3 over.
    EXPECT_EQ(read->activeCurveIndex(), 0);
    const auto copy = std::static_pointer_cast<TavCurveMultiPresetItem>(multi->copy());
    EXPECT_EQ(copy->activeCurveIndex(), 3);
    EXPECT_NE(copy->curves()[3], multi->curves()[3]);
    EXPECT_TRUE(multi->description().startsWith("Curve RGBA: \nCurve: "));
}

}  // namespace
