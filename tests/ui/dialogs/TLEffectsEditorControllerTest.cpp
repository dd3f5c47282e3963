// The layer-effects editor on a layer's real effect stack: which effect it opens with, its check
// boxes and rows, the fill opacity, and how its modal run ends.

#include "tests/support/TemporarySettings.h"

#include "model/documentmodel/TLModalRunner.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffect.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLClickableCheckBoxBox.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLGradientButton.h"
#include "ui/controls/TLPatternButton.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLEffectsEditorController.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using Effect = TLEffectsEditorController::Effect;

// Each test starts from a 64 by 64 image holding one attached layer. The helpers go through the
// current layer member: openedEditor hands that layer to a new editor and shows its dialog,
// effect() reads the layer's own effects, and expectPicked compares the selected row with the view
// in the content area. A test that needs an effect switched on at opening must do so before it
// calls openedEditor.
class EffectsEditorTest : public ::testing::Test {
protected:
    // The default member initialisers further down run before this body, in the order they are
    // declared, so image and layer both exist here.
    EffectsEditorTest() { image->rootLayers()->attachMergerAtIndex(layer, 0); }

    std::shared_ptr<TavEffect> effect(const char* key) const { return layer->effects()->effectForKey(QString::fromLatin1(key)); }
    static bool enabled(const std::shared_ptr<TavEffect>& effect) { return effect->properties()->boolForKey(QStringLiteral("enabled")); }

    // The parameter views in the content view.
    static QList<QWidget*> shownViews(const TLEffectsEditorController& editor)
    {
        // Searching direct children only leaves out the controls nested inside each parameter
        // view, so the list can be compared with a single view.
        return editor.contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }
    static std::optional<Effect> selectedRow(const TLEffectsEditorController& editor)
    {
        std::optional<Effect> selected;
        for (int i = 0; i < TLEffectsEditorController::kEffectCount; ++i) {
            // The cast treats the loop index as an effect, so the enum values have to run from 0
            // to kEffectCount - 1 without gaps.
            if (!editor.box(Effect(i))->selected()) continue;
            // A second selected row is recorded as a failure but the scan goes on, and the last
            // selected row is the one returned.
            EXPECT_FALSE(selected) << "one row at a time";
            selected = Effect(i);
        }
        return selected;
    }
    // The effect picked: its row selected and its view the only one shown.
    static void expectPicked(const TLEffectsEditorController& editor, std::optional<Effect> picked)
    {
        EXPECT_EQ(selectedRow(editor), picked);
        // The gtest macros are built to cope with an unbraced if and else, so the else below
        // belongs to the test of picked.
        if (picked) EXPECT_EQ(shownViews(editor), QList<QWidget*>{editor.effectView(*picked)});
        else EXPECT_TRUE(shownViews(editor).isEmpty());
    }
    std::unique_ptr<TLEffectsEditorController> openedEditor()
    {
        auto editor = std::make_unique<TLEffectsEditorController>();
        // The layer is set before the dialog is first asked for, so the window already has its
        // effects when it opens.
        editor->setMerger(layer);
        editor->dialog()->show();
        // EXPECT is used because ASSERT can only stand in a function that returns void. The wait
        // lets the later simulated clicks reach a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor->dialog()));
        return editor;
    }

    // Declared first, so it is destroyed last. Editors are locals of the tests and are gone before
    // it.
    TemporarySettings settings;
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({64, 64});
    std::shared_ptr<TavLayer3> layer = TavMerger::createWithImage<TavLayer3>(image);
};

TEST_F(EffectsEditorTest, OpensWithTheFirstEnabledEffectInItsSearchOrder)
{
    struct Case {
        QList<const char*> switchedOn;
        std::optional<Effect> picked;
    };
    // Neither pair is picked in the order it is listed: stroke wins over drop shadow and pattern
    // overlay over gradient overlay. With nothing switched on, no row and no view is picked.
    const Case cases[] = {
        {{"dropShadow", "stroke"}, Effect::Stroke},
        {{"gradientOverlay", "patternOverlay"}, Effect::PatternOverlay},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh layer for each case keeps the effects switched on by the previous case out of
        // this one.
        layer = TavMerger::createWithImage<TavLayer3>(image);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
        for (const char* key : c.switchedOn) effect(key)->setEnabled(true);
        const auto editor = openedEditor();
        SCOPED_TRACE(c.switchedOn.size());
        expectPicked(*editor, c.picked);
    }
}

