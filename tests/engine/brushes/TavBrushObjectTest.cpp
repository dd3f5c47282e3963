// The brush object: its tips, pattern, dynamic colour and response curves, the values it keeps in
// step, the hooks to the active tool and the quick changes, copies and comparison.

#include "BrushChangeRecorder.h"

#include "BrushTestSupport.h"

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavBrushQuickChanges.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavSquareStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace brushtest;

namespace {

using brushtest::ChangeRecorder;
using Curve = TavBrushPresetItem::Curve;

// The key of the size depends on the kind of tip, so the tip is asked for it instead of assuming
// "diameter".
float sizeOf(const TavStamp& tip) { return tip.properties()->floatForKey(tip.sizePropertyName()); }
// Goes through the parameter set of the tip, as a change by the user would, so the brush notices
// the new size and can update what depends on it.
void resize(TavStamp& tip, float size) { tip.properties()->setFloatForKey(size, tip.sizePropertyName()); }

// GoogleTest builds a new fixture for every test, so each starts from an untouched default brush
// and may change it freely.
class TavBrushObjectTest : public ::testing::Test {
protected:
    std::shared_ptr<TavBrushPresetItem> brush = TavBrushPresetItem::defaultBrush();
    // Refers into the brush above and so must be declared after it, since members are initialised
    // in the order of declaration. A test that replaced the brush would leave this reference on
    // the old set.
    TavProperties& set = *brush->properties();
};

TEST_F(TavBrushObjectTest, DefaultBrushHasItsTipsColourAndSizeTiltCurve)
{
    EXPECT_EQ(brush->stamp()->type(), TavStamp::Circle);
    ASSERT_TRUE(brush->secondStamp());
    EXPECT_EQ(brush->secondStamp()->type(), TavStamp::Circle);
    // The tips are of the same kind but must be two objects, or resizing one would resize the
    // other.
    EXPECT_NE(brush->stamp(), brush->secondStamp());
    ASSERT_TRUE(brush->dynamicColor());
    EXPECT_EQ(brush->dynamicColor()->color(), (TavColor{1, 1, 1, 1}));
    EXPECT_FALSE(brush->pattern());
    const auto tilt = brush->curve(Curve::StylusSizeTiltCurve);
    ASSERT_TRUE(tilt);
    EXPECT_EQ(pointsOf(*tilt), (QList<TavPoint>{{0, 1}, {1, 0}}));
    // An empty slot stands for a linear response. The size-tilt curve falls from 1 to 0, so it is
    // the one that has to be stored.
    for (int slot = 0; slot < TavBrushCurveSlots::kCount; ++slot)
        EXPECT_EQ(bool(brush->curve(Curve(slot))), slot == Curve::StylusSizeTiltCurve) << slot;
    EXPECT_EQ(set.integerForKey("stampType"), 1);
    EXPECT_EQ(brush->type(), 1);
    EXPECT_TRUE(brush->storeIdentifierInFile());
    EXPECT_FALSE(brush->loadWarning());
}

TEST_F(TavBrushObjectTest, CurveSlotsAreNamedOnceAndTheTwentyThreeRegisteredOnesReachTheParameterSet)
{
    const QStringList& names = TavBrushCurveSlots::names();
    EXPECT_EQ(names.size(), 35);
    // The names serve as keys for looking up a slot, so a duplicate would make two slots share one
    // name.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 35);
    int registered = 0;
    for (const QString& name : names) {
        // Of the 35 slots, 12 are not registered with the parameter set and are passed over here;
        // "stylusHueCurve" is one of them.
        if (!set.hasObjectNamed(name)) continue;
        ++registered;
        // An inverted curve is used because a linear one would be dropped and leave the slot
        // empty.
        const auto curve = TavCurvePresetItem::defaultCurveInverted();
        set.setObjectWithName(curve, name);
        // The curve was set through the parameter set and is read from the brush: both must give
        // the same object, not a copy.
        EXPECT_EQ(brush->curveNamed(name), curve) << name.toStdString();
        EXPECT_EQ(set.objectNamed(name), curve) << name.toStdString();
    }
    EXPECT_EQ(registered, 23);
    EXPECT_FALSE(set.hasObjectNamed("stylusHueCurve"));
    EXPECT_FALSE(brush->curveNamed("stylusNoSuchCurve"));
}

TEST_F(TavBrushObjectTest, IdentityCurvesLeaveASlotEmptyUnlessForced)
{
    ChangeRecorder recorder;
    for (int slot = 0; slot < TavBrushCurveSlots::kCount; ++slot) {
        const QString name = TavBrushCurveSlots::nameOf(Curve(slot));
        SCOPED_TRACE(name.toStdString());
        brush->setCurve(Curve(slot), TavCurvePresetItem::defaultCurveInverted());
        ASSERT_TRUE(brush->curve(Curve(slot)));
        brush->setCurve(Curve(slot), TavCurvePresetItem::defaultCurve());
        EXPECT_FALSE(brush->curve(Curve(slot)));
        // Filling the slot and emptying it report once each. The count is taken before the forced
        // curve is set, which would be a third change.
        EXPECT_EQ(recorder.countFor(brush.get(), name), 2);
        auto forced = TavCurvePresetItem::defaultCurve();
        // The flag has to be set before the curve is handed over, because setCurve decides then
        // whether the slot stays empty.
        forced->setForceNotNilCurve(true);
        brush->setCurve(Curve(slot), forced);
        EXPECT_EQ(brush->curve(Curve(slot)), forced);
    }
    for (const auto& change : recorder.changes()) EXPECT_EQ(change.change, 1);
}

TEST_F(TavBrushObjectTest, ForceAttachCurveFillsAnEmptySlotAndLeavesAFilledOneAlone)
{
    ChangeRecorder recorder;
    brush->forceAttachCurve("stylusOpacityCurve");
    const auto attached = brush->curve(Curve::StylusOpacityCurve);
    ASSERT_TRUE(attached);
    EXPECT_TRUE(attached->isIdentityCurve());
    // The attached curve is linear and would normally count as none, so it must carry the flag to
    // stay in its slot.
    EXPECT_TRUE(attached->forceNotNilCurve());
    EXPECT_EQ(recorder.countFor(brush.get(), "stylusOpacityCurve"), 1);

    recorder.clear();
    const auto tilt = brush->curve(Curve::StylusSizeTiltCurve);
    brush->forceAttachCurve("stylusSizeTiltCurve");
    brush->forceAttachCurve("stylusOpacityCurve");
    EXPECT_EQ(brush->curve(Curve::StylusSizeTiltCurve), tilt);
    EXPECT_EQ(brush->curve(Curve::StylusOpacityCurve), attached);
    // Slots that already hold a curve keep the same object, and nothing is reported, since nothing
    // changed.
    EXPECT_TRUE(recorder.changes().isEmpty());
}

TEST_F(TavBrushObjectTest, ControlBitsOutsideTheAllowedSetsBecomeZero)
{
    // The angle accepts 40, which is 8 + 32, but not 3, which is 1 + 2. For opacity 7 is fine and
    // 8 is not. A value that is not allowed becomes 0 as a whole; its bits are not filtered one by
    // one.
    set.setFloatForKey(40, "dynamicsAngleControl");
    EXPECT_EQ(set.integerForKey("dynamicsAngleControl"), 40);
    set.setFloatForKey(3, "dynamicsAngleControl");
    EXPECT_EQ(set.integerForKey("dynamicsAngleControl"), 0);
    set.setFloatForKey(7, "dynamicsOpacityControl");
    EXPECT_EQ(set.integerForKey("dynamicsOpacityControl"), 7);
    set.setFloatForKey(8, "dynamicsOpacityControl");
    EXPECT_EQ(set.integerForKey("dynamicsOpacityControl"), 0);
}

TEST_F(TavBrushObjectTest, SecondTipFollowsTheMainTipThroughTheSizeRatio)
{
    TavStamp& main = *brush->stamp();
    TavStamp& second = *brush->secondStamp();
    resize(main, 40);
    set.setFloatForKey(0.5f, "auxSizeRatio");
    // The second tip is moved by the change of the main one: 44 * 0.5 = 22.
    resize(main, 44);
    EXPECT_FLOAT_EQ(sizeOf(second), 22);
    EXPECT_FLOAT_EQ(set.floatForKey("auxSizeRatio"), 0.5f);

    // A ratio of 0 unlinks the tips. The second stays at 22 while the main one grows to 60, and
    // the ratio is not recomputed from the two sizes.
    set.setFloatForKey(0, "auxSizeRatio");
    resize(main, 60);
    EXPECT_FLOAT_EQ(sizeOf(second), 22);
    EXPECT_FLOAT_EQ(set.floatForKey("auxSizeRatio"), 0);

    // Resizing the second tip recomputes the ratio, rounded to 0.0001 and at most 1000.
    resize(main, 30);
    // The influence runs the other way here: 10 / 30 is stored as 0.3333. With sizes 2000 and 1
    // the quotient would be 2000 and is cut to 1000.
    resize(second, 10);
    EXPECT_FLOAT_EQ(set.floatForKey("auxSizeRatio"), 0.3333f);
    resize(main, 1);
    resize(second, 2000);
    EXPECT_FLOAT_EQ(set.floatForKey("auxSizeRatio"), 1000);

    // A new main tip takes the second tip along.
    set.setFloatForKey(0.25f, "auxSizeRatio");
    auto square = TavPresetItem::create<TavSquareStamp>();
    // The new tip gets its size before the brush knows it, so setStamp itself has to apply the
    // ratio: 80 * 0.25 = 20.
    resize(*square, 80);
    brush->setStamp(square);
    EXPECT_FLOAT_EQ(sizeOf(*brush->secondStamp()), 20);
}

TEST_F(TavBrushObjectTest, DualBrushBorderAndTiltMagnificationFollowTheirProperties)
{
    set.setFloatForKey(2, "auxMode");
    EXPECT_TRUE(brush->secondStamp()->dontAddBorder());
    set.setFloatForKey(1, "auxMode");
    EXPECT_FALSE(brush->secondStamp()->dontAddBorder());

    // The effect counts while the size control contains bit 2. Control 3 gives 1 + 1.5 = 2.5; the
    // values 0, 1, 4 and 5 lack the bit and must put the scale back to 1.
    set.setFloatForKey(1.5f, "dynamicsStylusTiltEffect");
    set.setFloatForKey(3, "dynamicsSizeControl");
    EXPECT_FLOAT_EQ(brush->stamp()->magnificationMipmapScale(), 2.5f);
    for (const int control : {0, 1, 4, 5}) {
        set.setFloatForKey(float(control), "dynamicsSizeControl");
        EXPECT_FLOAT_EQ(brush->stamp()->magnificationMipmapScale(), 1) << control;
    }
}

TEST_F(TavBrushObjectTest, SubObjectSettersReportByName)
{
    ChangeRecorder recorder;
    // Setting the main tip it already has is no change and stays silent. The pattern setter
    // differs: the same pattern set twice is reported twice.
    brush->setStamp(brush->stamp());
    EXPECT_TRUE(recorder.changes().isEmpty());

    auto pattern = TavPatternPresetItem::defaultPattern();
    brush->setPattern(pattern);
    brush->setPattern(pattern);
    EXPECT_EQ(recorder.countFor(brush.get(), "pattern"), 2);
    brush->setDynamicColor(TavColorPresetItem::redColor());
    brush->setSecondStamp(TavPresetItem::create<TavSquareStamp>());
    brush->setStamp(TavPresetItem::create<TavSquareStamp>());
    for (const char* key : {"dynamicColor", "secondStamp", "stamp"}) EXPECT_EQ(recorder.countFor(brush.get(), key), 1) << key;
    EXPECT_FALSE(brush->stamp()->dontAddBorder());
    EXPECT_TRUE(brush->isObjectChanged());
    // A brush must have a main tip, so null is refused with an exception instead of being stored.
    EXPECT_THROW(brush->setStamp(nullptr), std::invalid_argument);
}

TEST_F(TavBrushObjectTest, PatternStorageIsScaledOnlyWithStrongFiltering)
{
    // Without a pattern there is no storage to return, so callers have to expect null.
    EXPECT_FALSE(brush->patternStorage());
    brush->setPattern(TavPatternPresetItem::defaultPattern());
    set.setFloatForKey(0.25f, "patternScale");
    set.setFloatForKey(3, "patternFiltering");
    const auto strong = brush->patternStorage();
    ASSERT_TRUE(strong);
    EXPECT_EQ(strong->bytesPerPixel(), 1);
    // Filtering 3 returns a picture already reduced for the small pattern scale, and its mipmap
    // scale says by how much. With filtering 1 the picture comes back unreduced, although the
    // pattern scale is still 0.25.
    EXPECT_LT(strong->mipmapScale(), 1);
    set.setFloatForKey(1, "patternFiltering");
    const auto plain = brush->patternStorage();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->mipmapScale(), 1);
}

