/*
 * Supplies the image-size list and weaves the recently used sizes into it. addToRecent() keeps a
 * short list of preset dictionaries in the settings, oldest first; groupWithURL() loads the
 * built-in group and inserts those entries as a section of their own, newest on top. The section
 * and its "Recent" header both depend on the same stored list, so they appear and vanish together.
 */
#include "engine/presets/TavImageSizesPresetContainer.h"

#include "engine/presets/TavImageSizePresetItem.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberGroup.h"
#include "engine/properties/TavUnitProcessor.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"

namespace {
constexpr qsizetype kMaxRecentCount = 6;
// Recent rows count up from here in stored order: a full list of six uses 1000 for the oldest to
// 1005 for the newest.
constexpr qint64 kFirstRecentNumber = 1000;
// The built-in entries above the sections: four options and one separator.
constexpr qsizetype kRecentSectionIndex = 5;

const QString kWidthKey = QStringLiteral("TLDocumentPresetWidth");
const QString kHeightKey = QStringLiteral("TLDocumentPresetHeight");
const QString kResolutionKey = QStringLiteral("TLDocumentPresetResolution");
const QString kBackgroundKey = QStringLiteral("TLDocumentPresetBackground");
const QString kColorProfileKey = QStringLiteral("TLDocumentPresetColorProfile");
const QString kUnitKey = QStringLiteral("TLDocumentPresetUnit");
const QString kDocumentPresetNameKey = QStringLiteral("TLDocumentPresetName");

// A missing key reads as 0, so an absent value and a stored zero count as equal in isSimilar().
int intValue(const QVariantMap& preset, const QString& key) { return preset.value(key).toInt(); }

bool isSimilar(const QVariantMap& a, const QVariantMap& b)
{
    // Background, colour profile and name are left out on purpose of the match: the same size on a
    // white and on a transparent background is one recent entry, and the later one replaces the
    // earlier.
    for (const QString& key : {kWidthKey, kHeightKey, kResolutionKey, kUnitKey})
        if (intValue(a, key) != intValue(b, key)) return false;
    return true;
}

QVariantList storedRecentPresets()
{
    return TLSettings::arrayForKey(TLSettingNewImageRecentPresetsKey).value_or(QVariantList());
}

std::shared_ptr<TavPresetItem> recentItem(const QVariantMap& preset, qint64 number)
{
    const int width = intValue(preset, kWidthKey), height = intValue(preset, kHeightKey);
    const int resolution = intValue(preset, kResolutionKey), unit = intValue(preset, kUnitKey);
    // The key is the readable text, such as "1920 x 1080px @ 72ppi" when the unit's abbreviation
    // is px.
    const QString key = QStringLiteral("%1 x %2%3 @ %4ppi")
                            .arg(width)
                            .arg(height)
                            .arg(TavImageSizesPresetContainer::stringFromUnit(unit))
                            .arg(resolution);
    // The name packs the values as plain integers with the unit last: width 1920, height 1080,
    // resolution 72, background 1, profile 0 and unit 0 give "1920|1080|72|1|0|0". Unlike the key,
    // it tells apart presets that differ in background or profile.
    const QString name = QStringLiteral("%1|%2|%3|%4|%5|%6")
                             .arg(width)
                             .arg(height)
                             .arg(resolution)
                             .arg(intValue(preset, kBackgroundKey))
                             .arg(intValue(preset, kColorProfileKey))
                             .arg(unit);
    return TavPresetKeyNumberItem::createWithKeyNameNumber(key, name, number);
}
}  // namespace

std::shared_ptr<TavImageSizesPresetContainer> TavImageSizesPresetContainer::create()
{
    return std::shared_ptr<TavImageSizesPresetContainer>(new TavImageSizesPresetContainer());
}

const TavPresetItemClass& TavImageSizesPresetContainer::itemClass() const { return TavImageSizePresetItem::presetItemClass(); }

