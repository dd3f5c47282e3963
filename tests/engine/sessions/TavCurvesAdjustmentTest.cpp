// The curves adjustment as users meet it: the channels it offers and what its operation gets, the
// point a click on the canvas moves, curve edits drawn at once, the reset, and its curves saved
// with the document and read back, unreadable ones as identity curves.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/adjustments/TavCurvesAdjustment.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavNearestSampler.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/values/TavCurveMultiPresetItem.h"

#include <cmath>

namespace {

using CurvesPtr = std::shared_ptr<TavCurvesAdjustment>;

// The announcements of object changes an adjustment posts.
struct ObjectChangeRecorder {
    // Keeps one dictionary per announcement, in the order they came, so a test can check how many
    // were posted as well as what they said.
    QList<QVariantMap> heard;
    void hear(const TavNotification& notification) { heard.append(notification.objectDictionary()); }
};

// The presentation every multi-curve of the adjustment has: active and inactive colours per
// curve, master first.
const std::pair<TavColor, TavColor> kPresentation[] = {
    {TavColor(1, 1, 1, 1), TavColor(0.25, 0.25, 0.25, 1)}, {TavColor(1, 0, 0, 1), TavColor(0.25, 0, 0, 1)},
    {TavColor(0, 1, 0, 1), TavColor(0, 0.25, 0, 1)},       {TavColor(0, 0, 1, 1), TavColor(0, 0, 0.25, 1)},
    {TavColor(0.8, 0.8, 0.8, 1), TavColor(0.2, 0.2, 0.2, 1)},
};

// The fatal size check leaves only this helper, not the calling test. It stands first because the
// loop indexes five curves and five presentation entries. The text in what names the case in each
// failure message.
void expectPresentedIdentityCurves(const TavCurveMultiPresetItem& multi, const char* what)
{
    ASSERT_EQ(multi.curves().size(), 5) << what;
    EXPECT_EQ(multi.activeCurveIndex(), 0) << what;
    for (qsizetype i = 0; i < 5; ++i) {
        const auto& curve = multi.curves()[i];
        EXPECT_TRUE(curve->isIdentityCurve()) << what << " curve " << i;
        EXPECT_EQ(curve->activeColor(), kPresentation[i].first) << what << " curve " << i;
        EXPECT_EQ(curve->inactiveColor(), kPresentation[i].second) << what << " curve " << i;
        EXPECT_TRUE(curve->forceSnappingDisabled()) << what << " curve " << i;
    }
}

}  // namespace

