// The selection commands of the menus and panels, their display modes and the editing helpers
// of the shape-selection tools.

#include "engine/image/TavImageSelect.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageAppController.h"
#include "engine/image/TavImageSelectTools.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavSelectable.h"

// Runs the selection commands by forwarding them to the mask that selectable() returns; with no
// mask a command changes nothing. Commands that need a radius are split in two: the menu entry
// only opens a sheet, and the method taking the radius changes the mask. The display mode is held
// by the mask, while the flag that brings the quick mask back is held here. Editing helpers are
// reached through the installed tools library, and without one they read as nothing.
bool TavImageSelect::canReselect() const
{
    const auto mask = selectable();
    return mask && !hasSelection() && mask->hasStoredSelection();
}

void TavImageSelect::selectAll()
{
    // Pending layer size changes are settled first, so that the mask selects everything at the
    // current sizes and not at outdated ones.
    if (const auto owner = image()) owner->sessions().updateSelectedLayerSizesIfNecessary();
    if (const auto mask = selectable()) mask->selectAll();
}

void TavImageSelect::deselect()
{
    // With nothing selected the method stops here, so the editing helpers stay as they are too;
    // they are removed only together with a real selection.
    if (!hasSelection()) return;
    selectable()->deselect();
    removeEditingHelpersIfNecessary();
}

void TavImageSelect::invert()
{
    if (const auto mask = selectable()) mask->invert();
}

void TavImageSelect::reselect()
{
    if (const auto mask = selectable()) mask->reselect();
}

void TavImageSelect::expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    if (const auto mask = selectable()) mask->expandWithRadiusKeepSmoothness(radius, keepSmoothness);
}

void TavImageSelect::contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    if (const auto mask = selectable()) mask->contractWithRadiusKeepSmoothness(radius, keepSmoothness);
}

void TavImageSelect::smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    if (const auto mask = selectable()) mask->smoothWithRadiusKeepSmoothness(radius, keepSmoothness);
}

void TavImageSelect::borderWithRadius(int radius)
{
    if (const auto mask = selectable()) mask->borderWithRadius(radius);
}

void TavImageSelect::blurWithRadius(int radius)
{
    if (const auto mask = selectable()) mask->blurWithRadius(radius);
}

void TavImageSelect::sharpen()
{
    if (const auto mask = selectable()) mask->sharpen();
}

namespace {
// The feature asks for the radius in a modal sheet and then runs the command.
void startFeature(const char* className)
{
    // The feature is named by a string, so the compiler does not notice when a class is renamed;
    // the names passed below must be kept in step by hand. Without a controller no sheet opens and
    // the selection stays unchanged.
    if (const auto controller = TavImageAppController::shared()) controller->startFeatureAsSheetModal(QString::fromLatin1(className), true, true);
}
}  // namespace

void TavImageSelect::expandSelection() { startFeature("TavExpandSelectionFeature"); }
void TavImageSelect::contractSelection() { startFeature("TavContractSelectionFeature"); }
void TavImageSelect::smoothSelection() { startFeature("TavSmoothSelectionFeature"); }
void TavImageSelect::borderSelection() { startFeature("TavBorderSelectionFeature"); }
void TavImageSelect::blurSelection() { startFeature("TavBlurSelectionFeature"); }

// ---- Display modes --------------------------------------------------------------------------------

void TavImageSelect::showMarchingAnts()
{
    if (const auto mask = selectable()) mask->setViewMode(TavSelectable::kViewMarchingAnts);
}

void TavImageSelect::showQuickMask()
{
    // Works as a toggle: a second call returns to marching ants. Callers that need the quick mask
    // on, whatever the state, must check isQuickMaskVisible() first.
    if (const auto mask = selectable())
        mask->setViewMode(isQuickMaskVisible() ? TavSelectable::kViewMarchingAnts : TavSelectable::kViewQuickMask);
}

void TavImageSelect::showNone()
{
    // Also a toggle, but it does not remember the mode before it: going from quick mask to none
    // and calling again ends in marching ants, not in the quick mask.
    if (const auto mask = selectable()) mask->setViewMode(isNoneVisible() ? TavSelectable::kViewMarchingAnts : TavSelectable::kViewNone);
}

void TavImageSelect::storeQuickMask()
{
    // The flag is written on each call, so store and restore must come in pairs. A second store
    // before the restore would find marching ants showing, record false and lose the quick mask.
    m_restoreQuickMask = isQuickMaskVisible();
    if (m_restoreQuickMask) showMarchingAnts();
}

void TavImageSelect::restoreQuickMask()
{
    // showQuickMask() toggles, and it turns the mask on here because storeQuickMask() left
    // marching ants showing.
    if (m_restoreQuickMask) showQuickMask();
}

// ---- Editing helpers ------------------------------------------------------------------------------

std::optional<QVariantMap> TavImageSelect::oldEditingHelpersDictionary() const
{
    // An empty result has two causes that callers cannot tell apart: no library is installed, or
    // the library has no helpers to give.
    const auto tools = TavImageSelectTools::installed();
    return tools ? tools->oldEditingHelpersDictionary() : std::nullopt;
}

std::optional<QVariantMap> TavImageSelect::editingHelpersDictionary() const
{
    const auto tools = TavImageSelectTools::installed();
    return tools ? tools->editingHelpersDictionary() : std::nullopt;
}

void TavImageSelect::setEditingHelpersFromDictionary(const QVariantMap& dictionary)
{
    if (const auto tools = TavImageSelectTools::installed()) tools->setEditingHelpersFromDictionary(dictionary);
}

void TavImageSelect::removeEditingHelpersIfNecessary()
{
    if (const auto tools = TavImageSelectTools::installed()) tools->removeEditingHelpersIfExist();
}

bool TavImageSelect::canAlphaToSelection() const
{
    const auto owner = image();
    return owner && !owner->selectedLayers().isEmpty();
}
