// The property set.

#include "tests/engine/properties/TavPropertiesTestSupport.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavPropertiesAction.h"
#include "engine/properties/TavUnitProcessor.h"
#include "tests/support/CommaDecimalLocale.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace proptest;

namespace {

// Drives property sets through their public calls and checks two things after each step: the
// stored state, and who was told. Owner acts as the delegate and records the will/did calls in
// order, while ValueChangeCounter listens on the default notification centre for posts from any
// property. Tests that measure this traffic clear the call list or build the counter after their
// setup, so that the setup is not counted. The shared document controller and the remembered
// values outlive a single set, so the tests that use them must clean up or use keys of their own.
struct FakeDocuments : TavDocumentControllerInterface {
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center;
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

void addResolution(const std::shared_ptr<TavProperties>& set, float ppi)
{
    auto r = TavProperty::property();
    r->setMaximumValue(10000);
    r->setConversionFactor(1);
    // The maximum has to be raised first. A new property ranges from 0 to 1 and setValue clamps,
    // so 150 would otherwise be stored as 1.
    r->setValue(ppi);
    set->addPropertyWithKey(r, "resolution");
}

}  // namespace

// Rounding happens in shown units. With factor 100 and no decimals, 0.123456 becomes 12.3456, then
// 12, and is stored as 0.12.
TEST(TavProperties, SetFloatRoundsToTheShownDecimals)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity(), "opacity");
    EXPECT_TRUE(set->setFloatForKey(0.123456f, "opacity"));
    EXPECT_FLOAT_EQ(set->floatForKey("opacity"), 0.12f);
    auto p = set->propertyForKey("opacity");
    // Plants an image so that the next call has something to drop. 0.1249 shows as 12.49 and
    // rounds to the 12 already stored, so the call returns false, yet the image still goes.
    p->setControlImage(QImage(2, 2, QImage::Format_RGBA8888));
    EXPECT_FALSE(set->setFloatForKey(0.1249f, "opacity"));
    EXPECT_TRUE(p->controlImage().isNull());
    // Still one of each after two set calls: the second one, which changed nothing, did not reach
    // the delegate.
    EXPECT_EQ(owner->count("did", "opacity"), 1);
    EXPECT_EQ(owner->count("will", "opacity"), 1);
}

// The two switches are independent. One silences the set's calls to its delegate, the other
// silences the posts its properties make.
TEST(TavProperties, BlockedDelegateStillPostsAndBlockedNotificationsStillTellTheDelegate)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity(), "opacity");
    ValueChangeCounter counter;
    set->disableDelegate();
    set->setFloatForKey(0.3f, "opacity");
    EXPECT_EQ(counter.count(), 1);
    EXPECT_TRUE(owner->calls.empty());
    set->enableDelegate();
    set->disableNotifications();
    set->setFloatForKey(0.4f, "opacity");
    // The counter is a running total, so an unchanged 1 means that the second set posted nothing.
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(owner->count("did", "opacity"), 1);
    // Posts are already off and the delegate is on here, so the combined call has to leave both
    // off whatever state each was in.
    set->disableDelegateAndNotifications();
    EXPECT_FALSE(set->areNotificationsEnabled());
    EXPECT_FALSE(set->isDelegateEnabled());
    set->enableDelegateAndNotifications();
    EXPECT_TRUE(set->areNotificationsEnabled());
    EXPECT_TRUE(set->isDelegateEnabled());
}

