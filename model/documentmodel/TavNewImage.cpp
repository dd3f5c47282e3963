/*
 * Keeps the choices for an image about to be created as a set of properties, and converts between
 * them and preset dictionaries. The starting size comes from a clipboard picture, else from the
 * active image, else from the stored settings. A preset number is turned into a dictionary by
 * dictForIdent, and updatePropertiesFromPreset writes that dictionary into the properties;
 * dictFromPropertiesSizeInPixels goes the other way, for instance to record a recent preset. The
 * object must be made through create, because the setup hands out shared and weak pointers to it.
 */
#include "model/documentmodel/TavNewImage.h"

#include "model/documentmodel/TLDocument.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString kNewImageUntitled = QStringLiteral("Untitled");
const QString kNewImagePresetName = QStringLiteral("Preset");
const QString kNewImagePreset = QStringLiteral("preset");
const QString kNewImageWidth = QStringLiteral("width");
const QString kNewImageHeight = QStringLiteral("height");
const QString kNewImageUnits = QStringLiteral("units");
const QString kNewImageResolution = QStringLiteral("resolution");
const QString kNewImageBackground = QStringLiteral("background");
const QString kNewImageColorProfile = QStringLiteral("colorProfile");
const QString kNewImageKeyboardUnit = QStringLiteral("iosKeyboardUnit");
const QString kNewImageObjectDidChange = QStringLiteral("TavPropertiesObjectDidChange");
constexpr int kNewImageDefaultColorProfile = 3;
constexpr int kNewImageMaxColorProfile = 25;
// Unit processor of lengths typed in a unit and shown in another.
constexpr qint64 kNewImageLengthUnitType = 2;

TavPresetManager& presetManager() { return TavPresetManager::sharedInstance(); }

// The current group of the size list as numbered options; null when it has none.
std::shared_ptr<TavPresetKeyNumberGroup> imageSizesGroup()
{
    // The cast gives null both for a missing group and for a group of another kind, so callers
    // have to test the result.
    return std::dynamic_pointer_cast<TavPresetKeyNumberGroup>(presetManager().imageSizesContainer()->currentGroup());
}

// Width and height are variants because some callers pass int and others the double sides of a
// TavSize. Readers such as updatePropertiesFromPreset convert them with toInt. The name is the
// same fixed one for each dictionary built here.
QVariantMap presetDictionary(const QVariant& width, const QVariant& height, int resolution, int background, int colorProfile, int unit)
{
    return {{TLDocument::TLDocumentPresetWidth, width},
            {TLDocument::TLDocumentPresetHeight, height},
            {TLDocument::TLDocumentPresetResolution, resolution},
            {TLDocument::TLDocumentPresetBackground, background},
            {TLDocument::TLDocumentPresetName, kNewImagePresetName},
            {TLDocument::TLDocumentPresetColorProfile, colorProfile},
            {TLDocument::TLDocumentPresetUnit, unit}};
}

}  // namespace

std::shared_ptr<TavNewImage> TavNewImage::create()
{
    // The setup runs after the shared pointer owns the object: shared_from_this would throw if it
    // were called from the constructor.
    std::shared_ptr<TavNewImage> model(new TavNewImage);
    model->commomInit();
    return model;
}

void TavNewImage::commomInit()
{
    m_properties = TavProperties::properties();
    buildProperties();
    if (m_name.isNull()) m_name = kNewImageUntitled;
    // The delegate is attached last, so the properties are built and given their first values
    // while no delegate is set. It is held weakly, since the model owns the properties and a
    // strong pointer back would keep both alive.
    m_properties->setDelegate(weak_from_this());
}

std::optional<TavSize> TavNewImage::clipoardImageSize()
{
    const TavSize size = TavImageClipboard::clipoardImageSize();
    // Both sides must be positive; a size such as 0 by 600 counts as no picture. The preset's
    // enabled state, the starting values and clipboardDict all rely on this one test.
    return size.width > 0 && size.height > 0 ? std::optional(size) : std::nullopt;
}

