#include "engine/layers/TavEffects.h"

#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

namespace {

using namespace TavLayerDictionaryKeys;

const QString kFill = QStringLiteral("fill");
const QString kFillClassName = QStringLiteral("TavFillEffect");
}  // namespace

const QStringList& TavEffects::allEffectKeys()
{
    static const QStringList keys{kFill,
                                  QStringLiteral("dropShadow"),
                                  QStringLiteral("outerGlow"),
                                  QStringLiteral("colorOverlay"),
                                  QStringLiteral("gradientOverlay"),
                                  QStringLiteral("patternOverlay"),
                                  QStringLiteral("innerShadow"),
                                  QStringLiteral("innerGlow"),
                                  QStringLiteral("stroke"),
                                  QStringLiteral("bevelEmboss")};
    return keys;
}

std::shared_ptr<TavEffects> TavEffects::createWithMerger(const std::shared_ptr<TavMerger>& merger)
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_merger = merger;
    effects->m_fillEffect = TavFillEffect::createWithEffects(effects);
    effects->m_fillEffect->setDefaultBlending();
    return effects;
}

std::shared_ptr<TavEffects> TavEffects::createWithDictionaryMerger(const QVariantMap& dictionary, const std::shared_ptr<TavMerger>& merger)
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_merger = merger;
    effects->m_fillEffect = TavFillEffect::createWithEffects(effects);
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (it.key() == kFill) effects->m_fillEffect->readDictionary(it.value().toMap());
        else if (allEffectKeys().contains(it.key())) effects->m_keptEntries.insert(it.key(), it.value());
    }
    effects->m_fillEffect->updateBlendingProperty();
    return effects;
}

void TavEffects::setMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_merger = merger;
    m_fillEffect->setEffects(shared_from_this());
}

QVariantMap TavEffects::dictionaryValue() const
{
    QVariantMap dictionary = m_keptEntries;
    dictionary.insert(kFill, m_fillEffect->dictionaryValue());
    dictionary.insert(QStringLiteral("name"), QString(""));
    dictionary.insert(QStringLiteral("version"), 1);
    dictionary.insert(kProperties, QVariantMap());
    return dictionary;
}

std::shared_ptr<TavEffects> TavEffects::copy() const
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_fillEffect = std::static_pointer_cast<TavFillEffect>(m_fillEffect->copy());
    effects->m_fillEffect->setEffects(effects);
    effects->m_keptEntries = m_keptEntries;
    return effects;
}

void TavEffects::detachFromMerger()
{
    disconnectNodes();
    m_merger.reset();
    m_fillEffect->properties()->setImage({});
}

void TavEffects::cleanup()
{
    // The fill holds nothing to release beyond its nodes, and the other kinds are kept as entries.
    detachFromMerger();
}

bool TavEffects::canUpdateDefaults() const
{
    for (const QVariant& value : m_keptEntries) {
        const QVariantMap entry = value.toMap();
        if (entry.value(kUsed).toBool() || entry.value(kProperties).toMap().value(kEnabled).toDouble() != 0) return false;
    }
    return true;
}

void TavEffects::switchOffEffectsOtherThanFill()
{
    for (auto it = m_keptEntries.begin(); it != m_keptEntries.end(); ++it) {
        QVariantMap entry = it.value().toMap();
        QVariantMap properties = entry.value(kProperties).toMap();
        properties.insert(kEnabled, 0);
        entry.insert(kProperties, properties);
        it.value() = entry;
    }
}

void TavEffects::updateDefaults()
{
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager || undoManager->isUndoRegistrationEnabled() || !canUpdateDefaults()) return;
    const auto defaults = defaultItem();
    if (!defaults) return;
    const auto replacement = defaults->copy();
    replacement->m_fillEffect = std::static_pointer_cast<TavFillEffect>(m_fillEffect->copy());
    replacement->m_fillEffect->setEffects(replacement);
    replacement->switchOffEffectsOtherThanFill();
    owner->setLayerEffectsEffectsUndoTitle(layer, replacement, QString());
}

