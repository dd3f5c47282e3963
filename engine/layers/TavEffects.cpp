#include "engine/layers/TavEffects.h"

#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavEffect.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "util/TavPerspectiveTransform.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

using namespace TavLayerDictionaryKeys;

const QString kFill = QStringLiteral("fill");
const QString kBevelEmboss = QStringLiteral("bevelEmboss");
const QString kPosition = QStringLiteral("position");
constexpr int kBevelOutside = 1;
constexpr int kBevelInside = 2;

// The kinds by slot, in the order of allEffectKeys.
std::array<std::optional<TavEffectClass>, TavEffects::kEffectCount>& effectTable()
{
    static std::array<std::optional<TavEffectClass>, TavEffects::kEffectCount> table;
    return table;
}

// The order in which attachEffect tests the kinds of an effect.
const QStringList& attachOrder()
{
    static const QStringList keys{QStringLiteral("colorOverlay"), QStringLiteral("gradientOverlay"), QStringLiteral("patternOverlay"),
                                  QStringLiteral("dropShadow"),   kFill,                             QStringLiteral("innerGlow"),
                                  QStringLiteral("innerShadow"),  QStringLiteral("outerGlow"),       QStringLiteral("stroke"),
                                  kBevelEmboss};
    return keys;
}

bool isEffectEnabled(const std::shared_ptr<TavEffect>& effect)
{
    return effect && effect->enabled();
}

bool anyEffectEnabled(const QList<std::shared_ptr<TavEffect>>& effects)
{
    return std::any_of(effects.cbegin(), effects.cend(), isEffectEnabled);
}

std::shared_ptr<TavUndoManager> undoManagerOfLayer(const std::shared_ptr<TavMerger>& layer)
{
    const auto owner = layer ? layer->image() : nullptr;
    return owner ? owner->undoManager() : nullptr;
}
}  // namespace

TAV_REGISTER_EFFECT_CLASS(TavFillEffect, "fill", true)

// ---- The kinds ---------------------------------------------------------------------------------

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
                                  kBevelEmboss};
    return keys;
}

int TavEffects::slotIndexForKey(const QString& key)
{
    return int(allEffectKeys().indexOf(key));
}

bool TavEffects::registerEffectClass(const TavEffectClass& effectClass)
{
    const int slot = slotIndexForKey(effectClass.key);
    if (slot < 0) throw std::logic_error("registerEffectClass: no effect kind has the key " + effectClass.key.toStdString());
    effectTable()[size_t(slot)] = effectClass;
    return true;
}

const TavEffectClass* TavEffects::effectClassForKey(const QString& key)
{
    const int slot = slotIndexForKey(key);
    if (slot < 0) return nullptr;
    const auto& entry = effectTable()[size_t(slot)];
    return entry ? &*entry : nullptr;
}

const TavEffectClass* TavEffects::effectClassOf(const TavEffect& effect)
{
    const std::type_index type(typeid(effect));
    for (const auto& entry : effectTable()) {
        if (entry && entry->type == type) return &*entry;
    }
    return nullptr;
}

QString TavEffects::keyForEffect(const TavEffect& effect)
{
    const auto* effectClass = effectClassOf(effect);
    return effectClass ? effectClass->key : QString();
}

// ---- Making and attaching ---------------------------------------------------------------------

TavEffects::~TavEffects()
{
    cleanup();
}

std::shared_ptr<TavEffects> TavEffects::createWithMerger(const std::shared_ptr<TavMerger>& merger)
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_merger = merger;
    effects->fillEffect()->setDefaultBlending();
    return effects;
}

std::shared_ptr<TavEffects> TavEffects::createWithDictionaryMerger(const QVariantMap& dictionary, const std::shared_ptr<TavMerger>& merger)
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_merger = merger;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const auto* effectClass = effectClassForKey(it.key());
        if (!effectClass) continue;
        const bool isEntry = it.value().typeId() == QMetaType::QVariantMap;
        const QVariantMap entry = isEntry ? it.value().toMap() : QVariantMap();
        const auto effect = effectClass->create();
        effect->readDictionary(entry);
        effects->attachEffect(effect);
        if (!effectClass->complete && isEntry)
            effects->m_keptEntries.insert(it.key(), {entry, effect->properties()->dictionaryValue(), effect->wasEnabled()});
    }
    return effects;
}

void TavEffects::setMerger(const std::shared_ptr<TavMerger>& merger)
{
    m_merger = merger;
    for (const auto& effect : allEffects()) effect->setEffects(shared_from_this());
}

std::shared_ptr<TavEffect> TavEffects::effectForKey(const QString& key) const
{
    const int slot = slotIndexForKey(key);
    if (slot < 0) return nullptr;
    auto& effect = m_effects[size_t(slot)];
    if (!effect) {
        const auto& effectClass = effectTable()[size_t(slot)];
        if (!effectClass) return nullptr;
        effect = effectClass->create();
        // Making a missing effect changes no saved state: the stack stays logically the same.
        effect->setEffects(std::const_pointer_cast<TavEffects>(shared_from_this()));
    }
    return effect;
}

