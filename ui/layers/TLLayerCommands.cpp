/*
 * Builds the table of layer commands and finds its rows by action name. A caller takes a context
 * from activeContext, looks up the row with commandForAction, asks the row's queries and then
 * calls perform with the same context. The rows hold no image themselves: most keep pointers to
 * member functions and apply them to the image in the context, so one table serves whichever image
 * is active. The enabled query has to be asked before perform, since some actions rely on what it
 * has checked.
 */
#include "ui/layers/TLLayerCommands.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLDocumentLayerPasteboard.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "ui/layers/TLLayersAppController.h"

#include <cstddef>
#include <type_traits>

namespace {

using Context = TLLayerCommandContext;

const QString& kAnimationAlwaysVisible = TavMerger::kAnimationAlwaysVisibleKey;

// Leaves hidden, checked and title empty, which callers fill in on the returned row where needed.
// Without the third argument the enabled query is empty too, and the command counts as always
// enabled.
TLLayerCommand command(const QString& action, std::function<void(const Context&)> perform, TLLayerCommand::Query enabled = {})
{
    TLLayerCommand row;
    row.action = action;
    row.perform = std::move(perform);
    row.enabled = std::move(enabled);
    return row;
}

// A query of the image or of the part that owns it; no query: always.
template<class Query>
TLLayerCommand::Query imageQuery(Query query)
{
    // A literal nullptr has the type std::nullptr_t, which cannot be used as a member pointer. The
    // compile-time branch drops the call below for it, so that rows may pass nullptr in place of a
    // query.
    if constexpr (std::is_null_pointer_v<Query>) {
        return {};
    } else {
        if (!query) return {};
        // The member pointer's class decides which part ownerOf returns, so a query of TavImage3
        // and one of TavImageLayers are written alike in the table. The image is looked up in the
        // context at each call, not when the row is built.
        return [query](const Context& c) { return (c.image->ownerOf(query).*query)(); };
    }
}

// A command of the active image validated by its queries (what the command answers is dropped).
template<class Perform, class Enabled, class Checked = std::nullptr_t>
TLLayerCommand imageRow(const char* action, Perform perform, Enabled enabled, Checked checked = nullptr)
{
    // The member pointer is captured by value, so the row can be copied and kept after this
    // function returns.
    TLLayerCommand row = command(QString::fromLatin1(action), [perform](const Context& c) { (c.image->ownerOf(perform).*perform)(); },
                                 imageQuery(enabled));
    // The default nullptr becomes an empty query here, which means no check mark.
    row.checked = imageQuery(checked);
    return row;
}

// Takes the row by value and returns it, so a row passed in as a named object keeps its own hidden
// query.
TLLayerCommand withHidden(TLLayerCommand row, TLLayerCommand::Query hidden)
{
    row.hidden = std::move(hidden);
    return row;
}

// Without a shared application controller the call is dropped silently and the command does
// nothing.
void withAppController(const std::function<void(TLLayersAppController&)>& call)
{
    if (const auto controller = TLLayersAppController::shared()) call(*controller);
}

TLDocumentLayerPasteboard& layerPasteboard() { return TLDocumentController::sharedDocumentController()->layerPasteboard(); }

// False without a selected layer or on a layer that does not support the flag; the order of the
// tests keeps the properties from being read in those cases. It serves both as the check mark and
// as the old value when the flag is flipped.
bool alwaysVisibleOn(const Context& c)
{
    return c.lastSelectedLayer && c.lastSelectedLayer->supportsAlwaysVisibleFlag() &&
           c.lastSelectedLayer->properties()->boolForKey(kAnimationAlwaysVisible);
}

QList<TLLayerCommand> makeRows()
{
    // The four duplicate rows run the same command and differ in action name and hidden query.
    // With one group selected, of the three that can be hidden only duplicateGroup: shows; with
    // three layers selected only duplicateLayers: does; with nothing selected all three are
    // hidden.
    const auto duplicate = [](const char* action) { return imageRow(action, &TavImageLayers::duplicateSelectedLayers, &TavImage3::hasSelectedLayers); };
    const TLLayerCommand::Query fewerThanTwo = [](const Context& c) { return c.selectedCount < 2; };

    TLLayerCommand addLayerViaCopy = imageRow("addLayerViaCopy:", &TavImageLayers::addLayerViaCopy, &TavImageLayers::canAddLayerViaCopy);
    // Replaces the query given to imageRow with a stricter one: besides the image's own answer it
    // asks for exactly one selected layer that is not a group, and for a selection with something
    // in it. The selectable may be null, which counts as no selection.
    addLayerViaCopy.enabled = [](const Context& c) {
        const auto selection = c.image->selectable();
        return c.isSingleLayer() && selection && selection->isAnythingSelected() && c.image->layers().canAddLayerViaCopy();
    };
    // Hidden is the exact opposite of enabled, so this item is never shown greyed out. The capture
    // copies the enabled query, so this line must come after the assignment above; placed before
    // it, it would copy the looser query.
    addLayerViaCopy.hidden = [enabled = addLayerViaCopy.enabled](const Context& c) { return !enabled(c); };

    const TLLayerCommand duplicateAsNewDocument = command(
        QStringLiteral("duplicateLayerAsNewDocument:"),
        [](const Context& c) { TLDocumentController::sharedDocumentController()->openAndShowDocumentFromSelectedLayersOfImage(c.image); },
        imageQuery(&TavImage3::hasSelectedLayers));

    // The two pasteboard rows ignore the context and ask the document controller's layer
    // pasteboard directly. Their titles are functions, so the text is fetched anew each time it is
    // asked for.
    TLLayerCommand copyLayers = command(QStringLiteral("copyLayers:"), [](const Context&) { layerPasteboard().copySelectedLayers(); },
                                        [](const Context&) { return layerPasteboard().canCopySelectedLayers(); });
    copyLayers.title = [] { return layerPasteboard().copyMenuTitle(); };
    TLLayerCommand pasteLayers = command(QStringLiteral("pasteLayers:"), [](const Context&) { layerPasteboard().pasteLayers(); },
                                         [](const Context&) { return layerPasteboard().canPasteLayers(); });
    pasteLayers.title = [] { return layerPasteboard().pasteMenuTitle(); };

    // Runs the function that was handed to activeContext. It must not be empty, because calling an
    // empty std::function throws std::bad_function_call.
    const TLLayerCommand effects = command(QStringLiteral("effectsAction:"), [](const Context& c) { c.effectsAction(); }, imageQuery(&TavImageSessions::canEditEffects));

    // Offered for top-level layers only, so the flag flips on a layer that supports it.
    TLLayerCommand alwaysVisible = command(
        QStringLiteral("alwaysVisibleSettingDidChange:"),
        [](const Context& c) {
            // Uses the last selected layer without a null test, so it may run only after the
            // enabled query below has answered true for the same context. Only this layer's flag
            // changes, even when several layers are selected.
            c.lastSelectedLayer->properties()->setBoolForKey(!alwaysVisibleOn(c), kAnimationAlwaysVisible);
            // Without an active canvas the flag is still changed and only the thumbnail update is
            // left out.
            if (const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas()) canvas->updateLayerThumbnails();
        },
        [](const Context& c) { return c.lastSelectedLayer && c.lastSelectedLayer->supportsAlwaysVisibleFlag(); });
    alwaysVisible.checked = alwaysVisibleOn;

    // Shown for fewer than two selected layers only, so the new group is always an empty one.
    const TLLayerCommand addGroup = withHidden(command(QStringLiteral("addGroup:"), [](const Context& c) { c.image->layers().addLayersGroup(); }),
                                               [](const Context& c) { return c.selectedCount >= 2; });
    // The image decides whether the item is enabled, but the application controller carries out
    // the edit.
    const TLLayerCommand editAdjustment = command(
        QStringLiteral("editAdjustment:"), [](const Context&) { withAppController([](TLLayersAppController& app) { app.editAdjustmentLayer(); }); },
        imageQuery(&TavImageSessions::canEditAdjustmentLayer));

    // Rows with nullptr for the enabled query, mergeGroup: and mergeSelected:, are always enabled
    // here. groupLayers: and groupSelectedLayers: run the same command, but the second is hidden
    // for fewer than two selected layers. Action names must stay unique, since the lookup returns
    // the first match.
    QList<TLLayerCommand> rows{
        duplicate("duplicateLayer:"),
        withHidden(duplicate("duplicateSingleLayer:"), [](const Context& c) { return !c.isSingleLayer(); }),
        withHidden(duplicate("duplicateGroup:"), [](const Context& c) { return !c.isSingleGroup(); }),
        withHidden(duplicate("duplicateLayers:"), fewerThanTwo),
        duplicateAsNewDocument,
        addLayerViaCopy,
        copyLayers,
        pasteLayers,
        imageRow("deleteLayer:", &TavImageLayers::deleteSelectedLayers, &TavImage3::hasSelectedLayers),
        imageRow("lockUnlockTransparency:", &TavImageLayers::lockUnlockTransparency, &TavImageLayers::canLockUnlockTransparency,
                 &TavImageLayers::canUnlockTransparency),
        imageRow("lockUnlockPixels:", &TavImageLayers::lockUnlockPixels, &TavImageLayers::canLockUnlockPixels, &TavImageLayers::canUnlockPixels),
        imageRow("lockUnlockPosition:", &TavImageLayers::lockUnlockPosition, &TavImageLayers::canLockUnlockPosition, &TavImageLayers::canUnlockPosition),
        imageRow("enableMask:", &TavImageLayers::enableMask, &TavImageLayers::canEnableMask),
        imageRow("enableClippingMask:", &TavImageLayers::enableClippingMask, &TavImageLayers::canEnableClippingMask),
        imageRow("disableMaskOrClippingMask:", &TavImageLayers::disableMaskOrClippingMask, &TavImageLayers::canDisableMaskOrClippingMask),
        imageRow("reference:", &TavImageLayers::referenceOrDereferenceSelectedLayers, &TavImageLayers::canReferenceOrDereferenceSelectedLayers,
                 &TavImageLayers::canDereferenceSelectedLayers),
        imageRow("rasterizeLayers:", &TavImageLayers::rasterizeLayers, &TavImageLayers::canRasterizeLayers),
        imageRow("resetLayerTransform:", &TavImageLayers::resetLayerTransform, &TavImageLayers::canResetLayerTransform),
        imageRow("autosetGuides:", &TavImageHelpers::enableDisableAutosetGuides, &TavImageHelpers::canEnableDisableAutosetGuides,
                 &TavImageHelpers::canDisableAutosetGuides),
        imageRow("autosetGrid:", &TavImageHelpers::enableDisableAutosetGrid, &TavImageHelpers::canEnableDisableAutosetGrid, &TavImageHelpers::canDisableAutosetGrid),
        imageRow("autosetPerspectiveGrid:", &TavImageHelpers::enableDisableAutosetPerspectiveGrid, &TavImageHelpers::canEnableDisableAutosetPerspectiveGrid,
                 &TavImageHelpers::canDisableAutosetPerspectiveGrid),
        imageRow("enableEffects:", &TavImageSessions::enableEffects, &TavImageSessions::canEnableEffects),
        imageRow("disableEffects:", &TavImageSessions::disableEffects, &TavImageSessions::canDisableEffects),
        imageRow("copyEffects:", &TavImageSessions::copyEffects, &TavImageSessions::canCopyEffects),
        imageRow("pasteEffects:", &TavImageSessions::pasteEffects, &TavImageSessions::canPasteEffects),
        imageRow("clearEffects:", &TavImageSessions::clearEffects, &TavImageSessions::canClearEffects),
        imageRow("rasterizeEffects:", &TavImageSessions::rasterizeEffects, &TavImageSessions::canRasterizeEffects),
        effects,
        alwaysVisible,
        imageRow("groupLayers:", &TavImageLayers::groupLayers, &TavImageLayers::canGroupLayers),
        withHidden(imageRow("groupSelectedLayers:", &TavImageLayers::groupLayers, &TavImageLayers::canGroupLayers), fewerThanTwo),
        addGroup,
        imageRow("ungroupLayers:", &TavImageLayers::ungroupLayers, &TavImageLayers::canUngroupLayers),
        imageRow("mergeDown:", &TavImageLayers::mergeAuto, &TavImageLayers::canMergeAuto),
        imageRow("mergeGroup:", &TavImageLayers::mergeGroup, nullptr),
        imageRow("mergeSelected:", &TavImageLayers::mergeSelected, nullptr),
        imageRow("mergeVisible:", &TavImageLayers::mergeVisible, &TavImageLayers::canMergeVisible),
        editAdjustment,
        imageRow("maskRevealAll:", &TavImageLayers::maskRevealAll, &TavImageLayers::canMaskRevealAll),
        imageRow("maskHideAll:", &TavImageLayers::maskHideAll, &TavImageLayers::canMaskHideAll),
        imageRow("maskRevealSelection:", &TavImageLayers::maskRevealSelection, &TavImageLayers::canMaskRevealSelection),
        imageRow("maskHideSelection:", &TavImageLayers::maskHideSelection, &TavImageLayers::canMaskHideSelection),
    };
    // Adds one row per table entry, so a new adjustment needs only a new entry in adjustments().
    // These rows get no enabled query and thus count as always enabled.
    for (const auto& adjustment : TLLayerCommands::adjustments()) {
        const QString className = QString::fromLatin1(adjustment.className);
        // The outer lambda outlives the loop and therefore keeps its own copy of the class name.
        // The inner one may capture by reference, because withAppController calls it before
        // returning.
        rows.append(command(QString::fromLatin1(adjustment.action), [className](const Context&) {
            withAppController([&className](TLLayersAppController& app) { app.addAdjustmentLayer(className); });
        }));
    }
    return rows;
}

}  // namespace