TEST_F(TavBrushObjectTest, CopiesAreDeepAndComparisonNeedsEveryPart)
{
    brush->setPattern(TavPatternPresetItem::defaultPattern());
    brush->forceAttachCurve("stylusFlowCurve");
    const auto copy = std::static_pointer_cast<TavBrushPresetItem>(brush->copy());
    EXPECT_NE(copy->storedIdentifier(), brush->storedIdentifier());
    EXPECT_EQ(copy->name(), brush->name());
    // Comparing the pointers shows that the parts themselves were copied. Shared tips or curves
    // would let an edit of the copy alter the original, which the resize further down tries out.
    EXPECT_NE(copy->stamp(), brush->stamp());
    EXPECT_NE(copy->secondStamp(), brush->secondStamp());
    EXPECT_NE(copy->pattern(), brush->pattern());
    ASSERT_TRUE(copy->pattern());
    EXPECT_NE(copy->dynamicColor(), brush->dynamicColor());
    for (const Curve slot : {Curve::StylusSizeTiltCurve, Curve::StylusFlowCurve}) {
        ASSERT_TRUE(copy->curve(slot));
        EXPECT_NE(copy->curve(slot), brush->curve(slot));
        EXPECT_EQ(pointsOf(*copy->curve(slot)), pointsOf(*brush->curve(slot)));
    }
    const float before = sizeOf(*brush->stamp());
    resize(*copy->stamp(), before + 10);
    EXPECT_FLOAT_EQ(sizeOf(*brush->stamp()), before);

    // A brush is equal to itself; two without a pattern never are, however alike.
    EXPECT_TRUE(brush->isEqual(*brush));
    const auto first = TavBrushPresetItem::defaultBrush();
    const auto second = TavBrushPresetItem::defaultBrush();
    EXPECT_FALSE(first->isEqual(*second));
    // A brush compared with an item of another kind is unequal, not an error.
    EXPECT_FALSE(first->isEqual(*first->stamp()));
    // With the same pattern object, equal parts and equal names make equal brushes.
    const auto shared = TavPatternPresetItem::defaultPattern();
    first->setPattern(shared);
    second->setPattern(shared);
    EXPECT_TRUE(first->isEqual(*second));
    second->setName("Other");
    EXPECT_FALSE(first->isEqual(*second));
    second->setName(first->name());
    second->properties()->setFloatForKey(0.3f, "spacing");
    EXPECT_FALSE(first->isEqual(*second));
}

