// How a document answers changes of its properties and helper colours, and the import check with
// its alert.

#include "ActiveDocumentStandIn.h"
#include "LayerTreeFixture.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavColorPresetItem.h"

#include <array>

namespace {

using Documents = ActiveDocumentStandIn;

// Counts what the document asks of its guides.
struct CountingGuides : TavImageGuides {
    // Goes up by one for each rebuild the document asks for. The fixture sets both counters back
    // in `clearRecords`.
    int reconfigured = 0;
    int perspectiveInvalidated = 0;
    // This and the empty overrides below only satisfy the interface, so the counters are the one
    // thing a test can observe here.
    QVariantMap dictionaryValue() const override { return {}; }
    void updateFromDictionaryUndo(const QVariantMap&, bool) override {}
    void deleteAllGuidelines() override {}
    void configureGrid() override {}
    void reconfigureGrid() override { ++reconfigured; }
    void invalidatePerspectivePoints() override { ++perspectiveInvalidated; }
};

class ImageObserversTest : public LayerTreeTest {
protected:
    ImageObserversTest()
    {
        documents->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(documents);
        image->helpers().setGuides(guides);
        // Both kinds of request go into one list in the order they arrive; the two readers below
        // pick theirs by name.
        for (const QString& name : {TavCanvasRequests::TavCanvasRefreshRequest, TavCanvasRequests::TavCanvasMirrorRequest}) {
            documents->center->addObserverSelectorNameObject(
                TavObjectRef(token), [this](const TavNotification& n) { canvasRequests.append(n); }, name);
        }
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification& n) { itemChanges.append(n.objectDictionary()); }, TavPresetItemDidChange);
    }
    ~ImageObserversTest() override
    {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    // Counts only requests marked as full; a refresh of part of the canvas is left out.
    int fullRefreshes() const
    {
        int count = 0;
        for (const auto& n : canvasRequests)
            if (n.name() == TavCanvasRequests::TavCanvasRefreshRequest && n.objectDictionary().value("full").toBool()) ++count;
        return count;
    }
    // Answers the requested mirror states in order, so a test can check both how many requests
    // came and what they asked for.
    QList<bool> mirrorRequests() const
    {
        QList<bool> mirrors;
        for (const auto& n : canvasRequests)
            if (n.name() == TavCanvasRequests::TavCanvasMirrorRequest) mirrors.append(n.objectDictionary().value("mirror").toBool());
        return mirrors;
    }
    void clearRecords()
    {
        canvasRequests.clear();
        itemChanges.clear();
        guides->reconfigured = guides->perspectiveInvalidated = 0;
    }
    // Tells the document that a colour item changed, as the item itself does.
    static void postItemChange(const QVariant& item)
    {
        // The change code and the key are the same for every call. What varies between the cases
        // is the item, by which the document must recognise one of its own colours.
        TavNotificationCenter::defaultCenter()->postNotification(
            TavNotification(TavPresetItemDidChange, QVariantMap{{"change", 0}, {"key", "red"}, {"presetItem", item}}));
    }
    static QVariant asItem(const std::shared_ptr<TavPropertyObject>& object)
    {
        // The cast gives a null pointer if the object is no preset item. The variant stores the
        // pointer as a `TavPresetItem` pointer, because the type counts when a value is read from
        // a variant.
        return QVariant::fromValue(std::dynamic_pointer_cast<TavPresetItem>(object));
    }

    std::shared_ptr<Documents> documents = std::make_shared<Documents>();
    std::shared_ptr<CountingGuides> guides = std::make_shared<CountingGuides>();
    // Serves only as the identity of the observer, for adding and removing; its value has no
    // meaning.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    QList<TavNotification> canvasRequests;
    QList<QVariantMap> itemChanges;
};

// Sets the maximum pixel count of imported pictures for one test.
struct MaxImagePixels {
    explicit MaxImagePixels(uint64_t pixels) { TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(pixels); }
    // Sets the default again and not the limit found on construction, so two of these objects
    // cannot be nested.
    ~MaxImagePixels() { TavStorageManager::sharedInstance().setMaxImagePixelsForTesting(kDefault); }
    static constexpr uint64_t kDefault = 268435456;
};

}  // namespace

