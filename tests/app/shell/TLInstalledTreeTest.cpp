// The tree that `cmake --install` makes, read with the desktop's own tools as a desktop reads it:
// the desktop entry, the software centres' entry, the file types with their icons, and the
// installed program, which answers on a console without a display. Nothing reaches the network.
// Without one of the tools (scripts/debian-packages.txt installs them all) the tests are skipped.

#include "app/shell/TLApplication.h"
#include "app/shell/TLCommandLine.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Installs the build once into a temporary prefix and lets external programs judge the result.
// SetUpTestSuite looks for the tools and runs the install, SetUp turns a missing tool into a skip
// and a failed install into a failure, and the tests then share the one tree. External programs go
// through runTool, which hands back this record; a status of -1 means that the program did not
// start, did not end in time or crashed. The type test also writes the MIME cache into the shared
// tree, so it must run that step itself before it asks for a file's type.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    // Waiting also collects the output, so a tool that prints a lot does not block on a full pipe.
    // A program that cannot be started makes the wait return false as well and ends in the same
    // branch.
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The limit only keeps a broken tool from hanging the suite.
    if (!process.waitForFinished(300000)) {
        process.kill();
        // The second wait lets the killed process end before the QProcess is destroyed. The caller
        // gets the default record, with status -1 and no output.
        process.waitForFinished();
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is reported as -1 and
    // cannot pass for success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty text, so the checks on its content fail with a
    // message instead of stopping the run.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every match of the pattern's first group in the text, in order.
QStringList captures(const QString& text, const QString& pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(text)) found.append(match.captured(1));
    return found;
}

class InstalledTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The first missing tool ends the set-up before anything is installed. The prefix then
        // stays null, which is harmless because SetUp skips the tests that would use it.
        for (const char* tool : {"desktop-file-validate", "appstreamcli", "update-mime-database", "gio"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                s_missingTool = QString::fromLatin1(tool);
                return;
            }
        }
        // The parent folder comes from the environment; Qt replaces the X letters with a unique
        // ending, so parallel runs do not share a tree.
        s_prefix = std::make_unique<QTemporaryDir>(qEnvironmentVariable("TAVLORA_TMPDIR") + QStringLiteral("/prefix-XXXXXX"));
        // The cmake program and the build folder are string literals defined at compile time, so
        // the test installs the build it belongs to. The result is only kept here and is asserted
        // in SetUp.
        s_install = runTool(QStringLiteral(TAVLORA_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(TAVLORA_BUILD_DIR),
                                                                 QStringLiteral("--prefix"), s_prefix->path()});
    }
    // Deletes the tree as soon as the last test of the suite is done, not when the program's
    // statics are destroyed.
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override
    {
        // The skip returns at once. Without it the next line would fail on the untouched status of
        // -1 and report a missing tool as a broken install.
        if (!s_missingTool.isEmpty()) GTEST_SKIP() << "not installed: " << s_missingTool.toStdString();
        ASSERT_EQ(s_install.status, 0) << s_install.out.toStdString() << s_install.err.toStdString();
    }

    static QString installed(const QString& path) { return s_prefix->filePath(path); }
    // Built from the program's own constant, so the installed file must carry the name that the
    // running program gives for itself.
    static QString desktopEntry() { return installed(QStringLiteral("share/applications/") + TLApplication::kDesktopFileName + QStringLiteral(".desktop")); }
    // The environment of a desktop whose data folders are the installed tree's and the system's.
    static QProcessEnvironment desktopEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The installed tree comes first and wins over the system's; /usr/share stays in the list
        // for the common types and icons. Only the copy handed to a child process is changed.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), installed(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
        return environment;
    }

    static inline QString s_missingTool;
    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline Outcome s_install;
};

TEST_F(InstalledTree, DesktopEntryValidatesAndNamesTheInstalledIcon)
{
    const Outcome validate = runTool(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(validate.status, 0) << validate.out.toStdString();

    const QString text = readText(desktopEntry());
    // The line breaks on both sides make this a match of the whole line, so a longer command would
    // not pass.
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=tavlora %F\n")));
    // The semicolon ends each type: without it "application/x-tavlora" would also be found inside
    // "application/x-tavlora-zip".
    for (const char* type : {"application/x-tavlora;", "application/x-tavlora-zip;", "image/png;", "image/vnd.adobe.photoshop;", "application/pdf;"})
        EXPECT_TRUE(text.contains(QLatin1String(type))) << type;
    // The entry's icon is the one the windows carry, in the theme every desktop falls back to.
    EXPECT_EQ(captures(text, QStringLiteral("\nIcon=([^\n]*)\n")), QStringList{TLApplication::kDesktopFileName});
    const QString theme = installed(QStringLiteral("share/icons/hicolor"));
    EXPECT_TRUE(QFile::exists(theme + QStringLiteral("/scalable/apps/tavlora.svg")));
    // Both places take the same number, as in "16x16". A missing or unreadable picture has the
    // size 0 by 0, so this one comparison covers existence and dimensions.
    for (const int edge : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_EQ(QImage(theme + QStringLiteral("/%1x%1/apps/tavlora.png").arg(edge)).size(), QSize(edge, edge)) << edge;
    EXPECT_FALSE(TLApplication::applicationIcon().isNull());
}

TEST_F(InstalledTree, SoftwareCentreEntryValidatesAndProvidesEveryDefinedType)
{
    const QString metainfo = installed(QStringLiteral("share/metainfo/com.quorvane.tavlora.metainfo.xml"));
    const Outcome validate = runTool(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(validate.status, 0) << validate.out.toStdString() << validate.err.toStdString();

    const QString text = readText(metainfo);
    const QStringList launchables = captures(text, QStringLiteral("<launchable type=\"desktop-id\">([^<]+)</launchable>"));
    // Has to stop the test here, because first() below must not be called on an empty list.
    ASSERT_EQ(launchables.size(), 1);
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("share/applications/") + launchables.first())));
    const QString types = readText(installed(QStringLiteral("share/mime/packages/tavlora-presets.xml")));
    const QStringList defined = captures(types, QStringLiteral("<mime-type type=\"([^\"]+)\">"));
    EXPECT_TRUE(defined.contains(QStringLiteral("application/x-tavlora")) && defined.contains(QStringLiteral("application/x-tavlora-zip")));
    // Compares the lists in order: a type missing on one side, an extra one or a different
    // sequence fails.
    EXPECT_EQ(captures(text, QStringLiteral("<mediatype>([^<]+)</mediatype>")), defined);
}

