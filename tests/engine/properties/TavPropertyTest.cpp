// A property's value, range, stepping, display and notifications.

#include "engine/properties/TavCurvature.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavNotificationCenter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts the notifications a property posts on the default centre.
struct Listener {
    int valueChanged = 0;
    int maximumChanged = 0;
    // Identifies this listener to the centre. Both registrations use the same token, so one
    // removal ends both.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    // Passing the property as the object limits the counts to its own posts, so other properties
    // alive at the same time do not disturb them.
    explicit Listener(const std::shared_ptr<TavProperty>& property)
    {
        auto center = TavNotificationCenter::defaultCenter();
        center->addObserverSelectorNameObject(TavObjectRef(token), [this](const TavNotification&) { ++valueChanged; },
                                              TavPropertyValueChangedNotification, TavObjectRef(property));
        center->addObserverSelectorNameObject(TavObjectRef(token), [this](const TavNotification&) { ++maximumChanged; },
                                              TavPropertyMaximumValueChangedNotification, TavObjectRef(property));
    }
    // The handlers hold a raw pointer to this listener, so they must be removed before it goes
    // away, or a later post would write to freed memory.
    ~Listener() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
};

QImage someImage()
{
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    return image;
}

// Plays the delegate that draws control images on request. It hands the picture over through
// setControlImage instead of returning it, and counts the requests so that a test can tell a
// cached image from a rebuilt one.
struct ImageDelegate : TavPropertiesDelegate {
    std::weak_ptr<TavProperty> property;
    int rebuilt = 0;
    void propertyChanged(const QString&) override {}
    void updateControlImages() override
    {
        ++rebuilt;
        if (auto p = property.lock()) p->setControlImage(someImage());
    }
};

// A length: unit processor type 1, factor 1, stored in px.
std::shared_ptr<TavProperty> lengthProperty()
{
    auto p = TavProperty::property();
    p->setUnitProcessor(TavUnitProcessor::createWithType(1));
    p->setConversionFactor(1);
    // Leaves room for lengths in pixels. With the initial maximum of 1, a value such as 12.345
    // would be clamped.
    p->setMaximumValue(10000);
    p->setDefaultUnit(TavUnitPixels);
    p->setDisplayUnit(TavUnitPixels);
    return p;
}

}  // namespace

TEST(TavProperty, InitialState)
{
    auto p = TavProperty::property();
    EXPECT_FLOAT_EQ(p->minimumValue(), 0);
    EXPECT_FLOAT_EQ(p->maximumValue(), 1);
    EXPECT_FLOAT_EQ(p->conversionFactor(), 100);
    EXPECT_TRUE(p->save());
    EXPECT_FLOAT_EQ(p->incrementStep(), 0.01f);
    EXPECT_EQ(p->pxUnitDecimalPlaces(), 0);
    EXPECT_EQ(p->otherUnitsDecimalPlaces(), 2);
    EXPECT_EQ(p->curvature(), nullptr);
    EXPECT_EQ(p->unitType(), 0);
    EXPECT_EQ(p->defaultUnit(), TavUnitNone);
    EXPECT_EQ(p->displayUnit(), TavUnitNone);
    // The current unit starts as pixels although the default and display units are unset, so
    // incoming numbers count as pixels until told otherwise.
    EXPECT_EQ(p->currentUnit(), TavUnitPixels);
    // QString tells null from empty, and the tool tip name starts as empty but not null.
    EXPECT_FALSE(p->toolTipName().isNull());
    EXPECT_TRUE(p->toolTipName().isEmpty());
    EXPECT_FALSE(p->blockNotifications());
    EXPECT_FLOAT_EQ(p->value(), 0);
    EXPECT_FALSE(p->defaultValueSet());
}

TEST(TavProperty, AvailableValues)
{
    auto p = TavProperty::property();
    p->setMaximumValue(10);
    p->setAvailableValues({0, 2, 5});
    struct Case {
        float in, out;
    };
    // A value whose rounding is allowed is kept unrounded: 2.4 (rounds to 2) and 4.6 (rounds to 5)
    // stay as they are; any other value becomes the first allowed one.
    for (const Case& c : {Case{2.4f, 2.4f}, Case{3, 0}, Case{4.6f, 4.6f}, Case{5, 5}, Case{7, 0}, Case{-0.4f, -0.4f}}) {
        p->setValue(c.in);
        EXPECT_FLOAT_EQ(p->value(), c.out) << c.in;
    }
}

