// The effect stack of a layer: its saved form, the defaults and limits of its effects, its queries,
// what a change of an effect does, the library's defaults and entries it reads badly or keeps.

#include "engine/effects/TavDropShadowEffect.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientStop.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavGeomTypes.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using EffectPtr = std::shared_ptr<TavEffect>;

// Comparing the whole key list at once makes a test fail on an extra entry as well as on a missing
// one.
QStringList sortedKeys(const QVariantMap& map)
{
    return map.keys();  // QVariantMap keeps its keys sorted
}

// Turns a map into one line of text, so that nested maps compare in a single check. Both sides go
// through it because it evens out the number types: an int 1 and a double 1.0 are both written as
// 1.
QByteArray json(const QVariantMap& map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Each test gets its own 64 x 64 picture and counts the layer tree notifications that arrive while
// it runs. The notification center is shared by all tests, so the observer, whose lambda holds
// `this`, has to be gone before the fixture is.
class EffectStackTest : public ::testing::Test {
protected:
    EffectStackTest()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token), [this](const TavNotification&) { ++treeChanges; }, TavMerger::TavLayerTreeDidChange);
    }
    ~EffectStackTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }

    // Makes a node of the wanted kind for the fixture's picture and appends it to the root group:
    // the index is the number of nodes already there, so the first goes to 0 and the next to 1.
    template<class T = TavLayer3>
    std::shared_ptr<T> attached()
    {
        const auto node = TavMerger::createWithImage<T>(image);
        image->rootLayers()->attachMergerAtIndex(node, image->rootLayers()->numberOfMergers());
        return node;
    }
    // Reads switches and modes as floats too, so one helper serves every key. Exact comparison
    // works for whole numbers, 0.5 and 0.25, which a float holds exactly; other values need
    // EXPECT_FLOAT_EQ.
    static float value(const EffectPtr& effect, const char* key) { return effect->properties()->floatForKey(QString::fromLatin1(key)); }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    int treeChanges = 0;

private:
    // Serves only as the observer's identity; the number in it is not read. Members are
    // initialised before the constructor's body runs, so it exists when the observer is added.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST_F(EffectStackTest, ANewLayerWritesOnlyItsFillAndAnEffectOnceSwitchedOnStaysWritten)
{
    const auto layer = attached();
    const QVariantMap fresh = layer->effects()->dictionaryValue();
    EXPECT_EQ(sortedKeys(fresh), (QStringList{"fill", "name", "properties", "version"}));
    EXPECT_EQ(fresh.value("name").toString(), "");
    EXPECT_EQ(fresh.value("version").toInt(), 1);
    EXPECT_TRUE(fresh.value("properties").toMap().isEmpty());
    const QVariantMap fill = fresh.value("fill").toMap();
    EXPECT_EQ(sortedKeys(fill), (QStringList{"name", "properties", "used", "version"}));
    EXPECT_EQ(fill.value("name").toString(), "Fill");
    EXPECT_EQ(sortedKeys(fill.value("properties").toMap()), (QStringList{"blending", "enabled", "opacity", "pigmentMode"}));

    // On and off again leaves "enabled" where it started, so only the "used" mark can bring the
    // entry into the saved form. The outer glow was never switched on and stays out.
    const auto shadow = layer->effects()->dropShadowEffect();
    shadow->setEnabled(true);
    shadow->setEnabled(false);
    const QVariantMap written = layer->effects()->dictionaryValue();
    const QVariantMap entry = written.value("dropShadow").toMap();
    EXPECT_TRUE(entry.value("used").toBool());
    EXPECT_EQ(entry.value("properties").toMap().value("enabled").toInt(), 0);
    EXPECT_TRUE(entry.contains("color"));
    EXPECT_FALSE(written.contains("outerGlow"));
}