const std::shared_ptr<TavNode3>& TavEffects::contentMaskedNode()
{
    if (!m_contentMaskedNode) {
        m_contentMaskedNode = TavNode3::createNode();
        m_contentMaskedNode->setName(QStringLiteral("Content Masked Node"));
    }
    return m_contentMaskedNode;
}

const std::shared_ptr<TavNode3>& TavEffects::contentMaskedMergedNode()
{
    if (!m_contentMaskedMergedNode) {
        m_contentMaskedMergedNode = TavNode3::createNode();
        m_contentMaskedMergedNode->setName(QStringLiteral("Content Masked Merged Node"));
    }
    return m_contentMaskedMergedNode;
}

namespace {
void connectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    if (input) input->connectToParentNode(consumer);
}
}  // namespace

std::shared_ptr<TavNode3> TavEffects::maskedContent(TavMerger& layer, const std::shared_ptr<TavNode3>& content,
                                                    const std::shared_ptr<TavNode3>& mask, const std::shared_ptr<TavNode3>& background)
{
    if (!mask) return content;
    const auto& masked = contentMaskedNode();
    masked->setOperation(TavOperation2::createOperation<TavLayerFinalMaskOperation>());
    masked->operation()->setParameterForName(layer.isAdjustmentType() ? 1 : 0, QStringLiteral("adjustment"));
    connectInto(content, masked);
    connectInto(mask, masked);
    if (!layer.isAdjustmentType()) return masked;
    // An adjustment masked by its layer mask shows the unadjusted picture where the mask is dark.
    const auto& merged = contentMaskedMergedNode();
    merged->setOperation(TavOperation2::createOperation<TavFullBlendNormalOperation>());
    merged->operation()->setParameterForName(1, QStringLiteral("merge"));
    merged->operation()->setParameterForName(0, QStringLiteral("forceOpaqueTop"));
    merged->operation()->setParameterForName(3, QStringLiteral("resultMode"));
    connectInto(background, merged);
    connectInto(masked, merged);
    return merged;
}

void TavEffects::rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(TavEffect& effect, const std::shared_ptr<TavNode3>& content,
                                                                         const std::shared_ptr<TavNode3>& background,
                                                                         const std::shared_ptr<TavNode3>& groupBackground)
{
    const auto layer = merger();
    const auto blend = background ? effect.blendOperationForDoubleInput() : effect.blendOperationForSingleInput();
    if (!layer || !layer->needsGroupMergeNode()) {
        blend->setParameterForName(1, QStringLiteral("merge"));
        effect.blendAndMergeNode()->setOperation(blend);
        connectInto(background, effect.blendAndMergeNode());
        connectInto(content, effect.blendAndMergeNode());
        return;
    }
    blend->setParameterForName(0, QStringLiteral("merge"));
    effect.blendNode()->setOperation(blend);
    connectInto(background, effect.blendNode());
    connectInto(content, effect.blendNode());
    auto mergeOperation = [](bool below) {
        return below ? TavOperation2::createOperation<TavFullBlendMergeOperation>()
                     : std::static_pointer_cast<TavOperation2>(TavOperation2::createOperation<TavFullBlendSingleInputOperation>());
    };
    effect.blendAndMergeNode()->setOperation(mergeOperation(background != nullptr));
    connectInto(background, effect.blendAndMergeNode());
    connectInto(effect.blendNode(), effect.blendAndMergeNode());
    effect.groupBlendAndMergeNode()->setOperation(mergeOperation(groupBackground != nullptr));
    connectInto(groupBackground, effect.groupBlendAndMergeNode());
    connectInto(effect.blendNode(), effect.groupBlendAndMergeNode());
}