TEST(TavProperty, ClampingToTheRange)
{
    auto p = TavProperty::property();
    EXPECT_FLOAT_EQ(p->clampValue(-1), 0);
    EXPECT_FLOAT_EQ(p->clampValue(2), 1);
    EXPECT_FLOAT_EQ(p->clampValue(0.3f), 0.3f);
}

// A NaN never becomes a value, whichever way it is written: the value it would replace stays.
TEST(TavProperty, NaNKeepsTheValue)
{
    // Both ways of limiting a value need the check. A NaN matches no listed option and could fall
    // back to the first one, 0, while in a plain range comparisons with it are false and clamping
    // would let it through.
    for (const bool optionList : {false, true}) {
        auto set = TavProperties::properties();
        const auto p = set->addRangedPropertyWithKey("p", "P", 0, 10, 0, 1);
        if (optionList) p->setAvailableValues({0, 2, 5});
        // 2 is valid in both passes and differs from the fallback of 0, so a NaN that was replaced
        // instead of ignored would be noticed.
        p->setValue(2);
        set->setFloatForKey(NAN, "p");
        p->setValue(NAN);
        p->setValueQuiet(NAN);
        set->updateValuesFromDictionaryAddUndoUndoTitleQuiet({{"p", double(NAN)}}, false, QString(), true);
        EXPECT_FLOAT_EQ(p->value(), 2) << optionList;
        p->setTempValueQuiet(NAN);
        // For the temporary value the test requires just that it is a number, not which one.
        EXPECT_FALSE(std::isnan(p->tempValue())) << optionList;
    }
}

// A value beyond the range is stored as the bound rounded to the shown precision, so it reads
// back unchanged: the float nearest pi lies above pi and, in hundredths of a degree, would come
// back as its lower neighbour.
TEST(TavProperty, ClampedValuesReadBackUnchanged)
{
    auto set = TavProperties::properties();
    const auto angle = set->addRangedPropertyWithKey("angle", "Angle", float(-M_PI), float(M_PI), 0, 1);
    // Converts radians to degrees, 180 divided by pi. The value is stored in radians and rounded
    // in degrees.
    angle->setConversionFactor(57.29578f);
    angle->setDefaultUnit(TavUnitDegrees);
    angle->setDisplayUnit(TavUnitDegrees);
    // Rounding is to hundredths of a degree, which makes the stored bound differ slightly from the
    // float nearest pi.
    angle->setPxUnitDecimalPlaces(2);
    angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
    for (const float beyond : {1e9f, float(M_PI), -1e9f, float(-M_PI)}) {
        set->setFloatForKey(beyond, "angle");
        const float stored = angle->value();
        // Written as a double, as a file holds it, and read again.
        set->setFloatForKey(float(double(stored)), "angle");
        // Compares exactly on purpose. EXPECT_FLOAT_EQ accepts neighbouring floats and would miss
        // the one-step drift this test looks for.
        EXPECT_EQ(angle->value(), stored) << beyond;
        EXPECT_NEAR(std::abs(stored), M_PI, 1e-5) << beyond;
    }
}

TEST(TavProperty, SameValueTwicePostsOnceButStillDropsTheControlImage)
{
    auto p = TavProperty::property();
    Listener listener(p);
    p->setValue(0.5f);
    p->setControlImage(someImage());
    p->setValue(0.5f);
    EXPECT_EQ(listener.valueChanged, 1);
    EXPECT_TRUE(p->controlImage().isNull());
    // The second, equal set did not touch the old value. It is still the 0 from before the first
    // set, not 0.5.
    EXPECT_FLOAT_EQ(p->oldValue(), 0);

    // A static control image does not depend on the value, so the change to 0.7 below must leave
    // it in place, while still posting and updating the old value.
    p->setStaticControlImage(true);
    p->setControlImage(someImage());
    p->setValue(0.7f);
    EXPECT_FALSE(p->controlImage().isNull());
    EXPECT_EQ(listener.valueChanged, 2);
    EXPECT_FLOAT_EQ(p->oldValue(), 0.5f);
}

TEST(TavProperty, QuietSettersAndUpdateValue)
{
    auto p = TavProperty::property();
    Listener listener(p);
    p->setValueQuiet(0.25f);
    EXPECT_FLOAT_EQ(p->value(), 0.25f);
    EXPECT_EQ(listener.valueChanged, 0);
    // Makes the post that the quiet setter left out, without changing the value. Together they
    // allow storing first and announcing later.
    p->updateValue();
    EXPECT_EQ(listener.valueChanged, 1);
    // Blocking is stronger than quiet: it silences a normal set and an explicit updateValue as
    // well, so the total stays at 1.
    p->setBlockNotifications(true);
    p->setValue(0.5f);
    p->updateValue();
    EXPECT_EQ(listener.valueChanged, 1);
}

