// The preset button and its picker on the preset manager's own libraries: the empty slot's title,
// every way of ending the picker, the copy a click stores, the grid's fixed look, and which
// change notes redraw the button.

#include "tests/support/TemporarySettings.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavVirtualTimerService.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLGenericPresetButton.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "ui/presets/TLGenericPresetWindowController.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace presetpickertest {

// Slots "gradient" and "colorItem", which name the gradients and the colours library.
struct SlotsOwner : TavPropertiesDelegate, std::enable_shared_from_this<SlotsOwner> {
    void propertyWillChange(const QString&) override {}
    void propertyChanged(const QString&) override {}
    std::shared_ptr<TavPropertyObject> gradient, colorItem;
    // Call this on an owner already held by a shared_ptr: weak_from_this() is empty before that,
    // and the set would get no delegate. The accessors capture the raw owner, so the owner has to
    // outlive calls made through the set.
    std::shared_ptr<TavProperties> makeSet()
    {
        auto set = TavProperties::properties();
        set->setDelegate(weak_from_this());
        registerObjectAccessors("gradient", [this] { return gradient; }, [this](const std::shared_ptr<TavPropertyObject>& o) { gradient = o; });
        registerObjectAccessors("colorItem", [this] { return colorItem; }, [this](const std::shared_ptr<TavPropertyObject>& o) { colorItem = o; });
        set->addObjectNamedNilAllowed("gradient", true);
        set->addObjectNamedNilAllowed("colorItem", true);
        return set;
    }
};

// The cast tests the C++ type of each widget below the window, at whatever depth, so it does not
// rely on the grid's Qt meta object. The first match is returned, or null if the window has no
// grid.
TLGenericPresetViewerCollectionView* gridOf(QWidget* window)
{
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* grid = dynamic_cast<TLGenericPresetViewerCollectionView*>(child)) return grid;
    return nullptr;
}

// Every test starts with the gradients "First" and "Second" at places 0 and 1 of their library and
// with one red item in the colours library. The picker works on the shared manager, so the fixture
// empties it both before and after a test.
class PresetPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // Timers that use this service now run on the virtual clock, which pick() moves forward by
        // hand.
        TavTimerService::install(clock);
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        for (const auto& container : {TavPresetManager::sharedInstance().gradientsContainer(), TavPresetManager::sharedInstance().colorsContainer()}) {
            // Items go by name, and the list is read afresh on each pass, so the loop also ends
            // properly when several items share a name. An empty group skips it.
            const auto group = container->currentGroup();
            while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
        }
        const auto gradients = TavPresetManager::sharedInstance().gradientsContainer()->currentGroup();
        libraryFirst->setNameQuiet(QStringLiteral("First"));
        librarySecond->setNameQuiet(QStringLiteral("Second"));
        gradients->addItemQuiet(libraryFirst);
        gradients->addItemQuiet(librarySecond);
        TavPresetManager::sharedInstance().colorsContainer()->currentGroup()->addItemQuiet(TavColorPresetItem::createWithRedGreenBlue(1, 0, 0));
        // The test of a stored pick expects an image of exactly this size.
        button->resize(60, 60);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    // The pending events run while the virtual clock is still installed and the host and its
    // button still exist. Only then is the clock taken away.
    void TearDown() override
    {
        TavPresetManager::sharedInstance().removeAllContainersForTesting();
        QCoreApplication::processEvents();
        TavTimerService::install(nullptr);
    }
    void bind(const QString& slot)
    {
        // The slot's name is set first, so that the button already has it when configureObjectView
        // goes through the host's views.
        button->setPropertyName(slot);
        set->configureObjectView(&host);
    }
    // Clicks the button; in the picker's modal run, acts and then looks at the grid.
    void pick(const std::function<void(QWidget* window, TLGenericPresetViewerCollectionView& grid)>& act)
    {
        // click() returns only when the picker's modal run is over, so the action is queued
        // beforehand and runs inside that nested event loop. Capturing by reference works because
        // pick() is still on the stack then. The act passed in has to end the run itself.
        QTimer::singleShot(0, &host, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            TLGenericPresetViewerCollectionView* grid = gridOf(window);
            ASSERT_NE(grid, nullptr);
            // Reloading and then moving the clock one second gives the grid its cells before act
            // asks for them.
            grid->reloadData();
            clock->advance(1);
            act(window, *grid);
        });
        button->click();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the run has ended";
    }
    static void clickStrip(QWidget* window, const QString& title)
    {
        // The search stops at the click: it may close the window, and the remaining buttons in the
        // list should not be touched after that. A missing title fails the test instead of passing
        // silently.
        for (TLButton* candidate : window->findChildren<TLButton*>())
            if (candidate->text() == title) return candidate->click();
        ADD_FAILURE() << "no " << title.toStdString();
    }

    // Members are built in this order and destroyed in reverse, so the temporary settings are in
    // place before the other members and go last.
    TemporarySettings settings;
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    std::shared_ptr<TavGradientPresetItem> libraryFirst = TavGradientPresetItem::defaultGradient();
    std::shared_ptr<TavGradientPresetItem> librarySecond = TavGradientPresetItem::createWithColor1AndColor2(
        TavColorPresetItem::createWithRedGreenBlue(1, 0, 0), TavColorPresetItem::createWithRedGreenBlue(0, 1, 0));
    // Declared before the set, whose initialiser calls makeSet() on it.
    std::shared_ptr<SlotsOwner> owner = std::make_shared<SlotsOwner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    QWidget host;
    // The host is the Qt parent and deletes the button.
    TLGenericPresetButton* button = new TLGenericPresetButton(&host);
};

