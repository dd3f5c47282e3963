#include "app/shell/TLChangeSelectionController.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavChangeSelectionFeature.h"
#include "engine/image/TavImageFeature.h"
#include "platform/TavLocalization.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/controls/TLTextField.h"

#include <QFormLayout>

namespace {
[[maybe_unused]] const bool changeSelectionControllersRegistered =
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController>(parent); }) &&
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController2::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController2>(parent); });
}  // namespace

TLChangeSelectionController::TLChangeSelectionController(QWidget* parent) : TLFeatureController(parent)
{
    auto* rows = new QFormLayout(mainView());
    auto* radius = new TLTextField(mainView());
    radius->setPropertyName(TavChangeSelectionFeature::kRadiusKey);
    rows->addRow(TavLocalization::tr("Menu", "Radius:"), radius);
}

QString TLChangeSelectionController::doneButtonTitle() const { return featurable() ? featurable()->name() : QString(); }

TLChangeSelectionController2::TLChangeSelectionController2(QWidget* parent) : TLChangeSelectionController(parent)
{
    auto* keepSmoothness = new TLBoundCheckBox(mainView());
    keepSmoothness->setPropertyName(TavChangeSelectionFeature::kKeepSmoothnessKey);
    keepSmoothness->setText(TavLocalization::tr("Menu", "Keep Smoothness"));
    static_cast<QFormLayout*>(mainView()->layout())->addRow(QString(), keepSmoothness);
}