TEST(TavProperty, TemporaryValue)
{
    auto p = TavProperty::property();
    p->setValue(0.2f);
    p->setTempValueQuiet(3);  // clamped
    EXPECT_FLOAT_EQ(p->tempValue(), 1);
    // No temporary value had been set before, and the old one reads as the 0.2 given to setValue.
    EXPECT_FLOAT_EQ(p->oldTempValue(), 0.2f);
    p->setTempValue(7);  // stored as it is
    EXPECT_FLOAT_EQ(p->tempValue(), 7);
    EXPECT_FLOAT_EQ(p->value(), 0.2f);
    // Switches what value() returns from the stored value to the temporary one. committedValue()
    // goes on giving the stored 0.2, so code that must not see a preview should read that.
    p->setUseTempValue(true);
    EXPECT_FLOAT_EQ(p->value(), 7);
    EXPECT_FLOAT_EQ(p->committedValue(), 0.2f);
}

TEST(TavProperty, DefaultsAndSliderDefault)
{
    auto p = TavProperty::property();
    // The default is clamped to the range, 5 to 1, and the value is moved to it at once.
    p->setDefaultValue(5);
    EXPECT_FLOAT_EQ(p->defaultValue(), 1);
    EXPECT_FLOAT_EQ(p->value(), 1);
    EXPECT_TRUE(p->defaultValueSet());
    // Until a slider default is set, the getter falls back to the normal default. The flag is what
    // tells the two cases apart.
    EXPECT_FLOAT_EQ(p->sliderDefaultValue(), 1);
    EXPECT_FALSE(p->sliderDefaultValueSet());
    p->setSliderDefaultValue(0.3f);
    EXPECT_FLOAT_EQ(p->sliderDefaultValue(), 0.3f);
}

TEST(TavProperty, MaximumChangeDoesNotReclampAndPostsOnlyInASet)
{
    auto p = TavProperty::property();
    Listener listener(p);
    p->setValue(0.8f);
    // Lowering the maximum leaves the stored 0.8 outside the range. It is clamped at the next set,
    // not here.
    p->setMaximumValue(0.5f);
    EXPECT_FLOAT_EQ(p->value(), 0.8f);
    EXPECT_EQ(listener.maximumChanged, 0);  // belongs to no set

    auto set = TavProperties::properties();
    set->addPropertyWithKey(p, "k");
    p->setMaximumValue(0.6f);
    // An equal maximum posts nothing, so the two calls give one post.
    p->setMaximumValue(0.6f);
    EXPECT_EQ(listener.maximumChanged, 1);
    p->setMaximumValueQuiet(0.9f);
    EXPECT_EQ(listener.maximumChanged, 1);
    // Shows that the quietly set maximum is in force: 0.95 is cut to 0.9, which is also why
    // stepping down is possible and stepping up is not.
    p->setValue(0.95f);
    EXPECT_FLOAT_EQ(p->value(), 0.9f);
    EXPECT_TRUE(p->canDecrement());
    EXPECT_FALSE(p->canIncrement());
}

TEST(TavProperty, Stepping)
{
    auto p = TavProperty::property();
    p->setValue(0.5f);
    EXPECT_NEAR(p->valueAfterIncrement(), 0.51f, 1e-6);
    EXPECT_NEAR(p->valueAfterDecrement(), 0.49f, 1e-6);
    // A value slightly off the grid lands back on it: the result is 0.51, not 0.51004, and the
    // tolerance of 1e-6 is fine enough to tell.
    p->setValue(0.50004f);
    EXPECT_NEAR(p->valueAfterIncrement(), 0.51f, 1e-6);
    p->setValue(1);
    EXPECT_FLOAT_EQ(p->valueAfterIncrement(), 1);
    p->setValue(0);
    EXPECT_FLOAT_EQ(p->valueAfterDecrement(), 0);
    p->setValue(0.5f);
    p->increment();
    EXPECT_NEAR(p->value(), 0.51f, 1e-6);
    p->decrement();
    EXPECT_NEAR(p->value(), 0.5f, 1e-6);
}

