#include "ui/layers/TLLayerCommands.h"

#include "app/canvas/TavCanvas.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/documentmodel/TLDocumentLayerPasteboard.h"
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

const QString kAnimationAlwaysVisible = QStringLiteral("animationAlwaysVisible");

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
    if constexpr (std::is_null_pointer_v<Query>) {
        return {};
    } else {
        if (!query) return {};
        return [query](const Context& c) { return (c.image->ownerOf(query).*query)(); };
    }
}

// A command of the active image validated by its queries (what the command answers is dropped).
template<class Perform, class Enabled, class Checked = std::nullptr_t>
TLLayerCommand imageRow(const char* action, Perform perform, Enabled enabled, Checked checked = nullptr)
{
    TLLayerCommand row = command(QString::fromLatin1(action), [perform](const Context& c) { (c.image->ownerOf(perform).*perform)(); },
                                 imageQuery(enabled));
    row.checked = imageQuery(checked);
    return row;
}

TLLayerCommand withHidden(TLLayerCommand row, TLLayerCommand::Query hidden)
{
    row.hidden = std::move(hidden);
    return row;
}

void withAppController(const std::function<void(TLLayersAppController&)>& call)
{
    if (const auto controller = TLLayersAppController::shared()) call(*controller);
}

TLDocumentLayerPasteboard& layerPasteboard() { return TLDocumentController::sharedDocumentController()->layerPasteboard(); }

bool alwaysVisibleOn(const Context& c)
{
    return c.lastSelectedLayer && c.lastSelectedLayer->supportsAlwaysVisibleFlag() &&
           c.lastSelectedLayer->properties()->boolForKey(kAnimationAlwaysVisible);
}

