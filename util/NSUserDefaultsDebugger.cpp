/*
 * Puts two views of the settings into one folder, a copy of the stored file and a JSON dump of the
 * store's current values, replacing those of an earlier run.
 */
#include "util/NSUserDefaultsDebugger.h"

#include "platform/TavSettingsStore.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

void NSUserDefaultsDebugger::writeUserDefaults() { writeUserDefaultsToDirectory(TavDirectoryUtility::temporaryDirectory()); }

void NSUserDefaultsDebugger::writeUserDefaultsToDirectory(const QString& folder)
{
    const auto store = TavSettingsStore::standard();
    store->synchronize();
    const QString settingsFile = store->fileName();
    const QString copy = QDir(folder).filePath(QFileInfo(settingsFile).fileName());
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(copy);
    QFile::copy(settingsFile, copy);

    // QSaveFile replaces an earlier dump only at commit().
    QSaveFile dump(QDir(folder).filePath(QStringLiteral("NSUserDefaults-Runtime.json")));
    if (!dump.open(QIODevice::WriteOnly)) return;
    dump.write(QJsonDocument(QJsonObject::fromVariantMap(store->dictionaryRepresentation())).toJson());
    dump.commit();
}
