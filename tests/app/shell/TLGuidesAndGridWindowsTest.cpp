// The guide layout, grid and perspective grid sheets on their real features: the fields each
// layout kind shows, what the guide layout sheet writes into the guides model and the settings,
// and Return or Escape pressed right after typing, which commit the typed value and then apply or
// cancel the sheet.

#include "tests/app/shell/FeatureDialogFixture.h"

#include "app/shell/TLGridControllers.h"
#include "app/shell/TLGuidelinesController.h"
#include "engine/features/TavGridFeature.h"
#include "engine/features/TavGuidelines.h"
#include "engine/features/TavGuidelinesFeature.h"
#include "engine/properties/TavProperty.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLSegmentBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"

namespace {

using Feature = TavGuidelinesFeature;

// Opens the guide layout and grid sheets on a 1000 by 600 picture and follows a value from a
// property or a typed field into the guides model, the settings and the undo stack. The
// constructor gives the model known margins and one guide before a sheet opens, so a cancel has a
// recognisable state to return to. Tests either write properties with set(), which passes the
// fields by, or type into a field and press a key, which also covers the commit of unfinished
// typing. Undo steps are counted just before the typing, so the difference belongs to the sheet's
// outcome.
class GuidesWindowTest : public FeatureWindowTest {
protected:
    GuidesWindowTest()
    {
        useImage(TavImage3::createWithSize({1000, 600}));
        guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
        // Four different values, so that a swapped edge shows; the third is the bottom margin.
        guides->setMarginGuidelines({1, 2, 3, 4});
        // This guide at 111 belongs to no layout. It must outlive a cancelled sheet and go when
        // all guides are removed.
        guides->addGuidelinesAtLocationsWithDirectionInEmptySpace({111}, TavGuideline::kHorizontal, false);
        endTurn();
    }
    TLGuidelinesController& openGuides() { return open<TLGuidelinesController>(Feature::kClassName); }
    // Kinds, counts and switches all go in as floats through this one helper; the sheet and the
    // model are expected to follow the property change.
    void set(const QString& key, double value) { image->properties()->setFloatForKey(float(value), key); }
    bool hasGuideAt(int direction, double location) const
    {
        // Locations are compared exactly, which works because the tests use whole numbers that
        // floating point holds without error.
        for (const auto& guideline : guides->staticGuidelines())
            if (guideline->direction() == direction && guideline->location() == location) return true;
        return false;
    }

    // The model that belongs to the picture's helpers, so the tests see what the sheet writes
    // without asking for it again.
    std::shared_ptr<TavGuidelines> guides;
};

TEST_F(GuidesWindowTest, EachKindShowsItsFieldsAndOnlyANewLayoutEnablesThem)
{
    auto& sheet = openGuides();
    EXPECT_EQ(sheet.doneButton()->text(), TavLocalization::tr("Alerts", "Apply"));
    // The order matters: the loop below derives a field's kind from its index, 0 and 1 for
    // columns, 2 and 3 for rows, 4 to 7 for margins.
    const QList<TLTextFieldStepperBox*> fields{sheet.columnNumberTextField(),     sheet.columnGutterFieldTextField(), sheet.rowNumberTextField(),
                                               sheet.rowGutterFieldTextField(),   sheet.topMarginNumberTextField(),   sheet.leftMarginNumberTextField(),
                                               sheet.bottomMarginNumberTextField(), sheet.rightMarginNumberTextField()};
    for (int kind : {Feature::kRows, Feature::kMargins, Feature::kColumns}) {
        set(Feature::kManagerTypeKey, kind);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int fieldKind = i < 2 ? Feature::kColumns : i < 4 ? Feature::kRows : Feature::kMargins;
            // isHidden() reports the field's own state and does not depend on whether the sheet's
            // window is on screen, as isVisible() would.
            EXPECT_EQ(!fields[i]->isHidden(), fieldKind == kind) << "kind " << kind << " field " << i;
        }
    }
    // Eight fields, the checkbox and the kind switch give the ten states that the lists below
    // expect.
    const auto enabled = [&] {
        QList<bool> states;
        for (auto* field : fields) states.append(field->isEnabled());
        states.append(sheet.clearExistingGuidesCheckbox()->isEnabled());
        states.append(sheet.guideManagerTypeSegmentBox()->isEnabled());
        return states;
    };
    EXPECT_EQ(enabled(), QList<bool>(10, false));
    set(Feature::kNewLayoutKey, 1);
    EXPECT_EQ(enabled(), QList<bool>(10, true));

    sheet.removeAllGuidesButton()->click();
    EXPECT_TRUE(guides->staticGuidelines().isEmpty());
    // Removing all guides also takes back the new-layout switch, which is why the ten controls are
    // off again without another set().
    EXPECT_FALSE(image->properties()->boolForKey(Feature::kNewLayoutKey));
    EXPECT_EQ(enabled(), QList<bool>(10, false));
}

