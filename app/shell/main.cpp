// Until the application shell exists, the executable brings up the engine's GL context,
// reports what it got and exits.

#include "app/documents/TLItemReplacement.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TLSettings.h"
#include "platform/TavSettings.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>

int main(int argc, char** argv)
{
    TavGPUContext::prepareApplication();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationName(QStringLiteral("Tavlora"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));
    // Defaults are registered once, before anything reads a setting.
    TLSettings::registerDefaults();
    TavSettings::registerDefaults();
    // A document save cut off between its two renames left its old package as a backup.
    TLItemReplacement().recoverInterruptedReplacements();

    TavGPUContext::useContext();
    QOpenGLFunctions* gl = TavGPUContext::sharedContext().context()->functions();
    const auto text = [gl](GLenum name) {
        const GLubyte* s = gl->glGetString(name);
        return s ? reinterpret_cast<const char*>(s) : "(unknown)";
    };
    std::printf("Tavlora engine GL context\n  renderer: %s\n  version:  %s\n", text(GL_RENDERER), text(GL_VERSION));
    return 0;
}