std::shared_ptr<TavFillEffect> TavEffects::fillEffect() const
{
    return std::static_pointer_cast<TavFillEffect>(effectForKey(kFill));
}

void TavEffects::attachEffect(const std::shared_ptr<TavEffect>& effect)
{
    if (!effect) return;
    for (const QString& key : attachOrder()) {
        const auto* effectClass = effectClassForKey(key);
        if (!effectClass || !effectClass->isKindOf(*effect)) continue;
        m_effects[size_t(slotIndexForKey(key))] = effect;
        effect->setEffects(shared_from_this());
        return;
    }
}

QList<std::shared_ptr<TavEffect>> TavEffects::allEffects() const
{
    QList<std::shared_ptr<TavEffect>> effects;
    for (const QString& key : allEffectKeys()) {
        if (auto effect = effectForKey(key)) effects.append(std::move(effect));
    }
    return effects;
}

QList<std::shared_ptr<TavEffect>> TavEffects::allEffectsExceptFill() const
{
    return allEffects().mid(1);
}

QList<std::shared_ptr<TavEffect>> TavEffects::allExistingEffects() const
{
    QList<std::shared_ptr<TavEffect>> effects;
    for (const auto& effect : m_effects) {
        if (effect) effects.append(effect);
    }
    return effects;
}

namespace {
bool bevelEmbossAt(const std::shared_ptr<TavEffect>& bevel, int position)
{
    return bevel && bevel->properties()->integerForKey(kPosition) == position;
}
}  // namespace

QList<std::shared_ptr<TavEffect>> TavEffects::innerEffectsWithoutFill() const
{
    QList<std::shared_ptr<TavEffect>> effects{colorOverlayEffect(), gradientOverlayEffect(), patternOverlayEffect()};
    if (const auto bevel = bevelEmbossEffect(); bevelEmbossAt(bevel, kBevelInside)) effects.append(bevel);
    effects << innerShadowEffect() << innerGlowEffect();
    effects.removeAll(nullptr);
    return effects;
}

QList<std::shared_ptr<TavEffect>> TavEffects::outerEffects() const
{
    QList<std::shared_ptr<TavEffect>> effects{dropShadowEffect(), outerGlowEffect()};
    if (const auto bevel = bevelEmbossEffect(); bevelEmbossAt(bevel, kBevelOutside)) effects.append(bevel);
    effects.removeAll(nullptr);
    return effects;
}

// ---- Dictionary form and copies ---------------------------------------------------------------

QVariantMap TavEffects::keptEntryUpdatedWithEffect(const KeptEntry& kept, TavEffect& effect)
{
    // Only what changed since reading is laid over the entry, so an entry left alone is written
    // exactly as it was read.
    QVariantMap entry = kept.entry;
    QVariantMap values = entry.value(kProperties).toMap();
    const QVariantMap current = effect.properties()->dictionaryValue();
    bool valuesChanged = false;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        if (kept.valuesAsRead.value(it.key()) == it.value()) continue;
        values.insert(it.key(), it.value());
        valuesChanged = true;
    }
    if (valuesChanged) entry.insert(kProperties, values);
    if (effect.wasEnabled() != kept.usedAsRead) entry.insert(kUsed, effect.wasEnabled());
    return entry;
}

QVariantMap TavEffects::dictionaryValue() const
{
    QVariantMap dictionary;
    for (const QString& key : allEffectKeys()) {
        const auto effect = effectForKey(key);
        if (!effect) continue;
        if (const auto kept = m_keptEntries.constFind(key); kept != m_keptEntries.cend())
            dictionary.insert(key, keptEntryUpdatedWithEffect(*kept, *effect));
        else if (effect->enabled() || effect->wasEnabled()) dictionary.insert(key, effect->dictionaryValue());
    }
    dictionary.insert(kName, QString(""));
    dictionary.insert(QStringLiteral("version"), 1);
    dictionary.insert(kProperties, QVariantMap());
    return dictionary;
}

std::shared_ptr<TavEffects> TavEffects::copy() const
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    for (const auto& effect : allExistingEffects()) effects->attachEffect(effect->copy());
    effects->m_keptEntries = m_keptEntries;
    return effects;
}

void TavEffects::detachFromMerger()
{
    disconnectNodes();
    m_merger.reset();
    for (const auto& effect : allExistingEffects()) effect->properties()->setImage({});
}

void TavEffects::cleanup()
{
    disconnectNodes();
    m_merger.reset();
    for (auto& effect : m_effects) {
        if (!effect) continue;
        effect->cleanup();
        effect.reset();
    }
}

// ---- Defaults of the library ------------------------------------------------------------------

bool TavEffects::canUpdateDefaults() const
{
    const auto effects = allEffectsExceptFill();
    return std::none_of(effects.cbegin(), effects.cend(), [](const auto& effect) { return effect->enabled() || effect->wasEnabled(); });
}