TEST_F(EffectStackTest, ReadingSkipsUnknownKeysAndAFillMissingFromTheEntryKeepsNormal)
{
    const auto group = attached<TavLayersGroup>();
    // The entry names no fill although its owner is a group, whose own new stack starts with
    // blending 28. The stack read from it must still show 1 after the group has taken it over.
    const auto read = TavEffects::createWithDictionaryMerger({{"name", "x"}, {"glitter", QVariantMap{{"used", true}}}}, group);
    group->setEffects(read);
    EXPECT_EQ(value(read->fillEffect(), "blending"), 1);
    // "glitter" is dropped and not written back, even though it claims to be used.
    EXPECT_EQ(sortedKeys(read->dictionaryValue()), (QStringList{"fill", "name", "properties", "version"}));
    // An unknown key gives a null pointer, so a caller has to test the result before reading a
    // field of it.
    EXPECT_EQ(TavEffects::effectClassForKey("glitter"), nullptr);
    EXPECT_EQ(TavEffects::effectClassForKey("stroke")->className, "TavStrokeEffect");
}

TEST_F(EffectStackTest, TheFillFollowsItsOwnersBlendModesAndEveryKindStartsOff)
{
    const auto layer = attached();
    const auto group = attached<TavLayersGroup>();
    const auto layerBlending = layer->effects()->fillEffect()->properties()->propertyForKey("blending");
    // The start value and the upper limit both depend on the owner: 1 of at most 27 for a layer,
    // 28 of at most 28 for a group, where 28 is Pass Through.
    EXPECT_EQ(layerBlending->value(), 1);
    EXPECT_EQ(layerBlending->maximumValue(), 27);
    EXPECT_EQ(value(layer->effects()->fillEffect(), "opacity"), 1);
    EXPECT_EQ(value(layer->effects()->fillEffect(), "pigmentMode"), 0);
    EXPECT_EQ(value(group->effects()->fillEffect(), "blending"), 28);
    EXPECT_EQ(group->effects()->fillEffect()->properties()->propertyForKey("blending")->maximumValue(), 28);

    // A group's stack given to a plain layer loses Pass Through; a layer's given to a group gains it.
    const auto moved = group->effects()->copy();
    // The copy arrives with blending 28, one above what a layer allows, and is brought down to the
    // limit of 27. It does not fall back to the default, which is 1 from then on.
    layer->setEffects(moved);
    EXPECT_EQ(value(moved->fillEffect(), "blending"), 27);
    EXPECT_EQ(moved->fillEffect()->properties()->propertyForKey("blending")->defaultValue(), 1);
    group->setEffects(layer->effects()->copy());
    EXPECT_EQ(group->effects()->fillEffect()->properties()->propertyForKey("blending")->maximumValue(), 28);

    const auto effects = layer->effects()->allEffects();
    // An assertion that ends the test, because the loop below calls first(), which needs a list
    // that is not empty.
    ASSERT_EQ(effects.size(), TavEffects::kEffectCount);
    QStringList keys;
    for (const auto& effect : effects) {
        keys << effect->key();
        // The fill leads the list and has defaults of its own, checked above. Its key is collected
        // before the skip, so that the comparison of keys after the loop covers it.
        if (effect == effects.first()) continue;
        SCOPED_TRACE(effect->className().toStdString());
        EXPECT_EQ(value(effect, "enabled"), 0);
        EXPECT_EQ(value(effect, "blending"), 1);
        // Shadows and glows start at half opacity.
        const bool half = QStringList{"dropShadow", "outerGlow", "innerShadow", "innerGlow"}.contains(effect->key());
        EXPECT_EQ(value(effect, "opacity"), half ? 0.5f : 1);
        EXPECT_EQ(effect->type(), 1);
        const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(effect->colorItem());
        // The cast gives null where there is no colour item, so this checks both directions: an
        // effect that needs a colour has one, and an effect that needs none has none.
        EXPECT_EQ(color != nullptr, effect->needsColor());
        // New colour items are green; the colour overlay, the bevel's highlights and the glows
        // start white, the stroke and the shadows black.
        const TavColor white(1, 1, 1, 1), black(0, 0, 0, 1);
        const QMap<QString, TavColor> ownColors{{"colorOverlay", white}, {"bevelEmboss", white}, {"stroke", black},
                                                {"dropShadow", black},   {"innerShadow", black}, {"outerGlow", white},
                                                {"innerGlow", white}};
        if (color) {
            EXPECT_EQ(color->color(), ownColors.value(effect->key(), TavColor(0, 1, 0, 1)));
        }
    }
    // The lists compare by position, so the effects and their keys have to come in the same order,
    // not just be the same set.
    EXPECT_EQ(keys, TavEffects::allEffectKeys());
    EXPECT_EQ(layer->effects()->gradientOverlayEffect()->colorItem(), nullptr);
    EXPECT_NE(layer->effects()->gradientOverlayEffect()->gradientItem(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<TavColorPresetItem>(layer->effects()->bevelEmbossEffect()->colorItem2())->color(),
              TavColor(0, 1, 0, 1));

    // An entry without "color" reads the colour item's own defaults, not the green of a new effect.
    const auto read = TavEffects::createWithDictionaryMerger({{"stroke", QVariantMap{{"used", true}}}}, layer);
    const auto readColor = std::dynamic_pointer_cast<TavColorPresetItem>(read->strokeEffect()->colorItem());
    ASSERT_NE(readColor, nullptr);
    // The expected colour is taken from a newly made item, so the test holds whatever default the
    // item class chooses.
    EXPECT_EQ(readColor->color(), TavColorPresetItem::create<TavColorPresetItem>()->color());
}

TEST_F(EffectStackTest, QueriesLookAtTheFillOpacityAndTheBevelsPosition)
{
    const auto layer = attached();
    const auto& effects = layer->effects();
    EXPECT_FALSE(effects->isAnyEffectEnabled());
    // A fill just below full opacity already counts as an enabled effect, although no effect is
    // switched on.
    effects->fillEffect()->setValueQuietForKey(0.99f, "opacity");
    EXPECT_TRUE(effects->isAnyEffectEnabled());
    effects->fillEffect()->setValueQuietForKey(1, "opacity");
    effects->strokeEffect()->setValueQuietForKey(1, "enabled");
    EXPECT_TRUE(effects->isAnyEffectEnabled());
    EXPECT_TRUE(effects->isStrokeEffectEnabled());
    EXPECT_FALSE(effects->isAnyNotNormalBlendingEffectEnabled());
    // The stroke starts with blending 1, which counts as normal; another mode is enough to turn
    // the answer.
    effects->strokeEffect()->setValueQuietForKey(5, "blending");
    EXPECT_TRUE(effects->isAnyNotNormalBlendingEffectEnabled());
    // The stroke's own "enabled" is still 1 here. The switch of the whole layer overrides it.
    layer->disableEffectsQuiet();
    EXPECT_FALSE(effects->isAnyEffectEnabled()) << "switched-off effects count for nothing";
    layer->enableEffectsQuiet();

    const auto bevel = effects->bevelEmbossEffect();
    const auto pattern = effects->patternOverlayEffect();
    const auto innerShadow = effects->innerShadowEffect();
    struct Case {
        int position;
        QList<EffectPtr> inner, outer;
    } cases[] = {
        {2,
         {effects->colorOverlayEffect(), effects->gradientOverlayEffect(), pattern, bevel, innerShadow, effects->innerGlowEffect()},
         {effects->dropShadowEffect(), effects->outerGlowEffect()}},
        {1,
         {effects->colorOverlayEffect(), effects->gradientOverlayEffect(), pattern, innerShadow, effects->innerGlowEffect()},
         {effects->dropShadowEffect(), effects->outerGlowEffect(), bevel}},
    };
    // Position 2 puts the bevel among the inner effects, between the pattern overlay and the inner
    // shadow. Position 1 puts it at the end of the outer ones. The comparison is by order as well,
    // so a bevel in the wrong place fails like a missing one.
    for (const Case& c : cases) {
        bevel->setValueQuietForKey(float(c.position), "position");
        EXPECT_EQ(effects->innerEffectsWithoutFill(), c.inner) << c.position;
        EXPECT_EQ(effects->outerEffects(), c.outer) << c.position;
    }
    bevel->setValueQuietForKey(3, "position");
    EXPECT_EQ(bevel->properties()->integerForKey("position"), 2) << "a bevel is inside or outside, nothing else";
}

TEST_F(EffectStackTest, SwitchingAnEffectRewiresAndMarksItUsedOnlyWhileTheLayersEffectsAreOn)
{
    const auto layer = attached();
    const auto glow = layer->effects()->outerGlowEffect();
    // Declares the graph rebuilt before the switch, so that the invalid mark checked below comes
    // from the switch and not from setting up the layer.
    image->graphRebuilt();
    const int steps = image->undoManager()->undoStepCount();
    glow->setEnabled(true);
    EXPECT_EQ(treeChanges, 1);
    EXPECT_TRUE(glow->wasEnabled());
    EXPECT_TRUE(image->graphIsInvalid());
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    // The one step recorded by the switch is enough to take "enabled" back to 0.
    image->undoManager()->undo();
    EXPECT_EQ(value(glow, "enabled"), 0);

    const auto shadow = layer->effects()->innerShadowEffect();
    layer->disableEffectsQuiet();
    // With the layer's effects off the switch is still accepted, but the effect does not count as
    // having been used.
    shadow->setEnabled(true);
    EXPECT_EQ(treeChanges, 3);
    EXPECT_FALSE(shadow->wasEnabled());
    layer->enableEffectsQuiet();

    // "enabled" survives a reset; everything else goes back to its default.
    glow->setValueQuietForKey(1, "enabled");
    // Both values differ from the defaults, 0 for "enabled" and 0.5 for the opacity, so the checks
    // can tell a value that was kept from one that was reset.
    glow->setValueQuietForKey(0.3f, "opacity");
    glow->resetProperties();
    EXPECT_EQ(value(glow, "enabled"), 1);
    EXPECT_EQ(value(glow, "opacity"), 0.5f);
}

TEST_F(EffectStackTest, TheDoubleInputBlendIsReplacedOnlyWhenTheModeChangesClass)
{
    const auto layer = attached();
    const auto shadow = layer->effects()->dropShadowEffect();
    const auto normal = shadow->blendOperationForDoubleInput();
    shadow->updateParametersIfNecessary();
    // A change of mode marks the operations invalid, yet the operation object itself stays as long
    // as the new mode needs the same class: going from 1 to 28 keeps it, going from 28 to 4 gives
    // another one.
    shadow->properties()->setFloatForKey(28, "blending");
    EXPECT_TRUE(shadow->operationsAreInvalid());
    EXPECT_EQ(shadow->blendOperationForDoubleInput(), normal) << "Pass Through blends as Normal";
    shadow->properties()->setFloatForKey(4, "blending");
    EXPECT_NE(shadow->blendOperationForDoubleInput(), normal);
}

TEST_F(EffectStackTest, FillOpacityRewiresAndBlendingDuringUndoChangesOnlyItsLayer)
{
    const auto a = attached();
    const auto b = attached();
    image->graphRebuilt();
    // Setting up two layers is not part of what is measured, so the count starts again from zero.
    treeChanges = 0;
    a->effects()->fillEffect()->properties()->setFloatForKey(0.5f, "opacity");
    EXPECT_TRUE(image->graphIsInvalid());
    EXPECT_EQ(treeChanges, 1);
    EXPECT_FALSE(a->effects()->fillEffect()->wasEnabled()) << "the fill never marks itself used";

    // With both layers selected, setting the blending of one fill sets that of the other as well.
    for (const auto& node : {a, b}) node->properties()->setBoolForKey(true, "selected");
    // Counted after the selection, so that a step the selection may add stays out of the sum.
    const int steps = image->undoManager()->undoStepCount();
    a->effects()->fillEffect()->properties()->setFloatForKey(6, "blending");
    EXPECT_EQ(value(b->effects()->fillEffect(), "blending"), 6);
    // The change reaches two layers but makes one step, so a single undo has to bring both back to
    // 1 and a single redo both to 6.
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
    image->undoManager()->undo();
    EXPECT_EQ(value(a->effects()->fillEffect(), "blending"), 1);
    EXPECT_EQ(value(b->effects()->fillEffect(), "blending"), 1);
    image->undoManager()->redo();
    EXPECT_EQ(value(a->effects()->fillEffect(), "blending"), 6);
    EXPECT_EQ(value(b->effects()->fillEffect(), "blending"), 6);
}

TEST_F(EffectStackTest, EditingAnItemRedrawsTheEffectsThatHoldItOrHaveItAsAGradientStop)
{
    const auto layer = attached();
    const auto overlay = layer->effects()->gradientOverlayEffect();
    const auto shadow = layer->effects()->dropShadowEffect();
    const auto gradient = std::dynamic_pointer_cast<TavGradientPresetItem>(overlay->gradientItem());
    ASSERT_NE(gradient, nullptr);
    // This item sits several levels below the effect: overlay, gradient item, colour stop, colour
    // item. An edit of it still has to reach the overlay.
    const auto stopColor = gradient->colorStops().first()->colorItem();
    const auto shadowColor = std::dynamic_pointer_cast<TavColorPresetItem>(shadow->colorItem());
    const auto unrelated = TavColorPresetItem::createWithRedGreenBlue(1, 0, 0);
    // Brings both effects up to date, which clears their invalid marks. Without it a mark left by
    // an earlier edit would let a later EXPECT_TRUE pass for the wrong reason.
    auto settle = [&] {
        overlay->updateParametersIfNecessary();
        shadow->updateParametersIfNecessary();
    };

    settle();
    // A rename serves as the edit. No effect holds this item, so neither may be marked.
    unrelated->setName("unrelated");
    EXPECT_FALSE(overlay->parametersAreInvalid());
    EXPECT_FALSE(shadow->parametersAreInvalid());

    stopColor->setName("stop");
    EXPECT_TRUE(overlay->parametersAreInvalid());
    EXPECT_FALSE(shadow->parametersAreInvalid());

    settle();
    shadowColor->setName("shadow");
    EXPECT_TRUE(shadow->parametersAreInvalid());
    EXPECT_FALSE(overlay->parametersAreInvalid());

    // Giving a slot another item redraws too.
    settle();
    shadow->setColorItem(TavColorPresetItem::blackColor());
    EXPECT_TRUE(shadow->parametersAreInvalid());
}

// A drop shadow that records what the stack asks of it.
class RecordingShadow : public TavDropShadowEffect {
public:
    // Notes the call and leaves the base class out, so the effect's own values do not change. The
    // state of undo registration has to be noted here, during the call: once the stack returns it
    // is on again and the test could no longer see it.
    void resizeWithScale(TavPoint scale) override
    {
        scales.append(scale);
        registrationWasOn.append(isRegistrationOn());
    }
    void transformWithAffineTransform(const QTransform& transform) override
    {
        transforms.append(transform);
        registrationWasOn.append(isRegistrationOn());
    }
    // Goes through the properties to the picture, so the recorder must be attached to a layer
    // before the stack calls it.
    bool isRegistrationOn() const { return properties()->image()->undoManager()->isUndoRegistrationEnabled(); }

    QList<TavPoint> scales;
    QList<QTransform> transforms;
    // Shared by both overrides, in the order of the calls: one resize and one transform leave two
    // entries.
    QList<bool> registrationWasOn;
};

TEST_F(EffectStackTest, ResizeAndTransformReachEnabledEffectsWithoutUndo)
{
    const auto layer = attached();
    // The static cast is sound because the object was created as a RecordingShadow on the same
    // line.
    const auto recorder = std::static_pointer_cast<RecordingShadow>(TavEffect::create<RecordingShadow>());
    // The recorder takes the drop shadow's place in the stack. The next line makes sure of it,
    // since otherwise the empty lists below would prove nothing.
    layer->effects()->attachEffect(recorder);
    ASSERT_EQ(layer->effects()->dropShadowEffect(), recorder);

    layer->effects()->resizeWithScale({2, 3});
    EXPECT_TRUE(recorder->scales.isEmpty()) << "a switched-off effect is left alone";

    recorder->setEnabled(true);
    layer->effects()->resizeWithScale({2, 3});
    // The braces set every entry to zero, so those not assigned below, such as the perspective
    // ones, stay 0.
    TavPerspectiveTransform transform{};
    transform.m00 = 2;
    transform.m01 = 0.5;
    transform.m02 = 40;
    transform.m10 = 0.25;
    transform.m11 = 3;
    transform.m12 = -7;
    transform.m22 = 1;
    layer->effects()->transformWithPerspectiveTransform(transform);

    EXPECT_EQ(recorder->scales, (QList<TavPoint>{{2, 3}}));
    ASSERT_EQ(recorder->transforms.size(), 1);
    // QTransform takes its entries in the order m11, m12, m21, m22, dx, dy and works on row
    // vectors, so the matrix arrives transposed: m00 = 2, m10 = 0.25, m01 = 0.5, m11 = 3. The
    // shift of 40 and -7 is left out. Four different values make a swapped pair show up.
    EXPECT_EQ(recorder->transforms.first(), QTransform(2, 0.25, 0.5, 3, 0, 0));
    EXPECT_EQ(recorder->registrationWasOn, (QList<bool>{false, false}));
    EXPECT_TRUE(image->undoManager()->isUndoRegistrationEnabled());

    // Resizing or transforming the picture reaches the stacks of the group's children.
    image->rootLayers()->resizeWithScaleInterpolationResolution({0.5, 0.5}, 1, 72);
    image->rootLayers()->transformInterpolation(transform, 1);
    EXPECT_EQ(recorder->scales, (QList<TavPoint>{{2, 3}, {0.5, 0.5}}));
    EXPECT_EQ(recorder->transforms.size(), 2);
}

TEST_F(EffectStackTest, FillIsFullWhileTheLayersEffectsAreOffAndPigmentModeRewires)
{
    const auto layer = attached();
    const auto fill = layer->effects()->fillEffect();
    fill->setValueQuietForKey(0.5f, "opacity");
    fill->setValueQuietForKey(6, "blending");
    EXPECT_FLOAT_EQ(fill->fill(), 0.5f);
    layer->disableEffectsQuiet();
    // fill() gives the value in effect, while the property keeps the stored one. Switching the
    // layer's effects off must not overwrite the 0.5.
    EXPECT_FLOAT_EQ(fill->fill(), 1.0f);
    EXPECT_FLOAT_EQ(value(fill, "opacity"), 0.5f);
    layer->enableEffectsQuiet();

    image->graphRebuilt();
    fill->properties()->setFloatForKey(1, "pigmentMode");
    EXPECT_TRUE(image->graphIsInvalid());
    EXPECT_TRUE(fill->operationsAreInvalid());
    // Only the answer changes to 0; the stored mode stays at 6, as the next line checks.
    EXPECT_EQ(fill->currentBlendMode(), 0) << "pigment mode blends by its own rule";
    EXPECT_EQ(value(fill, "blending"), 6);
}

namespace {
// The provider is handed over as a plain function, which cannot capture a local variable, so the
// stack it offers lives at namespace scope. The test that fills it has to empty it again.
std::shared_ptr<TavEffects> s_libraryDefault;
std::shared_ptr<TavEffects> libraryDefault() { return s_libraryDefault; }
}  // namespace

TEST_F(EffectStackTest, TheLibrarysDefaultReachesOnlyALayerThatNeverUsedEffectsAndOnlyOutsideUndo)
{
    const auto donor = attached();
    // These three values meet different ends below: "enabled" arrives as 0, the shadow's opacity
    // of 0.25 is taken over, and the fill's 0.1 gives way to the layer's own 0.7.
    donor->effects()->dropShadowEffect()->setValueQuietForKey(1, "enabled");
    donor->effects()->dropShadowEffect()->setValueQuietForKey(0.25f, "opacity");
    donor->effects()->fillEffect()->setValueQuietForKey(0.1f, "opacity");
    s_libraryDefault = donor->effects()->copy();

    const auto layer = attached();
    layer->effects()->fillEffect()->setValueQuietForKey(0.7f, "opacity");
    const auto used = attached();
    // Switching on marks the effect as used and the next line switches it off again, so only its
    // past sets this stack apart from that of a new layer.
    used->effects()->innerGlowEffect()->setEnabled(true);
    used->effects()->innerGlowEffect()->setValueQuietForKey(0, "enabled");
    // No provider, or undo registration on: nothing changes.
    const auto before = layer->effects();
    TavUndoManager& undo = *image->undoManager();
    // With registration off, only the missing provider can hold the update back. Further down the
    // provider is set while registration is on, so each refusal is tested with the other condition
    // met.
    undo.disableUndoRegistration();
    layer->effects()->updateDefaults();
    undo.enableUndoRegistration();
    EXPECT_EQ(layer->effects(), before) << "no default item";
    TavEffects::setDefaultItemProvider(&libraryDefault);
    layer->effects()->updateDefaults();
    EXPECT_EQ(layer->effects(), before) << "registration on";

    const int steps = undo.undoStepCount();
    undo.disableUndoRegistration();
    const auto usedBefore = used->effects();
    used->effects()->updateDefaults();
    layer->effects()->updateDefaults();
    undo.enableUndoRegistration();
    // The provider is shared by the whole program and a failing ASSERT leaves the test at once, so
    // it is taken back before the checks.
    TavEffects::setDefaultItemProvider(nullptr);
    s_libraryDefault.reset();

    EXPECT_EQ(used->effects(), usedBefore) << "a stack that once used an effect keeps its own";
    const auto& replaced = layer->effects();
    // The update puts a new stack in place of the old one, so a pointer fetched earlier, such as
    // `before`, still points to the old stack.
    ASSERT_NE(replaced, before);
    EXPECT_FLOAT_EQ(value(replaced->fillEffect(), "opacity"), 0.7f) << "the layer keeps its own fill";
    EXPECT_EQ(value(replaced->dropShadowEffect(), "enabled"), 0);
    EXPECT_FLOAT_EQ(value(replaced->dropShadowEffect(), "opacity"), 0.25f) << "the library's settings, switched off";
    EXPECT_EQ(undo.undoStepCount(), steps);
}

TEST_F(EffectStackTest, PropertyValuesAreKeyedByClassNameAndRestoredWithoutUndo)
{
    const auto layer = attached();
    const auto& effects = layer->effects();
    const QVariantMap before = effects->propertiesValuesDictionary();
    // Every kind has an entry here, used or not and with the fill included, unlike in the saved
    // form. The keys differ too: "TavDropShadowEffect" here, "dropShadow" there.
    EXPECT_EQ(before.size(), TavEffects::kEffectCount);
    EXPECT_EQ(before.value("TavDropShadowEffect").toMap().value("opacity").toDouble(), 0.5);

    effects->dropShadowEffect()->setValueQuietForKey(0.25f, "opacity");
    effects->fillEffect()->setValueQuietForKey(9, "blending");
    // Taken after the two edits, so the comparison below measures the restoring alone.
    const int steps = image->undoManager()->undoStepCount();
    effects->updatePropertiesValuesWithDict(before);
    EXPECT_EQ(value(effects->dropShadowEffect(), "opacity"), 0.5f);
    EXPECT_EQ(value(effects->fillEffect(), "blending"), 1);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
}

// A kind of which only the name and the colour are modelled yet, entered under the drop
// shadow's key as incomplete while it lives, the way a kind lands in two steps.
class LeastFormShadow : public TavEffect {
public:
    // Only the name and the need for a colour are given; the rest comes from TavEffect. Values
    // such as "radius" or "distance" are therefore unknown to this class and survive only if the
    // stack keeps the entry it read.
    QString name() const override { return QStringLiteral("Drop Shadow"); }
    bool needsColor() const override { return true; }
};

// Swaps the registered kind for as long as the object lives. The registry is shared, so the swap
// must not outlast the test.
class IncompleteShadowKind {
public:
    IncompleteShadowKind()
    {
        // Registers under the key of the finished kind and so takes its place. The final `false`
        // marks the kind as incomplete, which is what makes the stack write its entries back as
        // read.
        TavEffects::registerEffectClass({m_complete.key, QStringLiteral("LeastFormShadow"), std::type_index(typeid(LeastFormShadow)),
                                         &TavEffect::create<LeastFormShadow>,
                                         [](const TavEffect& effect) { return dynamic_cast<const LeastFormShadow*>(&effect) != nullptr; },
                                         false});
    }
    // Runs even when an ASSERT leaves the test early, so later tests find the finished kind again.
    ~IncompleteShadowKind() { TavEffects::registerEffectClass(m_complete); }
    // A copy would put the finished kind back as soon as it was destroyed, while the original was
    // still in use.
    IncompleteShadowKind(const IncompleteShadowKind&) = delete;
    IncompleteShadowKind& operator=(const IncompleteShadowKind&) = delete;

private:
    // Held by value and read before the constructor's body registers the other kind; a pointer
    // into the registry could afterwards show the replacement.
    const TavEffectClass m_complete = *TavEffects::effectClassForKey(QStringLiteral("dropShadow"));
};

TEST_F(EffectStackTest, BadEntriesReadWithDefaultsAndAnIncompleteKindIsWrittenBackAsRead)
{
    const auto layer = attached();
    // Each value has the wrong shape: a list for the properties, text for "used", a number for the
    // colour, text or a list for a whole entry. QVariant would turn the text "yes" into true, so
    // the false expected from wasEnabled() shows that only a real boolean counts.
    const QVariantMap bad{{"dropShadow", QVariantMap{{"properties", QVariantList{1, 2}}, {"used", "yes"}, {"color", 5}}},
                          {"outerGlow", "not an entry"},
                          {"fill", QVariantList{}}};
    const auto read = TavEffects::createWithDictionaryMerger(bad, layer);
    EXPECT_EQ(value(read->dropShadowEffect(), "enabled"), 0);
    EXPECT_FALSE(read->dropShadowEffect()->wasEnabled());
    EXPECT_NE(read->dropShadowEffect()->colorItem(), nullptr);
    EXPECT_FLOAT_EQ(value(read->dropShadowEffect(), "opacity"), 0.5f);
    EXPECT_EQ(value(read->fillEffect(), "opacity"), 1);
    EXPECT_FALSE(read->dictionaryValue().contains("outerGlow"));
    for (const QString& key : TavEffects::allEffectKeys()) EXPECT_TRUE(TavEffects::effectClassForKey(key)->complete) << key.toStdString();

    // Stays in force to the end of the test, which is why the loop that expects every kind to be
    // complete comes before it.
    const IncompleteShadowKind incomplete;
    // Parsed from text, so the values have the types that reading JSON produces. "radius", "angle"
    // and "distance" are the ones the reduced kind does not know.
    const QVariantMap shadow =
        QJsonDocument::fromJson(R"({"name": "Drop Shadow", "version": 1, "used": true,
            "properties": {"enabled": 1, "blending": 4, "opacity": 0.5, "radius": 20, "angle": 1.2, "distance": 7},
            "color": {"name": "Color", "properties": {"red": 0.2, "green": 0.3, "blue": 0.4}}})")
            .object()
            .toVariantMap();
    const auto kept = TavEffects::createWithDictionaryMerger({{"dropShadow", shadow}}, layer);
    ASSERT_TRUE(std::dynamic_pointer_cast<LeastFormShadow>(kept->dropShadowEffect()));
    EXPECT_TRUE(kept->dropShadowEffect()->wasEnabled());
    EXPECT_EQ(value(kept->dropShadowEffect(), "blending"), 4);
    EXPECT_EQ(json(kept->dictionaryValue().value("dropShadow").toMap()), json(shadow));
    // Copying the stack must carry the kept entry along, or the values the kind does not know
    // would be lost in the copy.
    EXPECT_EQ(json(kept->copy()->dictionaryValue().value("dropShadow").toMap()), json(shadow));
    // Has no name, version, "used" mark or colour. Writing any of them would change an entry
    // nobody edited.
    const QVariantMap sparse{{"properties", QVariantMap{{"enabled", 1}, {"distance", 7}}}};
    const auto sparseKept = TavEffects::createWithDictionaryMerger({{"dropShadow", sparse}}, layer);
    EXPECT_EQ(json(sparseKept->dictionaryValue().value("dropShadow").toMap()), json(sparse)) << "nothing is added to an entry left alone";

    // What the stack models is laid over what it keeps.
    kept->dropShadowEffect()->setValueQuietForKey(0, "enabled");
    const QVariantMap off = kept->dictionaryValue().value("dropShadow").toMap().value("properties").toMap();
    EXPECT_EQ(off.value("enabled").toInt(), 0);
    EXPECT_EQ(off.value("radius").toInt(), 20);
}

}  // namespace
