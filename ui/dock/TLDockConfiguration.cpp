/*
 * Converts the dock tree between plain values, nested variant lists and the JSON text in the
 * settings. Loading parses the text and passes the result through isValid(), so a caller gets a
 * checked tree or nothing at all. The check has two parts: isDockArray() and isDockEntry() call
 * each other down the tree to test every entry, then findPanelsColumn() and hasTwoTabbedGroups()
 * test the shape of the panels column. Storing writes what it is given without that check.
 */
#include "ui/dock/TLDockConfiguration.h"

#include "platform/TLSettings.h"
#include "ui/dock/TLDockRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {
const QString kClassKey = QStringLiteral("class");
const QString kWidthKey = QStringLiteral("width");
const QString kHeightKey = QStringLiteral("height");
const QString kActiveKey = QStringLiteral("active");
const QString kArrayKey = QStringLiteral("array");
const QString kPanelsGroupClassName = QStringLiteral("TLPanelsGroupController");
const QString kPanelsTabbedClassName = QStringLiteral("TLPanelsTabbedController");

QVariantMap dockEntry(const QString& className, QVariantMap values = {})
{
    values.insert(kClassKey, className);
    return values;
}

// Tests the stored type rather than convertibility, because QVariant would also convert a string
// such as "300" to a number. Whole JSON numbers arrive as LongLong and fractions as Double, while
// configurationWithValues() puts in Int.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isSize(const QVariant& value)
{
    if (!isNumber(value)) return false;
    const double size = value.toDouble();
    // Both limits are inclusive: 0 and 999999 pass, -1 and 1000000 do not.
    return std::isfinite(size) && size >= 0 && size <= TLDockConfiguration::kMaxSize;
}

// A missing key is accepted, but a key that is present must pass the check, so a JSON null for a
// width is rejected.
bool isOptional(const QVariantMap& entry, const QString& key, bool (*check)(const QVariant&))
{
    const auto found = entry.constFind(key);
    return found == entry.cend() || check(*found);
}

// Declared ahead because entries and arrays check each other recursively.
bool isDockArray(const QVariant& value, int depth);

bool isDockEntry(const QVariant& value, int depth)
{
    if (value.typeId() != QMetaType::QVariantMap) return false;
    const QVariantMap entry = value.toMap();
    const QVariant className = entry.value(kClassKey);
    // The registry creates docks by this name, and an unregistered name would yield no dock.
    if (className.typeId() != QMetaType::QString || !TLDockRegistry::isRegistered(className.toString())) return false;
    return isOptional(entry, kWidthKey, isSize) && isOptional(entry, kHeightKey, isSize) &&
           isOptional(entry, kActiveKey, [](const QVariant& active) { return isNumber(active) || active.typeId() == QMetaType::Bool; }) &&
           (!entry.contains(kArrayKey) || isDockArray(entry.value(kArrayKey), depth + 1));
}

bool isDockArray(const QVariant& value, int depth)
{
    // The depth is tested before the list is walked, which bounds the recursion whatever the text
    // holds. The root array has depth 1, so arrays down to depth 8 pass and one at depth 9 makes
    // the whole configuration invalid. An empty array passes.
    if (depth > TLDockConfiguration::kMaxDepth || value.typeId() != QMetaType::QVariantList) return false;
    const QVariantList docks = value.toList();
    return std::all_of(docks.cbegin(), docks.cend(), [depth](const QVariant& dock) { return isDockEntry(dock, depth); });
}

// The first panels column, depth first as the docks are created.
std::optional<QVariantMap> findPanelsColumn(const QVariantList& docks)
{
    for (const QVariant& dock : docks) {
        const QVariantMap entry = dock.toMap();
        if (entry.value(kClassKey).toString() == kPanelsGroupClassName) return entry;
        // An entry without children yields an empty list here, which ends the recursion.
        if (auto column = findPanelsColumn(entry.value(kArrayKey).toList())) return column;
    }
    return std::nullopt;
}

bool hasTwoTabbedGroups(const QVariantMap& column)
{
    const QVariantList groups = column.value(kArrayKey).toList();
    // The size test comes first because at(1) needs two elements. Groups after the second are not
    // looked at.
    return groups.size() >= 2 && groups.at(0).toMap().value(kClassKey).toString() == kPanelsTabbedClassName &&
           groups.at(1).toMap().value(kClassKey).toString() == kPanelsTabbedClassName;
}
}  // namespace

QVariantList TLDockConfiguration::configurationWithValues(const Values& values)
{
    // Each panel carries its own flag instead of the group storing an index: firstGroupActiveIndex
    // = 1 writes 0 for the swatches and 1 for the brushes. An index outside the group marks no
    // panel as active.
    const auto active = [](bool isActive) { return QVariantMap{{kActiveKey, isActive ? 1 : 0}}; };
    const QVariantList colorsAndBrushes{dockEntry(QStringLiteral("TLSwatchesPanelController"), active(values.firstGroupActiveIndex == 0)),
                                        dockEntry(QStringLiteral("TLBrushesPanelController"), active(values.firstGroupActiveIndex == 1))};
    const QVariantList layers{dockEntry(QStringLiteral("TLLayersPanelController"), active(values.secondGroupActiveIndex == 0))};
    const QVariantList groups{dockEntry(kPanelsTabbedClassName, {{kHeightKey, values.firstGroupHeight}, {kArrayKey, colorsAndBrushes}}),
                              dockEntry(kPanelsTabbedClassName, {{kHeightKey, values.secondGroupHeight}, {kArrayKey, layers}})};
    // Of these four docks only the panels column carries a size; the first three are written with
    // their class alone.
    return {dockEntry(QStringLiteral("TLOptions2Controller")), dockEntry(QStringLiteral("TLTools2Controller")),
            dockEntry(QStringLiteral("TLCanvasSpaceController")),
            dockEntry(kPanelsGroupClassName, {{kWidthKey, values.panelsWidth}, {kArrayKey, groups}})};
}

std::optional<QVariantList> TLDockConfiguration::storedConfiguration()
{
    const QVariant stored = TLSettings::objectForKey(kSettingsKey);
    if (stored.typeId() != QMetaType::QString) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    // Text that is not valid JSON gives a null document, which is no array either, so parse errors
    // end here too.
    if (!document.isArray()) return std::nullopt;
    QVariantList configuration = document.array().toVariantList();
    if (!isValid(configuration)) return std::nullopt;
    return configuration;
}

void TLDockConfiguration::storeConfiguration(const QVariantList& configuration)
{
    const QByteArray text = QJsonDocument(QJsonArray::fromVariantList(configuration)).toJson(QJsonDocument::Compact);
    TLSettings::setObjectForKey(QString::fromUtf8(text), kSettingsKey);
}

bool TLDockConfiguration::isValid(const QVariantList& configuration)
{
    // This has to come first: findPanelsColumn() has no depth limit of its own and relies on the
    // one checked here.
    if (!isDockArray(configuration, 1)) return false;
    const auto column = findPanelsColumn(configuration);
    return column && hasTwoTabbedGroups(*column);
}
