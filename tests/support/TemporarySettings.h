#pragma once
// Points the application's settings store at a fresh INI file for the lifetime of the object, so
// that tests never read or write the user's own settings.
//
// reopen() simulates a restart: a new store, with an empty registration domain, over a copy of
// the file (reopenAsAfterAKill: of the file as written so far). The copy has a new name because QSettings caches what it last wrote for a file name
// and would hand back the typed values instead of reading the text again.

#include "platform/TavSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TemporarySettings {
public:
    TemporarySettings() { TavSettingsStore::openStandardStoreAtPath(path()); }
    ~TemporarySettings()
    {
        // Leave the store on a file inside the test process's scratch folder, never on the user's settings.
        const QString scratch = qEnvironmentVariableIsEmpty("TAVLORA_TMPDIR") ? QDir::tempPath() : qEnvironmentVariable("TAVLORA_TMPDIR");
        TavSettingsStore::openStandardStoreAtPath(scratch + QStringLiteral("/settings-after-test.ini"));
    }
    TemporarySettings(const TemporarySettings&) = delete;
    TemporarySettings& operator=(const TemporarySettings&) = delete;

    QString path() const { return m_dir.filePath(QStringLiteral("settings-%1.ini").arg(m_generation)); }

    void reopen()
    {
        TavSettingsStore::standard()->synchronize();
        reopenAsAfterAKill();
    }
    // A restart after the process was killed: what the store had not written to its file is lost.
    void reopenAsAfterAKill()
    {
        const QString previous = path();
        ++m_generation;
        QFile::copy(previous, path());
        TavSettingsStore::openStandardStoreAtPath(path());
    }

private:
    QTemporaryDir m_dir;
    int m_generation = 0;
};