TEST_F(TavBrushObjectTest, MemoryCountsTheTipsAndThePattern)
{
    // The tips are rendered first so that they have pictures to count. The check for more than
    // zero keeps the comparison below from passing as 0 = 0.
    brush->stamp()->render();
    brush->secondStamp()->render();
    const quint64 tips = brush->stamp()->sizeInBytes() + brush->secondStamp()->sizeInBytes();
    EXPECT_GT(tips, 0u);
    EXPECT_EQ(brush->sizeInBytes(), tips);
    auto pattern = TavPatternPresetItem::defaultPattern();
    brush->setPattern(pattern);
    EXPECT_EQ(brush->sizeInBytes(), tips + pattern->storage()->sizeInBytes());
    // The estimate must be strictly larger than the picture bytes: it covers more than tips and
    // pattern.
    EXPECT_GT(brush->estimatedMemoryConsumption(), qint64(brush->sizeInBytes()));
}

// Doubles of what lies above the brushes: the active tool and the brushes library.
struct RecordingTool : TavActiveBrushTool {
    std::shared_ptr<TavBrushPresetItem> brush() const override { return nullptr; }
    std::shared_ptr<TavProperties> properties() const override { return nullptr; }
    // Adds one for a call that is not quiet and nothing for a quiet one, so the counters show just
    // the updates that would be announced.
    void updateSizePropertyMaximumValueWithQuiet(bool quiet) override { sizeUpdates += !quiet; }
    void updateFlowPropertyMaximumValueWithQuiet(bool quiet) override { flowUpdates += !quiet; }
    int sizeUpdates = 0;
    int flowUpdates = 0;
};

