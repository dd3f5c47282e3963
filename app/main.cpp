// The application: the main interface with its one window, the documents of the last run reopened
// and then the files the command line names, and no untitled document made at start-up. While it
// runs, a later launch on the same display hands its files to it (or asks it to come to the front)
// and ends, unless it is told to start an instance of its own.

#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLCommandLine.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLSingleInstanceChannel.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPigmentLUT.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));
    if (const auto status = TLCommandLine::answerOnConsole(argc, argv)) return *status;
    TavGPUContext::prepareApplication();
    TLApplication app(argc, argv);
    const TLCommandLine commandLine(QApplication::arguments());
    if (const auto status = commandLine.reportUsageError()) return *status;
    const QStringList files = commandLine.files();
    if (!commandLine.isNewInstance() && TLSingleInstanceChannel::sendToRunningInstance(files)) {
        std::fputs(TLSingleInstanceChannel::handOverReport(files).toLocal8Bit().constData(), stderr);
        return 0;
    }
    // Ready before the first pigment stroke needs it.
    TavPigmentLUT::prepareInBackground();
    const auto interface = TLMainInterface::load();
    interface->delegate().applicationWillFinishLaunching();
    interface->showMainWindow();
    interface->delegate().applicationDidFinishLaunching();
    interface->delegate().openFilesAfterRestoring(files);
    TLSingleInstanceChannel channel;
    channel.listen([&interface](const QStringList& paths) {
        if (paths.isEmpty()) interface->delegate().applicationShouldHandleReopenHasVisibleWindows(false);
        else interface->delegate().applicationOpenFiles(paths);
    });
    interface->restoreDocuments();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&interface] { interface->saveWindowGeometry(); });
    return QApplication::exec();
}
