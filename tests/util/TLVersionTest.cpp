// Version triples.

#include "util/TLVersion.h"
#include "util/TavBundleAdditions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(TLVersion, Parsing)
{
    struct Case {
        const char* text;
        TLVersion expected;
    };
    const Case cases[] = {
        {"2.2", TLVersionMake(2, 2, 0)},   {"2.1.9", TLVersionMake(2, 1, 9)}, {"10.0", TLVersionMake(10, 0, 0)},
        {"1.2.3.4", TLVersionMake(0, 0, 0)}, {"7", TLVersionMake(0, 0, 0)},  {"2.x.1", TLVersionMake(2, 0, 1)},
        {"", TLVersionMake(0, 0, 0)},       {".", TLVersionMake(0, 0, 0)},    {"4.1.3", TLVersionMake(4, 1, 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(TLVersionFromString(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(TLVersionFromString(QString()), TLVersionMake(0, 0, 0));
}

TEST(TLVersion, DocumentFormatVersion)
{
    // The format changes to 1.1 at application version 2.2. Versions compare by number, so 10.0 is
    // above 2.2 although it sorts before it as text. Strings that parse to 0.0.0 fall below the
    // limit and give 1.0.
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("2.2"), "1.1");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("2.1.9"), "1.0");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("10.0"), "1.1");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("1.2.3.4"), "1.0");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("7"), "1.0");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("2.2.0"), "1.1");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion("3.0"), "1.1");
    EXPECT_EQ(TLDocumentFormatVersionForAppVersion(QString()), "1.0");
}

TEST(TLVersion, Comparison)
{
    EXPECT_EQ(TLVersionCompare(TLVersionMake(1, 0, 0), TLVersionMake(1, 1, 0)), -1);
    EXPECT_EQ(TLVersionCompare(TLVersionMake(1, 1, 0), TLVersionMake(1, 1, 0)), 0);
    // The first differing part decides, so 2.0.0 is above 1.9.9 in spite of its smaller later
    // parts.
    EXPECT_EQ(TLVersionCompare(TLVersionMake(2, 0, 0), TLVersionMake(1, 9, 9)), 1);
    EXPECT_EQ(TLVersionCompare(TLVersionMake(1, 1, 2), TLVersionMake(1, 1, 10)), -1);
    EXPECT_EQ(TLVersionCompare(TLVersionMake(~0ull, 0, 0), TLVersionMake(1, 0, 0)), 1);  // unsigned
}

TEST(TavBundleAdditions, VersionIsTheApplicationVersion)
{
    // The application version is shared by the whole process, so it is put back at the end for the
    // tests that follow.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(bundle::version().isNull());
    QCoreApplication::setApplicationVersion("4.1.3");
    EXPECT_EQ(bundle::version(), "4.1.3");
    QCoreApplication::setApplicationVersion(saved);
}
