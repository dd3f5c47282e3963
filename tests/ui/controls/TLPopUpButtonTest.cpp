// The bound pop-up (options within the range, live preview while its menu is open, object slots),
// the preset pop-ups and the property menu.

#include "tests/ui/controls/ControlsTestSupport.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavStringObject.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLMenu.h"
#include "ui/controls/TLPopUpButton2.h"

#include <QAction>
#include <QTimer>

#include <gmock/gmock.h>

using namespace controlstest;

namespace {

// Titles in menu order; "-" for a separator.
QStringList titlesOf(const QList<QAction*>& items)
{
    QStringList titles;
    for (const QAction* item : items) titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return titles;
}

// Binds one pop-up to a property named mode. The tests then drive its menu by emitting the menu's
// signals or triggering items, which gives an exact order of events without opening a menu, and
// read the result from the property and the face.
class PopUpTest : public BoundControlTest {
protected:
    TLPopUpButton2* popUp = new TLPopUpButton2(&window);
    std::shared_ptr<TavPresetContainer> options;
    std::shared_ptr<TavProperty> property;

    // Binds the pop-up to a property of the range over the options.
    void bind(float minimum, float maximum, float value, const std::vector<Option>& list, bool tempValues = false)
    {
        options = optionList(list);
        property = addProperty(QStringLiteral("mode"), minimum, maximum, value);
        // The options and the flag for temporary values are set before configureView, so the
        // binding finds them in place.
        property->setDataObj(options);
        property->setAllowUsingTempValue(tempValues);
        popUp->setPropertyName(QStringLiteral("mode"));
        set->configureView(&window);
    }
    QAction* itemTitled(const QString& title) const { return popUp->itemWithTitle(title); }
};

// A pop-up of an object slot listing fixed titles.
class TitlesPopUp : public TLPopUpButton2 {
public:
    using TLPopUpButton2::TLPopUpButton2;
    // Supplies the items for a binding to an object slot, where no option list is available.
    void loadItems() override
    {
        for (const char* title : {"Alpha", "Beta"}) addItemWithTitle(QString::fromLatin1(title));
    }
};

// Leaves loadItems as inherited, which raises an exception when the items are needed.
class NoItemsPopUp : public TLPopUpButton2 {
public:
    using TLPopUpButton2::TLPopUpButton2;
};

}  // namespace

TEST_F(PopUpTest, ListsTheOptionsWithinTheRangeAndEverySeparatorInOrder)
{
    bind(1, 5, 3,
         {{"O0", 0}, {"O1", 1}, {"", -1}, {"O2", 2}, {"O3", 3}, {"", -1}, {"O4", 4}, {"O5", 5}, {"O6", 6}, {"", -1}, {"O10", 10}});
    // O0, O6 and O10 are outside 1 to 5 and drop out. Separators stay although their value of -1
    // is outside too, even the last one, which has no option after it.
    EXPECT_EQ(titlesOf(popUp->itemArray()), QStringList({"O1", "-", "O2", "O3", "-", "O4", "O5", "-"}));
    EXPECT_EQ(TLPlatformPopUpButton::tagOfItem(itemTitled("O4")), 4);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "O3");
}

TEST_F(PopUpTest, EqualTitlesCollapseIntoTheLaterOption)
{
    bind(0, 10, 2, {{"Same", 1}, {"Other", 2}, {"Same", 3}});
    // The earlier Same, with value 1, is removed and the later one keeps its own place after
    // Other, so the tag is 3 and value 1 can't be chosen from this menu.
    EXPECT_EQ(titlesOf(popUp->itemArray()), QStringList({"Other", "Same"}));
    EXPECT_EQ(TLPlatformPopUpButton::tagOfItem(itemTitled("Same")), 3);
}

