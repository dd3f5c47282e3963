// The five selection modify dialogs' features: their properties and controllers, the remembered
// radius, and Done running the command on the document's selection.

#include "tests/engine/features/FeatureFixture.h"

#include "app/shell/TLChangeSelectionController.h"
#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavChangeSelectionFeature.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBox.h"

#include <QPushButton>

namespace {

// What one dialog's feature is expected to show. keepSmoothness also picks the expected controller
// name, and name is the key looked up in the Menu table.
struct ChangeSelectionKind {
    const char* className;
    const char* name;
    // Also decides the expected decimals of the radius: 100 goes with two places, 200 with none.
    float largestRadius;
    bool keepSmoothness;
    const char* undoTitle;
};

constexpr ChangeSelectionKind kKinds[] = {
    {"TavExpandSelectionFeature", "Expand", 200, true, "Expand Selection"},
    {"TavContractSelectionFeature", "Contract", 200, true, "Contract Selection"},
    {"TavSmoothSelectionFeature", "Smooth", 200, true, "Smooth Selection"},
    {"TavBorderSelectionFeature", "Border", 100, false, "Border Selection"},
    {"TavBlurSelectionFeature", "Feather", 100, false, "Feather Selection"},
};

class ChangeSelectionFeatures : public FeatureTest {
protected:
    // Nothing here calls process, so opening a kind over a running one counts as a cancel. The
    // check is non-fatal because a gtest ASSERT cannot be used in a function that returns a value;
    // the result can therefore be null.
    std::shared_ptr<TavChangeSelectionFeature> open(const ChangeSelectionKind& kind)
    {
        if (image->isFeaturing()) image->sessions().endFeature();
        const auto feature = start<TavChangeSelectionFeature>(QString::fromLatin1(kind.className));
        EXPECT_TRUE(feature) << kind.className;
        return feature;
    }
};

TEST_F(ChangeSelectionFeatures, PropertiesControllersAndNamesFollowTheKind)
{
    for (const ChangeSelectionKind& kind : kKinds) {
        const auto feature = open(kind);
        ASSERT_TRUE(feature);
        EXPECT_EQ(feature->featureClassName(), QString::fromLatin1(kind.className));
        EXPECT_EQ(feature->name(), TavLocalization::tr("Menu", kind.name).remove("..."));
        EXPECT_FALSE(feature->name().contains("..."));
        EXPECT_EQ(feature->usesKeepSmoothnessProperty(), kind.keepSmoothness);
        EXPECT_EQ(feature->controllerName(), kind.keepSmoothness ? "TLChangeSelectionController2" : "TLChangeSelectionController");
        EXPECT_EQ(feature->properties()->hasPropertyForKey("keepSmoothness"), kind.keepSmoothness) << kind.className;
        // The class name is part of the key, so each kind remembers a radius of its own, for
        // example under TavExpandSelectionFeature##radius.
        EXPECT_EQ(feature->properties()->rememberKeyForPropertyKey("radius"), QString::fromLatin1(kind.className) + "##radius");

        const auto radius = feature->properties()->propertyForKey("radius");
        EXPECT_EQ(radius->minimumValue(), 1);
        EXPECT_EQ(radius->maximumValue(), kind.largestRadius) << kind.className;
        EXPECT_EQ(radius->value(), 5);
        EXPECT_EQ(radius->unitProcessor()->type(), 1);
        EXPECT_EQ(radius->pxUnitDecimalPlaces(), kind.largestRadius == 100 ? 2 : 0) << kind.className;
        // A value past the limit is clamped, not refused: 200 + 50 gives 200 and 100 + 50 gives
        // 100, where a refused value would have left 5.
        radius->setValue(kind.largestRadius + 50);
        EXPECT_EQ(radius->value(), kind.largestRadius) << kind.className;
    }
}

TEST_F(ChangeSelectionFeatures, TheBaseHasNoCommand)
{
    const auto feature = TavChangeSelectionFeature::createWithImage(image);
    EXPECT_EQ(feature->controllerName(), "TLChangeSelectionController");
    try {
        // FAIL is reached only if process returns. An exception of another type is not caught
        // here, so gtest reports it as a failure.
        feature->process();
        FAIL() << "process ran";
    } catch (const TavUnimplemented& error) {
        EXPECT_EQ(error.name(), "Unimplemented method");
        EXPECT_STREQ(error.reason(), "process: in TavChangeSelectionFeature");
    }
}

TEST_F(ChangeSelectionFeatures, DoneRunsTheCommandAndTheNextOpeningShowsItsRadius)
{
    // Counts from 7 to 11 over the five rows, so a confirmed radius differs from the starting 5,
    // from the cancelled 40 and from the row before. If the kinds shared one remembered value,
    // Contract would open at 7 instead of 5.
    int confirmed = 7;
    for (const ChangeSelectionKind& kind : kKinds) {
        // The row before has run its command on the selection, so each pass starts again from a
        // full one.
        image->select()->selectAll();
        const auto feature = open(kind);
        ASSERT_TRUE(feature);
        // An opening that is cancelled remembers nothing.
        feature->properties()->setFloatForKey(40, "radius");
        // Ending without process is the cancel, so the next opening must show 5 and not 40.
        image->sessions().endFeature();

        auto confirming = open(kind);
        EXPECT_EQ(confirming->properties()->floatForKey("radius"), 5) << kind.className;
        confirming->properties()->setFloatForKey(float(confirmed), "radius");
        confirming->process();
        EXPECT_EQ(undoTitle(), kind.undoTitle);
        // open ends the confirmed feature and starts a new one, so the number read here comes from
        // the remembered value and not from the old property.
        EXPECT_EQ(open(kind)->properties()->floatForKey("radius"), confirmed) << kind.className;
        ++confirmed;
    }
}

TEST_F(ChangeSelectionFeatures, TheDialogsBindTheRadiusAndKeepSmoothnessAndCarryTheName)
{
    for (const ChangeSelectionKind& kind : kKinds) {
        const auto feature = open(kind);
        ASSERT_TRUE(feature);
        auto window = TLWindowControllerRegistry::createWithName(feature->controllerName(), nullptr);
        auto* dialog = dynamic_cast<TLFeatureController*>(window.get());
        ASSERT_TRUE(dialog) << kind.className;
        dialog->setFeaturable(feature);
        EXPECT_EQ(dialog->doneButton()->text(), feature->name());

        // findChild returns a single match, so this relies on the radius field being the one
        // found; the binding check below confirms it.
        auto* radius = dialog->findChild<TLTextField*>();
        ASSERT_TRUE(radius);
        EXPECT_EQ(radius->boundProperty(), feature->properties()->propertyForKey("radius"));
        radius->textFieldAction(QStringLiteral("12"));
        EXPECT_EQ(feature->properties()->floatForKey("radius"), 12) << kind.className;

        // The check box declares no meta-object of its own: found by its C++ type.
        TLCheckBox* keepSmoothness = nullptr;
        for (auto* view : dialog->findChildren<QWidget*>())
            if (!keepSmoothness) keepSmoothness = dynamic_cast<TLCheckBox*>(view);
        // Fails both ways: when the box is missing for the first three kinds, and when one is
        // present for Border or Feather.
        ASSERT_EQ(keepSmoothness != nullptr, kind.keepSmoothness) << kind.className;
        if (keepSmoothness) {
            keepSmoothness->click();
            EXPECT_TRUE(feature->properties()->boolForKey("keepSmoothness")) << kind.className;
        }
    }
}

}  // namespace