TEST(TavProperty, LoopingSnapsToTheEnds)
{
    auto p = TavProperty::property();
    p->setMaximumValue(10);
    // With steps of 3 in a range up to 10, the maximum is not itself a multiple of the step, so
    // stepping and snapping to the end give different results.
    p->setIncrementStep(3);
    p->setValue(7);
    // From 7 the next multiple of 3 is 9, not 7 + 3 = 10. With looping on, the same step goes to
    // the end of the range, 10.
    EXPECT_FLOAT_EQ(p->valueAfterIncrement(), 9);
    p->setAllowLooping(true);
    EXPECT_FLOAT_EQ(p->valueAfterIncrement(), 10);
    p->setValue(3);
    EXPECT_FLOAT_EQ(p->valueAfterDecrement(), 0);
    p->setAllowLooping(false);
    EXPECT_FLOAT_EQ(p->valueAfterDecrement(), 0);  // 3 is on the step: 3 - 3
    // 4 is off the grid, so stepping down goes to the multiple just below, 3, and not to 4 - 3 =
    // 1.
    p->setValue(4);
    EXPECT_FLOAT_EQ(p->valueAfterDecrement(), 3);
}

TEST(TavProperty, IncrementStepOfALengthNotInPixels)
{
    auto p = lengthProperty();
    EXPECT_FLOAT_EQ(p->incrementStep(), 0.01f);
    // The current unit decides the step, not the display unit, which is still pixels here.
    p->setCurrentUnit(TavUnitCentimeters);
    EXPECT_FLOAT_EQ(p->incrementStep(), 1);
}

TEST(TavProperty, DisplayOfAnOpacity)
{
    auto p = TavProperty::property();
    p->setValue(0.5f);
    // The overload with an argument returns text for the screen, and the one without returns the
    // number. Both apply the factor: 0.5 times 100 is 50.
    EXPECT_EQ(p->displayValue(0.5), "50");
    EXPECT_FLOAT_EQ(p->displayValue(), 50);
    EXPECT_EQ(p->formatValueForUnit(TavUnitNone), "%.0f");
}

TEST(TavProperty, DisplayOfALengthInCentimetres)
{
    auto p = lengthProperty();
    p->setDisplayUnit(TavUnitCentimeters);
    // Without a set the scale is 72 pixels per inch: 12.345 / 72 * 2.54 is about 0.4355, shown as
    // 0.44 with two decimals.
    p->setValue(12.345f);
    EXPECT_EQ(p->displayValue(12.345), "0.44 " + TavUnitProcessor::abbreviationForUnit(TavUnitCentimeters));
    EXPECT_NEAR(p->displayValue(), 0.44f, 1e-6);
    EXPECT_EQ(p->formatValueForUnit(TavUnitCentimeters), "%.2f");
    EXPECT_EQ(p->formatValueForUnit(TavUnitPixels), "%.0f");
}

TEST(TavProperty, DisplayValuePeriod)
{
    auto p = TavProperty::property();
    p->setMinimumValue(-1000);
    p->setMaximumValue(1000);
    p->setConversionFactor(1);
    // The shown value is wrapped into one turn: -90 + 360 gives 270 and 450 - 360 gives 90. The
    // range is set wide above so that neither is clamped first.
    p->setDisplayValuePeriod(360.0);
    p->setValue(-90);
    EXPECT_FLOAT_EQ(p->displayValue(), 270);
    EXPECT_EQ(p->displayValue(-90.0), "270");
    p->setValue(450);
    EXPECT_FLOAT_EQ(p->displayValue(), 90);
}

TEST(TavProperty, RoundingAndIntegerOnly)
{
    auto p = TavProperty::property();
    EXPECT_FLOAT_EQ(p->roundValueForUnit(12.5f, TavUnitNone), 13);
    // Halves round away from zero on both sides, so a value and its negative show the same digits.
    EXPECT_FLOAT_EQ(p->roundValueForUnit(-12.5f, TavUnitNone), -13);
    EXPECT_TRUE(p->integerOnly());
    // The pixel setting also governs values without a unit. One decimal turns 1.25 into 1.3, and
    // the property no longer counts as whole numbers only.
    p->setPxUnitDecimalPlaces(1);
    EXPECT_FLOAT_EQ(p->roundValueForUnit(1.25f, TavUnitNone), 1.3f);
    EXPECT_FALSE(p->integerOnly());

    auto length = lengthProperty();
    EXPECT_TRUE(length->integerOnlyForUnit(TavUnitPixels));
    EXPECT_FALSE(length->integerOnlyForUnit(TavUnitInches));
    EXPECT_NEAR(length->roundValueForUnit(1.2345f, TavUnitInches), 1.23f, 1e-6);
    EXPECT_FLOAT_EQ(length->roundValueForUnit(1.5f, TavUnitPixels), 2);
}

