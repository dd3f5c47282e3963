#include "app/shell/TLChangeSelectionController.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "engine/features/TavChangeSelectionFeature.h"
#include "engine/image/TavImageFeature.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLTextFieldWideBox.h"

#include <QVBoxLayout>

namespace {
constexpr int kRowWidth = 300;

[[maybe_unused]] const bool changeSelectionControllersRegistered =
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController>(parent); }) &&
    TLWindowControllerRegistry::registerControllerName(TLChangeSelectionController2::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLChangeSelectionController2>(parent); });
}  // namespace

TLChangeSelectionController::TLChangeSelectionController(QWidget* parent) : TLFeatureController(parent)
{
    auto* rows = new QVBoxLayout(rowsView());
    rows->setContentsMargins(10, 10, 10, 10);
    auto* radius = new TLTextFieldWideBox(QRect(0, 0, kRowWidth, int(TLTextFieldBox::kBoxHeight)), rowsView());
    radius->setPropertyName(TavChangeSelectionFeature::kRadiusKey);
    radius->setLabelString(TavLocalization::tr("Menu", "Radius:"));
    rows->addWidget(radius);
}

QString TLChangeSelectionController::doneButtonTitle() const { return featurable() ? featurable()->name() : QString(); }

TLChangeSelectionController2::TLChangeSelectionController2(QWidget* parent) : TLChangeSelectionController(parent)
{
    auto* keepSmoothness = new TLCheckBoxWideBox(QRect(0, 0, kRowWidth, int(TLCheckBoxWideBox::kBoxHeight)), rowsView());
    keepSmoothness->setPropertyName(TavChangeSelectionFeature::kKeepSmoothnessKey);
    keepSmoothness->setLabelString(TavLocalization::tr("Menu", "Keep Smoothness"));
    rowsView()->layout()->addWidget(keepSmoothness);
}
