/*
 * Registers a layout for the bar and keeps its two mode-dependent boxes bound to the right
 * properties. The layout hands the boxes over unnamed; configure names them after the current
 * mode's keys, and a change of the tool's mode runs configure again.
 */
#include "ui/dock/TLElastifyToolController.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/tools/TavElastifyTool.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLTextFieldStepperBox.h"
#include "ui/dock/TLOptionsBarLayout.h"

namespace {

// Initialising this constant is what registers the bar; its value is not read here.
const bool kElastifyBarRegistered =
    TLOptionsBarLayout::registerBar<TLElastifyToolController>("TLElastifyToolController", "TLElastifyTool", [](TLElastifyToolController& bar) {
        TLOptionsBarLayout layout;
        layout.addToolOptions(bar, {"mode"});
        // Named when they are bound: their keys follow the mode.
        const auto size = layout.addField(QString(), QStringLiteral("Size"));
        const auto strength = layout.addField(QString(), QStringLiteral("Strength"));
        bar.setModeValueBoxes(size.box, strength.box);
        layout.addToolOptions(bar, {"multiplier", "interpolation", "clampedEdges", "stylusPressure"});
        layout.addSpacing();
        layout.addActionButton(QStringLiteral("Reset"), QStringLiteral("reconstruct"));
        layout.addStretch();
        return layout.view();
    });

}  // namespace

void TLElastifyToolController::configure()
{
    if (const auto elastify = std::dynamic_pointer_cast<TavElastifyTool>(tool())) {
        // The names must be set before the base's configure, which binds the boxes by them. With a
        // tool of another type the names stay as they are and the base still runs.
        if (m_sizeBox) m_sizeBox->setPropertyName(elastify->sizePropertyKeyForCurrentMode());
        if (m_strengthBox) m_strengthBox->setPropertyName(elastify->strengthPropertyKeyForCurrentMode());
    }
    TLToolOptions2Controller::configure();
}

void TLElastifyToolController::presetItemChanged(const TavNotification& notification)
{
    TLToolOptions2Controller::presetItemChanged(notification);
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // Other items and other keys do not change which properties the boxes stand for. A
    // notification without an item gives a null pointer and is ignored here.
    if (item && item == tool() && change.value(QStringLiteral("key")).toString() == QLatin1String("mode")) configure();
}