// The three-key setter is meant for values that belong together, such as colour components: one
// edit gives one will/did pair and one post, however many of the three values differ.
TEST(TavProperties, ThreeValueChangeIsReportedOnceThroughTheFirstKeyThatChanges)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    for (const char* key : {"r", "g", "b"}) set->addPropertyWithKey(opacity(key), key);
    set->setFloatForKey(0.1f, "r");
    set->setFloatForKey(0.2f, "g");
    set->setFloatForKey(0.3f, "b");
    // Drops the calls made by the three single sets, since the comparisons below expect the exact
    // list.
    owner->calls.clear();
    ValueChangeCounter counter;

    // r and g already hold 0.1 and 0.2, so b, going from 0.3 to 0.9, is the first key that changes
    // and the one reported.
    set->setFloat1Float2Float3ForKey1ForKey2ForKey3(0.1f, 0.2f, 0.9f, "r", "g", "b");
    EXPECT_EQ(owner->calls, (std::vector<std::pair<QString, QString>>{{"will", "b"}, {"did", "b"}}));
    EXPECT_EQ(counter.count(), 1);
    EXPECT_FLOAT_EQ(set->floatForKey("b"), 0.9f);
    // The state kept while the three values are written must be back at 0 afterwards, or later
    // single sets would not start from the idle state.
    EXPECT_EQ(set->multiFloatChangeState(), 0);

    // All three differ: the delegate hears of key1 only, and only key1's property posts.
    owner->calls.clear();
    set->setFloat1Float2Float3ForKey1ForKey2ForKey3(0.5f, 0.6f, 0.7f, "r", "g", "b");
    EXPECT_EQ(owner->calls, (std::vector<std::pair<QString, QString>>{{"will", "r"}, {"did", "r"}}));
    EXPECT_EQ(counter.count(), 2);
    // The total rose by one and the last sender is r, so g and b were stored without posts of
    // their own. An observer of g alone hears nothing here.
    EXPECT_EQ(counter.senders.back(), set->propertyForKey("r"));
    EXPECT_FLOAT_EQ(set->floatForKey("g"), 0.6f);
    EXPECT_FLOAT_EQ(set->floatForKey("b"), 0.7f);

    // Only the second differs.
    owner->calls.clear();
    set->setFloat1Float2Float3ForKey1ForKey2ForKey3(0.5f, 0.1f, 0.7f, "r", "g", "b");
    EXPECT_EQ(owner->calls, (std::vector<std::pair<QString, QString>>{{"will", "g"}, {"did", "g"}}));
}

// Between setMultiChange(true) and setMultiChange(false) the delegate hears of no individual key.
// It gets one pair with a null key, which Owner records as "<nil>". Posts are not batched: three
// properties change and three posts arrive.
TEST(TavProperties, MultiChangeIsOneBatchForTheDelegate)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    for (const char* key : {"a", "b", "c"}) set->addPropertyWithKey(opacity(key), key);
    ValueChangeCounter counter;
    set->setMultiChange(true);
    set->setFloatForKey(0.1f, "a");
    set->setFloatForKey(0.2f, "b");
    set->setFloatForKey(0.3f, "c");
    // Closing the batch must come before the comparison, which expects the did call as well as the
    // will call.
    set->setMultiChange(false);
    EXPECT_EQ(owner->calls, (std::vector<std::pair<QString, QString>>{{"will", "<nil>"}, {"did", "<nil>"}}));
    EXPECT_EQ(counter.count(), 3);
}

TEST(TavProperties, DictionaryValues)
{
    auto set = TavProperties::properties();
    set->addPropertyWithKey(opacity(), "opacity");
    auto hidden = opacity("Hidden");
    // The save flag governs dictionaryValue(), which leaves this property out.
    // dictionaryValueForKeys() returns it all the same, because it is asked for by name.
    hidden->setSave(false);
    set->addPropertyWithKey(hidden, "hidden");
    set->setFloatForKey(0.12f, "opacity");
    set->setFloatForKey(0.5f, "hidden");

    const QVariantMap saved = set->dictionaryValue();
    EXPECT_EQ(saved.keys(), QStringList{"opacity"});
    EXPECT_FLOAT_EQ(saved.value("opacity").toFloat(), 0.12f);
    // Numbers keep the float's shortest decimal form, so JSON shows 0.12.
    EXPECT_EQ(QJsonDocument(QJsonObject::fromVariantMap(saved)).toJson(QJsonDocument::Compact), QByteArray(R"({"opacity":0.12})"));

    const QVariantMap listed = set->dictionaryValueForKeys({"opacity", "hidden", "missing"});
    EXPECT_FLOAT_EQ(listed.value("hidden").toFloat(), 0.5f);
    EXPECT_EQ(listed.value("missing").toFloat(), 0.0f);
    // Three entries for three requested keys: an unknown key is not skipped but gets an entry that
    // reads as 0.
    EXPECT_EQ(listed.size(), 3);
}