TEST_F(GuidesWindowTest, EditedValuesGoIntoTheGuidesModelAndTheRulersSwitchIntoTheSettings)
{
    // Starts from false, so that the true read further down can only have come through the sheet's
    // property.
    TLSettings::setBoolForKey(false, TLSettingDragGuidesFromRulersKey);
    auto& sheet = openGuides();
    set(Feature::kBottomMarginKey, 9);
    EXPECT_EQ(guides->marginGuidelines(), (TavGuidelines::EdgeInsets{1, 2, 9, 4}));
    set(Feature::kColumnGutterWidthKey, 12);
    set(Feature::kNumberOfRowsKey, 5);
    set(Feature::kClearGuidelinesKey, 1);
    // No button has been pressed yet: the values reach the model while the sheet is still open.
    // The number of rows is kept there as the number of horizontal guidelines.
    EXPECT_EQ(guides->gutterSize().width, 12);
    EXPECT_EQ(guides->numberOfHorizontalGuidelines(), 5);
    EXPECT_TRUE(guides->clearExistingGuidelines());

    set(Feature::kDragFromRulersKey, 1);
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingDragGuidesFromRulersKey));
    // Cancel puts the margins and the row count of 2 back, but the rulers switch is a setting and
    // keeps its new value.
    sheet.cancelClicked();
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingDragGuidesFromRulersKey));
    EXPECT_EQ(guides->marginGuidelines(), (TavGuidelines::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(guides->numberOfHorizontalGuidelines(), 2);
}

// Escape right after typing: the typed margin reaches the guides model, then the sheet cancels
// and puts the model's settings back.
TEST_F(GuidesWindowTest, EscapeRightAfterTypingCommitsTheMarginThenCancels)
{
    auto& sheet = openGuides();
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kManagerTypeKey, Feature::kMargins);
    // Empty until the first notice, so a margin that was never committed differs from one
    // committed as zero.
    std::optional<double> topSeen;
    auto token = std::make_shared<int>(0);
    // After the cancel the model holds its old margins again, so the typed value can be seen only
    // in passing. The observer reads the model at the top margin's first change notice, by which
    // time the model must already hold 25.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(token),
        [&](const TavNotification& n) {
            if (!topSeen && n.object<TavProperty>() == image->properties()->propertyForKey(Feature::kTopMarginKey)) topSeen = guides->marginGuidelines().top;
        },
        TavPropertyValueChangedNotification);
    const int steps = undoSteps();
    typeInto(sheet.topMarginNumberTextField()->textField(), "25");
    // The key goes to the text field itself, with no change of focus before it that could have
    // ended the editing.
    QTest::keyClick(sheet.topMarginNumberTextField()->textField(), Qt::Key_Escape);
    // The observer captures locals by reference and the centre is shared, so it has to go before
    // the test returns.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
    endTurn();

    ASSERT_TRUE(topSeen);
    EXPECT_EQ(*topSeen, 25);
    EXPECT_FALSE(image->isFeaturing());
    EXPECT_EQ(guides->marginGuidelines(), (TavGuidelines::EdgeInsets{1, 2, 3, 4}));
    EXPECT_FALSE(hasGuideAt(TavGuideline::kHorizontal, 25));
    EXPECT_TRUE(hasGuideAt(TavGuideline::kHorizontal, 111));
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(GuidesWindowTest, ReturnRightAfterTypingCommitsTheMarginThenApplies)
{
    auto& sheet = openGuides();
    set(Feature::kNewLayoutKey, 1);
    set(Feature::kManagerTypeKey, Feature::kMargins);
    // Read after both set() calls, so the one added step covers the typed margin and the
    // confirmation together.
    const int steps = undoSteps();
    typeInto(sheet.leftMarginNumberTextField()->textField(), "40");
    QTest::keyClick(sheet.leftMarginNumberTextField()->textField(), Qt::Key_Return);
    endTurn();

    EXPECT_FALSE(image->isFeaturing());
    // A left margin of 40 becomes a vertical guide at 40, and unlike after Escape the model keeps
    // the value.
    EXPECT_TRUE(hasGuideAt(TavGuideline::kVertical, 40));
    EXPECT_EQ(guides->marginGuidelines().left, 40);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "Guidelines Settings"));
}

TEST_F(GuidesWindowTest, GridSpacingTypedAndConfirmedWithReturnIsOneStep)
{
    auto& sheet = open<TLGridController>(TavGridFeature::kClassName);
    // Takes the first stepper box found among the rows, so the spacing field must stay the first
    // one there. The dynamic_cast finds the box by its C++ type and needs no object name.
    TLTextFieldStepperBox* spacing = nullptr;
    for (QWidget* view : sheet.rowsView()->findChildren<QWidget*>())
        if (auto* box = dynamic_cast<TLTextFieldStepperBox*>(view); box && !spacing) spacing = box;
    ASSERT_TRUE(spacing);
    const int steps = undoSteps();
    typeInto(spacing->textField(), "64");
    QTest::keyClick(spacing->textField(), Qt::Key_Return);
    endTurn();
    EXPECT_FALSE(image->isFeaturing());
    EXPECT_EQ(image->properties()->integerForKey("gridSpacing"), 64);
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), TavLocalization::tr("MenuSettings", "Grid Settings"));
}

}  // namespace