// The endings without a pick come first because each needs a slot that is still empty; the pick
// fills it and so goes last.
TEST_F(PresetPickerTest, EndingThePickerWithoutAPickChangesNothingAndAPickStoresACopy)
{
    bind(QStringLiteral("gradient"));
    EXPECT_EQ(button->text(), QStringLiteral("Pick\nItem"));
    EXPECT_TRUE(button->shownImage().isNull());

    // OK belongs here too: with nothing clicked in the grid it stores as little as Cancel does.
    const std::function<void(QWidget*)> endings[] = {
        [](QWidget* window) { clickStrip(window, QStringLiteral("Cancel")); },
        [](QWidget* window) { window->close(); },
        [](QWidget* window) { clickStrip(window, QStringLiteral("OK")); },
    };
    for (const auto& end : endings) {
        pick([&](QWidget* window, TLGenericPresetViewerCollectionView&) { end(window); });
        EXPECT_EQ(owner->gradient, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Pick\nItem"));
    }

    pick([&](QWidget*, TLGenericPresetViewerCollectionView& grid) {
        // Place 1 of section 0 is "Second". The click alone ends the run, with no OK after it.
        ASSERT_NE(grid.itemAtIndexPath({0, 1}), nullptr);
        QTest::mouseClick(grid.itemAtIndexPath({0, 1})->view(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    const auto stored = std::dynamic_pointer_cast<TavGradientPresetItem>(owner->gradient);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, librarySecond) << "a copy";
    EXPECT_EQ(stored->name(), QStringLiteral("Second"));
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->shownImage().sizeInPoints(), QSizeF(60, 60));
    // The stop in the stored gradient moves from 0 to 0.5 while the library's stays at 0. This
    // shows that the colour stops were copied as well, which the differing pointers above cannot
    // tell.
    stored->setPositionInStop(0.5f, stored->colorStops().first());
    EXPECT_FLOAT_EQ(librarySecond->colorStops().first()->position(), 0) << "the library's gradient is untouched";
}

TEST_F(PresetPickerTest, TheGridIsAlwaysSixtyPointCellsOnTheDarkerGrey)
{
    // The colours library prefers its small swatches; the picker keeps its own grid.
    bind(QStringLiteral("colorItem"));
    pick([&](QWidget* window, TLGenericPresetViewerCollectionView& grid) {
        ASSERT_NE(grid.collectionViewLayout(), nullptr);
        EXPECT_EQ(grid.collectionViewLayout()->viewMode(), 1);
        // The fixture put a single colour into this library, so the first place is the red item.
        TLGenericPresetViewerItem* cell = grid.itemAtIndexPath({0, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->backgroundView()->backgroundColor(), color::qColor(color::tavloraDarkerGrayColor()));
        clickStrip(window, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(owner->colorItem, nullptr);
}

TEST_F(PresetPickerTest, OnlyAReplacementOfTheBoundSlotRedrawsTheButton)
{
    bind(QStringLiteral("gradient"));
    // Put an item into the slot behind the button's back: only a redraw shows it.
    owner->gradient = libraryFirst;
    // The item is cast to its base pointer because QVariant stores the exact static type, and a
    // reader asking for the base type would not find a pointer to the derived one. The
    // expectations follow each post directly, so the redraw has to happen within the post.
    const auto post = [&](int change, const QString& key) {
        TavNotificationCenter::defaultCenter()->postNotification(TavNotification(
            TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), change}, {QStringLiteral("key"), key},
                                                {QStringLiteral("presetItem"), QVariant::fromValue(std::static_pointer_cast<TavPresetItem>(libraryFirst))}}));
    };
    // Each of the first two notes misses one condition: the right change with another key, then
    // the right key with another change. Only the third, with change 1 and key "gradient", meets
    // both and makes the title give way to the image.
    post(1, QStringLiteral("pattern"));
    post(0, QStringLiteral("gradient"));
    EXPECT_EQ(button->text(), QStringLiteral("Pick\nItem"));
    post(1, QStringLiteral("gradient"));
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_FALSE(button->shownImage().isNull());
}

}  // namespace presetpickertest
