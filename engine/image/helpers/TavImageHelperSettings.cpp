/*
 * Carries the helper colours and switches from one document to another, and to and from the
 * settings store. Two tables drive each of these copies: one lists property names with their value
 * types, the other lists colours with their getter and setter. Opening with another document
 * copies straight from it; without one, the store is read, provided something was stored before.
 * Property values are written while notifications are off, so the guides are told to configure the
 * grid once at the end. A setting added to a table takes part in copying, storing and restoring
 * alike.
 */
#include "engine/image/helpers/TavImageHelpers.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"

namespace {
// Selects the typed getter and setter pair in the switches below; a new value needs a case in all
// three of them.
enum class SettingType { Bool, Integer, Float };
// The name serves twice: as the key in the document's property set and, passed through
// basicSettingsKey, as the key in the store. Renaming an entry therefore leaves its stored value
// unread.
struct HelperSetting {
    const char* name;
    SettingType type;
};

// The document properties that carry over between documents, in the order they are copied.
// Symmetry, "resolution" and "mirrorView" belong to one document only.
const QList<HelperSetting>& helperSettings()
{
    using enum SettingType;
    // The type of each entry must match its property, because it alone decides which accessor
    // reads and writes the value. Listed as Integer, for example, a persAngle of 12.5 would pass
    // through the integer accessors and lose its fraction.
    static const QList<HelperSetting> settings{
        {"showHelpers", Bool},         {"showGuidelines", Bool},       {"showGrid", Bool},
        {"showPixelGrid", Bool},       {"showPerspectiveGrid", Bool},  {"snap", Bool},
        {"snapToGuidelines", Bool},    {"snapToGrid", Bool},           {"snapToImageBounds", Bool},
        {"snapToImageCenter", Bool},   {"snapToLayerBounds", Bool},    {"snapToLayerCenter", Bool},
        {"perspectiveGridAssist", Bool}, {"gridSpacing", Integer},     {"gridSubdivisions", Integer},
        {"persPointsCount", Integer},  {"persAngle", Float},           {"persShowHorizon", Bool},
        {"persHorizonAssist", Bool},   {"persOpacity", Float},         {"persP1X", Float},
        {"persP1Y", Float},            {"persP2X", Float},             {"persP2Y", Float},
        {"persP3X", Float},            {"persP3Y", Float},             {"persP1Density", Integer},
        {"persP2Density", Integer},    {"persP3Density", Integer},
    };
    return settings;
}
}  // namespace

const QList<TavImageHelpers::HelperColorAccess>& TavImageHelpers::helperColorAccessors()
{
    // These entries hold getters and setters rather than fields, so reading makes a missing
    // default and writing reports the change. The names here are store keys and differ from
    // helperColors() in the first entry: "persColor1" here, "persColor" there.
    static const QList<HelperColorAccess> colors{
        {QStringLiteral("persColor1"), &TavImageHelpers::persColor1, &TavImageHelpers::setPersColor1},
        {QStringLiteral("persColor2"), &TavImageHelpers::persColor2, &TavImageHelpers::setPersColor2},
        {QStringLiteral("persColor3"), &TavImageHelpers::persColor3, &TavImageHelpers::setPersColor3},
        {QStringLiteral("gridColor1"), &TavImageHelpers::gridColor1, &TavImageHelpers::setGridColor1},
        {QStringLiteral("gridColor2"), &TavImageHelpers::gridColor2, &TavImageHelpers::setGridColor2},
        {QStringLiteral("guidelinesColor"), &TavImageHelpers::guidelinesColor, &TavImageHelpers::setGuidelinesColor},
    };
    return colors;
}

void TavImageHelpers::updateBasicSettingsFromTavImage(const std::shared_ptr<TavImage3>& other)
{
    // With neither another document nor stored settings, this document keeps the values it has.
    if (!other) {
        if (hasStoredBasicSettings()) restoreBasicSettings();
        return;
    }
    const auto& colors = TavHelperColors::factory();
    // The getter fills an empty slot of the other document with its default, so there is a colour
    // to dereference. The colour travels through its dictionary form instead of handing over the
    // pointer, and the setter reports each slot.
    for (const HelperColorAccess& color : helperColorAccessors())
        (this->*color.set)(colors.colorWithDictionary(colors.dictionaryValue(*(other->helpers().*color.get)())));
    // Must be matched by the enable call after the loop; an early return added in between would
    // leave the document silent.
    m_image.properties()->disableDelegateAndNotifications();
    const TavProperties& source = *other->properties();
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        switch (setting.type) {
        case SettingType::Bool: m_image.properties()->setBoolForKey(source.boolForKey(key), key); break;
        case SettingType::Integer: m_image.properties()->setIntegerForKey(source.integerForKey(key), key); break;
        case SettingType::Float: m_image.properties()->setFloatForKey(source.floatForKey(key), key); break;
        }
    }
    m_image.properties()->enableDelegateAndNotifications();
    // The values above changed without notice, so the grid is configured here explicitly, after
    // the last value is in place. There may be no guides yet.
    if (m_guides) m_guides->configureGrid();
}

bool TavImageHelpers::hasStoredBasicSettings()
{
    // One key stands for the whole set, since storeBasicSettings writes "showHelpers" along with
    // the rest. The test is for presence, not value: a stored false still counts as stored.
    return TLSettings::objectForKey(TLSettings::kBasicSettingsShowHelpersKey).isValid();
}

void TavImageHelpers::storeBasicSettings()
{
    const auto& colors = TavHelperColors::factory();
    // Reading through the getters makes the missing defaults, so all six colours are written even
    // when the document never used them. This is also why storing cannot be a const method.
    for (const HelperColorAccess& color : helperColorAccessors())
        TLSettings::setDictionaryForKey(colors.dictionaryValue(*(this->*color.get)()), TLSettings::basicSettingsKey(color.name));
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        const QString settingsKey = TLSettings::basicSettingsKey(key);
        switch (setting.type) {
        case SettingType::Bool: TLSettings::setBoolForKey(m_image.properties()->boolForKey(key), settingsKey); break;
        case SettingType::Integer: TLSettings::setIntegerForKey(m_image.properties()->integerForKey(key), settingsKey); break;
        case SettingType::Float: TLSettings::setFloatForKey(m_image.properties()->floatForKey(key), settingsKey); break;
        }
    }
}

void TavImageHelpers::restoreBasicSettings()
{
    m_image.properties()->disableDelegateAndNotifications();
    const auto& colors = TavHelperColors::factory();
    for (const HelperColorAccess& color : helperColorAccessors()) {
        // A colour absent from the store leaves its slot as it is, unlike the numbers and switches
        // below, which are overwritten in any case.
        if (const auto stored = TLSettings::dictionaryForKey(TLSettings::basicSettingsKey(color.name)))
            (this->*color.set)(colors.colorWithDictionary(*stored));
    }
    // A missing key reads as NO or 0, which the property then clamps into its range.
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        const QString settingsKey = TLSettings::basicSettingsKey(key);
        switch (setting.type) {
        // If the store has "showHelpers" but no "snapToGrid", for instance, snapToGrid is switched
        // off here even when the document had it on.
        case SettingType::Bool: m_image.properties()->setBoolForKey(TLSettings::boolForKey(settingsKey), key); break;
        case SettingType::Integer: m_image.properties()->setIntegerForKey(TLSettings::integerForKey(settingsKey), key); break;
        case SettingType::Float: m_image.properties()->setFloatForKey(TLSettings::floatForKey(settingsKey), key); break;
        }
    }
    m_image.properties()->enableDelegateAndNotifications();
    if (m_guides) m_guides->configureGrid();
}
