#include "engine/layers/TavEffect.h"

#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavMerger.h"
#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

namespace {

using namespace TavLayerDictionaryKeys;

const QString kVersion = QStringLiteral("version");
}  // namespace

TavEffect::~TavEffect()
{
    disconnect();
}

const std::shared_ptr<TavNode3>& TavEffect::nodeNamed(std::shared_ptr<TavNode3>& slot, const char* role)
{
    if (!slot) {
        slot = TavNode3::createNode();
        const auto layer = merger();
        slot->setName(QStringLiteral("%1 - %2 %3").arg(layer ? layer->name() : QString(), effectName(), QLatin1String(role)));
    }
    return slot;
}

const std::shared_ptr<TavNode3>& TavEffect::blendNode()
{
    return nodeNamed(m_blendNode, "Blend Node");
}

const std::shared_ptr<TavNode3>& TavEffect::blendAndMergeNode()
{
    return nodeNamed(m_blendAndMergeNode, "Blend And Merge Node");
}

const std::shared_ptr<TavNode3>& TavEffect::groupBlendAndMergeNode()
{
    return nodeNamed(m_groupBlendAndMergeNode, "Group Blend And Merge Node");
}

std::shared_ptr<TavOperation2> TavEffect::blendOperationForDoubleInput()
{
    const auto factory = TavFullBlendOperationClassForMode(uint64_t(currentBlendMode()));
    if (!m_blendOperationForDoubleInput || m_doubleInputFactory != factory) {
        m_blendOperationForDoubleInput = factory();
        m_doubleInputFactory = factory;
    }
    return m_blendOperationForDoubleInput;
}

std::shared_ptr<TavOperation2> TavEffect::blendOperationForSingleInput()
{
    if (!m_blendOperationForSingleInput) m_blendOperationForSingleInput = TavOperation2::createOperation<TavFullBlendSingleInputOperation>();
    return m_blendOperationForSingleInput;
}

void TavEffect::forceOpaqueTopInPassThrough(bool force, bool passThrough)
{
    if (passThrough) {
        if (const auto& op = blendAndMergeNode()->operation()) op->setParameterForName(0, QStringLiteral("forceOpaqueTop"));
        if (const auto& op = blendNode()->operation()) op->setParameterForName(force ? 1 : 0, QStringLiteral("forceOpaqueTop"));
    } else if (const auto& op = blendAndMergeNode()->operation()) {
        op->setParameterForName(force ? 1 : 0, QStringLiteral("forceOpaqueTop"));
    }
}

void TavEffect::setBlendResultModeInPassThrough(int mode, bool passThrough)
{
    if (const auto& op = blendAndMergeNode()->operation()) op->setParameterForName(mode, QStringLiteral("resultMode"));
    if (!passThrough) return;
    if (const auto& op = groupBlendAndMergeNode()->operation()) op->setParameterForName(mode, QStringLiteral("resultMode"));
}

void TavEffect::disconnect()
{
    for (const auto& node : {m_blendNode, m_blendAndMergeNode, m_groupBlendAndMergeNode}) {
        if (node) node->disconnect();
    }
}

void TavEffect::updateOperationsParameters()
{
    const float opacity = m_properties->floatForKey(kOpacity);
    for (const auto& op : {m_blendOperationForDoubleInput, m_blendOperationForSingleInput}) {
        if (op) op->setParameterForName(opacity, QStringLiteral("inputAlpha"));
    }
}

void TavEffect::commonInit()
{
    m_properties = TavProperties::properties();
    m_properties->setDelegate(std::weak_ptr<TavPropertiesDelegate>(shared_from_this()));
    m_properties->disableNotifications();
    buildProperties();
    m_properties->enableNotifications();
}

std::shared_ptr<TavProperty> TavEffect::addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                                     float conversionFactor)
{
    return m_properties->addRangedPropertyWithKey(key, TavLocalization::tr("Layers", title), minimum, maximum, defaultValue,
                                                  conversionFactor);
}

void TavEffect::buildProperties()
{
    addParameter(kEnabled, "Enabled", 0, 1, 0, 1);
    const auto blending = addParameter(kBlending, "Blend Mode", 0, 28, 1, 1);
    blending->setAllowUsingTempValue(true);
    const auto opacity = addParameter(kOpacity, "Opacity", 0, 1, 1, 100);
    opacity->setIncrementStep(0.05f);
    opacity->setDefaultUnit(kUnitPercent);
    opacity->setDisplayUnit(kUnitPercent);
}

void TavEffect::setEffects(const std::shared_ptr<TavEffects>& effects)
{
    m_effects = effects;
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    m_properties->setImage(owner);
    updateBlendingProperty();
}

std::shared_ptr<TavMerger> TavEffect::merger() const
{
    const auto stack = effects();
    return stack ? stack->merger() : nullptr;
}

bool TavEffect::enabled() const
{
    const auto layer = merger();
    return layer && layer->areEffectsEnabled() && m_properties->boolForKey(kEnabled);
}

int TavEffect::currentBlendMode() const
{
    return m_properties->integerForKey(kBlending);
}

QVariantMap TavEffect::dictionaryValue() const
{
    return {{kUsed, m_wasEnabled}, {kProperties, m_properties->dictionaryValue()}, {kName, effectName()}, {kVersion, 1}};
}

void TavEffect::readDictionary(const QVariantMap& entry)
{
    m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(entry.value(kProperties).toMap(), false, QString(), true);
    m_wasEnabled = entry.value(kUsed).toBool();
}

std::shared_ptr<TavEffect> TavEffect::copy() const
{
    auto effect = makeEmpty();
    effect->m_properties->updateValuesFromPropertiesQuiet(*m_properties, true);
    effect->m_wasEnabled = m_wasEnabled;
    return effect;
}

void TavEffect::setValueQuietForKey(float value, const QString& key)
{
    const bool delegate = m_properties->blockDelegate();
    const bool notifications = m_properties->blockNotifications();
    m_properties->disableDelegateAndNotifications();
    m_properties->setFloatForKey(value, key);
    if (!delegate) m_properties->enableDelegate();
    if (!notifications) m_properties->enableNotifications();
}

void TavEffect::propertyChanged(const QString& key)
{
    if (key.isNull()) return;
    if (key == kEnabled) {
        if (enabled()) m_wasEnabled = true;
        TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    }
    invalidateAndRefreshAfterPropertyChangeSync(key, false);
    m_properties->addUndoWithKey(key);
}

void TavEffect::invalidateAndRefreshAfterPropertyChangeSync(const QString& key, bool sync)
{
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    static const QStringList rewiringKeys{QStringLiteral("type"), kBlending, QStringLiteral("pigmentMode"), QStringLiteral("position"), kEnabled};
    if (owner) {
        if (rewiringKeys.contains(key)) owner->invalidateGraph();
        owner->dirtyDisplayAll();
    }
    if (layer) {
        if (layer->passthroughAdjustmentProcessing()) layer->invalidateParameters();
    }
    if (sync) TavCanvasRequests::refreshSynchronously();
    else TavCanvasRequests::refresh();
}
