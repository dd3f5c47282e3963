#include "app/shell/TLCommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// What is left of the command line once the application object has taken Qt's own options.
TEST(CommandLine, FilesAndTheNewInstanceOptionAreReadAndAnythingUnknownIsAUsageError)
{
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        bool valid;
        bool newInstance;
        QStringList files;
    };
    const Case cases[] = {
        {{"tavlora"}, true, false, {}},
        {{"tavlora", "Sky.png", "/pictures/b.tavlora"}, true, false, {here + "/Sky.png", "/pictures/b.tavlora"}},
        {{"tavlora", "--new-instance", "Sky.png"}, true, true, {here + "/Sky.png"}},
        // One dash reads as two; "--" ends the options, so a file may start with a dash.
        {{"tavlora", "-new-instance", "--", "-dash.png", "--new-instance"}, true, true, {here + "/-dash.png", here + "/--new-instance"}},
        {{"tavlora", "--verbose", "Sky.png"}, false, {}, {}},
        {{"tavlora", "-x"}, false, {}, {}},
        {{"tavlora", "--new-instance=yes"}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const TLCommandLine commandLine(c.arguments);
        EXPECT_EQ(commandLine.reportUsageError(), c.valid ? std::nullopt : std::optional<int>(TLCommandLine::kUsageErrorStatus));
        if (!c.valid) continue;
        EXPECT_EQ(commandLine.isNewInstance(), c.newInstance);
        EXPECT_EQ(commandLine.files(), c.files);
    }
}

}  // namespace