TEST(TavProperties, DictionaryValuesKeepFractionsInACommaDecimalLocale)
{
    // Has to be in force before the first value is converted and stay alive to the end of the
    // test, as the loop and the JSON check both depend on it.
    CommaDecimalLocale comma;
    ASSERT_TRUE(comma.active());
    // Without this precondition the test could pass on a system where the locale had not taken
    // effect, and would prove nothing.
    ASSERT_EQ(std::strtod("0.5", nullptr), 0.0);  // the locale really reads a point as the end

    auto set = TavProperties::properties();
    set->addPropertyWithKey(opacity(), "opacity");
    // Each value lies below 1, so a conversion through text that stopped at the point would return
    // 0 and fail the comparison.
    for (float value : {0.5f, 0.12f, 0.37f}) {
        set->setFloatForKey(value, "opacity");
        const QVariantMap saved = set->dictionaryValue();
        EXPECT_FLOAT_EQ(saved.value("opacity").toFloat(), value);
    }
    set->setFloatForKey(0.25f, "opacity");
    EXPECT_EQ(QJsonDocument(QJsonObject::fromVariantMap(set->dictionaryValue())).toJson(QJsonDocument::Compact),
              QByteArray(R"({"opacity":0.25})"));
}

// A key that is not in the set is harmless to read and to write: getters give 0 or false, and
// setters, stepping and undo calls return without telling anyone.
TEST(TavProperties, UnknownKeysReadAsZeroAndChangeNothing)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity(), "opacity");
    ValueChangeCounter counter;
    EXPECT_EQ(set->floatForKey("nope"), 0.0f);
    EXPECT_EQ(set->integerForKey("nope"), 0);
    EXPECT_FALSE(set->boolForKey("nope"));
    EXPECT_EQ(set->integerPixelsForKey("nope"), 0);
    EXPECT_FALSE(set->setFloatForKey(0.5f, "nope"));
    set->setIntegerForKey(1, "nope");
    set->setBoolForKey(true, "nope");
    set->setTempValueForKey(0.5f, "nope");
    set->incrementForKey("nope");
    set->decrementForKey("nope");
    // All three keys are unknown here, so there is no first changed key to report.
    set->setFloat1Float2Float3ForKey1ForKey2ForKey3(1, 2, 3, "x", "y", "z");
    set->setDisplayUnitForKey(2, "nope");
    set->addUndoWithKey("nope");
    set->quietlyRestoreOldValueForKey("nope");
    // Checks the whole run of calls above at once: a single post or delegate call from any of them
    // fails here.
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_FALSE(set->hasPropertyForKey("nope"));
    EXPECT_EQ(set->propertyForKey("nope"), nullptr);
    // Only updateValueForKey still tells the delegate of the key.
    set->updateValueForKey("nope");
    // The delegate is told before and after without a lookup deciding it, while the post needs a
    // property to send it, so the counter stays at 0.
    EXPECT_EQ(owner->calls, (std::vector<std::pair<QString, QString>>{{"will", "nope"}, {"did", "nope"}}));
    EXPECT_EQ(counter.count(), 0);
}

