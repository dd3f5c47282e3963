/*
 * Keeps per-brush adjustments as a list of records in the settings and copies them between those
 * records and live brush properties. A brush reports a change, which is merged into its record and
 * written back as the newest; applying goes the other way, from record to properties. No record is
 * cached in the object: each operation reads the list from the settings again, so consecutive
 * saves build on one another. Both directions find the property through one lookup, which hides
 * that the size belongs to the tip and not to the brush.
 */
#include "engine/tools/TavBrushQuickChangesLibrary.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"

namespace {

QString valueStopsKey(const QString& key) { return QStringLiteral("%1_ValueStops").arg(key); }

bool rememberQuickChanges() { return TLSettings::boolForKey(TLSettingRememberBrushSizeOpacity); }

// A setting that was never written reads as an empty list.
QVariantList storedRecords() { return TLSettings::arrayForKey(TLSettingBrushQuickChanges2Key).value_or(QVariantList()); }

QVariantList stopsAsList(const QList<double>& stops)
{
    QVariantList list;
    for (double stop : stops) list.append(stop);
    return list;
}

QList<double> stopsFromList(const QVariant& value)
{
    QList<double> stops;
    // A record without stops yields an invalid variant here, whose list is empty, so the result is
    // empty too.
    for (const QVariant& stop : value.toList()) stops.append(stop.toDouble());
    return stops;
}

// The property a record key stands for: the brush's own, or the main tip's size for "stampSize".
std::shared_ptr<TavProperty> quickChangeProperty(const TavBrushPresetItem& brush, const QString& recordKey)
{
    // The tip names its own size property, so the record key is only a marker and is not looked up
    // on the brush. Without a main tip there is no property, and callers skip the size.
    if (recordKey == TavBrushQuickChangesLibrary::kStampSizeKey) {
        const auto& stamp = brush.stamp();
        return stamp ? stamp->properties()->propertyForKey(stamp->sizePropertyName()) : nullptr;
    }
    return brush.properties()->propertyForKey(recordKey);
}

bool isActiveToolsBrush(const TavPresetItem& brush)
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? tools->activeTool() : nullptr;
    // Compares addresses, not identifiers: another object with the same stored identifier does not
    // count as the active brush.
    return tool && tool->brushItem().get() == &brush;
}

[[maybe_unused]] const bool quickChangesInstalled = [] {
    TavBrushQuickChanges::setLibrary(TavBrushQuickChangesLibrary::sharedInstance());
    TavBrushesPresetContainer::setServices(TavBrushQuickChangesLibrary::sharedInstance());
    return true;
}();

}  // namespace

const std::shared_ptr<TavBrushQuickChangesLibrary>& TavBrushQuickChangesLibrary::sharedInstance()
{
    static const auto library = std::make_shared<TavBrushQuickChangesLibrary>();
    return library;
}

// ---------------------------------------------------------------------------------------------
// Records

std::optional<QVariantMap> TavBrushQuickChangesLibrary::quickChangesForBrush(const TavPresetItem& brush) const
{
    // Without this check, brushes lacking an identifier would match any record whose identifier is
    // missing or empty.
    if (brush.storedIdentifier().isEmpty()) return std::nullopt;
    for (const QVariant& record : storedRecords()) {
        const QVariantMap map = record.toMap();
        if (map.value(kStoredIdentifierKey).toString() == brush.storedIdentifier()) return map;
    }
    return std::nullopt;
}

QVariantMap TavBrushQuickChangesLibrary::createEmptyQuickChangesForBrush(const TavPresetItem& brush)
{
    return {{kStoredIdentifierKey, brush.storedIdentifier()}};
}

void TavBrushQuickChangesLibrary::saveQuickChangesForBrush(const std::optional<QVariantMap>& record, const TavPresetItem& brush)
{
    // Covers removal as well: while remembering is off, a reset leaves the stored record in place.
    if (!rememberQuickChanges() || brush.storedIdentifier().isEmpty()) return;
    QVariantList records = storedRecords();
    bool removed = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].toMap().value(kStoredIdentifierKey).toString() == brush.storedIdentifier()) {
            // The search stops here because an identifier has at most one record. Taking the old
            // one out first also means that an update frees its own place.
            records.removeAt(i);
            removed = true;
            break;
        }
    }
    // Only a record added makes room: a reset of a brush without a record must not drop another
    // brush's record, nor rewrite the settings.
    if (!record && !removed) return;
    if (record) {
        while (records.size() >= kMaxRecords) records.removeFirst();
        // With 100 records stored, a new brush pushes out the oldest and the list stays at 100; an
        // updated brush finds 99 and pushes out none. Appending makes the list's order that of the
        // latest save.
        records.append(*record);
    }
    TLSettings::setArrayForKey(records, TLSettingBrushQuickChanges2Key);
}