TEST_F(PopUpTest, HoveringPreviewsClosingRestoresAndChoosingWritesOnce)
{
    bind(0, 10, 2, {{"Two", 2}, {"Four", 4}, {"Five", 5}}, true);
    proptest::ValueChangeCounter changes;
    QMenu* menu = popUp->menu();
    emit menu->aboutToShow();
    // Opening the menu switches the property to a temporary value. While it is on, value() gives
    // the preview, and closing brings back the real 2.
    EXPECT_TRUE(property->useTempValue());
    emit menu->hovered(itemTitled("Four"));
    EXPECT_FLOAT_EQ(property->value(), 4);
    emit menu->hovered(itemTitled("Five"));
    EXPECT_FLOAT_EQ(property->value(), 5);
    // The preview is not an outside change: the face keeps the selection.
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Two");
    // A preview is no edit, so it opens no control gesture.
    EXPECT_FALSE(manager.hasControlGestureStarted());
    emit menu->aboutToHide();
    EXPECT_FALSE(property->useTempValue());
    EXPECT_FLOAT_EQ(property->value(), 2);

    const int before = changes.count();
    emit menu->aboutToShow();
    emit menu->hovered(itemTitled("Four"));
    emit menu->aboutToHide();
    // Counted after the preview has closed, so the difference below covers the choice alone.
    // Hiding comes before the trigger, as it does in a menu's own loop.
    const int afterPreview = changes.count();
    itemTitled("Four")->trigger();
    EXPECT_FLOAT_EQ(property->value(), 4);
    EXPECT_FALSE(property->useTempValue());
    EXPECT_EQ(changes.count() - afterPreview, 1);
    // The preview did send notifications; without this check the single count above could pass
    // with a preview that does nothing.
    EXPECT_GT(afterPreview, before);
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Four");
}

TEST_F(PopUpTest, WithoutTempValuesHoveringWritesNothing)
{
    bind(0, 10, 2, {{"Two", 2}, {"Four", 4}});
    proptest::ValueChangeCounter changes;
    emit popUp->menu()->aboutToShow();
    emit popUp->menu()->hovered(itemTitled("Four"));
    emit popUp->menu()->aboutToHide();
    EXPECT_FLOAT_EQ(property->value(), 2);
    // Not even a notification with an unchanged value is sent.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(PopUpTest, FollowsOutsideChangesExceptWhileItsMenuIsOpen)
{
    bind(0, 10, 2, {{"Two", 2}, {"Four", 4}, {"Five", 5}});
    set->setFloatForKey(4, QStringLiteral("mode"));
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Four");
    emit popUp->menu()->aboutToShow();
    set->setFloatForKey(5, QStringLiteral("mode"));
    // The property is at 5 by now, but the face keeps its title as long as the menu is open.
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Four");
    emit popUp->menu()->aboutToHide();
}

TEST_F(PopUpTest, AnObjectBoundPopUpSelectsTheFirstItemForAnUnknownTitleAndWritesOnlyWhenChosen)
{
    auto* titles = new TitlesPopUp(&window);
    titles->setPropertyName(QStringLiteral("colorItem"));
    // A title that neither item has. The face falls back to the first item, but showing Alpha must
    // not write it: the object keeps Gamma until an item is chosen.
    owner->colorItem = TavStringObject::create(QStringLiteral("Gamma"));
    set->configureObjectView(&window);
    EXPECT_EQ(titles->titleOfSelectedItem(), "Alpha");
    EXPECT_EQ(std::dynamic_pointer_cast<TavStringObject>(owner->colorItem)->string(), "Gamma");
    titles->itemWithTitle(QStringLiteral("Beta"))->trigger();
    EXPECT_EQ(std::dynamic_pointer_cast<TavStringObject>(owner->colorItem)->string(), "Beta");

    owner->colorItem = nullptr;
    set->configureObjectView(&window);
    // No object at all selects nothing, unlike an object with an unknown title, which selects the
    // first item.
    EXPECT_EQ(titles->indexOfSelectedItem(), -1);
}

TEST_F(PopUpTest, ASubclassWithoutItemsFailsWhenBoundToAnObject)
{
    NoItemsPopUp noItems;
    try {
        noItems.configureFromProperty(TLObjectSlotBinding{QStringLiteral("colorItem"), set});
        FAIL() << "no exception";
    } catch (const TavUnimplemented& error) {
        EXPECT_EQ(error.name(), "Unimplemented method");
        // The reason names the method first and then the class that lacks it, so the message alone
        // leads to the subclass to complete.
        EXPECT_THAT(std::string(error.reason()), ::testing::StartsWith("loadItems: in "));
        EXPECT_THAT(std::string(error.reason()), ::testing::HasSubstr("NoItemsPopUp"));
    }
}

TEST_F(PopUpTest, FaceAndArrowDrawInTheTheme)
{
    bind(0, 10, 2, {{"Two", 2}});
    popUp->setGeometry(0, 0, 120, 30);
    const QImage image = render(*popUp);
    // Face: dark grey 0.35 from y 6 to 24 (18 high, centred).
    EXPECT_EQ(image.pixel(10, 15), qRgb(89, 89, 89));
    EXPECT_EQ(image.pixel(10, 4), qRgb(0, 0, 0));
    // The arrow's right edge is 4 points inside the face's.
    EXPECT_GT(brightestIn(image, QRect(120 - 4 - 7, 8, 7, 14)), 150);
}

TEST_F(PopUpTest, AMenuChoiceMovesTheCheckMark)
{
    // Made and named before bind, so the one configureView call there binds both the menu and the
    // pop-up to the same property.
    auto* menu = new TLMenu(&window);
    menu->setPropertyName(QStringLiteral("mode"));
    bind(0, 10, 2, {{"Two", 2}, {"", -1}, {"Four", 4}});
    EXPECT_EQ(titlesOf(menu->actions()), QStringList({"Two", "-", "Four"}));
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->itemWithTag(2)->isChecked());
    menu->itemWithTag(4)->trigger();
    EXPECT_FLOAT_EQ(property->value(), 4);
    EXPECT_FALSE(menu->itemWithTag(2)->isChecked());
    EXPECT_TRUE(menu->itemWithTag(4)->isChecked());
    // An outside change clears the old mark; the next validation sets the new one.
    set->setFloatForKey(2, QStringLiteral("mode"));
    // Between an outside change and the next opening no item is marked; aboutToShow is what sets
    // the mark again.
    EXPECT_FALSE(menu->itemWithTag(4)->isChecked());
    emit menu->aboutToShow();
    EXPECT_TRUE(menu->itemWithTag(2)->isChecked());
}