TEST_F(ImageObserversTest, PropertyChangesRedrawAndBecomeUndoStepsUnlessIgnored)
{
    // `step` tells whether the change becomes an undo step and `gridRebuilds` how often the grid
    // is rebuilt. The two are independent: mirrorView rebuilds without a step, showGrid makes a
    // step without a rebuild, and gridSpacing does both. Each case is expected to redraw the
    // canvas exactly once.
    const struct {
        const char* key;
        float value;
        bool step;
        int gridRebuilds;
    } cases[] = {
        {"mirrorView", 1, false, 1},
        {"persP1X", 0.3f, false, 0},
        {"symmP2Y", 10, false, 0},
        {"showGrid", 1, true, 0},
        {"gridSpacing", 50, true, 1},
        {"gridSubdivisions", 3, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        clearRecords();
        const int steps = undoSteps();
        image->properties()->setFloatForKey(c.value, QString::fromLatin1(c.key));
        // The undo steps are compared only after the turn has ended, when the step for the change
        // has been recorded.
        endTurn();
        EXPECT_EQ(undoSteps(), steps + (c.step ? 1 : 0));
        EXPECT_EQ(guides->reconfigured, c.gridRebuilds);
        EXPECT_EQ(fullRefreshes(), 1);
        if (c.step) {
            // The step carries the title of the property that was changed, not a general one.
            EXPECT_EQ(undoTitle(), image->properties()->propertyForKey(QString::fromLatin1(c.key))->title());
        }
    }
    // Pins the length and both ends of the list of keys that make no undo step. Adding a key, or
    // putting another one first or last, means changing these lines too.
    EXPECT_EQ(TavImage3::propertiesIgnoredUndoKeys().size(), 24);
    EXPECT_EQ(TavImage3::propertiesIgnoredUndoKeys().first(), "symmEnabled");
    EXPECT_EQ(TavImage3::propertiesIgnoredUndoKeys().last(), "mirrorView");
}

TEST_F(ImageObserversTest, MirrorViewMirrorsTheCanvasAndRebuildsTheHelpers)
{
    // Switching off is tested as well as on: the request carries the new state, and the helpers
    // are rebuilt both times.
    for (const bool mirrored : {true, false}) {
        clearRecords();
        image->properties()->setBoolForKey(mirrored, "mirrorView");
        // Checked without ending the turn, so the request and the rebuilds have to happen during
        // the call that sets the property.
        EXPECT_EQ(mirrorRequests(), QList<bool>{mirrored});
        EXPECT_EQ(guides->reconfigured, 1);
        EXPECT_EQ(guides->perspectiveInvalidated, 1);
    }
    endTurn();
    // Two changes were made and the turn has ended, yet no step exists, because mirrorView is one
    // of the ignored keys.
    EXPECT_EQ(undoSteps(), 0);
}

// The grid sheet edits modally and applies all its values at once: the grid is not rebuilt for
// each of them, but the canvas redraws and the edit is one undo step.
TEST_F(ImageObserversTest, GridSpacingAppliedByAModalEditKeepsTheGridButRedrawsAndRecordsAStep)
{
    TavProperties& properties = *image->properties();
    properties.prepareModalEditing();
    properties.setIntegerForKey(40, "gridSpacing");
    // Cleared after the value was set and before it is applied, so the records show the effects of
    // the apply alone.
    clearRecords();
    properties.applyModalEditingWithUndoTitle("Grid");
    endTurn();
    // A direct change of gridSpacing rebuilds the grid once. During a modal apply the document
    // leaves that out.
    EXPECT_EQ(guides->reconfigured, 0);
    // The apply may redraw more than once, so only the lower limit is checked.
    EXPECT_GE(fullRefreshes(), 1);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(properties.integerForKey("gridSpacing"), 40);
    image->undoManager()->undo();
    // 100 is the spacing from before the modal edit, so the single step covers the whole edit.
    EXPECT_EQ(properties.integerForKey("gridSpacing"), 100);
}

TEST_F(ImageObserversTest, ColourSlotChangesPostTheItemChangeWhileNotificationsAreOn)
{
    TavProperties& properties = *image->properties();
    // A copy is a different object, so the pointer comparisons below can tell the new colour from
    // the old one.
    const auto color = image->helpers().gridColor1()->copyObject();
    properties.setObjectWithName(color, "gridColor1");
    EXPECT_EQ(image->helpers().gridColor1(), color);
    ASSERT_EQ(itemChanges.size(), 1);
    const QVariantMap& change = itemChanges.first();
    // Putting another object into a slot is reported as change 1 with the name of the slot as key,
    // unlike the edits inside an item that this fixture posts with 0.
    EXPECT_EQ(change.value("change").toInt(), 1);
    EXPECT_EQ(change.value("key").toString(), "gridColor1");
    // The same colour must be readable under both pointer types, since receivers may ask the
    // variant for either.
    EXPECT_EQ(change.value("presetItem").value<std::shared_ptr<TavPropertyObject>>(), color);
    EXPECT_EQ(change.value("presetItem").value<std::shared_ptr<TavPresetItem>>(), std::dynamic_pointer_cast<TavPresetItem>(color));
    EXPECT_EQ(change.value("properties").value<std::shared_ptr<TavProperties>>(), image->properties());
    EXPECT_GE(fullRefreshes(), 1);

    clearRecords();
    // Switches off the set's notifications for one change. The item change is then not posted, but
    // the canvas still redraws, exactly once.
    properties.disableDelegateAndNotifications();
    properties.setObjectWithName(image->helpers().persColor2()->copyObject(), "persColor2");
    properties.enableDelegateAndNotifications();
    EXPECT_TRUE(itemChanges.isEmpty());
    EXPECT_EQ(fullRefreshes(), 1);
}

TEST_F(ImageObserversTest, ColourSettersReportTheChangeOfTheirSlot)
{
    using Getter = std::shared_ptr<TavPropertyObject> (TavImageHelpers::*)();
    using Setter = void (TavImageHelpers::*)(std::shared_ptr<TavPropertyObject>);
    // Getters and setters are stored as member function pointers, so one loop runs the same checks
    // on every slot, and a new colour slot needs only a new row.
    const struct {
        const char* slot;
        Getter get;
        Setter set;
    } colours[] = {
        {"persColor1", &TavImageHelpers::persColor1, &TavImageHelpers::setPersColor1},
        {"persColor2", &TavImageHelpers::persColor2, &TavImageHelpers::setPersColor2},
        {"persColor3", &TavImageHelpers::persColor3, &TavImageHelpers::setPersColor3},
        {"gridColor1", &TavImageHelpers::gridColor1, &TavImageHelpers::setGridColor1},
        {"gridColor2", &TavImageHelpers::gridColor2, &TavImageHelpers::setGridColor2},
        {"guidelinesColor", &TavImageHelpers::guidelinesColor, &TavImageHelpers::setGuidelinesColor},
    };
    TavImageHelpers& document = image->helpers();
    for (const auto& c : colours) {
        SCOPED_TRACE(c.slot);
        clearRecords();
        // A new object in every round, so the pointer comparison proves that this setter filled
        // this slot.
        const auto colour = TavColorPresetItem::colorWithRedGreenBlue(0.1, 0.2, 0.3);
        (document.*c.set)(colour);
        EXPECT_EQ((document.*c.get)(), colour);
        ASSERT_EQ(itemChanges.size(), 1);
        EXPECT_EQ(itemChanges.first().value("key").toString(), c.slot);
        EXPECT_EQ(itemChanges.first().value("presetItem").value<std::shared_ptr<TavPropertyObject>>(), colour);
        EXPECT_GE(fullRefreshes(), 1);

        // With the set's notifications off the change still redraws, silently.
        clearRecords();
        image->properties()->disableDelegateAndNotifications();
        (document.*c.set)(colour->copyObject());
        // Must be switched on again before the next round, which expects its item change to be
        // posted.
        image->properties()->enableDelegateAndNotifications();
        EXPECT_TRUE(itemChanges.isEmpty());
        EXPECT_EQ(fullRefreshes(), 1);
    }
}

// Resetting the property set gives every helper colour a copy of its default: grey 0.7 for the
// perspective grid, 0.4 and 0.8 for the grid, cyan for the guides.
TEST_F(ImageObserversTest, ResettingThePropertySetRestoresTheDefaultColours)
{
    // Answers false for null and for an object of another class, so a slot left empty fails the
    // check instead of crashing it.
    const auto isColour = [](const std::shared_ptr<TavPropertyObject>& colour, const std::array<double, 3>& rgb) {
        const auto item = std::dynamic_pointer_cast<TavColorPresetItem>(colour);
        return item && item->isEqualToColor(*TavColorPresetItem::colorWithRedGreenBlue(rgb[0], rgb[1], rgb[2]));
    };
    // The three perspective slots share one default, while each grid colour and the guides have
    // their own.
    const struct {
        const char* slot;
        std::shared_ptr<TavPropertyObject> defaultColour;
        std::array<double, 3> rgb;
    } colourSlots[] = {
        {"persColor1", image->helpers().defaultPersColor(), {0.7, 0.7, 0.7}},
        {"persColor2", image->helpers().defaultPersColor(), {0.7, 0.7, 0.7}},
        {"persColor3", image->helpers().defaultPersColor(), {0.7, 0.7, 0.7}},
        {"gridColor1", image->helpers().defaultGridColor1(), {0.4, 0.4, 0.4}},
        {"gridColor2", image->helpers().defaultGridColor2(), {0.8, 0.8, 0.8}},
        {"guidelinesColor", image->helpers().defaultGuidelinesColor(), {0, 1, 1}},
    };
    TavProperties& properties = *image->properties();
    // Red is none of the defaults, so a slot that the reset leaves out is noticed.
    for (const auto& s : colourSlots) properties.setObjectWithName(TavColorPresetItem::redColor(), s.slot);
    properties.resetAllObjectsToDefaultWithQuiet(true);
    for (const auto& s : colourSlots) {
        SCOPED_TRACE(s.slot);
        EXPECT_TRUE(isColour(s.defaultColour, s.rgb));
        const auto restored = properties.objectNamed(s.slot);
        EXPECT_TRUE(isColour(restored, s.rgb));
        EXPECT_NE(restored, s.defaultColour) << "a copy, so editing the colour leaves the default alone";
    }
}

TEST_F(ImageObserversTest, ColourItemEditsRedrawExceptGridColoursDuringAModalApply)
{
    // The document recognises its colours by object and not by value: the copy of a grid colour
    // has the same values but causes no redraw. During a modal apply the grid and guides colours
    // stay silent, while a perspective colour still redraws.
    const struct {
        const char* name;
        QVariant item;
        bool modalApply;
        int refreshes;
    } cases[] = {
        {"perspective", asItem(image->helpers().persColor3()), false, 1},
        {"perspective in modal apply", asItem(image->helpers().persColor1()), true, 1},
        {"grid", asItem(image->helpers().gridColor2()), false, 1},
        {"grid in modal apply", asItem(image->helpers().gridColor1()), true, 0},
        {"guides in modal apply", asItem(image->helpers().guidelinesColor()), true, 0},
        {"another item", asItem(image->helpers().gridColor1()->copyObject()), false, 0},
        {"no item", QVariant(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearRecords();
        // The flag is on only while the change is posted. The document reacts within the post, so
        // switching it off straight afterwards does not alter the result and leaves the next case
        // a clean start.
        image->properties()->setApplyingModalEditing(c.modalApply);
        postItemChange(c.item);
        image->properties()->setApplyingModalEditing(false);
        EXPECT_EQ(fullRefreshes(), c.refreshes);
    }
}

TEST_F(ImageObserversTest, ImportCheckRefusesPicturesOverThePixelLimitWithAnAlert)
{
    // Stays alive until the test ends, so the limit holds for both checks and is set back even
    // when an assertion leaves the test early.
    const MaxImagePixels limit(100000000);
    QList<QVariantMap> alerts;
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token), [&alerts](const TavNotification& n) { alerts.append(n.objectDictionary()); }, TavShowProgressRequest);
    // 10000 × 10000 is exactly the limit of 100000000 and is accepted without an alert. One more
    // column gives 100010000 pixels, which is refused.
    EXPECT_TRUE(image->layers().canImportImageWithSize(10000, 10000));
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(image->layers().canImportImageWithSize(10001, 10000));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].value("title").toString(), "Import Error");
    // The text gives the limit in megapixels, 100000000 / 1000000 = 100, so it follows the limit
    // set above.
    EXPECT_EQ(alerts[0].value("description").toString(),
              "Failed to import \"image from clipboard\": Sorry, the image size exceeds max canvas size for your device (100 megapixels)");
    EXPECT_EQ(alerts[0].value("progressType").toLongLong(), 0);
}
