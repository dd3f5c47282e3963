/*
 * Gives preset items their common life: numbering and defaults at creation, reading and writing
 * the dictionary form, copying, thumbnails and change reports. commonInit builds the parameter set
 * and becomes its delegate, readDictionary then lays stored values over those defaults, and
 * dictionaryValue writes the same keys back. A changed parameter or name sets a flag, drops the
 * cached thumbnails and posts a notification. Those posts depend on the parameter set's own
 * notification switch, so an item stays silent while its parameters are being declared.
 */
#include "engine/presets/TavPresetItem.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavException.h"
#include "platform/TavTypeName.h"
#include "platform/TavNotificationCenter.h"

#include <QUuid>

#include <cmath>
#include <typeinfo>

namespace {
// The process-wide item counter; 32 bits, as every identifier handed out fits there.
qint32 nextIdentifier = TavPresetItem::kFirstIdentifier;

// These keys are the stored form of an item; changing one makes the values in existing files
// unreadable.
const QString kTypeKey = QStringLiteral("type");
const QString kIdentifierKey = QStringLiteral("identifier");
const QString kNameKey = QStringLiteral("name");
const QString kPropertiesKey = QStringLiteral("properties");
const QString kVersionKey = QStringLiteral("version");
const QString kModifiedKey = QStringLiteral("modified");
const QString kKeyboardUnitKey = QStringLiteral("iosKeyboardUnit");

// Whole numbers, halves away from zero.
TavSize rounded(TavSize size)
{
    return {std::round(size.width), std::round(size.height)};
}

// The floors below the presets know items only as slot objects (a document's helper colours):
// an item in a change notification reads as either.
const bool itemConvertersRegistered = [] {
    // Towards the base the pointer converts implicitly. The way back needs the dynamic cast and
    // gives null for a slot object that is not a preset item.
    QMetaType::registerConverter<std::shared_ptr<TavPresetItem>, std::shared_ptr<TavPropertyObject>>();
    QMetaType::registerConverter<std::shared_ptr<TavPropertyObject>, std::shared_ptr<TavPresetItem>>(
        [](const std::shared_ptr<TavPropertyObject>& object) { return std::dynamic_pointer_cast<TavPresetItem>(object); });
    return true;
}();
}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(TavPresetItem, false)

TavPresetItem::~TavPresetItem() { TavPresetItem::cleanup(); }

QString TavPresetItem::className() const
{
    // typeid looks at the actual object, so subclasses get their own name without overriding
    // anything.
    return demangledTypeName(typeid(*this));
}

void TavPresetItem::commonInit()
{
    setThumbnailSize(kThumbnailSize);
    setBigThumbnailSize(kBigThumbnailSize);
    m_versionFromFile = 1;
    // A kind that already answers a name keeps it; the default fills in only for a null one.
    if (name().isNull()) setNameQuiet(kDefaultName);
    m_identifier = nextIdentifier++;
    // A provisional identity: readDictionary replaces it when the dictionary holds a string
    // identifier, and otherwise it stays.
    if (storeIdentifierInFile()) m_storedIdentifier = newStoredIdentifier();
    m_properties = TavProperties::properties();
    // Declaring parameters must not be reported as changes. The delegate is set only after
    // building, for the same reason.
    m_properties->disableDelegateAndNotifications();
    buildProperties();
    m_properties->enableDelegateAndNotifications();
    // shared_from_this needs an object already owned by a shared_ptr, which is why this runs from
    // create() and not from the constructor.
    m_properties->setDelegate(std::static_pointer_cast<TavPropertiesDelegate>(shared_from_this()));
    m_objectChanged = false;
    m_enabled = true;
}

