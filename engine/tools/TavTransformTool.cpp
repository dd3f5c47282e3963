/*
 * Runs the common life of the transform tools, which work on either the selected layers or the
 * selection itself. canActivate refuses unsuitable content with an alert, and activate settles the
 * target and starts the transform. done applies it and hands over the switch to the previous tool
 * as a completion; cancel only switches tools, leaving deactivate to end a transform still
 * running. The arrow keys move the content by a normal or a larger step.
 */
#include "engine/tools/TavTransformTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "engine/layers/TavTransformable2.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavElastifyTool.h"
#include "platform/TLSettings.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"
#include "util/TavRequests.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTransformToolDefaultInterpolation = 2;

std::shared_ptr<TavToolsPresetContainer> transformToolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

// The active tool's "interpolation" option, for the transform previews of the layer floor.
std::optional<int> activeTransformingToolInterpolation()
{
    const auto library = transformToolsLibrary();
    const auto tool = library ? std::dynamic_pointer_cast<TavTool>(library->activeTool()) : nullptr;
    const bool transforms = std::dynamic_pointer_cast<TavTransformTool>(tool) || std::dynamic_pointer_cast<TavElastifyTool>(tool);
    // No value is returned when another kind of tool is active or the tool lacks the option, which
    // leaves the choice to the code that asked.
    if (!transforms || !tool->properties()->hasPropertyForKey(TavTransformTool::kInterpolationKey)) return std::nullopt;
    // The stored number is cut toward zero, so 2.9 counts as 2.
    return int(std::trunc(tool->properties()->floatForKey(TavTransformTool::kInterpolationKey)));
}

// The comma expression makes the registration run during static initialisation and then gives the
// constant its value.
[[maybe_unused]] const bool interpolationLookupInstalled =
    (TavTransformable2::setActiveToolInterpolationLookup(activeTransformingToolInterpolation), true);

// TavShowAlert looks both texts up in the table "Alerts".
void showTransformAlert(const char* title, const char* description)
{
    TavShowAlert(QString::fromUtf8(title), QString::fromUtf8(description));
}

std::shared_ptr<TavCanvas> transformToolCanvas()
{
    const auto controller = TavDocumentControllerInterface::sharedDocumentController();
    return controller ? controller->activeCanvas() : nullptr;
}

void allowSmallZoomOnCanvas(bool allow)
{
    if (const auto canvas = transformToolCanvas()) canvas->allowSmallZoom(allow);
}

void activatePreviousTransformTool()
{
    if (const auto library = transformToolsLibrary()) library->setActiveToolToPrevious();
}

}  // namespace

std::shared_ptr<TavImage3> TavTransformTool::activeImage() { return TavDocumentControllerInterface::currentActiveImage(); }

void TavTransformTool::buildProperties()
{
    TavTool::buildProperties();
    // The option lies between 1 and 5 and starts at 2.
    const auto interpolation =
        properties()->addRangedPropertyWithKey(kInterpolationKey, QStringLiteral("Interpolation"), 1, 5, kTransformToolDefaultInterpolation, 1);
    interpolation->setDataObj(TavPresetManager::sharedInstance().interpolationsContainer());
    interpolation->setSave(TLSettings::boolForKey(TLSettingRememberTransformInterpolation));
}

int TavTransformTool::interpolationOption() const { return properties()->integerForKey(kInterpolationKey); }

void TavTransformTool::updateInterpolationSaving()
{
    if (const auto interpolation = properties()->propertyForKey(kInterpolationKey))
        interpolation->setSave(TLSettings::boolForKey(TLSettingRememberTransformInterpolation));
}

bool TavTransformTool::canActivate() const
{
    // Transforming only the selection does not touch layers, so the layer checks and their alerts
    // are skipped.
    if (m_transformSelectionOnly) return true;
    const auto image = activeImage();
    if (!image) return false;
    const auto selection = image->selectable();
    // When there is a selection its own bounds decide; otherwise the joint bounds of the selected
    // transformable layers do, including those inside a selected group.
    const TavRect bounds = image->layers().hasSelection() && selection ? selection->contentBoundsInDocumentSpace()
                                                              : image->layers().contentBoundsOfSelectedTransformableLayersInclLayersFromSelectedGroup();
    // A flat area, such as 40 by 0, is refused just like a null one.
    if (bounds.isNull() || bounds.width() <= 0 || bounds.height() <= 0) {
        showTransformAlert("Select not empty content", "Transform function works only with not empty layers/areas.");
        return false;
    }
    const auto layers = image->layers().selectedTransformableLayersInclLayersFromSelectedGroup();
    if (layers.isEmpty()) {
        showTransformAlert("Select raster/text layers, or group containing them", "Transform function works only with groups, raster and text layers.");
        return false;
    }
    // One layer that is locked, itself or through a parent, refuses the whole transform; it is not
    // simply left out.
    if (std::any_of(layers.cbegin(), layers.cend(), [](const auto& layer) { return layer->isPositionLockedInSelfOrParent(); })) {
        showTransformAlert("Unlock selected layers", "Transform function cannot transform locked layers.");
        return false;
    }
    return true;
}

