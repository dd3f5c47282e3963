// The application: the main interface with its one window, the documents of the last run reopened
// and then the files the command line names, and no untitled document made at start-up. While it
// runs, a later launch hands its files to it (or asks it to come to the front) and ends.

#include "app/shell/TLAppDelegate.h"
#include "app/shell/TLApplication.h"
#include "app/shell/TLMainInterface.h"
#include "app/shell/TLSingleInstanceChannel.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPigmentLUT.h"

int main(int argc, char** argv)
{
    TavGPUContext::prepareApplication();
    TLApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));
    const QStringList files = TLAppDelegate::filesOfCommandLine(QApplication::arguments());
    if (TLSingleInstanceChannel::sendToRunningInstance(files)) return 0;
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
