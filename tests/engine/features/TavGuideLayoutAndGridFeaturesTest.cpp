// The guide layout and grid sheets' features: where columns, rows and margins put guides, how
// clearing takes the existing guides away and gives them back, and what Done, Cancel and reset
// leave behind, as undo steps too.

#include "tests/engine/features/FeatureFixture.h"

#include "engine/features/TavGridFeature.h"
#include "engine/features/TavGuidelines.h"
#include "engine/features/TavGuidelinesFeature.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "platform/TavLocalization.h"

#include <algorithm>

namespace {

using Feature = TavGuidelinesFeature;

// Serves one image and one notification centre as the active document. The centre is created
// together with the object, so an observer can be attached as soon as the document exists.
class LayoutDocument : public TavDocumentControllerInterface {
public:
    explicit LayoutDocument(std::shared_ptr<TavImage3> image) : image(std::move(image)) {}
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
};

// A 1000 x 600 document with one horizontal and one vertical guide of its own.
class GuideLayoutTest : public FeatureTest {
protected:
    // The document is made the shared one before guides are added. Undo baselines in the tests are
    // read after this constructor has run, so the two setup guides don't count in them.
    GuideLayoutTest()
    {
        image = TavImage3::createWithSize({1000, 600});
        document = std::make_shared<LayoutDocument>(image);
        TavDocumentControllerInterface::setSharedDocumentController(document);
        document->center->addObserverSelectorNameObject(
            TavObjectRef(token),
            [this](const TavNotification& n) {
                // Counts just the requests flagged "synchronously". A request without that entry
                // yields an invalid QVariant, which reads as false and is skipped.
                if (n.objectDictionary().value("synchronously").toBool()) ++redraws;
            },
            TavCanvasRequests::TavCanvasRefreshRequest);
        guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
        guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({111}, kH, false);
        guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({333}, kV, false);
        endTurn();
    }
    // Several tests finish with the sheet still open, so the session is ended here. The shared
    // controller outlives a test, and clearing it keeps the next one from reaching this document.
    ~GuideLayoutTest() override
    {
        if (image->isFeaturing()) image->sessions().endFeature();
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    std::shared_ptr<Feature> startLayout() { return start<Feature>(Feature::kClassName); }
    // Narrows to float. Whole numbers used here stay exact, while 7.9 becomes the nearest float.
    void set(const QString& key, double value) { image->properties()->setFloatForKey(float(value), key); }
    // Sorts the locations so that tests can compare whole lists whatever order the model keeps.
    // Duplicates stay in, so a guide placed twice makes a comparison fail.
    QList<double> at(int direction) const
    {
        QList<double> found;
        for (const auto& guideline : guides->staticGuidelines())
            if (guideline->direction() == direction) found.append(guideline->location());
        std::sort(found.begin(), found.end());
        return found;
    }

    static constexpr int kH = TavGuideline::kHorizontal;
    static constexpr int kV = TavGuideline::kVertical;
    std::shared_ptr<LayoutDocument> document;
    std::shared_ptr<TavGuidelines> guides;
    // Its value is not read; the pointer identifies the observer.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int redraws = 0;
};

TEST_F(GuideLayoutTest, ColumnsRowsAndMarginsPlaceTheirGuides)
{
    // Columns and rows are set before "newLayout" on purpose: the values are stored at once but
    // place no guides yet.
    startLayout();
    set(Feature::kNumberOfColumnsKey, 4);
    set(Feature::kNumberOfRowsKey, 3);
    EXPECT_EQ(at(kV), QList<double>{333}) << "no layout before \"newLayout\"";
    EXPECT_EQ(image->properties()->floatForKey(Feature::kNumberOfColumnsKey), 4);

    set(Feature::kNumberOfRowsKey, 0);
    set(Feature::kNewLayoutKey, 1);
    struct Case {
        double columns, gutter;
        QList<double> expected;
    };
    // With four columns the inner boundaries lie at 1000 / 4 = 250, 500 and 750. A gutter of 20
    // splits each into a pair 10 pixels either side, as in 240 and 260, while the edges 0 and 1000
    // stay single. Gutter 0 folds a pair into one guide. One column has no inner boundary, so its
    // gutter of 40 shows nowhere. The document's own 333 is in all three lists.
    for (const Case& c : {Case{4, 20, {0, 240, 260, 333, 490, 510, 740, 760, 1000}}, Case{4, 0, {0, 250, 333, 500, 750, 1000}},
                          Case{1, 40, {0, 333, 1000}}}) {
        set(Feature::kColumnGutterWidthKey, c.gutter);
        set(Feature::kNumberOfColumnsKey, c.columns);
        // Also proves that a new value replaces the earlier layout: guides such as 240 from the
        // first case must be gone in the second.
        EXPECT_EQ(at(kV), c.expected) << c.columns << " columns, gutter " << c.gutter;
    }
    // A gutter is whole pixels: 7.9 is 7, half either side of each boundary.
    set(Feature::kNumberOfColumnsKey, 2);
    set(Feature::kColumnGutterWidthKey, 7.9);
    // Sorted, the five are 0, 333, the gutter pair and 1000, so indices 2 and 3 are the pair.
    const QList<double> halves = at(kV);
    ASSERT_EQ(halves.size(), 5);
    EXPECT_EQ(halves[3] - halves[2], 7);
    // Seven pixels can't be halved evenly in whole pixels. A split of 3 and 4 moves the centre to
    // 499.5 or 500.5, which the tolerance still accepts.
    EXPECT_NEAR((halves[3] + halves[2]) / 2, 500, 0.5);

    set(Feature::kTopMarginKey, 0);
    set(Feature::kBottomMarginKey, 10);
    set(Feature::kRightMarginKey, 25);
    // Rows are 0, so just the margins add horizontal guides. A bottom margin of 10 gives 600 - 10
    // = 590, and a top margin of 0 gives none.
    EXPECT_EQ(at(kH), (QList<double>{111, 590}));
    // The right margin counts from the right edge: 1000 - 25.
    EXPECT_TRUE(at(kV).contains(975));
}

TEST_F(GuideLayoutTest, ClearingTakesTheOwnGuidesAwayUntilItOrTheLayoutIsTurnedOff)
{
    startLayout();
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kNumberOfRowsKey, 0);
    set(Feature::kNumberOfColumnsKey, 2);
    set(Feature::kClearGuidelinesKey, 1);
    // With no rows to place, taking away the guide at 111 leaves this direction empty.
    EXPECT_EQ(at(kH), QList<double>{});
    EXPECT_EQ(at(kV), (QList<double>{0, 500, 1000}));

