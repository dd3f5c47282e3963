// Test main shared by every suite: an application object prepared like the real one (the
// engine's shared GL context exists; widgets can be made, as the canvas needs), and a private
// scratch folder for temporary files.

#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "engine/gpu/TavGLDriverLifetime.h"
#include "engine/gpu/TavGPUContext.h"
#include "tests/support/UserFoldersInScratch.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Each test process gets a scratch root of its own, inside the runner's when it set one: the
    // user folders are moved under it, and test programs run in parallel must not share libraries.
    const QString runnerScratch = qEnvironmentVariableIsEmpty("TAVLORA_TMPDIR") ? QDir::tempPath() : qEnvironmentVariable("TAVLORA_TMPDIR");
    QTemporaryDir scratch(runnerScratch + QStringLiteral("/process-XXXXXX"));
    if (!scratch.isValid()) return 1;
    qputenv("TAVLORA_TMPDIR", QFile::encodeName(scratch.path()));
    // No test reaches the user's own documents, settings, libraries or caches.
    ::testing::AddGlobalTestEnvironment(new UserFoldersInScratch);

    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationName(QStringLiteral("TavloraTests"));
    // Windows open where the application opens them.
    TLWindowPlacement::install();
    // No dialog may wait for a user: dialogs are recorded and answered by the tests' scripts.
    TLModalRunner::shared().startRecording([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    const int result = RUN_ALL_TESTS();
    TavGLDriverLifetime::keepDriversLoadedAtExit();
    return result;
}