TEST(TavProperties, PixelPerInch)
{
    // A controller left behind by another test would supply its own resolution and hide the
    // fallback of 72, so the test stops at once if there is one.
    ASSERT_EQ(TavDocumentControllerInterface::sharedDocumentController(), nullptr);
    auto set = TavProperties::properties();
    EXPECT_FLOAT_EQ(set->pixelPerInch(), 72);

    // The active image's resolution.
    auto documents = std::make_shared<FakeDocuments>();
    documents->image = TavImage3::createWithSize({100, 100});
    addResolution(documents->image->properties(), 150);
    TavDocumentControllerInterface::setSharedDocumentController(documents);
    EXPECT_FLOAT_EQ(set->pixelPerInch(), 150);

    // The set's image wins over the active one, and the set's own property over both.
    auto image = TavImage3::createWithSize({10, 10});
    addResolution(image->properties(), 300);
    // From here three sources compete, and the values 150, 300 and 96 differ so that each result
    // shows which one was used. The order is the set's own "resolution" property, the set's image,
    // the active image, then 72.
    set->setImage(image);
    EXPECT_FLOAT_EQ(set->pixelPerInch(), 300);
    addResolution(set, 96);
    EXPECT_FLOAT_EQ(set->pixelPerInch(), 96);
    // The controller is shared by the whole process. The checks above are EXPECTs, so this line is
    // reached even when one fails, and later tests find no controller again.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}

TEST(TavProperties, LengthsConvertFromTheShownUnit)
{
    auto set = TavProperties::properties();
    // Fixes the scale for the conversions below: at 72 pixels per inch, 2 inches are 144 pixels.
    addResolution(set, 72);
    auto p = TavProperty::property();
    p->setUnitProcessor(TavUnitProcessor::createWithType(1));
    p->setConversionFactor(1);
    // The limit applies to the converted pixel value, so it has to leave room for 144. The initial
    // maximum of 1 would cut it off.
    p->setMaximumValue(5000);
    p->setDefaultUnit(TavUnitPixels);
    p->setDisplayUnit(TavUnitPixels);
    set->addPropertyWithKey(p, "size");

    // The current unit says what unit the next incoming number is in. It does not convert the
    // value already stored.
    set->setCurrentUnitForKey(TavUnitInches, "size");
    EXPECT_TRUE(set->setFloatForKey(2, "size"));  // 2 in -> 144 px
    EXPECT_FLOAT_EQ(set->floatForKey("size"), 144);
    // Setting the value used up the inches: the current unit is back to pixels, so a further
    // number in inches needs setCurrentUnitForKey again.
    EXPECT_EQ(p->currentUnit(), TavUnitPixels);
    EXPECT_EQ(set->integerPixelsForKey("size"), 144);
    EXPECT_FLOAT_EQ(set->floatPixelsWithoutLimitForKey("size"), 144);

    set->setDisplayUnitForKey(TavUnitCentimeters, "size");
    set->setDefaultUnitForKey(TavUnitPixels, "size");
    EXPECT_EQ(p->displayUnit(), TavUnitCentimeters);
}

TEST(TavProperties, TypedGettersAndSetters)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    auto p = TavProperty::property();
    p->setMinimumValue(-1000);
    p->setMaximumValue(1000);
    p->setConversionFactor(1);
    set->addPropertyWithKey(p, "n");

    set->setFloatForKey(-7.6f, "n");
    EXPECT_EQ(set->integerForKey("n"), -8);  // rounded to 0 decimals on the way in
    // setValue on the property skips the rounding to shown decimals that setFloatForKey does, so
    // -7.6 is kept and the integer getter has a fraction to cut.
    p->setValue(-7.6f);
    EXPECT_EQ(set->integerForKey("n"), -7);  // truncated toward zero
    p->setValue(256);
    EXPECT_FALSE(set->boolForKey("n")) << "the low byte of 256 is 0";
    p->setValue(3);
    EXPECT_TRUE(set->boolForKey("n"));

    owner->calls.clear();
    // The value is already 3, so an equal write stays silent. This is what keeps the later counts
    // at 1 and 2.
    set->setIntegerForKey(3, "n");
    EXPECT_TRUE(owner->calls.empty());
    set->setIntegerForKey(5000, "n");  // clamps to 1000
    EXPECT_FLOAT_EQ(set->floatForKey("n"), 1000);
    EXPECT_EQ(owner->count("did", "n"), 1);
    // A bool is set by comparing it with how the number reads as a bool. The low byte of 1000 is
    // 232, not 0, so it already reads as true and is not overwritten with 1.
    set->setBoolForKey(true, "n");  // 1000 is already true
    EXPECT_EQ(owner->count("did", "n"), 1);
    set->setBoolForKey(false, "n");
    EXPECT_FLOAT_EQ(set->floatForKey("n"), 0);
    EXPECT_EQ(owner->count("did", "n"), 2);
}