void TavEffects::switchOffEffectsOtherThanFill()
{
    for (const auto& effect : allEffectsExceptFill()) {
        const auto& properties = effect->properties();
        const bool delegate = properties->blockDelegate();
        properties->disableDelegate();
        properties->setFloatForKey(0, kEnabled);
        if (!delegate) properties->enableDelegate();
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
    replacement->attachEffect(fillEffect()->copy());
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
    const auto fill = fillEffect();

    rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(*fill, fillContent, background, groupBackground);
    int resultMode = 0;
    if (layer->isAdjustmentType()) resultMode = mask ? 4 : 3;
    else if (layer->isClippingMask() || layer->passthroughAdjustmentProcessing()) resultMode = 3;
    fill->setBlendResultModeInPassThrough(resultMode, needsGroupMerge);
    fill->forceOpaqueTopInPassThrough(false, needsGroupMerge);

    if (layer->needsMergeNode()) m_outputNode = fill->blendAndMergeNode();
    else removeUselessMergeNodes();
    if (needsGroupMerge) m_groupOutputNode = fill->groupBlendAndMergeNode();
}

void TavEffects::disconnectNodes()
{
    for (const auto& node : {m_contentMaskedNode, m_contentMaskedMergedNode}) {
        if (node) node->disconnect();
    }
    for (const auto& effect : m_effects) {
        if (effect) effect->disconnect();
    }
    m_nodesConnected = false;
}

void TavEffects::removeUselessMergeNodes()
{
    const auto& node = fillEffect()->blendAndMergeNode();
    if (!node->hasParent()) node->disconnect();
}

void TavEffects::updateBuffers()
{
    for (const auto& effect : allEffects()) {
        if (effect->enabled()) effect->updateContentMipmapBuffer();
    }
}

void TavEffects::updateParametersIfNecessary()
{
    const auto layer = merger();
    for (const auto& effect : allEffects()) {
        if (effect->enabled()) effect->updateParametersIfNecessary();
    }
    const auto fillEffect = this->fillEffect();
    const float fill = fillEffect->fill();
    const auto& blendAndMerge = fillEffect->blendAndMergeNode()->operation();
    const auto& blend = fillEffect->blendNode()->operation();
    if (layer && layer->needsGroupMergeNode()) {
        if (blend) blend->setParameterForName(fill, QStringLiteral("inputAlpha"));
        if (blendAndMerge) blendAndMerge->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
        return;
    }
    if (blend) blend->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
    if (blendAndMerge) blendAndMerge->setParameterForName(fill, QStringLiteral("inputAlpha"));
}


// ---- Queries ----------------------------------------------------------------------------------

bool TavEffects::isStrokeEffectEnabled() const
{
    return isEffectEnabled(strokeEffect());
}

bool TavEffects::isAnyInnerEffectEnabled() const
{
    return anyEffectEnabled(innerEffectsWithoutFill());
}

bool TavEffects::isAnyOuterEffectEnabled() const
{
    return anyEffectEnabled(outerEffects());
}

bool TavEffects::isAnyEffectEnabled() const
{
    return isAnyInnerEffectEnabled() || isAnyOuterEffectEnabled() || isStrokeEffectEnabled() ||
           fillEffect()->properties()->floatForKey(kOpacity) != 1.0f;
}

bool TavEffects::isAnyNotNormalBlendingEffectEnabled() const
{
    const auto effects = allEffectsExceptFill();
    return std::any_of(effects.cbegin(), effects.cend(),
                       [](const auto& effect) { return effect->enabled() && effect->properties()->integerForKey(kBlending) != 1; });
}

QVariantMap TavEffects::propertiesValuesDictionary() const
{
    QVariantMap values;
    for (const auto& effect : allEffects()) values.insert(effect->className(), effect->properties()->dictionaryValue());
    return values;
}

template<class Function>
void TavEffects::withUndoRegistrationOff(Function fn)
{
    const auto undoManager = undoManagerOfLayer(merger());
    if (undoManager) undoManager->disableUndoRegistration();
    fn();
    if (undoManager) undoManager->enableUndoRegistration();
}

void TavEffects::updatePropertiesValuesWithDict(const QVariantMap& values)
{
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            const QVariant effectValues = values.value(effect->className());
            if (effectValues.typeId() != QMetaType::QVariantMap) continue;
            effect->properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(effectValues.toMap(), false, QString(), false);
        }
    });
}

// ---- Geometry ---------------------------------------------------------------------------------

void TavEffects::resizeWithScale(TavPoint scale)
{
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            if (effect->enabled()) effect->resizeWithScale(scale);
        }
    });
}

void TavEffects::transformWithPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    const QTransform affine = TavAffineTransformFromPerspectiveTransform(transform);
    const QTransform withoutTranslation(affine.m11(), affine.m12(), affine.m21(), affine.m22(), 0, 0);
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            if (effect->enabled()) effect->transformWithAffineTransform(withoutTranslation);
        }
    });
}
