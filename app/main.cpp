// The application: one window showing the active document's canvas, a new one at start-up.

#include "app/documentmodel/TLDocumentController.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLStartup.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavPigmentLUT.h"

#include <QApplication>

int main(int argc, char** argv)
{
    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));
    TLStartup::prepareApplication();
    // Ready before the first pigment stroke needs it.
    TavPigmentLUT::prepareInBackground();
    TLMainWindow window(TLDocumentController::sharedDocumentController());
    TLStartup::showMainWindow(window);
    return QApplication::exec();
}