TEST(TavProperties, TemporaryValueAndStepping)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity(), "o");
    ValueChangeCounter counter;
    // A temporary value is rounded like a normal one, 45.6 to 46, and is announced to the
    // delegate. It makes no post, as the counter check below shows.
    set->setTempValueForKey(0.456f, "o");
    auto p = set->propertyForKey("o");
    EXPECT_FLOAT_EQ(p->tempValue(), 0.46f);
    EXPECT_EQ(owner->count("did", "o"), 1);
    set->setTempValueForKey(0.46f, "o");  // no change
    EXPECT_EQ(owner->count("did", "o"), 1);
    EXPECT_EQ(counter.count(), 0);

    set->setFloatForKey(0.5f, "o");
    // One step is 0.01, which is one whole number as shown with factor 100.
    set->incrementForKey("o");
    EXPECT_NEAR(set->floatForKey("o"), 0.51f, 1e-6);
    set->decrementForKey("o");
    EXPECT_NEAR(set->floatForKey("o"), 0.5f, 1e-6);
    set->setFloatForKey(1, "o");
    // Taken after the set to 1, so the check below sees just the increment at the maximum.
    const int before = owner->count("did", "o");
    set->incrementForKey("o");  // at the maximum: nothing
    EXPECT_EQ(owner->count("did", "o"), before);
    // Stepping posts even while the set's notifications are off.
    set->disableNotifications();
    // Taken after the switch is turned off. The decrement from 1 to 0.99 must still add one post,
    // because the property itself makes it.
    const int posted = counter.count();
    set->decrementForKey("o");
    EXPECT_EQ(counter.count(), posted + 1);
}

TEST(TavProperties, CurrentValueEqualsValueAndUpdateValue)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity(), "o");
    set->setFloatForKey(0.12f, "o");
    // The argument is rounded before the comparison: 0.1249 shows as 12 and matches the stored
    // 0.12, while 0.13 shows as 13 and does not.
    EXPECT_TRUE(set->currentValueEqualsValueForKey(0.1249f, "o"));
    EXPECT_FALSE(set->currentValueEqualsValueForKey(0.13f, "o"));
    ValueChangeCounter counter;
    owner->calls.clear();
    // Announces the value without changing it: a will/did pair and one post, even though nothing
    // differs.
    set->updateValueForKey("o");
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(owner->calls.size(), 2u);
    set->disableNotifications();
    // Unlike stepping, this call respects the set's notification switch, so the total stays at 1.
    set->updateValueForKey("o");
    EXPECT_EQ(counter.count(), 1);
}

TEST(TavProperties, UpdateValuesFromADictionary)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    set->addPropertyWithKey(opacity("A"), "a");
    set->addPropertyWithKey(opacity("B"), "b");
    auto unsaved = opacity("C");
    unsaved->setSave(false);
    set->addPropertyWithKey(unsaved, "c");
    // Gives b a value other than 0, so that text wrongly read as the number 0 would show up as a
    // change.
    set->setFloatForKey(0.2f, "b");

    // One entry of each kind: a usable number, a property that is not saved, a key the set does
    // not have, and text in place of a number. Just the first may have an effect.
    set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"a", 0.5}, {"c", 0.7}, {"zzz", 1}, {"b", "text"}}, false, QString(), false);
    EXPECT_FLOAT_EQ(set->floatForKey("a"), 0.5f);
    EXPECT_FLOAT_EQ(set->floatForKey("b"), 0.2f);  // missing as a number: unchanged
    EXPECT_FLOAT_EQ(set->floatForKey("c"), 0.0f);  // not saved: ignored

    // Quiet: neither the delegate nor observers hear, and the flags come back as they were.
    owner->calls.clear();
    ValueChangeCounter counter;
    set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"a", 0.9}}, false, QString(), true);
    EXPECT_FLOAT_EQ(set->floatForKey("a"), 0.9f);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(counter.count(), 0);
    // Quiet works by switching both channels off for the duration. If they were not restored, the
    // set would stay silent from then on.
    EXPECT_TRUE(set->areNotificationsEnabled());
    EXPECT_TRUE(set->isDelegateEnabled());
}