TEST_F(InstalledTree, DocumentsAndPresetFilesResolveToTheirTypesAndIcons)
{
    // Builds the cache that gio reads below, so it has to come first. In the globs2 file a line
    // holds weight, type and name pattern; the text searched for starts at the first colon and so
    // leaves the weight open.
    const Outcome update = runTool(QStringLiteral("update-mime-database"), {installed(QStringLiteral("share/mime"))});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();
    // A package is a folder, which desktops type as a folder whatever its name: its name's type
    // is the cache's.
    EXPECT_TRUE(readText(installed(QStringLiteral("share/mime/globs2"))).contains(QStringLiteral(":application/x-tavlora:*.tavlora\n")));

    QTemporaryDir files;
    struct Case {
        const char* name;
        // A byte array and not a C string, because the archive's content holds zero bytes that
        // would end a string early.
        QByteArray bytes;
        const char* type;
        const char* icon;
    };
    // The zipped document is an empty archive here: its name alone must beat the archive's type.
    const Case cases[] = {
        {"Sky.tavlora.zip", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "application/x-tavlora-zip", "application-x-tavlora"},
        {"Mine.tavlora_brushes", "[]", "application/x-tavlora-brushes", "application-x-tavlora-presets"},
        {"Mine.tavlora_effects", "[]", "application/x-tavlora-effects", "application-x-tavlora-presets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(files.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closed explicitly, because another process reads the file next and the bytes must have
        // left the buffer.
        file.close();
        const Outcome info = runTool(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type,standard::icon"),
                                                     file.fileName()},
                             desktopEnvironment());
        ASSERT_EQ(info.status, 0) << info.err.toStdString();
        EXPECT_EQ(captures(info.out, QStringLiteral("standard::content-type: (\\S+)")), QStringList{QString::fromLatin1(c.type)}) << info.out.toStdString();
        // gio lists several icon names with commas between them. The pattern stops at the first
        // comma and so takes the preferred name.
        const QStringList icons = captures(info.out, QStringLiteral("standard::icon: ([^,\n]+)"));
        ASSERT_EQ(icons.size(), 1) << info.out.toStdString();
        EXPECT_EQ(icons.first(), QString::fromLatin1(c.icon));
        // The icon that the desktop resolved, not the expected literal, is looked up in the theme,
        // both as a drawing and at 48 pixels.
        for (const char* context : {"scalable/mimetypes/%1.svg", "48x48/mimetypes/%1.png"})
            EXPECT_TRUE(QFile::exists(installed(QStringLiteral("share/icons/hicolor/")) + QString::fromLatin1(context).arg(icons.first()))) << context;
    }
}

TEST_F(InstalledTree, TheProgramAnswersOnAConsoleAndRefusesUnknownOptions)
{
    const QString program = installed(QStringLiteral("bin/tavlora"));
    QProcessEnvironment console = QProcessEnvironment::systemEnvironment();
    // With both variables gone no X11 or Wayland display can be reached, so the version and the
    // help have to be answered without one.
    console.remove(QStringLiteral("DISPLAY"));
    console.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const Outcome version = runTool(program, {QStringLiteral("--version")}, console);
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    // Exact equality, so a stray message on standard output would fail too.
    EXPECT_EQ(version.out, QStringLiteral("Tavlora " TAVLORA_VERSION "\n"));
    const Outcome help = runTool(program, {QStringLiteral("-h")}, console);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: ")));
    for (const char* option : {"--help", "--version", "--new-instance", "files"}) EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    // On a display, once Qt has taken its own options: the usage on standard error.
    const Outcome unknown = runTool(program, {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--no-such-option")}, console);
    EXPECT_EQ(unknown.status, TLCommandLine::kUsageErrorStatus);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("no-such-option"))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Usage: ")));
}

}  // namespace
