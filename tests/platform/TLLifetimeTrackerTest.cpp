/*
 * Exercises two debugging aids: a tracker that counts live QObjects by class name and reports a
 * class over its maximum, and a helper that writes the settings into a directory. The tracker is
 * one shared instance that does not exist until it is set up, so the first test expects null
 * before its own setup call.
 */
#include "platform/TLLifetimeTracker.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/NSUserDefaultsDebugger.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DebuggingAids, TheTrackerReportsAClassWithMoreLiveInstancesThanItAllows)
{
    EXPECT_EQ(TLLifetimeTracker::sharedInstance(), nullptr) << "off in a normal run";
    QList<QString> leaks;
    TLLifetimeTracker::setupWithLeakBlock([&](const TLLifetimeTrackingEntry& entry) { leaks.append(entry.name()); });
    ASSERT_NE(TLLifetimeTracker::sharedInstance(), nullptr);
    {
        QObject first, second;
        TLLifetimeTracker::trackInstanceMaxCount(first, 1);
        EXPECT_TRUE(leaks.isEmpty());
        // The maximum of 5 is ignored because the class was first tracked with 1. Two live
        // instances therefore exceed it and give one report.
        TLLifetimeTracker::trackInstanceMaxCount(second, 5);
        EXPECT_EQ(leaks, QList<QString>{QStringLiteral("QObject")});
        const auto entry = TLLifetimeTracker::sharedInstance()->entries().at(QStringLiteral("QObject"));
        EXPECT_EQ(entry->maxCount(), 1u) << "the first maximum stays";
        EXPECT_EQ(entry->pointers().size(), 2);
        {
            QObject third;
            TLLifetimeTracker::trackInstanceMaxCount(third, 1);
            // Instances are listed by their address as text, in the form that %p prints.
            EXPECT_TRUE(entry->pointers().contains(QString::asprintf("%p", static_cast<void*>(&third))));
        }
        EXPECT_EQ(entry->pointers().size(), 2) << "a destroyed instance leaves";
        // One report for the second instance and one for the third; destroying the third adds
        // none.
        EXPECT_EQ(leaks.size(), 2);
    }
    EXPECT_TRUE(TLLifetimeTracker::sharedInstance()->entries().at(QStringLiteral("QObject"))->pointers().isEmpty());
}

TEST(DebuggingAids, TheSettingsAreWrittenOutAsTheirFileAndADump)
{
    TemporarySettings settings;
    TLSettings::setIntegerForKey(7, TLSettingsExportCount);
    QTemporaryDir folder;
    NSUserDefaultsDebugger::writeUserDefaultsToDirectory(folder.path());
    const QStringList written = QDir(folder.path()).entryList(QDir::Files);
    // The two files are the settings file itself and the JSON dump opened below.
    EXPECT_EQ(written.size(), 2);
    QFile dump(QDir(folder.path()).filePath(QStringLiteral("NSUserDefaults-Runtime.json")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(dump.readAll()).object().value(TLSettingsExportCount).toInt(), 7);
}