TEST(TavProperties, ObjectSlots)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    // The slots were registered by makeSet(). The set keeps their names and rules, while the
    // objects live in the owner and are reached through its accessors.
    EXPECT_TRUE(set->hasObjectNamed("brush"));
    EXPECT_FALSE(set->hasObjectNamed("pattern"));
    EXPECT_FALSE(set->objectAllowsNil("brush"));
    EXPECT_TRUE(set->objectAllowsNil("colorItem"));
    // An unknown name gives the same answer as a slot that refuses null, so hasObjectNamed is
    // needed to tell them apart.
    EXPECT_FALSE(set->objectAllowsNil("unknown"));
    EXPECT_EQ(set->objectDictForObjectNamed("brush").value("defaultObjectName").toString(), "defaultBrush");
    EXPECT_FALSE(set->objectDictForObjectNamed("colorItem").contains("defaultObjectName"));

    EXPECT_EQ(set->objectNamed("brush"), nullptr);
    set->setObjectWithName(std::make_shared<Item>(5), "brush");
    EXPECT_EQ(numberOf(set->objectNamed("brush")), 5);
    set->setObjectWithName(std::make_shared<Item>(6), "unknownSlot");  // ignored
    EXPECT_EQ(set->objectNamed("unknownSlot"), nullptr);

    // objectsDictionaryValue: independent copies of the slot objects that are set.
    const TavObjectsDictionary objects = set->objectsDictionaryValue();
    // colorItem is null at this point and is therefore left out, not stored as a null entry.
    EXPECT_EQ(objects.keys(), QStringList{"brush"});
    // Comparing pointers shows that the entry is a copy, so a later edit to the owner's brush
    // cannot alter a dictionary taken earlier.
    EXPECT_NE(objects.value("brush"), owner->brush);
    EXPECT_EQ(numberOf(objects.value("brush")), 5);

    // A slot the dictionary lacks gets null through its setter.
    const int calls = owner->brushSetterCalls;
    // The dictionary is treated as the full state of the slots. brush is missing from it, so its
    // setter is called with null, even though that slot was registered as not allowing null.
    set->updateObjectsFromDictionaryAddUndoUndoTitleQuiet({{"colorItem", std::make_shared<Item>(9)}}, false, QString(), false);
    EXPECT_EQ(owner->brushSetterCalls, calls + 1);
    EXPECT_EQ(owner->brush, nullptr);
    EXPECT_EQ(numberOf(owner->colorItem), 9);

    // Reset: a copy of the default object; slots without a default keep theirs.
    set->resetAllObjectsToDefaultWithQuiet(false);
    EXPECT_EQ(numberOf(owner->brush), 100);
    // The brush must not be the default object itself, or editing the brush would change what the
    // next reset gives.
    EXPECT_NE(owner->brush, owner->defaultBrush);
    EXPECT_EQ(numberOf(owner->colorItem), 9);
}

