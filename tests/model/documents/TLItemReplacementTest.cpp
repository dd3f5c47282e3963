// Putting a new package in place of the old one, with and without the atomic exchange, and
// finishing a replacement that was interrupted.

#include "tests/model/documents/PackageFiles.h"

#include "model/documents/TLItemReplacement.h"

#include <QTemporaryDir>

#include <cstdio>
#include <gtest/gtest.h>

using namespace packagefiles;

namespace {

class ReplacementTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_folder.path() + QLatin1Char('/') + name; }
    TLItemReplacement replacement() const { return TLItemReplacement(path(QStringLiteral("journal"))); }

    QTemporaryDir m_folder;
};

TEST_F(ReplacementTest, NewItemTakesThePlaceEitherWay)
{
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange);
        write(path(QStringLiteral("Pic.tavlora/Data/data.json")), "old");
        write(path(QStringLiteral("new/Pic.tavlora/Data/data.json")), "new");
        TLItemReplacement replacing = replacement();
        replacing.setUsesExchange(exchange);
        ASSERT_FALSE(replacing.replaceItemAtPathWithItemAtPath(path(QStringLiteral("Pic.tavlora")), path(QStringLiteral("new/Pic.tavlora"))));
        EXPECT_EQ(contents(path(QStringLiteral("Pic.tavlora/Data/data.json"))), QByteArray("new"));
        // The exchange leaves the old item where the new one was; the renames delete it.
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("new/Pic.tavlora"))), exchange);
        EXPECT_FALSE(QFileInfo::exists(TLItemReplacement::backupPathForItemAtPath(path(QStringLiteral("Pic.tavlora")))));
        EXPECT_TRUE(replacing.journalEntries().isEmpty());
        QDir(path(QStringLiteral("Pic.tavlora"))).removeRecursively();
        QDir(path(QStringLiteral("new"))).removeRecursively();
    }

    // A first save has nothing to replace.
    write(path(QStringLiteral("new/First.tavlora/a")), "a");
    ASSERT_FALSE(replacement().replaceItemAtPathWithItemAtPath(path(QStringLiteral("First.tavlora")), path(QStringLiteral("new/First.tavlora"))));
    EXPECT_EQ(contents(path(QStringLiteral("First.tavlora/a"))), QByteArray("a"));
}

TEST_F(ReplacementTest, InterruptedReplacementIsFinishedAtStart)
{
    const QString destination = path(QStringLiteral("Pic.tavlora"));
    const QString backup = TLItemReplacement::backupPathForItemAtPath(destination);

    // Stopped after moving the old package aside: it comes back.
    write(destination + QStringLiteral("/Data/data.json"), "old");
    ASSERT_TRUE(replacement().addJournalEntry(destination));
    ASSERT_EQ(std::rename(QFile::encodeName(destination).constData(), QFile::encodeName(backup).constData()), 0);
    replacement().recoverInterruptedReplacements();
    EXPECT_EQ(contents(destination + QStringLiteral("/Data/data.json")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(replacement().journalEntries().isEmpty());

    // Stopped after the new one was in place: the backup goes.
    write(backup + QStringLiteral("/Data/data.json"), "older");
    ASSERT_TRUE(replacement().addJournalEntry(destination));
    replacement().recoverInterruptedReplacements();
    EXPECT_EQ(contents(destination + QStringLiteral("/Data/data.json")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(backup));

    // Stopped between the two renames with the complete new package journalled: it takes the
    // place, the old one goes.
    const QString newItem = path(QStringLiteral(".Pic.tavlora.saving-1-abcdef/Pic.tavlora"));
    write(newItem + QStringLiteral("/Data/data.json"), "new");
    ASSERT_TRUE(replacement().addJournalEntry(destination, newItem));
    ASSERT_EQ(std::rename(QFile::encodeName(destination).constData(), QFile::encodeName(backup).constData()), 0);
    replacement().recoverInterruptedReplacements();
    EXPECT_EQ(contents(destination + QStringLiteral("/Data/data.json")), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_FALSE(QFileInfo::exists(newItem));
    EXPECT_TRUE(replacement().journalEntries().isEmpty());
}

}  // namespace