// Holds the steps shared by the curves tests: making the adjustment as a layer, as a quick
// adjustment or from a saved dictionary, and reading back what the canvas shows.
class CurvesAdjustmentTest : public SessionTest {
protected:
    const std::shared_ptr<TLAppController>& controller() const { return TLAppController::sharedInstance(); }
    static std::shared_ptr<TavEvent> eventAt(double x, double y)
    {
        auto event = TavEvent::create();
        event->setLocation(TavPoint(x, y));
        return event;
    }
    // Looks the adjustment up by class name and calls the factory that comes back, then attaches
    // the layer and makes it the active one. A test that next wants to work on the paint layer has
    // to activate that layer again.
    CurvesPtr curvesLayer()
    {
        const auto made = std::dynamic_pointer_cast<TavCurvesAdjustment>(
            TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavCurvesAdjustment"))(image, nullptr));
        attach(made, nullptr);
        image->activateMerger(made);
        return made;
    }
    // Starts through the controller, then asks the image for the running adjustment. The cast
    // gives null if none runs or it is of another class, so callers check the result before using
    // it.
    CurvesPtr quickCurves()
    {
        controller()->startQuickAdjustment(QStringLiteral("TavCurvesAdjustment"));
        return std::dynamic_pointer_cast<TavCurvesAdjustment>(image->activeQuickAdjustment());
    }
    // The layer returned is not attached here; a caller that wants it rendered attaches and
    // activates it. The result is null if the dictionary yields no curves adjustment.
    CurvesPtr readLayer(const QVariantMap& dictionary)
    {
        return std::dynamic_pointer_cast<TavCurvesAdjustment>(TavMerger::createWithDictionaryImage(dictionary, image));
    }
    // The composite as the canvas shows it, in 8-bit units.
    std::array<int, 3> shownAt(int x, int y)
    {
        // The half-pixel offset samples the middle of the pixel. Rounding, not truncating, keeps a
        // value such as 79.99 from being read as 79.
        const TavColor color = image->geometry().sampleColorAtPoint(TavPoint(x + 0.5, y + 0.5));
        return {int(std::lround(color.r * 255)), int(std::lround(color.g * 255)), int(std::lround(color.b * 255))};
    }
    // Column x of the paint layer holds the grey 4x.
    void paintGreyRamp()
    {
        // Column 20 holds grey 80 and the last column, 63, holds 252, so the ramp stays within the
        // 8-bit range.
        for (int x = 0; x < 64; ++x) paint(raster, TavRect(x, 0, 1, 64), TavColor::grey(4 * x / 255.0, 1));
        endTurn();
    }
    // Over the grey ramp: the master curve inverted by moving its two points shows grey 80 as 175,
    // and the operation's table holds the new curve.
    // The canvas renders as soon as it is asked to refresh.
    void expectInvertedMasterShown(const CurvesPtr& layer)
    {
        // The unedited picture is read before the observer exists, so what the observer stores
        // later can only come from the two point moves.
        layer->refresh();
        EXPECT_EQ(shownAt(20, 10), (std::array<int, 3>{80, 80, 80})) << "identity";
        // The array starts as zeros. If no refresh request arrives, the comparison with 175 fails
        // instead of passing on a leftover value.
        const auto canvas = std::make_shared<std::array<int, 3>>();
        // The pixel is sampled inside the notification, at the moment the canvas is asked to
        // refresh. A curve that reached the picture only later would be caught here. Each request
        // overwrites the last sample.
        const auto observer = TavObserver::observeNotificationTargetSelectorObjectCenter(
            TavCanvasRequests::TavCanvasRefreshRequest, TavObjectRef(canvas),
            [this, canvas](const TavNotification&) { *canvas = shownAt(20, 10); }, {}, document->center);
        // The points go to (0, 1) and (1, 0), so output is 1 minus input: grey 80 becomes 255 - 80
        // = 175. Both moves are needed, and the sample compared is the one from the last refresh.
        const auto master = layer->curveMulti()->curves()[0];
        master->setLocationInPoint(TavPoint(0, 1), master->points()[0]);
        master->setLocationInPoint(TavPoint(1, 0), master->points()[1]);
        EXPECT_EQ(*canvas, (std::array<int, 3>{175, 175, 175})) << "the refresh drew the new curve";
        observer->cleanup();
        // The lock is taken before the sampler is made and, being declared first, is released
        // after the sampler is gone. Row 0 is the master curve and x is the input level, so the
        // inverted curve reads 255 at 0 and 0 at 255.
        TavStorage2& storage = *layer->adjustmentOperation()->auxStorage();
        const TavStorageLock reading(storage, TavStorageLock::Kind::Read);
        const TavNearestSampler table(storage);
        EXPECT_EQ(table.getAlphaAtXAndY(0, 0), 255);
        EXPECT_EQ(table.getAlphaAtXAndY(255, 0), 0);
    }
    // The adjustment's operation values as its next render takes them.
    static std::shared_ptr<TavOperation2> operationOf(const CurvesPtr& curves)
    {
        // The parameters are brought up to date first; otherwise a test would look at whatever the
        // previous update left in the operation.
        curves->updateOperationsParameters();
        return curves->adjustmentOperation();
    }
};

TEST_F(CurvesAdjustmentTest, LayersOfferFourChannelsAndKeepAlphaQuickAdjustmentsFiveAndCurveIt)
{
    const auto layer = curvesLayer();
    // The maximum of the channel property is what limits the choice: 4 for a layer, 5 for a quick
    // adjustment, which also processes alpha.
    EXPECT_EQ(layer->properties()->propertyForKey("channel")->maximumValue(), 4);
    EXPECT_FALSE(operationOf(layer)->parameters().value("processAlpha").toBool());
    // The selected channel is not passed to the operation. The curves reach it through the table,
    // which has one row for each curve.
    EXPECT_FALSE(operationOf(layer)->parameters().contains("channel"));
    const auto table = operationOf(layer)->auxStorage();
    ASSERT_TRUE(table);
    // Operation and multi-curve share one storage object, not equal copies. It is 256 wide, one
    // column per 8-bit input level, and 5 high even though a layer offers only four channels.
    EXPECT_EQ(table, layer->curveMulti()->storage());
    EXPECT_EQ(table->size(), TavSize(256, 5));
    EXPECT_EQ(layer->controllerName(), QStringLiteral("TLCurvesAdjustmentController"));

    // Making the layer left it active, so the paint layer is activated again before the quick
    // adjustment starts.
    image->activateMerger(raster);
    const auto quick = quickCurves();
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->properties()->propertyForKey("channel")->maximumValue(), 5);
    EXPECT_TRUE(operationOf(quick)->parameters().value("processAlpha").toBool());
    image->cancelQuickAdjustment();
}