TEST(TavProperties, PresetContainerForObjectName)
{
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    EXPECT_EQ(TavProperties::presetContainerForObjectName("persColor1"), manager.colorsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("gridColor2"), manager.colorsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("brush"), nullptr);
    EXPECT_EQ(TavProperties::presetContainerForObjectName("pattern"), manager.patternsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("patternItem"), manager.patternsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("gradientItem"), manager.gradientsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("imageItem"), manager.imagesContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("colorItem"), manager.colorsContainer());
    // The name contains both "gradient" and "Colors", and the colour test decides it.
    EXPECT_EQ(TavProperties::presetContainerForObjectName("gradientColors"), manager.colorsContainer());
    EXPECT_EQ(TavProperties::presetContainerForObjectName("patterns"), nullptr);  // whole names, except the colour test
    // Rules out that the colour comparisons above passed merely because both sides were null.
    EXPECT_NE(manager.colorsContainer(), nullptr);
}

TEST(TavProperties, Actions)
{
    struct Tool {
        int resets = 0;
        void reset() { ++resets; }
    };
    auto tool = std::make_shared<Tool>();
    auto set = TavProperties::properties();
    // The set stores the target together with a member function to call on it, and the action
    // found by name later runs that pair.
    set->addActionTarget("reset", tool, &Tool::reset);
    EXPECT_TRUE(set->hasActionNamed("reset"));
    EXPECT_FALSE(set->hasActionNamed("other"));
    auto action = set->propActionForActionName("reset");
    // The lines below use the pointer, so a missing action has to end the test here.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionName(), "reset");
    EXPECT_TRUE(action->perform());
    EXPECT_EQ(tool->resets, 1);
    // Releases the last strong reference in the test. An action that kept the tool alive would
    // still succeed in the next line, so this shows that the target is held weakly.
    tool.reset();
    EXPECT_FALSE(action->perform());  // the target has gone: nothing is called
}

TEST(TavProperties, ValueMemoryRecallsQuietlyForTheNextOwnerOfTheSameClass)
{
    auto first = std::make_shared<Owner>();
    auto set1 = first->makeSet();
    // Remembered values last beyond the set that stored them. A key used in no other test here
    // keeps 0.37 from turning up in their sets, which have delegates of the same class.
    set1->addPropertyWithKey(opacity(), "remembered");
    set1->setFloatForKey(0.37f, "remembered");
    set1->setObjectWithName(std::make_shared<Item>(12), "brush");
    set1->rememberAllValues();
    set1->rememberObjectForName("brush");
    set1->rememberObjectForName("colorItem");  // null: nothing remembered
    // The memory key has a prefix, then "##", then the property key. Everything after the first
    // separator must be the property key unchanged.
    EXPECT_EQ(set1->rememberKeyForPropertyKey("remembered").section("##", 1), "remembered");

    auto second = std::make_shared<Owner>();
    auto set2 = second->makeSet();
    // Has to exist before the property is added, because adding is the moment at which the
    // remembered value is put back.
    ValueChangeCounter counter;
    set2->addPropertyWithKey(opacity(), "remembered");
    EXPECT_FLOAT_EQ(set2->floatForKey("remembered"), 0.37f);
    EXPECT_EQ(counter.count(), 0);
    EXPECT_TRUE(second->calls.empty());
    // Objects do not come back by themselves as values do. Each slot has to be recalled by name,
    // and the result goes through the owner's setter.
    set2->recallObjectForName("brush");
    EXPECT_EQ(numberOf(second->brush), 12);

    // A set without a delegate neither remembers nor recalls.
    auto orphan = TavProperties::properties();
    // The same key is used while 0.37 is still remembered, so the 0 below shows that the missing
    // delegate is what prevents the recall.
    orphan->addPropertyWithKey(opacity(), "remembered");
    EXPECT_FLOAT_EQ(orphan->floatForKey("remembered"), 0);
}

