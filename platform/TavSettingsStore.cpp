/*
 * Guards a QSettings object with a mutex and layers its stored values over defaults held in
 * memory. A read goes through objectForKey, which takes the lock, undoes the array wrapping in
 * storedValueLocked and falls back to the registered value; the typed reads then pass the result
 * to a static coercion that needs no lock. A write wraps arrays so that they survive the INI text
 * format. One process-wide slot, with a mutex of its own, holds the standard store, which can be
 * replaced while callers still hold the old one.
 */
#include "platform/TavSettingsStore.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace {

std::mutex& standardMutex()
{
    static std::mutex m;
    return m;
}

std::shared_ptr<TavSettingsStore>& standardSlot()
{
    static std::shared_ptr<TavSettingsStore> store;
    return store;
}

bool isArray(const QVariant& v)
{
    // Both list types count, so a QStringList is stored, and read back, as a QVariantList.
    return v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList;
}

// QSettings' INI writer flattens a list of plain values into comma-separated text, which loses
// the element types and an empty list altogether; it keeps a list of exactly one element in its
// binary form. Arrays are therefore written as the single element of a list.
QVariant wrapArray(const QVariant& array)
{
    // toList gives a QStringList the same shape, so [1, 2] is stored as [[1, 2]] and an empty
    // array as [[]], a list of one element either way.
    return QVariantList{QVariant(array.toList())};
}

QVariant unwrapArray(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::QVariantList) {
        // Only a single element that is itself a list marks the wrapping: [[1, 2]] gives [1, 2],
        // while a list [5] written by other means is returned as it is.
        const QVariantList outer = stored.toList();
        if (outer.size() == 1 && outer.front().typeId() == QMetaType::QVariantList) return outer.front();
    }
    // Comma-separated text in an INI file comes back from QSettings as a QStringList; converting
    // it keeps QVariantList the one array type callers see.
    if (stored.typeId() == QMetaType::QStringList) return QVariant(stored.toList());
    return stored;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A number read from text (as the INI backend stores numbers), locale-independent.
std::optional<double> numberFromText(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

std::shared_ptr<TavSettingsStore> TavSettingsStore::standard()
{
    std::lock_guard lock(standardMutex());
    auto& slot = standardSlot();
    // QSettings() takes the organisation and application names at construction, so they must be
    // set before the first call. The caller's copy of the pointer keeps its store alive when the
    // slot is later replaced.
    if (!slot) slot.reset(new TavSettingsStore(std::make_unique<QSettings>()));
    return slot;
}

void TavSettingsStore::openStandardStoreAtPath(const QString& path)
{
    auto store = createWithPath(path);
    std::lock_guard lock(standardMutex());
    standardSlot() = std::move(store);
}

std::shared_ptr<TavSettingsStore> TavSettingsStore::createWithPath(const QString& path)
{
    return std::shared_ptr<TavSettingsStore>(new TavSettingsStore(std::make_unique<QSettings>(path, QSettings::IniFormat)));
}

TavSettingsStore::TavSettingsStore(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

TavSettingsStore::~TavSettingsStore() = default;

void TavSettingsStore::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(m_mutex);
    m_registered.insert(defaults);
}

// The caller must hold m_mutex. It is not recursive, so methods already under the lock read
// through here and not through objectForKey.
QVariant TavSettingsStore::storedValueLocked(const QString& key) const
{
    return unwrapArray(m_settings->value(key));
}

QString TavSettingsStore::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}

QVariantMap TavSettingsStore::dictionaryRepresentation() const
{
    std::lock_guard lock(m_mutex);
    QVariantMap dictionary = m_registered;
    for (const QString& key : m_settings->allKeys()) dictionary.insert(key, storedValueLocked(key));
    return dictionary;
}

QVariant TavSettingsStore::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const QVariant stored = storedValueLocked(key);
    // A stored false or 0 is still a valid variant and hides the default; only a key without a
    // value falls through to it.
    if (stored.isValid()) return stored;
    return m_registered.value(key);
}

void TavSettingsStore::setObjectForKey(const QVariant& value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    if (!value.isValid() || value.isNull())
        m_settings->remove(key);
    else
        m_settings->setValue(key, isArray(value) ? wrapArray(value) : value);
}

void TavSettingsStore::removeObjectForKey(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->remove(key);
}

bool TavSettingsStore::hasStoredValueForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key);
}

// The typed reads take no lock of their own: objectForKey locks, and holding the mutex around it
// would deadlock.
bool TavSettingsStore::boolForKey(const QString& key) const { return boolFromVariant(objectForKey(key)); }
qint64 TavSettingsStore::integerForKey(const QString& key) const { return integerFromVariant(objectForKey(key)); }
double TavSettingsStore::doubleForKey(const QString& key) const { return doubleFromVariant(objectForKey(key)); }
std::optional<QVariantList> TavSettingsStore::arrayForKey(const QString& key) const { return arrayFromVariant(objectForKey(key)); }
std::optional<QVariantMap> TavSettingsStore::dictionaryForKey(const QString& key) const
{
    return dictionaryFromVariant(objectForKey(key));
}

void TavSettingsStore::synchronize()
{
    std::lock_guard lock(m_mutex);
    m_settings->sync();
}

bool TavSettingsStore::boolFromVariant(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (isNumber(value)) return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        // Other text counts as true when it parses as a number other than zero: "1" and "0.5" do,
        // "0" and "no" do not.
        const auto number = numberFromText(text);
        return number && *number != 0;
    }
    return false;
}

double TavSettingsStore::doubleFromVariant(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (isNumber(value)) return value.toDouble();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text == QLatin1String("true")) return 1;
        return numberFromText(text).value_or(0);
    }
    return 0;
}

qint64 TavSettingsStore::integerFromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return value.toLongLong();
    default:
        break;
    }
    // Whole numbers in text are parsed as integers first, because a double holds only 53
    // significant bits: "9007199254740993" would otherwise come back as 9007199254740992.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 whole = QLocale::c().toLongLong(value.toString().trimmed(), &ok);
        if (ok) return whole;
    }
    // Truncated towards zero; values beyond the 64-bit range (and NaN) have no integer and read as 0.
    const double number = doubleFromVariant(value);
    // Just below 2^63, about 9.223e18, so the cast below cannot overflow. "1e19" exceeds it and
    // reads as 0; "-3.7" passes and gives -3.
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(number) || std::fabs(number) > kLimit) return 0;
    return static_cast<qint64>(number);
}

std::optional<QVariantList> TavSettingsStore::arrayFromVariant(const QVariant& value)
{
    if (!isArray(value)) return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> TavSettingsStore::dictionaryFromVariant(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap) return value.toMap();
    if (value.typeId() == QMetaType::QVariantHash) {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) map.insert(it.key(), it.value());
        return map;
    }
    return std::nullopt;
}