QStringList TavImageSizesPresetContainer::headerTitles() const
{
    // Two blank titles lead the list, so there are six titles without recent sizes and seven with
    // them.
    QStringList titles = {QString(), QString()};
    QStringList sections = {QStringLiteral("Video"), QStringLiteral("Photo"), QStringLiteral("Icon"), QStringLiteral("Print")};
    // Goes before "Video" to match insertRecentItemsToGroup(), which puts the recent rows right
    // after the fixed head.
    if (recentCount() > 0) sections.prepend(QStringLiteral("Recent"));
    for (const QString& section : sections) titles << TavLocalization::tr("Presets", section);
    return titles;
}

std::shared_ptr<TavPresetGroup> TavImageSizesPresetContainer::groupWithURL(const QString& url)
{
    std::shared_ptr<TavPresetGroup> group = TavPresetKeyNumberContainer::groupWithURL(url);
    if (group) insertRecentItemsToGroup(*group);
    return group;
}

void TavImageSizesPresetContainer::insertRecentItemsToGroup(TavPresetGroup& group) const
{
    const QVariantList recent = storedRecentPresets();
    // Leaves before the separator goes in, so an empty history adds no empty section.
    if (recent.isEmpty()) return;
    // A built-in group shorter than its fixed head (or none at all) takes the section at its end.
    const qsizetype separatorIndex = std::min(kRecentSectionIndex, group.count());
    group.insertItemAtIndex(TavPresetKeyNumberItem::separator(), separatorIndex);
    // Worked out after the separator went in, because the count has grown by then. A group of 3
    // items gets the separator at 3 and the recent rows at 4; a group of 20 gets them at 5 and 6.
    const qsizetype itemIndex = std::min(kRecentSectionIndex + 1, group.count());
    // The index stays the same for the whole loop, so a later entry pushes the earlier ones down
    // and the newest ends on top: three stored presets appear as 1002, 1001, 1000.
    for (qsizetype i = 0; i < recent.size(); ++i) group.insertItemAtIndex(recentItem(recent[i].toMap(), kFirstRecentNumber + i), itemIndex);
}

void TavImageSizesPresetContainer::addToRecent(const std::optional<QVariantMap>& preset)
{
    if (!preset) return;
    const QVariantMap fixed = fixedPresetDictFromDict(*preset);
    QVariantList list = TLSettings::mutableArrayForKey(TLSettingNewImageRecentPresetsKey).value_or(QVariantList());
    // Runs before the length check, so using a known size again moves it to the newest place
    // without pushing another entry out.
    removeSimilarPresetsFromArray(*preset, list);
    list.removeOne(fixed);
    // Makes room before the append: with six entries the first, which is the oldest, goes and the
    // list is back at six.
    if (list.size() >= kMaxRecentCount) list.removeFirst();
    list.append(fixed);
    // The changes above were made to a local list, so they take effect only once it is written
    // back.
    TLSettings::setArrayForKey(list, TLSettingNewImageRecentPresetsKey);
}

qint32 TavImageSizesPresetContainer::recentCount() { return static_cast<qint32>(storedRecentPresets().size()); }

void TavImageSizesPresetContainer::removeSimilarPresetsFromArray(const QVariantMap& preset, QVariantList& array)
{
    // Edits the caller's list in place and drops all matches, not just the first.
    array.removeIf([&](const QVariant& entry) { return isSimilar(entry.toMap(), preset); });
}

QVariantMap TavImageSizesPresetContainer::fixedPresetDictFromDict(const QVariantMap& preset)
{
    // Works on a copy, so the caller's preset keeps its name while the stored entry goes without
    // one.
    QVariantMap fixed = preset;
    fixed.remove(kDocumentPresetNameKey);
    return fixed;
}

QString TavImageSizesPresetContainer::stringFromUnit(qint64 unit) { return TavUnitProcessor::abbreviationForUnit(unit); }

QString TavImageSizesPresetContainer::presetNameForIntValue(qint32 value)
{
    // The cast gives null both for a missing current group and for a group of another type; either
    // way, as with an unknown value, the answer is an empty string.
    const auto* group = dynamic_cast<const TavPresetKeyNumberGroup*>(currentGroup().get());
    const std::shared_ptr<TavPresetItem> item = group ? group->itemForIntValue(value) : nullptr;
    return item ? item->name() : QString();
}