void TavEffects::connectNodes()
{
    const auto layer = merger();
    if (m_nodesConnected || !layer) return;
    m_nodesConnected = true;
    m_outputNode.reset();
    m_groupOutputNode.reset();
    const auto background = layer->effectsBackgroundNode();
    const bool needsGroupMerge = layer->needsGroupMergeNode();
    const auto groupBackground = needsGroupMerge ? layer->effectsGroupBackgroundNode() : nullptr;
    const auto mask = layer->effectsMaskNode();
    const auto fillContent = maskedContent(*layer, layer->effectsContentNode(), mask, background);

    rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(*m_fillEffect, fillContent, background, groupBackground);
    int resultMode = 0;
    if (layer->isAdjustmentType()) resultMode = mask ? 4 : 3;
    else if (layer->isClippingMask() || layer->passthroughAdjustmentProcessing()) resultMode = 3;
    m_fillEffect->setBlendResultModeInPassThrough(resultMode, needsGroupMerge);
    m_fillEffect->forceOpaqueTopInPassThrough(false, needsGroupMerge);

    if (layer->needsMergeNode()) m_outputNode = m_fillEffect->blendAndMergeNode();
    else removeUselessMergeNodes();
    if (needsGroupMerge) m_groupOutputNode = m_fillEffect->groupBlendAndMergeNode();
}

void TavEffects::disconnectNodes()
{
    for (const auto& node : {m_contentMaskedNode, m_contentMaskedMergedNode}) {
        if (node) node->disconnect();
    }
    m_fillEffect->disconnect();
    m_nodesConnected = false;
}

void TavEffects::removeUselessMergeNodes()
{
    const auto& node = m_fillEffect->blendAndMergeNode();
    if (!node->hasParent()) node->disconnect();
}

void TavEffects::updateBuffers()
{
    if (m_fillEffect->enabled()) m_fillEffect->updateContentMipmapBuffer();
}

void TavEffects::updateParametersIfNecessary()
{
    const auto layer = merger();
    m_fillEffect->updateOperationsParameters();
    const float fill = m_fillEffect->fill();
    const auto& blendAndMerge = m_fillEffect->blendAndMergeNode()->operation();
    const auto& blend = m_fillEffect->blendNode()->operation();
    if (layer && layer->needsGroupMergeNode()) {
        if (blend) blend->setParameterForName(fill, QStringLiteral("inputAlpha"));
        if (blendAndMerge) blendAndMerge->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
        return;
    }
    if (blend) blend->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
    if (blendAndMerge) blendAndMerge->setParameterForName(fill, QStringLiteral("inputAlpha"));
}

bool TavEffects::isKeptEntryEnabled(const QVariantMap& entry) const
{
    const auto layer = merger();
    return layer && layer->areEffectsEnabled() && entry.value(kProperties).toMap().value(kEnabled).toDouble() != 0;
}

bool TavEffects::isAnyEffectEnabled() const
{
    for (const QVariant& entry : m_keptEntries) {
        if (isKeptEntryEnabled(entry.toMap())) return true;
    }
    return m_fillEffect->properties()->floatForKey(kOpacity) != 1.0f;
}

bool TavEffects::isAnyNotNormalBlendingEffectEnabled() const
{
    for (const QVariant& value : m_keptEntries) {
        const QVariantMap entry = value.toMap();
        if (isKeptEntryEnabled(entry) && entry.value(kProperties).toMap().value(kBlending, 1).toInt() != 1) return true;
    }
    return false;
}

QVariantMap TavEffects::propertiesValuesDictionary() const
{
    return {{kFillClassName, m_fillEffect->properties()->dictionaryValue()}};
}

void TavEffects::updatePropertiesValuesWithDict(const QVariantMap& values)
{
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (undoManager) undoManager->disableUndoRegistration();
    m_fillEffect->properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(values.value(kFillClassName).toMap(), false, QString(), false);
    if (undoManager) undoManager->enableUndoRegistration();
}
