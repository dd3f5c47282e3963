/*
 * Builds the selection dialogs by tying rows to the feature's keys and registers both forms by
 * name, so that a feature can ask for one without knowing its class.
 */
#include "app/shell/TLChangeSelectionController.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavChangeSelectionFeature.h"
#include "engine/image/TavImageFeature.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLTextFieldWideBox.h"

namespace {
// Runs during static initialisation. The && means the second name is registered only if the first
// registration answered true.
[[maybe_unused]] const bool changeSelectionControllersRegistered =
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController>(parent); }) &&
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController2::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController2>(parent); });
}  // namespace

TLChangeSelectionController::TLChangeSelectionController(QWidget* parent) : TLFeatureController(parent)
{
    addRow<TLTextFieldWideBox>(TavChangeSelectionFeature::kRadiusKey, TavLocalization::tr("Menu", "Radius:"));
}

// The title is empty while no feature is set.
QString TLChangeSelectionController::doneButtonTitle() const { return featurable() ? featurable()->name() : QString(); }

TLChangeSelectionController2::TLChangeSelectionController2(QWidget* parent) : TLChangeSelectionController(parent)
{
    // The base constructor has already run, so this row is added after the radius row it inherits.
    addRow<TLCheckBoxWideBox>(TavChangeSelectionFeature::kKeepSmoothnessKey, TavLocalization::tr("Menu", "Keep Smoothness"));
}
