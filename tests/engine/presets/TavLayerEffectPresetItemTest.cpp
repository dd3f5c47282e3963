// The least layer-effects library item: registered by name, holding one detached stack that its
// copies and its dictionary form carry, and the library's clipboard and default item as the
// document reaches them.

#include "engine/image/TavImageEffectsLibrary.h"
#include "engine/layers/TavEffects.h"
#include "engine/presets/TavLayerEffectPresetItem.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// Angles are read back at the two decimals of their degrees: 0 comes back as it was written.
const QVariantMap kItemShadow{{"dropShadow", QVariantMap{{"used", true}, {"properties", QVariantMap{{"enabled", 1}, {"distance", 7}, {"angle", 0}}}}}};

// Follows a stack of effects from a single item, through its copy and its dictionary form, to the
// container that TavPresetManager shares between all users. Stacks are compared in two ways: by
// pointer to show that they are separate objects, and by dictionaryValue() to show that their
// content is the same. The manager outlives each test, so the clipboard test empties it before and
// after its work, while the notification test simply asks it for the container again.
TEST(TavLayerEffectPresetItem, IsTheLibrarysRegisteredItemAndCarriesItsStack)
{
    ASSERT_TRUE(TavPresetItemClass::classNamed(QStringLiteral("TavLayerEffectPresetItem")));
    EXPECT_EQ(TavPresetManager::sharedInstance().layerEffectsPresetContainer()->itemClass().name(), "TavLayerEffectPresetItem");

    const auto stack = TavEffects::createWithDictionaryMerger(kItemShadow, nullptr);
    const auto item = TavLayerEffectPresetItem::createWithEffects(*stack);
    EXPECT_NE(item->effects(), stack) << "the item holds its own copy";
    EXPECT_EQ(item->effects()->dictionaryValue(), stack->dictionaryValue());

    const auto copied = std::static_pointer_cast<TavLayerEffectPresetItem>(item->copy());
    // The copy needs a stack of its own; with a shared one, an edit to the copy would change the
    // original item too.
    EXPECT_NE(copied->effects(), item->effects());
    EXPECT_EQ(copied->effects()->dictionaryValue(), stack->dictionaryValue());

    // A full round trip: what the item writes must be enough to rebuild an equal stack.
    const auto read = TavPresetItem::createWithDictionary<TavLayerEffectPresetItem>(item->dictionaryValue());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->effects()->dictionaryValue(), stack->dictionaryValue());
}

TEST(TavLayerEffectPresetItem, TheDocumentReachesTheLibrarysClipboardAndDefault)
{
    // Drops whatever earlier tests left in the shared manager, since the three checks for an empty
    // clipboard and no default depend on it.
    TavPresetManager::sharedInstance().removeAllContainersForTesting();
    const auto& library = TavImageEffectsLibrary::shared();
    ASSERT_TRUE(library);
    EXPECT_FALSE(library->clipboardContainsItems());
    EXPECT_FALSE(library->firstClipboardEffects());
    EXPECT_FALSE(TavEffects::defaultItem());

    const auto stack = TavEffects::createWithDictionaryMerger(kItemShadow, nullptr);
    library->copyEffectsToClipboard(*stack);
    ASSERT_TRUE(library->clipboardContainsItems());
    EXPECT_EQ(library->firstClipboardEffects()->dictionaryValue(), stack->dictionaryValue());
    // The default is set through the library but read back through a static method of TavEffects,
    // so both must reach the same stored item.
    library->useEffectsAsDefault(*stack);
    ASSERT_TRUE(TavEffects::defaultItem());
    EXPECT_EQ(TavEffects::defaultItem()->dictionaryValue(), stack->dictionaryValue());

    // A second copy replaces the first.
    const auto empty = TavEffects::createWithMerger(nullptr);
    library->copyEffectsToClipboard(*empty);
    const auto& clipboard = TavPresetManager::sharedInstance().layerEffectsPresetContainer()->itemsInClipboard();
    // The size matters as well as the first entry: a copy placed in front of the old one would
    // pass the next check but leave two.
    ASSERT_EQ(clipboard.size(), 1);
    EXPECT_EQ(library->firstClipboardEffects()->dictionaryValue(), empty->dictionaryValue());

    // Neither survives a restart.
    TavPresetManager::sharedInstance().removeAllContainersForTesting();
    // The same library reference is asked again after the containers are gone, so its answers have
    // to come from the manager's present container and not from anything it kept.
    EXPECT_FALSE(library->clipboardContainsItems());
    EXPECT_FALSE(TavEffects::defaultItem());
}

TEST(TavLayerEffectPresetItem, GroupChangesAnnounceTheLibrary)
{
    const auto effects = TavPresetManager::sharedInstance().layerEffectsPresetContainer();
    // Built from the container's own group and item classes, with a null URL and without being
    // added to the container by this test.
    const auto group = effects->groupClass().createEmptyWithURLWithItemClass(QString(), effects->itemClass());
    // The integer's value is never used; the object only gives the observer an identity to
    // register and remove.
    const auto observer = std::make_shared<int>(0);
    // Starts as null, so the final comparison also fails when no notification arrives.
    std::shared_ptr<TavPresetContainer> sender;
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(observer), [&sender](const TavNotification& n) { sender = n.object<TavPresetContainer>(); }, TavPresetGroupChangedNotification);
    group->addItem(TavLayerEffectPresetItem::createWithEffects(*TavEffects::createWithMerger(nullptr)));
    // The handler writes to the local sender by reference. Left registered, it would write to a
    // dead variable at the next group change.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(observer));
    // The change is made on the group, but the notification must name the library's container as
    // its object, the very same instance.
    EXPECT_EQ(sender, effects);
}

}  // namespace
