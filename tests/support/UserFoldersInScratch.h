#pragma once
// A test environment that moves the user's Documents, configuration, data and cache folders into
// the test process's scratch folder before any test asks for them (the folders are looked up once
// and kept), so that libraries, their groups and their caches never touch the real user folders.
// The shared test main registers it for every test program.

#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

class UserFoldersInScratch : public ::testing::Environment {
public:
    void SetUp() override
    {
        const QString root = qEnvironmentVariable("TAVLORA_TMPDIR") + QStringLiteral("/home");
        QDir().mkpath(root + QStringLiteral("/config"));
        QFile dirs(root + QStringLiteral("/config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(root) + "/Documents\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
        ASSERT_TRUE(TavDirectoryUtility::userResourcesDirectory().startsWith(root));
    }
};