// Drives the quick adjustment through its tool. The paint has three different components, so a
// value picked from the wrong channel shows in the point's x.
TEST_F(CurvesAdjustmentTest, AClickMovesTheActivePointToTheActiveChannelsValue)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(0.2, 0.7, 0.4, 1));
    endTurn();
    const auto quick = quickCurves();
    ASSERT_TRUE(quick);
    ASSERT_EQ(activeTool(), quickAdjustmentTool);
    const auto multi = quick->curveMulti();

    // No point active: the first point is taken and moved; its output stays.
    const auto master = multi->activeCurve();
    // The click below must find no active point, since it is meant to show that one gets chosen.
    ASSERT_FALSE(master->activePoint());
    quickAdjustmentTool->beginWithEvent(eventAt(10, 10));
    ASSERT_EQ(master->activePoint(), master->points().first());
    // The master curve takes 0.7, the largest of 0.2, 0.7 and 0.4; their mean would be about 0.43.
    // The tolerance is one 8-bit step, because 0.7 * 255 = 178.5 falls between two levels.
    EXPECT_NEAR(master->activePoint()->cgPoint().x, 0.7, 1 / 255.0);
    EXPECT_EQ(master->activePoint()->cgPoint().y, 0);

    // A middle point of each channel's curve goes to that channel's value.
    struct Case {
        int curve;
        double x;
    };
    // The paint is opaque, so its alpha is 1, where the curve's last point already sits. The
    // middle point of the alpha curve is therefore expected one 8-bit step to the left of it.
    for (const Case c : {Case{1, 0.2}, Case{2, 0.7}, Case{3, 0.4}, Case{4, 1.0 - 1 / 255.0}}) {
        multi->setActiveCurveIndex(c.curve);
        const auto curve = multi->activeCurve();
        // The new point is made active by hand, as the tool would otherwise have to choose one.
        // Its output of 0.6 matches none of the expected inputs, so mixing up x and y would show.
        curve->setActivePoint(curve->addPointAtLocation(TavPoint(0.5, 0.6)));
        // No new press is made after the channel changes: the drag begun on the master curve goes
        // on and follows the active curve.
        quickAdjustmentTool->moveWithEvent(eventAt(20, 20));
        EXPECT_NEAR(curve->activePoint()->cgPoint().x, c.x, 1 / 255.0) << "curve " << c.curve;
        EXPECT_NEAR(curve->activePoint()->cgPoint().y, 0.6, 1 / 255.0) << "curve " << c.curve;
    }
    image->cancelQuickAdjustment();
}

