/*
 * Resizes the canvas from the dialog's values and manages the colour for the new area.
 * buildProperties() looks up the starting colour and links the colour fields to the property set
 * through accessors; setExtensionColor() replaces the current one while editing. process() reads
 * the values, saves the colour choices to the settings and then passes everything to the
 * document's geometry. The colour saved there is what storedExtensionColor() finds next time,
 * unless the document supplies its own.
 */
#include "engine/features/TavResizeCanvasFeature.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"

namespace {
[[maybe_unused]] const bool resizeCanvasFeatureRegistered = TavImageFeature::registerFeatureClass(
    TavResizeCanvasFeature::kClassName, [](const std::shared_ptr<TavImage3>& image) { return TavResizeCanvasFeature::createWithImage(image); });

const QString kAnchorKey = QStringLiteral("anchor");
const QString kUseExtensionColorKey = QStringLiteral("useExtensionColor");
const QString kDeleteCroppedKey = QStringLiteral("deleteCropped");
const QString kDefaultExtensionColorName = QStringLiteral("defaultExtensionColor");

std::shared_ptr<TavPropertyObject> colorItem(double red, double green, double blue)
{
    return TavHelperColors::factory().colorWithRedGreenBlue(red, green, blue);
}

// The red, green and blue component properties of a colour item, opaque.
TavColor colorOfItem(const TavPropertyObject& item)
{
    const auto* preset = dynamic_cast<const TavPresetItem*>(&item);
    // An item that isn't a preset item has no colour components to read, so it counts as white.
    if (!preset) return TavColor::white();
    const TavProperties& components = *preset->properties();
    return TavColor(components.floatForKey(QStringLiteral("red")), components.floatForKey(QStringLiteral("green")),
                    components.floatForKey(QStringLiteral("blue")), 1);
}
}  // namespace

std::shared_ptr<TavResizeCanvasFeature> TavResizeCanvasFeature::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // The shared pointer must exist before initialisation, because buildProperties() calls
    // shared_from_this(), which throws on an object without a shared owner.
    std::shared_ptr<TavResizeCanvasFeature> feature(new TavResizeCanvasFeature);
    feature->initWithImage(image);
    return feature;
}

void TavResizeCanvasFeature::buildProperties()
{
    TavFeaturable::buildProperties();
    // The callbacks registered below capture this weak pointer, so they don't keep the feature
    // alive, and they return null or do nothing once it is gone.
    const std::weak_ptr<TavResizeCanvasFeature> weak = std::static_pointer_cast<TavResizeCanvasFeature>(shared_from_this());
    properties()->addObjectNamedDefaultObjectNameNilAllowed(kExtensionColorKey, kDefaultExtensionColorName, false);
    registerObjectAccessors(
        kExtensionColorKey, [weak] { const auto self = weak.lock(); return self ? self->extensionColor() : nullptr; },
        [weak](const std::shared_ptr<TavPropertyObject>& color) {
            if (const auto self = weak.lock()) self->setExtensionColor(color);
        });
    registerObjectGetter(kDefaultExtensionColorName, [weak] {
        const auto self = weak.lock();
        return self ? self->defaultExtensionColor() : nullptr;
    });
    // Without a sampled colour the two calls make two separate items; with one, both fields hold
    // the same item. Setting another colour swaps the pointer in m_extensionColor, so the default
    // stays as it was.
    m_extensionColor = storedExtensionColor();
    m_defaultExtensionColor = storedExtensionColor();

    addImageSizeProperties();
    properties()->addRangedPropertyWithKey(kAnchorKey, QStringLiteral("Anchor"), 1, 9, 1, 1)
        ->setDataObj(TavPresetManager::sharedInstance().canvasAnchorsPresetContainer());
    properties()->addRangedPropertyWithKey(kUseExtensionColorKey, QStringLiteral("Use Extension Color"), 0, 1,
                                           TLSettings::boolForKey(TLSettingStoredResizeUseExtensionColor) ? 1 : 0, 1);
    properties()->addRangedPropertyWithKey(kDeleteCroppedKey, QStringLiteral("Delete Cropped Pixels"), 0, 1, 1, 1);
}

std::shared_ptr<TavPropertyObject> TavResizeCanvasFeature::storedExtensionColor()
{
    // A flag records the attempt, as the pointer alone can't: a document without a plain
    // background gives no sample, and the second call from buildProperties() would otherwise look
    // again.
    if (!m_imageExtensionColorSampled) {
        m_imageExtensionColorSampled = true;
        const auto owner = image();
        if (const std::optional<TavColor> sample = owner ? owner->geometry().extensionColorForCanvasResize() : std::nullopt)
            m_imageExtensionColor = colorItem(sample->red(), sample->green(), sample->blue());
    }
    if (m_imageExtensionColor) return m_imageExtensionColor;
    const std::optional<QVariantList> stored = TLSettings::arrayForKey(TLSettingStoredResizeExtensionColor);
    // The stored list must hold exactly red, green and blue, as process() writes it; a missing
    // list or one of another length falls through to white.
    if (stored && stored->size() == 3) return colorItem(stored->at(0).toDouble(), stored->at(1).toDouble(), stored->at(2).toDouble());
    return colorItem(1, 1, 1);
}

void TavResizeCanvasFeature::setExtensionColor(const std::shared_ptr<TavPropertyObject>& color)
{
    // The colour lives in this field, not in the property set, so the set's delegate has to be
    // told of the change explicitly.
    m_extensionColor = color;
    properties()->notifyDelegateDid(kExtensionColorKey);
}

void TavResizeCanvasFeature::process()
{
    const auto owner = image();
    if (!owner) return;
    const auto& p = *properties();
    const TavSize size(p.integerPixelsForKey(QStringLiteral("width")), p.integerPixelsForKey(QStringLiteral("height")));
    const bool useExtensionColor = p.boolForKey(kUseExtensionColorKey);
    // Stays empty when the switch is off or there is no colour item. In that case the colour in
    // the settings is left alone too, so switching the extension colour off for one resize doesn't
    // lose the remembered colour.
    std::optional<TavColor> color;
    if (useExtensionColor && m_extensionColor) {
        color = colorOfItem(*m_extensionColor);
        TLSettings::setArrayForKey(QVariantList{color->red(), color->green(), color->blue()}, TLSettingStoredResizeExtensionColor);
    }
    TLSettings::setBoolForKey(useExtensionColor, TLSettingStoredResizeUseExtensionColor);
    owner->geometry().resizeCanvasToAnchorExtensionColorCrop(size, p.integerForKey(kAnchorKey), color, p.boolForKey(kDeleteCroppedKey));
}
