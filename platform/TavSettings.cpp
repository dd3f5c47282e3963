/*
 * Hands each typed read and write straight to TLSettings, while defaults go to the registration
 * domain of the standard TavSettingsStore.
 */
#include "platform/TavSettings.h"

#include "platform/TLSettings.h"
#include "platform/TavSettingsStore.h"

void TavSettings::registerDefaults()
{
    registerDefaultsALL();
    registerDefaultsOSX();
}

void TavSettings::registerDefaultsALL()
{
    // The defaults live in the current standard store's memory, so after openStandardStoreAtPath
    // replaces that store they must be registered again for these keys to read as empty arrays
    // there.
    TavSettingsStore::standard()->registerDefaults({{TavSettingRecentColorsKey, QVariantList()}, {TavSettingRecentColorsListKey, QVariantList()}});
}

void TavSettings::registerDefaultsOSX() {}

bool TavSettings::boolForKey(const QString& key) { return TLSettings::boolForKey(key); }
void TavSettings::setBoolForKey(bool value, const QString& key) { TLSettings::setBoolForKey(value, key); }
qint32 TavSettings::integerForKey(const QString& key) { return TLSettings::integerForKey(key); }
void TavSettings::setIntegerForKey(qint32 value, const QString& key) { TLSettings::setIntegerForKey(value, key); }
QVariant TavSettings::objectForKey(const QString& key) { return TLSettings::objectForKey(key); }
void TavSettings::setObjectForKey(const QVariant& object, const QString& key) { TLSettings::setObjectForKey(object, key); }
