#pragma once
// The engine's own front over the application's settings store, with the recent-colour keys.

#include <QString>
#include <QVariant>

inline const QString TavSettingRecentColorsKey = QStringLiteral("TavSettingRecentColorsKey");
inline const QString TavSettingRecentColorsListKey = QStringLiteral("TavSettingRecentColorsListKey");

class TavSettings {
public:
    // registerDefaultsALL (both recent-colour keys: empty arrays), then registerDefaultsOSX (nothing).
    static void registerDefaults();
    static void registerDefaultsALL();
    static void registerDefaultsOSX();

    static bool boolForKey(const QString& key);
    static void setBoolForKey(bool value, const QString& key);
    static qint32 integerForKey(const QString& key);
    static void setIntegerForKey(qint32 value, const QString& key);
    static QVariant objectForKey(const QString& key);
    static void setObjectForKey(const QVariant& object, const QString& key);
};