TEST_F(CurvesAdjustmentTest, ALayerPicksFromTheCompositeBelowAsItWasWhenTheEditStarted)
{
    paint(raster, TavRect(0, 0, 64, 64), TavColor(0.2, 0.6, 0.4, 1));
    endTurn();
    const auto layer = curvesLayer();
    const auto curve = layer->curveMulti()->activeCurve();
    // The point starts at 0.5, away from both 0.6 and 0.3, so neither result below can come from a
    // point that did not move.
    curve->setActivePoint(curve->addPointAtLocation(TavPoint(0.5, 0.5)));
    layer->beginWithEvent(eventAt(5, 5), TavPoint(5, 5));
    EXPECT_NEAR(curve->activePoint()->cgPoint().x, 0.6, 1 / 255.0);

    // Later changes below are not seen until the edit ends.
    paint(raster, TavRect(0, 0, 64, 64), TavColor(0.3, 0.3, 0.3, 1));
    endTurn();
    layer->moveWithEvent(eventAt(6, 6), TavPoint(6, 6));
    EXPECT_NEAR(curve->activePoint()->cgPoint().x, 0.6, 1 / 255.0);
    // The cleanup comes before the last event, so that event picks from the repainted layer and
    // gives 0.3, where the picture kept since the start gave 0.6.
    layer->cleanupAdjustment();
    layer->endWithEvent(eventAt(6, 6), TavPoint(6, 6));
    EXPECT_NEAR(curve->activePoint()->cgPoint().x, 0.3, 1 / 255.0);
}

TEST_F(CurvesAdjustmentTest, AMovedPointIsDrawnAtOnce)
{
    paintGreyRamp();
    expectInvertedMasterShown(curvesLayer());
}

TEST_F(CurvesAdjustmentTest, AMovedPointIsDrawnAtOnceByALayerReadFromADocument)
{
    paintGreyRamp();
    // A layer read makes its curves after it began listening to them.
    const auto made = TavEditableAdjustment::adjustmentClassForName(QStringLiteral("TavCurvesAdjustment"))(image, nullptr);
    // The first adjustment serves only as the source of a dictionary and is cleaned up once that
    // is taken, so the layer read from it is the only one attached.
    const auto read = readLayer(made->dictionaryValue());
    made->cleanup();
    ASSERT_TRUE(read);
    attach(read, nullptr);
    image->activateMerger(read);
    expectInvertedMasterShown(read);
}

TEST_F(CurvesAdjustmentTest, ResetGivesPresentedIdentityCurvesAndAnnouncesThem)
{
    const auto layer = curvesLayer();
    const auto recorder = std::make_shared<ObjectChangeRecorder>();
    // Listening starts before the edits below. The single announcement counted after the reset
    // therefore also shows that adding a point, switching the active curve and setting the channel
    // post none.
    const auto observer =
        TavObserver::observeNotificationTargetSelector(TavAdjustment2::TavAdjustmentObjectDidChangeNotification, recorder, &ObjectChangeRecorder::hear);
    // Holding the old multi-curve keeps it alive, so the new one cannot reuse its address and the
    // pointer comparison after the reset is reliable.
    const auto before = layer->curveMulti();
    before->curves()[2]->addPointAtLocation(TavPoint(0.5, 0.9));
    before->setActiveCurveIndex(2);
    layer->properties()->setFloatForKey(3, "channel");

    layer->resetAdjustments();
    ASSERT_NE(layer->curveMulti(), before);
    expectPresentedIdentityCurves(*layer->curveMulti(), "reset");
    EXPECT_NE(layer->curveMulti(), layer->defaultCurveMulti()) << "the default itself stays the adjustment's own";
    EXPECT_EQ(layer->properties()->floatForKey("channel"), 1);
    ASSERT_EQ(recorder->heard.size(), 1);
    const QVariantMap& change = recorder->heard.first();
    EXPECT_EQ(change.value("change").toInt(), 1);
    EXPECT_EQ(change.value("key").toString(), QStringLiteral("curveMulti"));
    EXPECT_EQ(change.value("adjustment").value<std::shared_ptr<TavAdjustment2>>(), layer);
    EXPECT_EQ(change.value("properties").value<std::shared_ptr<TavProperties>>(), layer->properties());

    // Set while the properties are silent: stored, not announced.
    layer->properties()->disableNotifications();
    layer->setCurveMulti(TavCurveMultiPresetItem::defaultCurveMRGBA());
    layer->properties()->enableNotifications();
    EXPECT_EQ(recorder->heard.size(), 1);
    observer->cleanup();
}