TEST_F(EffectsEditorTest, TickingARowSwitchesItsEffectOnAndShowsItWhileClickingTheRowOnlyShowsIt)
{
    const auto editor = openedEditor();
    TLClickableCheckBoxBox* innerGlow = editor->box(Effect::InnerGlow);
    QTest::mouseClick(innerGlow->checkbox(), Qt::LeftButton);
    EXPECT_TRUE(enabled(effect("innerGlow")));
    expectPicked(*editor, Effect::InnerGlow);

    TLClickableCheckBoxBox* colorOverlay = editor->box(Effect::ColorOverlay);
    // The click goes to the row at a point in its own coordinates, not to the check box, so the
    // effect must stay off although its view is now shown.
    QTest::mouseClick(colorOverlay, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_FALSE(enabled(effect("colorOverlay")));
    expectPicked(*editor, Effect::ColorOverlay);

    // Inner glow is switched off while colour overlay is on show. Unticking changes the effect but
    // must not move the pick, unlike the ticking above.
    QTest::mouseClick(innerGlow->checkbox(), Qt::LeftButton);
    EXPECT_FALSE(enabled(effect("innerGlow")));
    expectPicked(*editor, Effect::ColorOverlay);
}

TEST_F(EffectsEditorTest, ThePickedEffectsViewIsBoundToItsParameters)
{
    // Switched on before opening so that stroke is the effect the editor picks and binds.
    effect("stroke")->setEnabled(true);
    const auto editor = openedEditor();
    const auto fields = editor->effectView(Effect::Stroke)->findChildren<TLBoundNumberField*>();
    ASSERT_FALSE(fields.isEmpty());
    for (TLBoundNumberField* field : fields) {
        SCOPED_TRACE(field->propertyName().toStdString());
        ASSERT_NE(field->boundProperty(), nullptr);
        // This compares pointers: the field must hold the very property object of the layer's
        // effect, not a copy with equal values.
        EXPECT_EQ(field->boundProperty(), effect("stroke")->properties()->propertyForKey(field->propertyName()));
        // A change in the model shows in the control.
        const float middle = std::round((field->boundProperty()->minimumValue() + field->boundProperty()->maximumValue()) / 2);
        // The value is a whole number inside the range. A range of 1 to 250 would give 125.5,
        // rounded to 126.
        effect("stroke")->properties()->setFloatForKey(middle, field->propertyName());
        // The control shows the stored value times the conversion factor, so 0.4 with a factor of
        // 100 reads 40. The expected side is read back from the property, which makes this a
        // comparison of control and model.
        EXPECT_NEAR(field->value(), field->boundProperty()->value() * field->boundProperty()->conversionFactor(), 1e-3);
    }
    EXPECT_TRUE(effect("stroke")->properties()->hasPropertyForKey(QStringLiteral("radius")));
    // Makes sure the loop above really covered the radius, and not just some other fields.
    EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [](auto* field) { return field->propertyName() == "radius"; }));
}

// Each kind shows a value button for each item it paints with, bound to its own effect's slot.
TEST_F(EffectsEditorTest, EachKindsItemButtonsAreBoundToItsSlots)
{
    struct Case {
        const char* key;
        Effect effect;
        // Compared as an ordered list, so a missing button, an extra one or a different order
        // fails.
        QStringList slotNames;
    };
    const Case cases[] = {
        {"bevelEmboss", Effect::BevelEmboss, {"colorItem", "colorItem2"}},
        {"stroke", Effect::Stroke, {"colorItem"}},
        {"gradientOverlay", Effect::GradientOverlay, {"gradientItem"}},
        {"patternOverlay", Effect::PatternOverlay, {"patternItem"}},
    };
    const auto editor = openedEditor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // One editor goes through all four kinds, and none of the effects is switched on: showing
        // an effect does not depend on its being enabled.
        editor->showEffect(effect(c.key));
        QStringList shown;
        for (TLPropertyObjectButton* button : editor->effectView(c.effect)->findChildren<TLPropertyObjectButton*>()) {
            shown.append(button->propertyName());
            EXPECT_EQ(button->properties(), effect(c.key)->properties());
            EXPECT_EQ(button->slotObjectName(), button->propertyName());
            // The expected button type follows from the slot name: colorItem2 must be a colour
            // button, gradientItem must not be.
            const bool colour = button->propertyName().startsWith(QStringLiteral("color"));
            EXPECT_EQ(dynamic_cast<TLColorButton*>(button) != nullptr, colour);
        }
        EXPECT_EQ(shown, c.slotNames);
    }
    // The loop only shows that these buttons are not colour buttons. The casts here settle their
    // actual types, and a missing button fails too because casting null gives null.
    EXPECT_NE(dynamic_cast<TLGradientButton*>(
                  editor->effectView(Effect::GradientOverlay)->findChild<TLPropertyObjectButton*>()),
              nullptr);
    EXPECT_NE(dynamic_cast<TLPatternButton*>(editor->effectView(Effect::PatternOverlay)->findChild<TLPropertyObjectButton*>()),
              nullptr);
}