TEST_F(PopUpTest, InTheMenusOwnLoopThePreviewIsRestoredBeforeTheChoiceIsWritten)
{
    bind(0, 10, 2, {{"Two", 2}, {"Four", 4}, {"Five", 5}}, true);
    showWindow();
    std::vector<float> valuesSeen;
    // Qt runs slots in the order they were connected, so whatever the pop-up connected to this
    // signal earlier has already run when the value is noted.
    QObject::connect(popUp->menu(), &QMenu::aboutToHide, popUp, [&] { valuesSeen.push_back(property->value()); });
    // popUp() doesn't return until the menu closes, so the keys have to be queued beforehand; the
    // timer fires once the menu's loop is running.
    QTimer::singleShot(0, popUp->menu(), [&] {
        QMenu* menu = popUp->menu();
        // At most three steps for three items, so a title that is never reached fails the checks
        // instead of looping for ever.
        for (int step = 0; step < 3 && (!menu->activeAction() || menu->activeAction()->text() != "Four"); ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        valuesSeen.push_back(property->value());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    popUp->popUp();
    // The highlighted option previewed, the real value back as the menu closed, then the choice.
    ASSERT_EQ(valuesSeen.size(), 2u);
    EXPECT_FLOAT_EQ(valuesSeen[0], 4);
    EXPECT_FLOAT_EQ(valuesSeen[1], 2);
    EXPECT_FLOAT_EQ(property->value(), 4);
    EXPECT_FALSE(property->useTempValue());
    EXPECT_EQ(popUp->titleOfSelectedItem(), "Four");
}