void TavPresetItem::buildProperties()
{
    m_properties->addObjectNamedNilAllowed(kNameKey, false);
    auto unit = TavProperty::property();
    unit->setTitle(QStringLiteral("ios Keyboard Unit"));
    unit->setMinimumValue(0);
    unit->setMaximumValue(7);
    unit->setDefaultValue(0);
    unit->setConversionFactor(1);
    // The unit is a parameter of the running item only and is kept out of the saved values.
    unit->setSave(false);
    unit->setDataObj(TavPresetManager::sharedInstance().unitsContainer());
    m_properties->addPropertyWithKey(unit, kKeyboardUnitKey);
}

void TavPresetItem::readDictionary(const QVariantMap& dictionary)
{
    const QVariant name = dictionary.value(kNameKey);
    // A missing or mistyped name overwrites the "Item" of commonInit with null, so such an item is
    // later written as "Untitled".
    m_name = name.typeId() == QMetaType::QString ? name.toString() : QString();
    if (storeIdentifierInFile()) {
        const QVariant stored = dictionary.value(kIdentifierKey);
        if (stored.typeId() == QMetaType::QString) m_storedIdentifier = stored.toString();
        if (dictionary.contains(kModifiedKey)) m_modified = dictionary.value(kModifiedKey).toBool();
    }
    if (dictionary.contains(kVersionKey)) m_versionFromFile = dictionary.value(kVersionKey).toInt();
    m_enabled = true;
    // Stored values are applied quietly and without an undo step, so reading does not mark the
    // item as changed.
    m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(dictionary.value(kPropertiesKey).toMap(), false, QString(), true);
}