TEST_F(EffectsEditorTest, TheFillControlsEditTheFillOpacity)
{
    const auto editor = openedEditor();
    const auto fill = layer->effects()->fillEffect()->properties();
    // Field to model to slider: 40 is stored as 0.4 and moves the slider to four tenths of its
    // steps.
    editor->fillTextField()->setValue(40);
    EXPECT_FLOAT_EQ(fill->floatForKey(QStringLiteral("opacity")), 0.4f);
    // The multiplication comes first because this is integer arithmetic; 4 / 10 on its own would
    // be 0.
    EXPECT_EQ(editor->fillSlider()->value(), boundcontrol::kSliderSteps * 4 / 10);
    // The opposite direction: the slider's last step stores 1.0, and the field follows to 100.
    editor->fillSlider()->setValue(boundcontrol::kSliderSteps);
    EXPECT_FLOAT_EQ(fill->floatForKey(QStringLiteral("opacity")), 1.0f);
    EXPECT_DOUBLE_EQ(editor->fillTextField()->value(), 100);
}

TEST_F(EffectsEditorTest, WithoutALayerNothingIsBoundOrPicked)
{
    TLEffectsEditorController editor;
    editor.dialog();
    EXPECT_EQ(editor.fillSlider()->boundProperty(), nullptr);
    expectPicked(editor, std::nullopt);
}

TEST_F(EffectsEditorTest, CancelAndEscapeEndTheRunWithZeroOkAndReturnWithOneAndOnlyOnce)
{
    struct Case {
        const char* what;
        std::function<void(TLEffectsEditorController&)> act;
        int code;
    };
    const Case cases[] = {
        {"Cancel", [](TLEffectsEditorController& e) { e.cancelButton()->click(); }, 0},
        {"OK", [](TLEffectsEditorController& e) { e.okButton()->click(); }, 1},
        {"Escape", [](TLEffectsEditorController& e) { QTest::keyClick(e.dialog(), Qt::Key_Escape); }, 0},
        {"Return", [](TLEffectsEditorController& e) { QTest::keyClick(e.dialog(), Qt::Key_Return); }, 1},
    };
    for (const Case& c : cases) {
        const auto editor = openedEditor();
        // The answer is registered before runModal, which returns only when the run has ended. Its
        // captures by reference hold because the call finishes within this iteration.
        TLModalRunner::shared().scriptAnswer([&](QDialog&) {
            c.act(*editor);
            // A second stop is ignored.
            if (c.code == 1) editor->cancelAction();
            else editor->okAction();
        });
        EXPECT_EQ(TLModalRunner::shared().runModal(*editor->dialog()), c.code) << c.what;
        EXPECT_FALSE(editor->dialog()->isVisible()) << c.what;
    }
    // The runner is shared by the whole process, so what it recorded here is taken out before
    // other tests look at it.
    TLModalRunner::shared().takePresentations();
}

// Return and Enter in a field commit that field; the window stays open, the field keeps the keys.
TEST_F(EffectsEditorTest, ReturnInAFieldCommitsTheFieldAndKeepsTheWindowOpen)
{
    effect("stroke")->setEnabled(true);
    const auto editor = openedEditor();
    // Keyboard focus needs an active window; without it the hasFocus check below could not hold.
    editor->dialog()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor->dialog()));
    const auto fields = editor->effectView(Effect::Stroke)->findChildren<TLBoundNumberField*>();
    ASSERT_FALSE(fields.isEmpty());
    TLBoundNumberField* field = fields.first();
    // Raised by one before each key, so the second pass cannot succeed on the first one's value.
    // For 1 to 250 the start is 126 and the typed numbers are 127 and 128, which must still lie
    // within the range.
    int typed = int(std::lround((field->minimum() + field->maximum()) / 2));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        ++typed;
        field->setFocus();
        // With the old text selected, the typed digits replace it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, QString::number(typed));
        QTest::keyClick(field, key);
        EXPECT_NEAR(field->boundProperty()->value() * field->boundProperty()->conversionFactor(), typed, 0.01);
        EXPECT_TRUE(editor->dialog()->isVisible());
        EXPECT_TRUE(field->hasFocus());
    }
}

TEST_F(EffectsEditorTest, TheWindowReopensWhereItWasClosed)
{
    {
        // The inner scope destroys the first editor, so the position can only reach the second one
        // through the settings.
        const auto editor = openedEditor();
        editor->dialog()->move(150, 160);
        editor->okAction();
    }
    // The text starts with x and y at six decimals. What follows them is not checked.
    EXPECT_TRUE(TLSettings::objectForKey(QStringLiteral("TLEffectsEditorController")).toString().startsWith("150.000000 160.000000 "));
    const auto reopened = openedEditor();
    // move() on a top-level window places its frame, so the frame's corner is compared and not
    // that of the client area.
    EXPECT_EQ(reopened->dialog()->frameGeometry().topLeft(), QPoint(150, 160));
}

}  // namespace