TEST_F(CurvesAdjustmentTest, CurvesAreSavedWithTheLayerAndUnreadableOnesReadAsIdentity)
{
    const auto layer = curvesLayer();
    const auto& curves = layer->curveMulti()->curves();
    // One curve gains a point and another has its end point moved, while three stay untouched, so
    // a lost, swapped or shifted curve would show in the comparison.
    curves[1]->addPointAtLocation(TavPoint(0.25, 0.75));
    curves[4]->setLocationInPoint(TavPoint(1, 0.5), curves[4]->points()[1]);
    const QVariantMap saved = layer->dictionaryValue();
    EXPECT_EQ(saved.value("type").toString(), QStringLiteral("curves"));

    // Reading the dictionary and cloning the layer have to give the same result: equal points and
    // colours, held in a multi-curve separate from the original.
    for (const auto& again : {readLayer(saved), std::static_pointer_cast<TavCurvesAdjustment>(layer->clone())}) {
        ASSERT_TRUE(again);
        const auto& back = again->curveMulti()->curves();
        ASSERT_EQ(back.size(), 5);
        EXPECT_NE(again->curveMulti(), layer->curveMulti());
        for (qsizetype i = 0; i < 5; ++i) {
            EXPECT_EQ(back[i]->JSONPoints(), curves[i]->JSONPoints()) << i;
            EXPECT_EQ(back[i]->activeColor(), kPresentation[i].first) << i;
            EXPECT_EQ(back[i]->inactiveColor(), kPresentation[i].second) << i;
        }
    }

    // Anything but five curves of numeric points reads as identity curves.
    const QVariantMap savedCurves = saved.value("curves").toMap();
    // The key is nested: the layer's "curves" entry is a map, and that map has its own "curves"
    // entry with the list.
    const QVariantList five = savedCurves.value("curves").toList();
    QVariantMap wordPoint = curves[0]->JSONPoints().first().toMap();
    // Only x becomes a word while y stays a number, so one bad coordinate is enough to make the
    // whole set fall back.
    wordPoint.insert("properties", QVariantMap{{"x", "half"}, {"y", 0.5}});
    QVariantMap wordCurve = five[0].toMap();
    wordCurve.insert("points", QVariantList{wordPoint, curves[0]->JSONPoints().last()});
    // Copies the saved layer and replaces just the inner list, so each case differs from a
    // readable dictionary in that one place.
    const auto withCurves = [&](const QVariant& value) {
        QVariantMap dictionary = saved;
        QVariantMap multi = savedCurves;
        multi.insert("curves", value);
        dictionary.insert("curves", multi);
        return dictionary;
    };
    QVariantMap without = saved;
    without.remove("curves");
    const std::pair<const char*, QVariantMap> unreadable[] = {
        {"no curves", without},
        {"three curves", withCurves(five.mid(0, 3))},
        {"six curves", withCurves(five + five.mid(0, 1))},
        {"a point of words", withCurves(QVariantList{wordCurve, five[1], five[2], five[3], five[4]})},
        {"a curve without points", withCurves(QVariantList{QVariantMap{{"name", "Curve"}}, five[1], five[2], five[3], five[4]})},
        {"curves not a list", withCurves(QStringLiteral("curves"))},
    };
    // Bad curves do not stop the layer from being read. It must exist, carry identity curves in
    // the usual colours, and have a table of full size for the operation.
    for (const auto& [what, dictionary] : unreadable) {
        const auto read = readLayer(dictionary);
        ASSERT_TRUE(read) << what;
        expectPresentedIdentityCurves(*read->curveMulti(), what);
        EXPECT_EQ(read->curveMulti()->storage()->size(), TavSize(256, 5)) << what;
    }
}