QVariantMap TavPresetItem::dictionaryValue()
{
    // The replacement name stays on the item and does not just go into the dictionary, which is
    // why this method is not const.
    if (name().isNull()) setNameQuiet(kUntitledName);
    QVariantMap dictionary{
        {kPropertiesKey, m_properties->dictionaryValue()},
        {kNameKey, name()},
        {kVersionKey, currentVersion()},
    };
    const QString type = typeName();
    if (!type.isNull()) dictionary.insert(kTypeKey, type);
    if (storeIdentifierInFile()) {
        if (!m_storedIdentifier.isEmpty()) dictionary.insert(kIdentifierKey, m_storedIdentifier);
        // Written only when set; a file without the key leaves the flag at its default, false.
        if (m_modified) dictionary.insert(kModifiedKey, true);
    }
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavPresetItem::copy() const
{
    // create() runs commonInit, so the copy has fresh identifiers before any value is taken over.
    // The modified and selected flags are not carried across.
    std::shared_ptr<TavPresetItem> item = itemClass().create();
    // A kind without its own class descriptor would silently copy as another class.
    if (typeid(*item) != typeid(*this))
        throw TavUnimplemented(QStringLiteral("itemClass: in %1").arg(className()).toStdString());
    item->m_name = name();
    item->m_enabled = enabled();
    item->m_properties->updateValuesFromPropertiesQuiet(*m_properties, true);
    return item;
}

bool TavPresetItem::dictionaryContainsPropertyKey(const QVariantMap& dictionary, const QString& key)
{
    // A missing "properties" object converts to an empty map, so the answer is then simply false.
    return dictionary.value(kPropertiesKey).toMap().contains(key);
}

std::optional<double> TavPresetItem::dictionaryNumberForKey(const QVariantMap& dictionary, const QString& key)
{
    // The stored type decides, not convertibility: the text "12" gives nothing although QVariant
    // could turn it into a number.
    const QVariant value = dictionary.value(kPropertiesKey).toMap().value(key);
    switch (value.typeId()) {
    case QMetaType::Bool:  // JSON true and false are numbers to the readers of older files
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

QString TavPresetItem::fixPhotoshopName(const QString& name)
{
    // Such names are paths with an optional "=" before the readable text: "$$$/Presets/Foo=Blue"
    // gives "Blue", "$$$/Presets/Foo" gives "Foo". Other names only lose their NUL characters.
    if (!name.contains(QLatin1String("$$$/"))) return QString(name).remove(QChar(0));
    QString last = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).remove(QChar(0));
    const qsizetype equals = last.lastIndexOf(QLatin1Char('='));
    return equals < 0 ? last : last.mid(equals + 1);
}

QString TavPresetItem::newStoredIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

qint64 TavPresetItem::type() const
{
    throw TavUnimplemented(QStringLiteral("type: in %1").arg(className()).toStdString());
}

void TavPresetItem::resetIdentifierCounterForTesting() { nextIdentifier = kFirstIdentifier; }

void TavPresetItem::setName(const QString& name)
{
    const QString old = m_name;
    setNameQuiet(name);
    // QString treats null and empty as equal, so null is tested separately. As a result, setting
    // null over null still reports a change, while "A" over "A" does not.
    if (old.isNull() || name.isNull() || old != name) objectChanged(kNameKey);
}

void TavPresetItem::setNameQuiet(const QString& name)
{
    if (m_name.isNull() || name.isNull() || m_name != name) m_name = name;
}

const std::optional<TavError>& TavPresetItem::loadWarning() const
{
    // Static because the caller receives a reference, which must outlive the call.
    static const std::optional<TavError> none;
    return none;
}

QString TavPresetItem::description() const
{
    return QStringLiteral("%1 - %2").arg(className(), name());
}

void TavPresetItem::resetChangedAfterLastLoadOrSave()
{
    m_propertyChanged = false;
    m_objectChanged = false;
}

void TavPresetItem::setThumbnailSize(TavSize size)
{
    const TavSize whole = rounded(size);
    // Compared after rounding: going from 50 to 50.4 keeps the cached thumbnail.
    if (whole == m_thumbnailSize) return;
    m_thumbnailSize = whole;
    m_thumbnail = {};
}

void TavPresetItem::setBigThumbnailSize(TavSize size)
{
    const TavSize whole = rounded(size);
    if (whole == m_bigThumbnailSize) return;
    m_bigThumbnailSize = whole;
    // Goes through the virtual hook, so a kind's own clean-up runs too, but only if a big
    // thumbnail is cached here.
    if (!m_bigThumbnail.isNull()) invalidateBigThumbnail();
}

TavBitmapImage TavPresetItem::thumbnail()
{
    if (m_thumbnail.isNull()) m_thumbnail = thumbnailWithSize(m_thumbnailSize);
    return m_thumbnail;
}

TavBitmapImage TavPresetItem::bigThumbnail() { return bigThumbnailWithSize(m_bigThumbnailSize); }

TavBitmapImage TavPresetItem::thumbnailWithSize(TavSize) { return {}; }

TavBitmapImage TavPresetItem::bigThumbnailWithSize(TavSize) { return {}; }

void TavPresetItem::invalidateThumbnails()
{
    m_thumbnail = {};
    invalidateBigThumbnail();
}

void TavPresetItem::propertyChanged(const QString& key)
{
    // Flag and thumbnails are updated before the post, so observers that query the item already
    // see its new state.
    m_propertyChanged = true;
    invalidateThumbnails();
    postDidChange(0, key);
}

void TavPresetItem::objectChanged(const QString& key)
{
    m_objectChanged = true;
    invalidateThumbnails();
    // The code 1 stands for a sub-object or the name, 0 for a parameter.
    postDidChange(1, key);
}

void TavPresetItem::postDidChange(int change, const QString& key)
{
    // The set does not exist until commonInit makes it. Suppression affects only the post; the
    // callers have already set their flags.
    if (!m_properties || !m_properties->areNotificationsEnabled()) return;
    const QVariantMap object{
        {QStringLiteral("change"), change},
        {QStringLiteral("key"), key},
        {QStringLiteral("presetItem"), QVariant::fromValue(shared_from_this())},
        {QStringLiteral("properties"), QVariant::fromValue(m_properties)},
    };
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavPresetItemDidChange, object));
}