void TavNewImage::buildProperties()
{
    updatePresetsEnabled();
    // Registers the swap under a name, so that it can be run through the properties without a
    // direct call to this class.
    m_properties->addActionTarget(QStringLiteral("swapWidthHeight"), shared_from_this(), &TavNewImage::swapWidthHeight);

    // These values stand when there is neither a clipboard picture nor an active image: the custom
    // preset with the stored width, height and resolution.
    int preset = kCustomPreset;
    int width = int(TLSettings::integerForKey(TLSettingNewImageWidth));
    int height = int(TLSettings::integerForKey(TLSettingNewImageHeight));
    int resolution = int(TLSettings::integerForKey(TLSettingNewImageResolution));
    const auto clipboard = clipoardImageSize();
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // The clipboard wins over the active image. Its sides lose any fraction, so 800.6 becomes 800,
    // and the resolution is the device's because only a size is read from the clipboard. An active
    // image brings its own resolution along.
    if (clipboard) {
        preset = kClipboardPreset;
        width = int(clipboard->width);
        height = int(clipboard->height);
        resolution = deviceResolution();
    } else if (image) {
        preset = kCurrentDocumentPreset;
        width = int(image->size().width);
        height = int(image->size().height);
        resolution = int(image->properties()->integerForKey(kNewImageResolution));
    }

    const auto sizes = presetManager().imageSizesContainer();
    sizes->invalidateCurrentGroup();
    const auto presetProperty = m_properties->addRangedPropertyWithKey(kNewImagePreset, QStringLiteral("Preset"), 1, 9999, float(preset), 1);
    presetProperty->setDataObj(sizes);
    presetProperty->setSave(false);

    // This limits one side at a time. The limit on the total number of pixels is a separate one,
    // applied in dictForIdent.
    const float maxSide = float(TavStorageManager::sharedInstance().maxImageSize());
    for (const auto& [key, title, value] : {std::tuple{kNewImageWidth, QStringLiteral("Width"), width},
                                            std::tuple{kNewImageHeight, QStringLiteral("Height"), height}}) {
        const auto side = m_properties->addRangedPropertyWithKey(key, title, 1, maxSide, float(value), 1);
        side->setIncrementStep(1);
        side->setSliderHidden(true);
        // The unit processor converts lengths typed in one unit and shown in another; the default
        // and display units both start as pixels, matching the pixel values given above.
        side->setUnitProcessor(TavUnitProcessor::createWithType(kNewImageLengthUnitType));
        side->setDefaultUnit(TavUnitPixels);
        side->setDisplayUnit(TavUnitPixels);
    }
    m_properties->addRangedPropertyWithKey(kNewImageUnits, QStringLiteral("Units"), 0, 4, 0, 1)->setDataObj(presetManager().unitsContainer());
    m_properties->addRangedPropertyWithKey(kNewImageResolution, QStringLiteral("Resolution"), 1, 5000, float(resolution), 1)->setIncrementStep(1);

    const auto background = m_properties->addRangedPropertyWithKey(kNewImageBackground, QStringLiteral("Background"), 1, 5,
                                                                   float(defaultBackground()), 1);
    background->setDataObj(presetManager().backgroundTypesContainer());
    background->setSave(false);
    // The property was created with defaultBackground(); the stored setting is now written over
    // it.
    m_properties->setIntegerForKey(qint32(TLSettings::integerForKey(TLSettingNewImageBackground)), kNewImageBackground);

    // The lookup returns 0 when it finds no profile, which is below the property's range. The
    // clamp turns that 0 into 1, and a number such as 30 into 25.
    const int profile = std::clamp(int(mapDefaultColorProfileToPredefinedColorProfile()), 1, kNewImageMaxColorProfile);
    const auto colorProfile = m_properties->addRangedPropertyWithKey(kNewImageColorProfile, QStringLiteral("Color Profile"), 1,
                                                                     float(kNewImageMaxColorProfile), float(profile), 1);
    colorProfile->setDataObj(presetManager().colorProfilesContainer());
    colorProfile->setSave(false);

    const auto keyboardUnit = m_properties->addRangedPropertyWithKey(kNewImageKeyboardUnit, QStringLiteral("ios Keyboard Unit"), 0, 7, 0, 1);
    keyboardUnit->setDataObj(presetManager().unitsContainer());
    keyboardUnit->setSave(false);
}