void TavBrushQuickChangesLibrary::saveQuickChangeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& recordKey)
{
    // A change to a brush that is not in the user's hand, such as one being edited or loaded
    // elsewhere, leaves the records alone.
    if (!brush || !isActiveToolsBrush(*brush)) return;
    const auto property = quickChangeProperty(*brush, recordKey);
    if (!property) return;
    // Starts from the existing record so that the other values survive: saving the opacity keeps a
    // flow saved earlier.
    QVariantMap record = quickChangesForBrush(*brush).value_or(createEmptyQuickChangesForBrush(*brush));
    record.insert(recordKey, double(property->value()));
    // When the slider has no stops, the old entry is removed, or a later apply would bring back
    // outdated ones.
    if (const QList<double> stops = property->sliderValueStops(); !stops.isEmpty())
        record.insert(valueStopsKey(recordKey), stopsAsList(stops));
    else
        record.remove(valueStopsKey(recordKey));
    saveQuickChangesForBrush(record, *brush);
}

void TavBrushQuickChangesLibrary::applyRecordToBrush(const std::shared_ptr<TavPresetItem>& item, bool withValues)
{
    const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item);
    if (!brush || !rememberQuickChanges()) return;
    const std::optional<QVariantMap> record = quickChangesForBrush(*brush);
    if (!record) return;
    QStringList keys = quickChangesParameterKeys();
    keys.append(kStampSizeKey);
    for (const QString& key : keys) {
        // A key the record lacks is passed over, so the brush keeps its own value and stops for
        // it.
        const auto property = record->contains(key) ? quickChangeProperty(*brush, key) : nullptr;
        if (!property) continue;
        if (withValues) property->setValueQuiet(record->value(key).toFloat());
        // Runs in both modes. A value recorded without stops clears those the slider had.
        property->setSliderValueStops(stopsFromList(record->value(valueStopsKey(key))));
    }
    // The loop wrote the size straight into the tip's property, so the brush is told afterwards,
    // and only if there was a size to write and a tip to take it.
    if (withValues && record->contains(kStampSizeKey) && quickChangeProperty(*brush, kStampSizeKey)) brush->stampSizeChanged();
}

void TavBrushQuickChangesLibrary::updateSliderValueStopsForBrush(const std::shared_ptr<TavPresetItem>& brush) { applyRecordToBrush(brush, false); }

// ---------------------------------------------------------------------------------------------
// What a brush reports

QStringList TavBrushQuickChangesLibrary::quickChangesParameterKeys() const
{
    // The tip size is absent because it is no property of the brush itself; the methods that go
    // through these keys handle it separately.
    return {TavBrushKeys::kFlow, TavBrushKeys::kOpacity, TavBrushKeys::kBlending};
}

void TavBrushQuickChangesLibrary::saveQuickChangesSizeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush)
{
    saveQuickChangeForBrush(brush, kStampSizeKey);
}

void TavBrushQuickChangesLibrary::saveQuickChangesParametersForBrushKey(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& key)
{
    saveQuickChangeForBrush(brush, key);
}

// ---------------------------------------------------------------------------------------------
// What the brushes library asks

std::shared_ptr<TavPresetItem> TavBrushQuickChangesLibrary::defaultBrush() { return TavBrushPresetItem::defaultBrush(); }

bool TavBrushQuickChangesLibrary::isBrush(const TavPresetItem& item) const { return dynamic_cast<const TavBrushPresetItem*>(&item); }

bool TavBrushQuickChangesLibrary::hasQuickChangesForItem(const TavPresetItem& item) const
{
    // Does not consult the remembering setting, so a record stored earlier still counts while
    // remembering is off.
    return isBrush(item) && quickChangesForBrush(item).has_value();
}

void TavBrushQuickChangesLibrary::updateQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& brush) { applyRecordToBrush(brush, true); }

void TavBrushQuickChangesLibrary::updateSavedQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& item)
{
    const auto brush = std::dynamic_pointer_cast<TavBrushPresetItem>(item);
    if (!brush || !rememberQuickChanges()) return;
    // A snapshot that only decides which keys to refresh. Each save below reads the stored record
    // again and writes the brush's current value into it, and does so only for the active tool's
    // brush.
    const std::optional<QVariantMap> record = quickChangesForBrush(*brush);
    if (!record) return;
    // Only the keys the record holds: a refresh adds none.
    for (const QString& key : quickChangesParameterKeys())
        if (record->contains(key)) saveQuickChangeForBrush(brush, key);
    if (record->contains(kStampSizeKey)) saveQuickChangeForBrush(brush, kStampSizeKey);
}
