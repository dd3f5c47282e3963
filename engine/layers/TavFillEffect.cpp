/*
 * Manages the fill's opacity and blend mode and decides how a change to them travels. The same
 * blend property serves layers and groups, so its list, range and default are set again according
 * to the owner. A change is either handed to the image to be applied to the whole selection, or
 * handled here by a refresh, an undo entry and a notification. The owner can be missing, and the
 * getters then fall back to the stored values.
 */
#include "engine/layers/TavFillEffect.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavMerger.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavLayerDictionaryKeys;

QString blendingsListOfLayer(const std::shared_ptr<TavMerger>& layer)
{
    return layer && layer->isGroupMergerType() ? QStringLiteral("groupBlendingsContainer") : QStringLiteral("layerBlendingsContainer");
}
}  // namespace

void TavFillEffect::buildProperties()
{
    TavEffect::buildProperties();
    addParameter(kPigmentMode, "Pigment Mode", 0, 1, 0, 1);
    // The blend-mode list of a group follows once the fill is attached to the group's stack.
    properties()->propertyForKey(kOpacity)->setValueQuiet(1);
}

float TavFillEffect::fill() const
{
    const auto layer = merger();
    // The stored opacity is left alone, so switching the effects back on brings it back.
    if (layer && !layer->areEffectsEnabled()) return 1;
    return properties()->floatForKey(kOpacity);
}

int TavFillEffect::currentBlendMode() const
{
    const auto layer = merger();
    return layer && layer->isPigmentMode() ? 0 : properties()->integerForKey(kBlending);
}

void TavFillEffect::setDefaultBlending()
{
    const auto layer = merger();
    // Without an owner the Normal mode is chosen.
    setValueQuietForKey(layer && layer->isGroupMergerType() ? kBlendModePassThrough : kBlendModeNormal, kBlending);
}

void TavFillEffect::updateBlendingProperty()
{
    const auto layer = merger();
    if (!layer) return;
    const bool group = layer->isGroupMergerType();
    const auto property = properties()->propertyForKey(kBlending);
    // Read before the list, range and default change and written back after them, so the chosen
    // mode outlasts the switch.
    const float value = property->value();
    property->setDataObj(TavOptionLists::containerWithName(blendingsListOfLayer(layer)));
    // Pass Through is the last entry, 28, so an ordinary layer's range ends at 27.
    property->setMaximumValueQuiet(group ? kBlendModePassThrough : kBlendModePassThrough - 1);
    // The earlier block state is remembered so that a caller who had already blocked the delegate
    // or the notifications still finds them blocked afterwards.
    const bool delegate = properties()->blockDelegate();
    const bool notifications = properties()->blockNotifications();
    properties()->disableDelegateAndNotifications();
    property->setDefaultValue(group ? kBlendModePassThrough : kBlendModeNormal);
    properties()->setFloatForKey(value, kBlending);
    if (!delegate) properties()->enableDelegate();
    if (!notifications) properties()->enableNotifications();
}

void TavFillEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    // Written after the base's update, so that 1 is the value that stands.
    blendOperationForDoubleInput()->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
    blendOperationForSingleInput()->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
}

const QStringList& TavFillEffect::propertiesForMultiLayerChange()
{
    static const QStringList keys{kBlending};
    return keys;
}

void TavFillEffect::propertyChanged(const QString& key)
{
    if (key.isNull()) return;
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    // Runs ahead of the selection handling below, so the graph is invalidated before the refresh.
    // The notification goes out even without an image.
    if (key == kOpacity) {
        if (owner) owner->invalidateGraph();
        TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    }
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    // During undo or redo a change must not spread again to the selection; it is handled as a
    // change of this layer alone.
    const bool replay = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
    if (owner && propertiesForMultiLayerChange().contains(key) && !owner->multiLayerChangeProperty() && !replay &&
        !owner->selectedLayersExcludingLayer(layer).isEmpty()) {
        // The new value has to be read before the old one is restored. This layer goes back
        // quietly and then takes the new value through the shared change, for which the exclusion
        // of null leaves nobody out. Returning here avoids a second undo entry and refresh.
        const float value = properties()->floatForKey(key);
        properties()->quietlyRestoreOldValueForKey(key);
        owner->multiSetLayerFillEffectPropertyValueLayers(key, value, owner->selectedLayersExcludingLayer(nullptr));
        return;
    }
    invalidateAndRefreshAfterPropertyChangeSync(key, true);
    // While the image applies a shared change, this call comes from that change: the layer is
    // refreshed, but adds no undo entry and posts no notification of its own.
    if (owner && owner->multiLayerChangeProperty()) return;
    properties()->addUndoWithKey(key);
    const QVariantMap object{{QStringLiteral("change"), 0},
                             {QStringLiteral("key"), key},
                             {QStringLiteral("presetItem"), QVariant::fromValue(shared_from_this())},
                             {QStringLiteral("properties"), QVariant::fromValue(properties())}};
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(QStringLiteral("TavPresetItemDidChange"), object));
}