void TavNewImage::setName(const QString& name)
{
    // QString treats a null and an empty string as equal. Without the null test, giving an empty
    // name to a model that has none yet would be taken for no change, and commomInit tells the two
    // apart as well.
    if (!m_name.isNull() && m_name == name) return;
    m_name = name;
    objectChanged(QStringLiteral("name"));
}

void TavNewImage::swapWidthHeight()
{
    // Both sides are read before either is written; otherwise the second write would copy the new
    // value back. 1920 by 1080 becomes 1080 by 1920.
    const qint32 width = m_properties->integerForKey(kNewImageWidth);
    const qint32 height = m_properties->integerForKey(kNewImageHeight);
    m_properties->setIntegerForKey(height, kNewImageWidth);
    m_properties->setIntegerForKey(width, kNewImageHeight);
}

void TavNewImage::updatePresetsEnabled()
{
    const auto group = imageSizesGroup();
    // There is nothing to enable when the current group has no numbered options. Either of the two
    // items may also be absent from the group, so each is tested on its own.
    if (!group) return;
    if (const auto item = group->itemForIntValue(kClipboardPreset)) item->setEnabled(canSelectClipboardPreset());
    if (const auto item = group->itemForIntValue(kCurrentDocumentPreset)) item->setEnabled(canSelectCurrentDocumentPreset());
}

bool TavNewImage::canSelectCurrentDocumentPreset() { return TavDocumentControllerInterface::currentActiveImage() != nullptr; }

bool TavNewImage::canSelectClipboardPreset() { return clipoardImageSize().has_value(); }

// The setting is an index into the preferred profiles, while the property needs a number from the
// predefined ones, so the two lists are joined by profile name. An index out of range or a name
// without a match gives 0, which buildProperties clamps to 1.
unsigned TavNewImage::mapDefaultColorProfileToPredefinedColorProfile()
{
    // Profile names hold no wildcards, so matching a name as a pattern is plain equality.
    const QStringList preferred = ColorProfileUtils::preferredColorProfiles();
    const qint64 index = TLSettings::integerForKey(TLSettingDefaultColorProfileKey);
    if (index < 0 || index >= preferred.size()) return 0;
    const QString& name = preferred.at(qsizetype(index));
    for (const QVariant& entry : ColorProfileUtils::predefinedColorProfiles()) {
        const QVariantMap profile = entry.toMap();
        if (profile.value(QStringLiteral("name")).toString() == name) return profile.value(QStringLiteral("number")).toUInt();
    }
    return 0;
}

QVariantMap TavNewImage::dictFromPropertiesSizeInPixels(bool inPixels) const
{
    const auto& p = *m_properties;
    // The flag affects the two sides alone: they are given either converted to pixels or as the
    // properties hold them. The name is the model's own, unlike the fixed name in
    // presetDictionary.
    return {{TLDocument::TLDocumentPresetWidth, inPixels ? p.integerPixelsForKey(kNewImageWidth) : p.integerForKey(kNewImageWidth)},
            {TLDocument::TLDocumentPresetHeight, inPixels ? p.integerPixelsForKey(kNewImageHeight) : p.integerForKey(kNewImageHeight)},
            {TLDocument::TLDocumentPresetResolution, p.integerForKey(kNewImageResolution)},
            {TLDocument::TLDocumentPresetBackground, p.integerForKey(kNewImageBackground)},
            {TLDocument::TLDocumentPresetName, m_name},
            {TLDocument::TLDocumentPresetColorProfile, p.integerForKey(kNewImageColorProfile)},
            {TLDocument::TLDocumentPresetUnit, p.integerForKey(kNewImageKeyboardUnit)}};
}

void TavNewImage::updatePropertiesFromPreset(int preset)
{
    const QVariantMap dictionary = dictForIdent(preset);
    const std::pair<QString, QString> fields[] = {{TLDocument::TLDocumentPresetWidth, kNewImageWidth},
                                                  {TLDocument::TLDocumentPresetHeight, kNewImageHeight},
                                                  {TLDocument::TLDocumentPresetResolution, kNewImageResolution},
                                                  {TLDocument::TLDocumentPresetBackground, kNewImageBackground},
                                                  {TLDocument::TLDocumentPresetColorProfile, kNewImageColorProfile},
                                                  {TLDocument::TLDocumentPresetUnit, kNewImageKeyboardUnit}};
    // The dictionary's name is not among the pairs, so choosing a preset leaves the model's name
    // as it was. The preset's unit goes to the keyboard unit, not to the units property. A key
    // missing from the dictionary would write 0.
    for (const auto& [presetKey, propertyKey] : fields) m_properties->setIntegerForKey(dictionary.value(presetKey).toInt(), propertyKey);
}

