#include "engine/layers/TavEffects.h"

#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

namespace {
const QString kFill = QStringLiteral("fill");
const QString kProperties = QStringLiteral("properties");
const QString kEnabled = QStringLiteral("enabled");
const QString kBlending = QStringLiteral("blending");
const QString kOpacity = QStringLiteral("opacity");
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

void TavEffects::cleanup()
{
    m_merger.reset();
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
    const auto undoManager = owner ? owner->layerUndoManager() : nullptr;
    if (undoManager) undoManager->disableUndoRegistration();
    m_fillEffect->properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(values.value(kFillClassName).toMap(), false, QString(), false);
    if (undoManager) undoManager->enableUndoRegistration();
}
