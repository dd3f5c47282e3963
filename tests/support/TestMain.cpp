// Test main shared by every suite: an application object prepared like the real one (the
// engine's shared GL context exists), and a private scratch folder for temporary files.

#include "engine/gpu/TavGPUContext.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace {
// Mesa's driver keeps a few allocations for the life of the process; when it is unloaded at exit,
// the leak checker can no longer name their module and no suppression matches them. Keeping the
// driver loaded lets the suppressions file do its job.
void keepGLDriversLoaded()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Each test process gets its own scratch root unless the runner set one.
    QTemporaryDir scratch;
    if (qEnvironmentVariableIsEmpty("TAVLORA_TMPDIR")) qputenv("TAVLORA_TMPDIR", scratch.path().toUtf8());

    TavGPUContext::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationName(QStringLiteral("TavloraTests"));
    const int result = RUN_ALL_TESTS();
    // A program left current at exit keeps driver memory the leak checker cannot attribute.
    TavGPUContext::setActiveShaderProgram(nullptr);
    keepGLDriversLoaded();
    return result;
}
