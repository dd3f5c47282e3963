/*
 * Sets up the application's look and window placement, runs the two ways out, and filters key
 * events. An ordered quit goes through terminate(), which marks the documents, hands them to the
 * application controller to be closed, and quits from the completion only if all of them closed.
 * Any quit that leaves documents open is caught by the aboutToQuit handler, which marks them and
 * stores the restorable state itself. The terminating flag and the key delivery depth are the
 * object's only state, and both exist to handle re-entry.
 */
#include "app/shell/TLApplication.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLWindowPlacement.h"
#include "app/shell/TLAppController.h"

#include "ui/controls/TLEventMonitor.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSessionManager>

namespace {
class ToolTipDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        // Only the wake-up delay is answered here; other hints fall through to the proxied style,
        // so the platform look stays.
        if (hint == SH_ToolTip_WakeUpDelay) return TLApplication::kToolTipWakeUpDelay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

TLApplication::TLApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // QApplication takes ownership of the style, so nothing here deletes it.
    setStyle(new ToolTipDelayStyle);
    setDesktopFileName(kDesktopFileName);
    setWindowIcon(applicationIcon());
    TLWindowPlacement::install();
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { terminate(); });
    // Quitting by any other road still marks the documents before they go.
    connect(this, &QCoreApplication::aboutToQuit, this, [] {
        // After a completed terminate() the list is already empty and the state has been stored;
        // storing again here would replace it with one taken from no documents.
        if (TLDocumentController::sharedDocumentController()->documents().isEmpty()) return;
        markDocumentsBeingClosed();
        TLAppController::sharedInstance()->storeRestorableState();
    });
}

QIcon TLApplication::applicationIcon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/resources/icons/hicolor"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (sizes.hasNext()) {
        // For a folder named 48x48 this gives ":/resources/icons/hicolor/48x48/apps/tavlora.png";
        // folders without that file are skipped, and with no match the icon stays null.
        const QString file = sizes.next() + QStringLiteral("/apps/") + kDesktopFileName + QStringLiteral(".png");
        if (QFileInfo::exists(file)) icon.addFile(file);
    }
    return icon;
}

void TLApplication::markDocumentsBeingClosed()
{
    for (const auto& document : TLDocumentController::sharedDocumentController()->documents()) document->setBeingClosed(true);
}

void TLApplication::terminate()
{
    // A second request while the documents are still closing is ignored, so the closing runs once;
    // the completion clears the flag, which lets a cancelled quit be tried again.
    if (m_terminating) return;
    m_terminating = true;
    markDocumentsBeingClosed();
    // The paths are stored once the documents are closed: an untitled document becomes a draft
    // while it closes, and the draft is what the next launch reopens.
    TLAppController::closeAllDocumentsKeepingRestorableState(*TLDocumentController::sharedDocumentController(), true, [this](bool didCloseAll) {
        m_terminating = false;
        if (didCloseAll) {
            quit();
            return;
        }
        // The quit was cancelled: the documents still open stay open as they were.
        for (const auto& document : TLDocumentController::sharedDocumentController()->documents()) document->setBeingClosed(false);
    });
}

int TLApplication::requestUserAttention(QWidget* window)
{
    if (TLAppController::sharedInstance()->isPresentingProgressSheets()) return 0;
    QApplication::alert(window);
    return 1;
}

bool TLApplication::notify(QObject* receiver, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key) return QApplication::notify(receiver, event);
    // A key press reaching the window enters at depth 0 and is offered to the monitor; when the
    // window passes it on to its focus widget the depth is 1, so the monitor isn't asked twice. An
    // event the monitor takes goes no further.
    if (m_keyDeliveryDepth == 0 && TLEventMonitor::sharedInstance().monitorApplicationEvent(event)) return true;
    ++m_keyDeliveryDepth;
    const bool handled = QApplication::notify(receiver, event);
    --m_keyDeliveryDepth;
    return handled;
}
