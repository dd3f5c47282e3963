/*
 * Builds two settings sheets out of rows tied to property keys and registers a factory for each by
 * name. The constructors only add rows; the base class binds them to the feature once one is set
 * and runs the session. Both sheets title the done button "Apply", and the grid's overrides end a
 * field's edit ahead of the base's handling.
 */
#include "app/shell/TLGridControllers.h"

#include "app/shell/TLWindowControllerRegistry.h"
#include "platform/TavLocalization.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLTextFieldStepperBox.h"

namespace {
// Runs at static initialisation, so no other code has to call it. The && reaches the second name
// once the first call returned true.
[[maybe_unused]] const bool gridControllersRegistered =
    TLWindowControllerRegistry::registerControllerName(TLGridController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLGridController>(parent); }) &&
    TLWindowControllerRegistry::registerControllerName(TLPerspectiveGridController::kControllerName,
                                                       [](QWidget* parent) { return std::make_unique<TLPerspectiveGridController>(parent); });

}  // namespace

TLGridController::TLGridController(QWidget* parent) : TLFeatureController(parent)
{
    addRow<TLTextFieldStepperBox>(QStringLiteral("gridSpacing"), menuText("Spacing:"));
    addRow<TLTextFieldStepperBox>(QStringLiteral("gridSubdivisions"), menuText("Subdivisions:"));
    addRow<TLColorButtonBox>(QStringLiteral("gridColor1"), menuText("Color:"));
    addRow<TLColorButtonBox>(QStringLiteral("gridColor2"), menuText("Subdivision Color:"));
}

QString TLGridController::doneButtonTitle() const { return TavLocalization::tr("Alerts", "Apply"); }

void TLGridController::applyClicked()
{
    clearFirstResponder();
    TLFeatureController::applyClicked();
}

void TLGridController::cancelClicked()
{
    // Comes before the base's cancel because a later commit would write the typed value over the
    // one the feature has put back.
    clearFirstResponder();
    TLFeatureController::cancelClicked();
}

TLPerspectiveGridController::TLPerspectiveGridController(QWidget* parent) : TLFeatureController(parent)
{
    addRow<TLTextFieldStepperBox>(QStringLiteral("persPointsCount"), menuText("Vanishing Points:"));
    for (const auto& [density, color, label] : {std::tuple{"persP1Density", "persColor1", "Point 1:"}, std::tuple{"persP2Density", "persColor2", "Point 2:"},
                                                std::tuple{"persP3Density", "persColor3", "Point 3:"}}) {
        addRow<TLTextFieldStepperBox>(QString::fromLatin1(density), menuText(label));
        // The empty label makes addRow skip setLabelString, so the colour row sits unlabelled
        // under its point's density row.
        addRow<TLColorButtonBox>(QString::fromLatin1(color), QString());
    }
}

QString TLPerspectiveGridController::doneButtonTitle() const { return TavLocalization::tr("Alerts", "Apply"); }
