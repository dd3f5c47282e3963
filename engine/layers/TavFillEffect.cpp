#include "engine/layers/TavFillEffect.h"

#include "engine/gpu/TavBlendMode.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavMerger.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavLayerDictionaryKeys;

}  // namespace

std::shared_ptr<TavFillEffect> TavFillEffect::createWithEffects(const std::shared_ptr<TavEffects>& effects)
{
    std::shared_ptr<TavFillEffect> effect(new TavFillEffect);
    effect->commonInit();
    if (effects) effect->setEffects(effects);
    return effect;
}

std::shared_ptr<TavEffect> TavFillEffect::makeEmpty() const
{
    return createWithEffects(nullptr);
}

void TavFillEffect::buildProperties()
{
    TavEffect::buildProperties();
    addParameter(kPigmentMode, "Pigment Mode", 0, 1, 0, 1);
    properties()->propertyForKey(kOpacity)->setValueQuiet(1);
}

float TavFillEffect::fill() const
{
    const auto layer = merger();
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
    setValueQuietForKey(layer && layer->isGroupMergerType() ? kBlendModePassThrough : kBlendModeNormal, kBlending);
}

void TavFillEffect::updateBlendingProperty()
{
    const auto layer = merger();
    if (!layer) return;
    const bool group = layer->isGroupMergerType();
    const auto property = properties()->propertyForKey(kBlending);
    const float value = property->value();
    property->setMaximumValueQuiet(group ? kBlendModePassThrough : kBlendModePassThrough - 1);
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
    if (key == kOpacity) {
        if (owner) owner->invalidateGraph();
        TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    }
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    const bool replay = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
    if (owner && propertiesForMultiLayerChange().contains(key) && !owner->multiLayerChangeProperty() && !replay &&
        !owner->selectedLayersExcludingLayer(layer).isEmpty()) {
        const float value = properties()->floatForKey(key);
        properties()->quietlyRestoreOldValueForKey(key);
        owner->multiSetLayerFillEffectPropertyValueLayers(key, value, owner->selectedLayersExcludingLayer(nullptr));
        return;
    }
    invalidateAndRefreshAfterPropertyChangeSync(key, true);
    if (owner && owner->multiLayerChangeProperty()) return;
    properties()->addUndoWithKey(key);
}