int TavNewImage::unitForPreset(int preset) { return dictForIdent(preset).value(TLDocument::TLDocumentPresetUnit).toInt(); }

// The sides are recorded unconverted, together with the keyboard unit.
void TavNewImage::addCurrentPresetToRecent() const { TavImageSizesPresetContainer::addToRecent(dictFromPropertiesSizeInPixels(false)); }

QVariantMap TavNewImage::dictForIdent(int preset)
{
    if (preset == kCurrentDocumentPreset) return currentDict();
    if (preset == kClipboardPreset) return clipboardDict();
    if (preset == kDevicePreset) return deviceDict();
    // Other presets are described by text with six fields parted by bars: width, height,
    // resolution, background, colour profile and unit. The text "1920|1080|72|1|3|0" gives a width
    // of 1920 and a unit of 0. Any other number of fields falls back to the device preset, and a
    // field that is not a number is read as 0.
    const QStringList fields = presetManager().imageSizesContainer()->presetNameForIntValue(preset).split(QLatin1Char('|'));
    if (fields.size() != 6) return deviceDict();
    qint64 values[6];
    for (int i = 0; i < 6; ++i) values[i] = fields[i].toLongLong();
    // References into the array, so that scaling below changes the values passed on at the end.
    qint64& width = values[0];
    qint64& height = values[1];
    const double maxPixels = double(TavStorageManager::sharedInstance().maxImagePixels());
    if (float(width * height) > float(maxPixels)) {
        // The square root spreads the reduction over both sides and so keeps their proportion.
        // With a limit of 100,000,000 pixels, 20000 by 10000 gives a scale of about 0.7071 and
        // becomes 14142 by 7071. Cutting off the fractions keeps the product from rising above the
        // limit. The scale has to be computed before either side is changed.
        const double scale = std::sqrt(maxPixels / double(width * height));
        width = qint64(double(width) * scale);
        height = qint64(double(height) * scale);
    }
    return presetDictionary(int(width), int(height), int(values[2]), int(values[3]), int(values[4]), int(values[5]));
}

// Also the fallback of dictForIdent for a preset it cannot read, so it must not depend on a
// clipboard picture or an active image.
QVariantMap TavNewImage::deviceDict()
{
    return presetDictionary(deviceWidth(), deviceHeight(), deviceResolution(), defaultBackground(), kNewImageDefaultColorProfile,
                            int(TavUnitPixels));
}

QVariantMap TavNewImage::clipboardDict()
{
    const auto size = clipoardImageSize();
    // The clipboard may have changed since the preset was offered. If its picture is gone, the
    // default sides are used instead.
    return presetDictionary(size ? size->width : double(defaultWidth()), size ? size->height : double(defaultHeight()),
                            deviceResolution(), defaultBackground(), kNewImageDefaultColorProfile, int(TavUnitPixels));
}

QVariantMap TavNewImage::currentDict()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // Without an active image the size and resolution are the device's. With one, they are the
    // image's, but background and colour profile still come from the defaults.
    const double width = image ? image->size().width : double(deviceWidth());
    const double height = image ? image->size().height : double(deviceHeight());
    const int resolution = image ? int(image->properties()->integerForKey(kNewImageResolution)) : deviceResolution();
    return presetDictionary(width, height, resolution, defaultBackground(), kNewImageDefaultColorProfile, int(TavUnitPixels));
}

void TavNewImage::objectChanged(const QString& /*key*/)
{
    // While notifications are switched off the change is dropped, not kept for later. The
    // notification carries the properties object as its sender, so observers must register for
    // that object and not for this model; the changed key is not passed on.
    if (!m_properties->areNotificationsEnabled()) return;
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(kNewImageObjectDidChange, m_properties);
}

void TavNewImage::propertyChanged(const QString& /*key*/) {}