    set(Feature::kNumberOfColumnsKey, 1);
    set(Feature::kClearGuidelinesKey, 0);
    // Turning clearing off brings back 111 and 333 while the layout stays on, so the edges 0 and
    // 1000 remain beside 333.
    EXPECT_EQ(at(kH), QList<double>{111});
    EXPECT_EQ(at(kV), (QList<double>{0, 333, 1000}));

    set(Feature::kClearGuidelinesKey, 1);
    set(Feature::kNewLayoutKey, 0);
    // Clearing is still set to 1 here. Turning the layout off is enough to give the guides back
    // and remove the layout's own.
    EXPECT_EQ(at(kH), QList<double>{111});
    EXPECT_EQ(at(kV), QList<double>{333});
}

TEST_F(GuideLayoutTest, CancelLeavesGuidesSettingsAndColourAsTheyWereWithoutAStep)
{
    // Values unlike those set later, so that a restored model can be told from a changed one.
    guides->setNumberOfVerticalGuidelines(3);
    guides->setMarginGuidelines({1, 2, 3, 4});
    const TavColor colour = colorOfItem(image->helpers().guidelinesColor());
    const int steps = undoSteps();
    const auto feature = startLayout();
    EXPECT_EQ(image->properties()->integerForKey(Feature::kNumberOfColumnsKey), 3) << "the model's settings are the defaults";
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kClearGuidelinesKey, 1);
    set(Feature::kNumberOfRowsKey, 5);
    // These three calls change the guides model directly, past the sheet's properties. Cancel
    // therefore has to restore the model as well as the properties.
    guides->setNumberOfVerticalGuidelines(9);
    guides->setMarginGuidelines({10, 20, 30, 40});
    guides->setClearExistingGuidelines(true);
    auto components = std::dynamic_pointer_cast<TavPresetItem>(image->helpers().guidelinesColor())->properties();
    // Edits the colour item in place. Keeping just a pointer to the item would not bring the old
    // red back; its values have to be kept.
    components->setFloatForKey(0.25f, "red");

    // Cancel comes before endFeature(), while the session is still open; endTurn() then lets a
    // stray undo step show up in the count.
    feature->cancel();
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(at(kH), QList<double>{111});
    EXPECT_EQ(at(kV), QList<double>{333});
    EXPECT_EQ(guides->numberOfVerticalGuidelines(), 3);
    EXPECT_EQ(guides->marginGuidelines(), (TavGuidelines::EdgeInsets{1, 2, 3, 4}));
    EXPECT_FALSE(guides->clearExistingGuidelines());
    expectNear(colorOfItem(image->helpers().guidelinesColor()), colour);
    EXPECT_FALSE(image->properties()->boolForKey(Feature::kNewLayoutKey));
    EXPECT_EQ(undoSteps(), steps);
    // If registration stayed off after the session, later edits would leave nothing to undo.
    EXPECT_TRUE(image->undoManager()->isUndoRegistrationEnabled());
}