void TavTransformTool::activate()
{
    TavTool::activate();
    // The setting may have changed since the properties were built, so it is read again at each
    // activation.
    updateInterpolationSaving();
    // The target is copied for the whole activation. Changing m_transformSelectionOnly later does
    // not make done or deactivate act on the other target.
    m_transformsSelection = m_transformSelectionOnly;
    const auto image = activeImage();
    if (!image) return;
    if (m_transformsSelection) {
        allowSmallZoomOnCanvas(true);
        if (const auto& select = image->select()) select->startTransforming();
        return;
    }
    // With no layer selected nothing is started. deactivate makes the same test before it
    // withdraws the small zoom and finishes the layer modification.
    if (image->selectedLayers().isEmpty()) return;
    allowSmallZoomOnCanvas(true);
    TavCanvasRequests::startLayerModification();
    image->sessions().startTransforming();
}

void TavTransformTool::deactivate()
{
    if (const auto image = activeImage()) {
        if (m_transformsSelection) {
            // Only a transform still running is ended, as it may already be over by the time the
            // tool is left. The layer branch below tests the same for the image.
            if (const auto& select = image->select(); select && select->isTransforming()) select->endTransforming();
            allowSmallZoomOnCanvas(false);
            TavCanvasRequests::finishLayerModification();
        } else {
            if (image->isTransforming()) image->sessions().endTransforming();
            if (!image->selectedLayers().isEmpty()) {
                allowSmallZoomOnCanvas(false);
                TavCanvasRequests::finishLayerModification();
                TavCanvasRequests::updateCanvasContent();
            }
        }
    }
    // The base class comes last here and first in activate, so the transform work falls inside the
    // base tool's active time. This call is made even without an active image.
    TavTool::deactivate();
}

bool TavTransformTool::keyDown(int keyCode)
{
    const bool more = isShiftKeyDown();
    switch (keyCode) {
    case TavInputMapping::kKeyReturn: done(); return true;
    case TavInputMapping::kKeyEscape: cancel(); return true;
    case TavInputMapping::kKeyUpArrow: more ? moveUpMore() : moveUp(); return true;
    case TavInputMapping::kKeyDownArrow: more ? moveDownMore() : moveDown(); return true;
    case TavInputMapping::kKeyRightArrow: more ? moveRightMore() : moveRight(); return true;
    case TavInputMapping::kKeyLeftArrow: more ? moveLeftMore() : moveLeft(); return true;
    // False tells the caller that the key was not used here.
    default: return false;
    }
}

void TavTransformTool::done()
{
    const auto image = activeImage();
    if (!image) return;
    if (m_transformsSelection) {
        // The switch to the previous tool is passed along as the completion instead of being
        // called here, so it is up to the apply step when it runs. Layers are handled the same way
        // below.
        if (const auto& select = image->select()) select->applyTransformingWithUndoTitleCompletion(QStringLiteral("Transform Selection"), activatePreviousTransformTool);
    } else {
        image->sessions().applyTransformingWithUndoTitleCompletion(QStringLiteral("Transform"), activatePreviousTransformTool);
    }
}

void TavTransformTool::cancel() { activatePreviousTransformTool(); }

QString TavTransformTool::descriptionAttributedString() const
{
    const QString text = TavLocalization::tr("Tools", "Drag handles to set transformation.  Drag inside to move.  Drag outside to rotate. ←↓→↑ to move.  "
                                                      "⇧+←↓→↑ to move more.  ↵ to apply.  Esc to cancel.  ⇧ to constrain.  ⌃ to disable snapping.");
    QStringList patterns;
    // Escaping makes each text match literally when it is used as a regular expression.
    for (const char* bold : {"Drag", "⇧", "⌃", "←↓→↑", "Esc", "↵"}) patterns.append(QRegularExpression::escape(QString::fromUtf8(bold)));
    return addAttributesToDescription(text, patterns);
}
