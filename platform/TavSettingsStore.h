#pragma once
// The persistent key-value store behind the application's settings: QSettings in the native
// format, plus an in-memory registration domain of defaults that is consulted when a key has no
// stored value and is never written to disk.
//
// Reads coerce what QSettings hands back, because its INI backend returns booleans and numbers
// as text: a boolean reads as false and a number as 0 when the stored value is of another kind, and
// an array or a dictionary reads as nothing when the stored value is not one.
//
// Every operation takes the store's lock, so the store may be used from any thread.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

class QSettings;

class TavSettingsStore {
public:
    // The application's store, opened on first use under the application's organisation and name.
    static std::shared_ptr<TavSettingsStore> standard();
    // Makes an INI file the application's store from now on, with an empty registration domain,
    // as after a restart. Tests point the store at a temporary file with it.
    static void openStandardStoreAtPath(const QString& path);

    // A store over an INI file.
    static std::shared_ptr<TavSettingsStore> createWithPath(const QString& path);
    ~TavSettingsStore();
    TavSettingsStore(const TavSettingsStore&) = delete;
    TavSettingsStore& operator=(const TavSettingsStore&) = delete;

    // Adds the entries to the registration domain (a later registration of a key wins).
    void registerDefaults(const QVariantMap& defaults);

    // The stored value, else the registered one, else a null variant. Arrays come back as
    // QVariantList, dictionaries as QVariantMap; other values as QSettings reads them.
    QVariant objectForKey(const QString& key) const;
    // Stores the value; a null or invalid variant removes the key.
    void setObjectForKey(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Whether the key has a stored value (registered defaults do not count).
    bool hasStoredValueForKey(const QString& key) const;

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    std::optional<QVariantList> arrayForKey(const QString& key) const;
    std::optional<QVariantMap> dictionaryForKey(const QString& key) const;

    // Writes pending changes to disk.
    void synchronize();
    // The file the stored values are kept in.
    QString fileName() const;
    // Every key with its value as objectForKey reads it: the registered ones and the stored ones.
    QVariantMap dictionaryRepresentation() const;

    // The coercions applied by the typed reads, for values read from elsewhere.
    static bool boolFromVariant(const QVariant& value);
    static qint64 integerFromVariant(const QVariant& value);
    static double doubleFromVariant(const QVariant& value);
    static std::optional<QVariantList> arrayFromVariant(const QVariant& value);
    static std::optional<QVariantMap> dictionaryFromVariant(const QVariant& value);

private:
    explicit TavSettingsStore(std::unique_ptr<QSettings> settings);
    QVariant storedValueLocked(const QString& key) const;

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_registered;
};
