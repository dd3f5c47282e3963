// What the image's own files share: keys of its dictionary and the cast to a raster layer.
#pragma once

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSessionTools.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/properties/TavProperties.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace TavImage3Internals {

inline const QString kBlending = QStringLiteral("blending");
inline const QString kWidth = QStringLiteral("width");
inline const QString kHeight = QStringLiteral("height");
inline const QString kGuidelines = QStringLiteral("guidelines");
inline const QString kColorProfile = QStringLiteral("colorProfile");
inline const QString kExifProfileName = QStringLiteral("ProfileName");
using render_isolation::kMasking;

// The dictionary under the key; a value of another JSON type counts as absent.
inline std::optional<QVariantMap> dictionaryForKey(const QVariantMap& dictionary, const QString& key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value.toMap();
}

// The layer as a raster layer; nullptr for any other kind.
inline std::shared_ptr<TavLoadContentMerger> rasterLayer(const TavImage3::MergerPtr& merger)
{
    return std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
}

// Activates the tool of the class through the installed tools library, if there is one.
inline void activateToolWithClass(const QString& className)
{
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolWithClass(className);
}

// Activates the tool that was active before the current one, if a tools library is installed.
inline void activatePreviousTool()
{
    if (const auto& tools = TavImageSessionTools::shared()) tools->setActiveToolToPrevious();
}

// Entries rendered alone through the display graph: every entry's switches (and, when asked,
// the entries' masking) are put back however the render ends.
class IsolatedRender {
public:
    IsolatedRender(TavImage3& image, const TavImage3::MergerList& mergers, bool unmask)
        : m_image(image), m_mergers(mergers), m_unmask(unmask)
    {
        if (unmask) TavImageRenders::storeMaskingForMergers(mergers);
        image.renders().storeAllMergersEnabledProperty();
        m_area = image.renders().enableForMergeWithMergersForceEnableForceDisablingEffects(mergers, false, false);
        if (unmask) image.renders().resetMaskingForMergers(mergers);
    }
    ~IsolatedRender()
    {
        m_image.renders().restoreAllMergersEnabledProperty();
        if (m_unmask) m_image.renders().restoreMaskingForMergers(m_mergers);
    }
    IsolatedRender(const IsolatedRender&) = delete;
    IsolatedRender& operator=(const IsolatedRender&) = delete;
    // The canvas and the content drawn.
    const TavRect& area() const { return m_area; }

private:
    TavImage3& m_image;
    TavImage3::MergerList m_mergers;
    bool m_unmask;
    TavRect m_area;
};

// A layer's settings back at their defaults, and its effect stack taken off when asked, so that
// a render shows its bare content; both are given back however the render ends.
class NeutralSettings {
public:
    NeutralSettings(const TavImage3::MergerPtr& layer, bool detachEffects)
        : m_layer(layer), m_settings(layer->properties()->dictionaryValue())
    {
        layer->properties()->resetAllValuesToDefaultWithQuiet(true);
        if (!detachEffects || !layer->effects()) return;
        m_effects = layer->effects();
        m_effects->detachFromMerger();
        layer->setEffects(TavEffects::createWithMerger(layer));
    }
    ~NeutralSettings()
    {
        if (m_effects) {
            m_effects->setMerger(m_layer);
            m_layer->setEffects(m_effects);
        }
        applyTo(*m_layer);
    }
    NeutralSettings(const NeutralSettings&) = delete;
    NeutralSettings& operator=(const NeutralSettings&) = delete;
    // The saved settings, without undo and unheard.
    void applyTo(TavMerger& merger) const { merger.properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(m_settings, false, QString(), true); }
    // The detached stack; null when the effects stayed.
    const std::shared_ptr<TavEffects>& detachedEffects() const { return m_effects; }

private:
    TavImage3::MergerPtr m_layer;
    QVariantMap m_settings;
    std::shared_ptr<TavEffects> m_effects;
};

}  // namespace TavImage3Internals