TEST(TavProperties, UpdateValuesFromAnotherSet)
{
    auto owner = std::make_shared<Owner>();
    auto target = owner->makeSet();
    target->addPropertyWithKey(level("L"), "level");
    target->addPropertyWithKey(level("M"), "onlyHere");
    auto source = TavProperties::properties();
    auto sourceLevel = level("L");
    // Raised before the value, or the source itself would hold 100 instead of 150.
    sourceLevel->setMaximumValue(200);
    sourceLevel->setValue(150);
    source->addPropertyWithKey(sourceLevel, "level");

    // Created after the source is filled, because setting 150 there posts too and the counter
    // listens to every property.
    ValueChangeCounter counter;
    target->updateValuesFromPropertiesQuiet(*source, false);
    EXPECT_FLOAT_EQ(target->floatForKey("level"), 100);  // value first, clamped to the old maximum
    EXPECT_FLOAT_EQ(target->propertyForKey("level")->maximumValue(), 200);
    // Even when not quiet, this update tells observers and not the delegate.
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(counter.count(), 1);
    // The maximum is 200 by now, so the same call brings 150 across in full. A single pass is not
    // enough when the source has the wider range.
    target->updateValuesFromPropertiesQuiet(*source, true);
    EXPECT_FLOAT_EQ(target->floatForKey("level"), 150);
    EXPECT_EQ(counter.count(), 1);
}

TEST(TavProperties, ResetToDefaults)
{
    auto owner = std::make_shared<Owner>();
    auto set = owner->makeSet();
    auto a = opacity("A");
    a->setDefaultValue(0.25f);
    set->addPropertyWithKey(a, "a");
    auto b = opacity("B");
    b->setDefaultValue(0.75f);
    set->addPropertyWithKey(b, "b");
    // Setting a default also moves the value to it, so both values are first taken away from their
    // defaults. Otherwise the resets would have nothing to do.
    set->setFloatForKey(0.9f, "a");
    set->setFloatForKey(0.1f, "b");
    set->resetValueToDefaultForKeyQuite("a", false);
    EXPECT_FLOAT_EQ(set->floatForKey("a"), 0.25f);
    EXPECT_FLOAT_EQ(set->floatForKey("b"), 0.1f);
    set->setFloatForKey(0.9f, "a");
    owner->calls.clear();
    set->resetAllToDefaultWithQuiet(true);
    EXPECT_FLOAT_EQ(set->floatForKey("a"), 0.25f);
    EXPECT_FLOAT_EQ(set->floatForKey("b"), 0.75f);
    EXPECT_TRUE(owner->calls.empty());
    // The full reset covers the object slots too: brush was null and now holds a copy of the
    // default item, number 100.
    EXPECT_EQ(numberOf(owner->brush), 100);
}

TEST(TavProperties, EqualityDescriptionAndIdentity)
{
    auto a = TavProperties::properties();
    auto b = TavProperties::properties();
    a->addPropertyWithKey(opacity(), "o");
    b->addPropertyWithKey(opacity(), "o");
    b->addPropertyWithKey(opacity("Extra"), "extra");
    // The comparison walks the keys of the left-hand set, so it is not symmetric: a finds its one
    // key in b, while b looks for "extra" in a and fails.
    EXPECT_TRUE(a->isEqual(*b));   // keys only the other has are ignored
    EXPECT_FALSE(b->isEqual(*a));
    b->setFloatForKey(0.5f, "o");
    EXPECT_FALSE(a->isEqual(*b));
    EXPECT_TRUE(a->containsProperty(a->propertyForKey("o")));
    EXPECT_FALSE(a->containsProperty(b->propertyForKey("o")));
    EXPECT_TRUE(a->description().contains("o = <TavProperty"));
    EXPECT_NE(a->identifier(), b->identifier());
    EXPECT_EQ(a->identifier().size(), 36);
    // Adding under an existing key replaces the property and keeps the key's place.
    auto replacement = opacity("New");
    a->addPropertyWithKey(replacement, "o");
    EXPECT_EQ(a->propertyForKey("o"), replacement);
    EXPECT_EQ(a->allKeys(), QStringList{"o"});
    EXPECT_EQ(replacement->propertiesKey(), "o");
    // Adding also writes the key and the owning set into the property. The property relies on this
    // link to reach its set.
    EXPECT_EQ(replacement->properties(), a);
}