TEST_F(GuideLayoutTest, DoneIsOneGuidelinesSettingsStepBuiltWithoutRedrawsWhileApplying)
{
    const int steps = undoSteps();
    const auto feature = startLayout();
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kNumberOfRowsKey, 2);
    set(Feature::kNumberOfColumnsKey, 4);
    set(Feature::kColumnGutterWidthKey, 20);
    // The live edits above may already have asked for redraws, so the count starts again to cover
    // process() alone.
    redraws = 0;
    feature->process();
    EXPECT_EQ(redraws, 0);
    image->sessions().endFeature();
    endTurn();
    // Two rows put a guide at 600 / 2 = 300. No row gutter is set, so it is single, between the
    // edges 0 and 600 and beside the own 111.
    EXPECT_EQ(at(kH), (QList<double>{0, 111, 300, 600}));
    EXPECT_EQ(at(kV), (QList<double>{0, 240, 260, 333, 490, 510, 740, 760, 1000}));
    // Four property changes and the guides they placed fold into a single step.
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "Guidelines Settings"));

    // One undo has to take back the guides and the sheet's settings together.
    image->undoManager()->undo();
    EXPECT_EQ(at(kH), QList<double>{111});
    EXPECT_EQ(at(kV), QList<double>{333});
    EXPECT_EQ(image->properties()->integerForKey(Feature::kNumberOfColumnsKey), 2) << "the guides model's number at the start";
    EXPECT_FALSE(image->properties()->boolForKey(Feature::kNewLayoutKey));
}

TEST_F(GuideLayoutTest, ResetTakesTheLayoutAwayAndGivesTheDefaultColour)
{
    const auto feature = startLayout();
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kNumberOfColumnsKey, 4);
    set(Feature::kTopMarginKey, 9);
    // A plain red makes the later comparison with the default colour meaningful.
    image->helpers().setGuidelinesColor(TavHelperColors::factory().colorWithRedGreenBlue(1, 0, 0));
    // Reset runs with the sheet still open, without Done or Cancel, and must remove the layout but
    // leave 111 and 333.
    image->helpers().resetGuidelines();
    EXPECT_EQ(at(kV), QList<double>{333});
    EXPECT_EQ(at(kH), QList<double>{111});
    // Reset sets the column count to 0, unlike undoing Done, which brings back the model's 2.
    for (const QString& key : {Feature::kNumberOfColumnsKey, Feature::kTopMarginKey, Feature::kNewLayoutKey})
        EXPECT_EQ(image->properties()->floatForKey(key), 0) << key.toStdString();
    expectNear(colorOfItem(image->helpers().guidelinesColor()), colorOfItem(image->helpers().defaultGuidelinesColor()));
}

// ---- Grid ---------------------------------------------------------------------------------------

TEST_F(GuideLayoutTest, GridCancelRestoresDoneIsOneStepResetGivesTheDefaults)
{
    // The same property object is used through all three sessions below.
    auto& settings = *image->properties();
    // Changes one component inside the item in the slot, leaving the item itself in place.
    const auto editColour = [&](const char* slot, float red) {
        std::dynamic_pointer_cast<TavPresetItem>(settings.objectNamed(slot))->properties()->setFloatForKey(red, "red");
    };
    // Set before the sheet opens, so that Cancel has a value to return to.
    settings.setIntegerForKey(40, "gridSpacing");
    const TavColor first = colorOfItem(settings.objectNamed("gridColor1"));
    const int steps = undoSteps();

    auto grid = start<TavGridFeature>(TavGridFeature::kClassName);
    settings.setIntegerForKey(64, "gridSpacing");
    settings.setIntegerForKey(8, "gridSubdivisions");
    editColour("gridColor1", 0.1f);
    grid->cancel();
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(settings.integerForKey("gridSpacing"), 40);
    // Subdivisions had no value set before the session, so the restored value is the default.
    EXPECT_EQ(settings.integerForKey("gridSubdivisions"), settings.propertyForKey("gridSubdivisions")->defaultValue());
    expectNear(colorOfItem(settings.objectNamed("gridColor1")), first);
    EXPECT_EQ(undoSteps(), steps);

    grid = start<TavGridFeature>(TavGridFeature::kClassName);
    settings.setIntegerForKey(64, "gridSpacing");
    editColour("gridColor2", 0.1f);
    grid->process();
    image->sessions().endFeature();
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "Grid Settings"));
    image->undoManager()->undo();
    // Undoing Done returns to 40, the value from before the session, not to the default.
    EXPECT_EQ(settings.integerForKey("gridSpacing"), 40);

    grid = start<TavGridFeature>(TavGridFeature::kClassName);
    editColour("gridColor1", 0.1f);
    // This session edits just one colour, yet the reset must also bring the spacing from 40 to its
    // default and cover the second colour.
    image->helpers().resetGrid();
    EXPECT_EQ(settings.floatForKey("gridSpacing"), settings.propertyForKey("gridSpacing")->defaultValue());
    expectNear(colorOfItem(settings.objectNamed("gridColor1")), colorOfItem(image->helpers().defaultGridColor1()));
    expectNear(colorOfItem(settings.objectNamed("gridColor2")), colorOfItem(image->helpers().defaultGridColor2()));
}

}  // namespace