TEST(TavProperty, UnitConversionsOfALength)
{
    auto p = lengthProperty();
    p->setCurrentUnit(TavUnitInches);
    EXPECT_FLOAT_EQ(p->convertToDefaultUnit(1), 72);  // 72 ppi without a set
    EXPECT_FLOAT_EQ(p->convertToPixelUnit(2), 144);
    // At 72 pixels per inch, 2 inches make 144 pixels, now above the maximum. The normal
    // conversion stops at 100, while the one without limit gives the full 144.
    p->setMaximumValue(100);
    EXPECT_FLOAT_EQ(p->convertToPixelUnit(2), 100);
    EXPECT_FLOAT_EQ(p->convertValueToPixelUnitWithoutLimit(2), 144);
    EXPECT_FLOAT_EQ(p->valueAfterConversionUnits(1), 72);
    EXPECT_EQ(p->unitForAbbreviation("cm"), TavUnitCentimeters);
    // For an abbreviation that names no length unit, the display unit is the answer, so text typed
    // without a usable unit is read as shown.
    EXPECT_EQ(p->unitForAbbreviation("%"), p->displayUnit());
}

TEST(TavProperty, Equality)
{
    auto a = TavProperty::property();
    auto b = TavProperty::property();
    // Two fresh properties with the same numbers are not equal: a missing title on both sides does
    // not count as a match.
    EXPECT_FALSE(a->isEqual(*b));  // no titles
    a->setTitle("Opacity");
    b->setTitle("Opacity");
    EXPECT_TRUE(a->isEqual(*b));
    b->setValue(0.3f);
    EXPECT_FALSE(a->isEqual(*b));
    a->setValue(0.3f);
    // The values match again by now, so the percentage flag alone makes the difference.
    a->setPercentage(true);
    EXPECT_FALSE(a->isEqual(*b));
}

TEST(TavProperty, Description)
{
    auto p = TavProperty::property();
    p->setTitle("Size");
    p->setValue(0.5f);
    // The text includes an address that differs from run to run, so the test compares the
    // beginning and the end and leaves out the middle.
    EXPECT_TRUE(p->description().startsWith("<TavProperty: 0x"));
    EXPECT_TRUE(p->description().endsWith(": Size; value: 0.500000; range: [0.000000,1.000000]")) << qPrintable(p->description());
}

TEST(TavProperty, RandomizeStaysInRangeOnShownSteps)
{
    auto p = TavProperty::property();
    for (int i = 0; i < 50; ++i) {
        p->randomize();
        EXPECT_GE(p->value(), 0);
        EXPECT_LE(p->value(), 1);
        const float shown = p->value() * 100;
        // A random value must be one the user could see as a whole number, such as 0.37 for 37.
        // The tolerance is needed because hundredths are not exact in a float.
        EXPECT_NEAR(shown, std::round(shown), 1e-3);
    }
}

TEST(TavProperty, ControlImageIsRebuiltByTheDelegate)
{
    auto p = TavProperty::property();
    auto set = TavProperties::properties();
    auto delegate = std::make_shared<ImageDelegate>();
    delegate->property = p;
    set->setDelegate(delegate);
    // The property reaches the delegate through its set, so it must be added before an image is
    // asked for.
    set->addPropertyWithKey(p, "tip");
    // The getter does the work: it finds no image, asks the delegate, and returns what the
    // delegate stored.
    EXPECT_FALSE(p->controlImage().isNull());
    EXPECT_EQ(delegate->rebuilt, 1);
    EXPECT_FALSE(p->controlImage().isNull());
    EXPECT_EQ(delegate->rebuilt, 1);  // cached
    // A new value drops the cached image, so the next read has to ask the delegate a second time.
    p->setValue(0.4f);
    EXPECT_FALSE(p->controlImage().isNull());
    EXPECT_EQ(delegate->rebuilt, 2);
}

TEST(TavProperty, CurvatureHooks)
{
    auto p = TavProperty::property();
    // Without a curvature both directions return their input, so callers can convert without
    // checking for one first.
    EXPECT_DOUBLE_EQ(p->getCurvatureValueForValue(0.3), 0.3);
    EXPECT_DOUBLE_EQ(p->getValueForCurvatureValue(0.3), 0.3);
    EXPECT_EQ(p->curvatureType(), 0);
    p->setCurvature(TavCurvature::createWithTypeWithMinWithMax(1, 0, 1));
    EXPECT_EQ(p->curvatureType(), 1);
}
