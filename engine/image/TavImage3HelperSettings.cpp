/*
 * Carries the helper settings of one document, such as grids, snapping, the perspective grid and
 * their colors, over to another, either directly or through the application's stored settings. Two
 * tables drive this: one gives each property's name and type, the other ties each color's name to
 * its getter and setter, and copying, storing and restoring all walk both. Copying from a null
 * document falls back to the stored settings if there are any. The two paths that change a
 * document write its properties with notifications off and set up the grid once at the end.
 */
#include "engine/image/TavImage3.h"

#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImageGuides.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"

namespace {
// Selects the typed accessor used to read and write a setting, so it must match the type under
// which the property is kept.
enum class SettingType { Bool, Integer, Float };
// The name is the property key as it stands, and basicSettingsKey turns it into the key for the
// stored settings.
struct HelperSetting {
    const char* name;
    SettingType type;
};

// The document properties that carry over between documents, in the order they are copied.
// Symmetry, "resolution" and "mirrorView" belong to one document only.
const QList<HelperSetting>& helperSettings()
{
    using enum SettingType;
    // Built once, on first use. A row added here is copied, stored and restored without further
    // code; a new type needs a case in all three switches.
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

const QList<TavImage3::HelperColorAccess>& TavImage3::helperColorAccessors()
{
    // Colors are reached through member functions and not by property key, which is why they have
    // a table of their own. The names serve only to form the keys of the stored settings.
    static const QList<HelperColorAccess> colors{
        {QStringLiteral("persColor1"), &TavImage3::persColor1, &TavImage3::setPersColor1},
        {QStringLiteral("persColor2"), &TavImage3::persColor2, &TavImage3::setPersColor2},
        {QStringLiteral("persColor3"), &TavImage3::persColor3, &TavImage3::setPersColor3},
        {QStringLiteral("gridColor1"), &TavImage3::gridColor1, &TavImage3::setGridColor1},
        {QStringLiteral("gridColor2"), &TavImage3::gridColor2, &TavImage3::setGridColor2},
        {QStringLiteral("guidelinesColor"), &TavImage3::guidelinesColor, &TavImage3::setGuidelinesColor},
    };
    return colors;
}

void TavImage3::updateBasicSettingsFromTavImage(const std::shared_ptr<TavImage3>& other)
{
    if (!other) {
        // With neither a source document nor stored settings, the document keeps its present
        // values.
        if (hasStoredBasicSettings()) restoreBasicSettings();
        return;
    }
    const auto& colors = TavHelperColors::factory();
    // Each color goes through its dictionary form and back, so this document gets a color built
    // for it instead of the other document's object.
    for (const HelperColorAccess& color : helperColorAccessors())
        (this->*color.set)(colors.colorWithDictionary(colors.dictionaryValue(*(other.get()->*color.get)())));
    m_properties->disableDelegateAndNotifications();
    const TavProperties& source = *other->properties();
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        switch (setting.type) {
        case SettingType::Bool: m_properties->setBoolForKey(source.boolForKey(key), key); break;
        case SettingType::Integer: m_properties->setIntegerForKey(source.integerForKey(key), key); break;
        case SettingType::Float: m_properties->setFloatForKey(source.floatForKey(key), key); break;
        }
    }
    // Must follow the whole loop, as an early exit in between would leave the document without
    // notifications. The grid is then configured from the complete set of values, not once per
    // property.
    m_properties->enableDelegateAndNotifications();
    if (m_guides) m_guides->configureGrid();
}

bool TavImage3::hasStoredBasicSettings()
{
    // One key answers for the whole set, which works because storeBasicSettings writes all the
    // settings together.
    return TLSettings::objectForKey(TLSettings::kBasicSettingsShowHelpersKey).isValid();
}

void TavImage3::storeBasicSettings()
{
    const auto& colors = TavHelperColors::factory();
    // Storing only reads the document, so notifications can stay on here.
    for (const HelperColorAccess& color : helperColorAccessors())
        TLSettings::setDictionaryForKey(colors.dictionaryValue(*(this->*color.get)()), TLSettings::basicSettingsKey(color.name));
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        const QString settingsKey = TLSettings::basicSettingsKey(key);
        switch (setting.type) {
        case SettingType::Bool: TLSettings::setBoolForKey(m_properties->boolForKey(key), settingsKey); break;
        case SettingType::Integer: TLSettings::setIntegerForKey(m_properties->integerForKey(key), settingsKey); break;
        case SettingType::Float: TLSettings::setFloatForKey(m_properties->floatForKey(key), settingsKey); break;
        }
    }
}

void TavImage3::restoreBasicSettings()
{
    m_properties->disableDelegateAndNotifications();
    const auto& colors = TavHelperColors::factory();
    for (const HelperColorAccess& color : helperColorAccessors()) {
        // A color that was not stored keeps its present value, unlike the settings below, which
        // are written in any case.
        if (const auto stored = TLSettings::dictionaryForKey(TLSettings::basicSettingsKey(color.name)))
            (this->*color.set)(colors.colorWithDictionary(*stored));
    }
    // A missing key reads as NO or 0, which the property then clamps into its range.
    for (const HelperSetting& setting : helperSettings()) {
        const QString key = QString::fromLatin1(setting.name);
        const QString settingsKey = TLSettings::basicSettingsKey(key);
        switch (setting.type) {
        case SettingType::Bool: m_properties->setBoolForKey(TLSettings::boolForKey(settingsKey), key); break;
        case SettingType::Integer: m_properties->setIntegerForKey(TLSettings::integerForKey(settingsKey), key); break;
        case SettingType::Float: m_properties->setFloatForKey(TLSettings::floatForKey(settingsKey), key); break;
        }
    }
    m_properties->enableDelegateAndNotifications();
    if (m_guides) m_guides->configureGrid();
}
