// Test main shared by every suite: an application object prepared like the real one (the
// engine's shared GL context exists; widgets can be made, as the canvas needs), and a private
// scratch folder for temporary files.

#include "engine/gpu/TavGLDriverLifetime.h"
#include "engine/gpu/TavGPUContext.h"

#include <QDir>
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Each test process gets its own scratch root unless the runner set one.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("TAVLORA_TMPDIR")) qputenv("TAVLORA_TMPDIR", scratch.path().toUtf8());

    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationName(QStringLiteral("TavloraTests"));
    const int result = RUN_ALL_TESTS();
    TavGLDriverLifetime::keepDriversLoadedAtExit();
    return result;
}