struct RecordingLibrary : TavBrushQuickChanges {
    // Names one key as a quick change, so a test can tell a parameter that must be saved from one
    // that must not.
    QStringList quickChangesParameterKeys() const override { return {"opacity"}; }
    void saveQuickChangesSizeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush) override { sizes.append(brush.get()); }
    void saveQuickChangesParametersForBrushKey(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& key) override
    {
        parameters.append({brush.get(), key});
    }
    // The pointers serve for comparing identity and do not keep the brush alive.
    QList<const TavBrushPresetItem*> sizes;
    QList<std::pair<const TavBrushPresetItem*, QString>> parameters;
};

TEST_F(TavBrushObjectTest, ChangesReachTheActiveToolAndTheQuickChanges)
{
    const auto tool = std::make_shared<RecordingTool>();
    const auto library = std::make_shared<RecordingLibrary>();
    // The provider holds its own reference to the tool, which therefore lives until the provider
    // is replaced at the end of the test.
    TavActiveBrushTool::setProvider([tool] { return tool; });
    TavBrushQuickChanges::setLibrary(library);

    set.setFloatForKey(500, "maxSize");
    set.setFloatForKey(0.5f, "maxFlow");
    EXPECT_EQ(tool->sizeUpdates, 1);
    EXPECT_EQ(tool->flowUpdates, 1);
    brush->setStamp(TavPresetItem::create<TavCircleStamp>());
    // A new main tip has its own size property, so the tool must be asked for the maximum again,
    // though "maxSize" has not changed.
    EXPECT_EQ(tool->sizeUpdates, 2);

    resize(*brush->stamp(), 33);
    set.setFloatForKey(0.4f, "opacity");
    set.setFloatForKey(0.4f, "spacing");
    // Neither "spacing", which is not a quick change key, nor the size of the second tip may reach
    // the library: one size and one parameter are expected.
    resize(*brush->secondStamp(), 12);
    EXPECT_EQ(library->sizes, (QList<const TavBrushPresetItem*>{brush.get()}));
    ASSERT_EQ(library->parameters.size(), 1);
    EXPECT_EQ(library->parameters[0].second, "opacity");

    // Provider and library are shared by the whole process. Left in place, they would go on
    // receiving the changes of later tests.
    TavActiveBrushTool::setProvider({});
    TavBrushQuickChanges::setLibrary(nullptr);
    EXPECT_FALSE(TavActiveBrushTool::activeTool());
}

}  // namespace
