// The application: one window showing a new document's canvas.

#include "app/documents/TLItemReplacement.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLNewDocumentStandIn.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavSettings.h"

#include <QApplication>

namespace {
constexpr double kNewDocumentWidth = 1024;
constexpr double kNewDocumentHeight = 768;
constexpr int kInitialWindowWidth = 1200;
constexpr int kInitialWindowHeight = 850;
}  // namespace

int main(int argc, char** argv)
{
    TavGPUContext::prepareApplication();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLORA_VERSION));
    // Defaults are registered once, before anything reads a setting.
    TLSettings::registerDefaults();
    TavSettings::registerDefaults();
    // A document save cut off between its two renames left its old package as a backup.
    TLItemReplacement().recoverInterruptedReplacements();
    TavApplicationInputFilter::installWithProximityHandler({});
    TavGPUContext::useContext();

    TLMainWindow window(TLNewDocumentStandIn::createWithSize(TavSize(kNewDocumentWidth, kNewDocumentHeight)));
    window.resize(kInitialWindowWidth, kInitialWindowHeight);
    window.show();
    return QApplication::exec();
}