QList<TLLayerCommand> makeRows()
{
    const auto duplicate = [](const char* action) { return imageRow(action, &TavImage3::duplicateSelectedLayers, &TavImage3::hasSelectedLayers); };
    const TLLayerCommand::Query fewerThanTwo = [](const Context& c) { return c.selectedCount < 2; };

    TLLayerCommand addLayerViaCopy = imageRow("addLayerViaCopy:", &TavImage3::addLayerViaCopy, &TavImage3::canAddLayerViaCopy);
    addLayerViaCopy.enabled = [](const Context& c) {
        const auto selection = c.image->selectable();
        return c.isSingleLayer() && selection && selection->isAnythingSelected() && c.image->canAddLayerViaCopy();
    };
    addLayerViaCopy.hidden = [enabled = addLayerViaCopy.enabled](const Context& c) { return !enabled(c); };

    const TLLayerCommand duplicateAsNewDocument = command(
        QStringLiteral("duplicateLayerAsNewDocument:"),
        [](const Context& c) { TLDocumentController::sharedDocumentController()->openAndShowDocumentFromSelectedLayersOfImage(c.image); },
        imageQuery(&TavImage3::hasSelectedLayers));

    TLLayerCommand copyLayers = command(QStringLiteral("copyLayers:"), [](const Context&) { layerPasteboard().copySelectedLayers(); },
                                        [](const Context&) { return layerPasteboard().canCopySelectedLayers(); });
    copyLayers.title = [] { return layerPasteboard().copyMenuTitle(); };
    TLLayerCommand pasteLayers = command(QStringLiteral("pasteLayers:"), [](const Context&) { layerPasteboard().pasteLayers(); },
                                         [](const Context&) { return layerPasteboard().canPasteLayers(); });
    pasteLayers.title = [] { return layerPasteboard().pasteMenuTitle(); };

    const TLLayerCommand effects = command(QStringLiteral("effectsAction:"), [](const Context& c) { c.effectsAction(); }, imageQuery(&TavImage3::canEditEffects));

    // Offered for top-level layers only, so the flag flips on a layer that supports it.
    TLLayerCommand alwaysVisible = command(
        QStringLiteral("alwaysVisibleSettingDidChange:"),
        [](const Context& c) {
            c.lastSelectedLayer->properties()->setBoolForKey(!alwaysVisibleOn(c), kAnimationAlwaysVisible);
            if (const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas()) canvas->updateLayerThumbnails();
        },
        [](const Context& c) { return c.lastSelectedLayer && c.lastSelectedLayer->supportsAlwaysVisibleFlag(); });
    alwaysVisible.checked = alwaysVisibleOn;

    // Shown for fewer than two selected layers only, so the new group is always an empty one.
    const TLLayerCommand addGroup = withHidden(command(QStringLiteral("addGroup:"), [](const Context& c) { c.image->addLayersGroup(); }),
                                               [](const Context& c) { return c.selectedCount >= 2; });
    const TLLayerCommand editAdjustment = command(
        QStringLiteral("editAdjustment:"), [](const Context&) { withAppController([](TLLayersAppController& app) { app.editAdjustmentLayer(); }); },
        imageQuery(&TavImage3::canEditAdjustmentLayer));

    QList<TLLayerCommand> rows{
        duplicate("duplicateLayer:"),
        withHidden(duplicate("duplicateSingleLayer:"), [](const Context& c) { return !c.isSingleLayer(); }),
        withHidden(duplicate("duplicateGroup:"), [](const Context& c) { return !c.isSingleGroup(); }),
        withHidden(duplicate("duplicateLayers:"), fewerThanTwo),
        duplicateAsNewDocument,
        addLayerViaCopy,
        copyLayers,
        pasteLayers,
        imageRow("deleteLayer:", &TavImage3::deleteSelectedLayers, &TavImage3::hasSelectedLayers),
        imageRow("lockUnlockTransparency:", &TavImage3::lockUnlockTransparency, &TavImage3::canLockUnlockTransparency,
                 &TavImage3::canUnlockTransparency),
        imageRow("lockUnlockPixels:", &TavImage3::lockUnlockPixels, &TavImage3::canLockUnlockPixels, &TavImage3::canUnlockPixels),
        imageRow("lockUnlockPosition:", &TavImage3::lockUnlockPosition, &TavImage3::canLockUnlockPosition, &TavImage3::canUnlockPosition),
        imageRow("enableMask:", &TavImage3::enableMask, &TavImage3::canEnableMask),
        imageRow("enableClippingMask:", &TavImage3::enableClippingMask, &TavImage3::canEnableClippingMask),
        imageRow("disableMaskOrClippingMask:", &TavImage3::disableMaskOrClippingMask, &TavImage3::canDisableMaskOrClippingMask),
        imageRow("reference:", &TavImage3::referenceOrDereferenceSelectedLayers, &TavImage3::canReferenceOrDereferenceSelectedLayers,
                 &TavImage3::canDereferenceSelectedLayers),
        imageRow("rasterizeLayers:", &TavImage3::rasterizeLayers, &TavImage3::canRasterizeLayers),
        imageRow("resetLayerTransform:", &TavImage3::resetLayerTransform, &TavImage3::canResetLayerTransform),
        imageRow("autosetGuides:", &TavImageHelpers::enableDisableAutosetGuides, &TavImageHelpers::canEnableDisableAutosetGuides,
                 &TavImageHelpers::canDisableAutosetGuides),
        imageRow("autosetGrid:", &TavImageHelpers::enableDisableAutosetGrid, &TavImageHelpers::canEnableDisableAutosetGrid, &TavImageHelpers::canDisableAutosetGrid),
        imageRow("autosetPerspectiveGrid:", &TavImageHelpers::enableDisableAutosetPerspectiveGrid, &TavImageHelpers::canEnableDisableAutosetPerspectiveGrid,
                 &TavImageHelpers::canDisableAutosetPerspectiveGrid),
        imageRow("enableEffects:", &TavImage3::enableEffects, &TavImage3::canEnableEffects),
        imageRow("disableEffects:", &TavImage3::disableEffects, &TavImage3::canDisableEffects),
        imageRow("copyEffects:", &TavImage3::copyEffects, &TavImage3::canCopyEffects),
        imageRow("pasteEffects:", &TavImage3::pasteEffects, &TavImage3::canPasteEffects),
        imageRow("clearEffects:", &TavImage3::clearEffects, &TavImage3::canClearEffects),
        imageRow("rasterizeEffects:", &TavImage3::rasterizeEffects, &TavImage3::canRasterizeEffects),
        effects,
        alwaysVisible,
        imageRow("groupLayers:", &TavImage3::groupLayers, &TavImage3::canGroupLayers),
        withHidden(imageRow("groupSelectedLayers:", &TavImage3::groupLayers, &TavImage3::canGroupLayers), fewerThanTwo),
        addGroup,
        imageRow("ungroupLayers:", &TavImage3::ungroupLayers, &TavImage3::canUngroupLayers),
        imageRow("mergeDown:", &TavImage3::mergeAuto, &TavImage3::canMergeAuto),
        imageRow("mergeGroup:", &TavImage3::mergeGroup, nullptr),
        imageRow("mergeSelected:", &TavImage3::mergeSelected, nullptr),
        imageRow("mergeVisible:", &TavImage3::mergeVisible, &TavImage3::canMergeVisible),
        editAdjustment,
        imageRow("maskRevealAll:", &TavImage3::maskRevealAll, &TavImage3::canMaskRevealAll),
        imageRow("maskHideAll:", &TavImage3::maskHideAll, &TavImage3::canMaskHideAll),
        imageRow("maskRevealSelection:", &TavImage3::maskRevealSelection, &TavImage3::canMaskRevealSelection),
        imageRow("maskHideSelection:", &TavImage3::maskHideSelection, &TavImage3::canMaskHideSelection),
    };
    for (const auto& adjustment : TLLayerCommands::adjustments()) {
        const QString className = QString::fromLatin1(adjustment.className);
        rows.append(command(QString::fromLatin1(adjustment.action), [className](const Context&) {
            withAppController([&className](TLLayersAppController& app) { app.addAdjustmentLayer(className); });
        }));
    }
    return rows;
}

}  // namespace

bool TLLayerCommandContext::isSingleGroup() const { return selectedCount == 1 && lastSelectedLayer && lastSelectedLayer->isGroupMergerType(); }

bool TLLayerCommandContext::isSingleLayer() const { return selectedCount == 1 && !isSingleGroup(); }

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

std::optional<TLLayerCommandContext> TLLayerCommands::activeContext(std::function<void()> effectsAction)
{
    auto image = TLDocumentController::sharedDocumentController()->activeImage();
    if (!image) return std::nullopt;
    TLLayerCommandContext context;
    context.selectedCount = image->selectedLayers().size();
    context.lastSelectedLayer = image->lastSelectedLayer();
    context.image = std::move(image);
    context.effectsAction = std::move(effectsAction);
    return context;
}

TLLayerCommands::TLLayerCommands() : m_rows(makeRows()) {}

const TLLayerCommand* TLLayerCommands::commandForAction(const QString& action) const
{
    for (const TLLayerCommand& row : m_rows)
        if (row.action == action) return &row;
    return nullptr;
}