// A count of 1 with a null layer answers false instead of reading through the null pointer.
bool TLLayerCommandContext::isSingleGroup() const { return selectedCount == 1 && lastSelectedLayer && lastSelectedLayer->isGroupMergerType(); }

// Also true for a count of 1 with a null last layer, since that is not a single group. A true
// answer therefore does not prove that lastSelectedLayer is set.
bool TLLayerCommandContext::isSingleLayer() const { return selectedCount == 1 && !isSingleGroup(); }

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The order of the entries is also the order of the rows that makeRows appends.
const QList<TLLayerCommands::Adjustment>& TLLayerCommands::adjustments()
{
    static const QList<Adjustment> table{
        {"addBrightnessContrast:", "TavBriConAdjustment", "Brightness/Contrast"},
        {"addHueSaturation:", "TavHueSaturationAdjustment", "Hue/Saturation"},
        {"addInvert:", "TavInvertAdjustment", "Invert"},
        {"addVibrance:", "TavVibranceAdjustment", "Vibrance"},
        {"addPosterize:", "TavPosterizeAdjustment", "Posterize"},
        {"addGradientMap:", "TavGradientMapAdjustment", "Gradient Map"},
        {"addShadowsHighlights:", "TavShadowsHighlightsAdjustment", "Shadows/Highlights"},
        {"addTemperatureTint:", "TavTemperatureTintAdjustment", "Temperature/Tint"},
        {"addExposureGamma:", "TavExposureGammaAdjustment", "Exposure/Gamma"},
        {"addColorBalance:", "TavColorBalanceAdjustment", "Color Balance"},
        {"addSelectiveColor:", "TavSelectiveColorAdjustment", "Selective Color"},
        {"addSelectiveHSL:", "TavSelectiveHSLAdjustment", "Selective HSL"},
        {"addBlackAndWhite:", "TavBlackAndWhiteAdjustment", "Black & White"},
        {"addLevels:", "TavLevelsAdjustment", "Levels"},
        {"addCurves:", "TavCurvesAdjustment", "Curves"},
        {"addThreshold:", "TavThresholdAdjustment", "Threshold"},
    };
    return table;
}

// Takes a snapshot: the count and the last layer do not follow later changes of the selection, so
// a fresh context is needed for each validation or action. Its shared pointers keep the image and
// the layer alive as long as the context exists.
std::optional<TLLayerCommandContext> TLLayerCommands::activeContext(std::function<void()> effectsAction)
{
    auto image = TLDocumentController::sharedDocumentController()->activeImage();
    if (!image) return std::nullopt;
    TLLayerCommandContext context;
    context.selectedCount = image->selectedLayers().size();
    context.lastSelectedLayer = image->layers().lastSelectedLayer();
    // Moved only after the count and the last layer have been read through it, as the local
    // pointer is null afterwards.
    context.image = std::move(image);
    context.effectsAction = std::move(effectsAction);
    return context;
}

TLLayerCommands::TLLayerCommands() : m_rows(makeRows()) {}

// The match is exact and includes the trailing colon: "mergeDown:" finds its row, "mergeDown"
// gives null. The returned pointer leads into m_rows and is valid only as long as this object
// lives.
const TLLayerCommand* TLLayerCommands::commandForAction(const QString& action) const
{
    for (const TLLayerCommand& row : m_rows)
        if (row.action == action) return &row;
    return nullptr;
}
