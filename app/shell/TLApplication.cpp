#include "app/shell/TLApplication.h"

#include "app/documentmodel/TLDocument.h"
#include "app/documentmodel/TLDocumentController.h"
#include "app/shell/TLAppController.h"

#include <QProxyStyle>
#include <QSessionManager>

namespace {
class ToolTipDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay) return TLApplication::kToolTipWakeUpDelay;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

TLApplication::TLApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setStyle(new ToolTipDelayStyle);
    connect(this, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { terminate(); });
    // Quitting by any other road still marks the documents before they go.
    connect(this, &QCoreApplication::aboutToQuit, this, [] {
        if (TLDocumentController::sharedDocumentController()->documents().isEmpty()) return;
        markDocumentsBeingClosed();
        TLAppController::sharedInstance()->storeRestorableState();
    });
}

void TLApplication::markDocumentsBeingClosed()
{
    for (const auto& document : TLDocumentController::sharedDocumentController()->documents()) document->setBeingClosed(true);
}

void TLApplication::terminate()
{
    if (m_terminating) return;
    m_terminating = true;
    markDocumentsBeingClosed();
    TLAppController::sharedInstance()->storeRestorableState();
    TLDocumentController::sharedDocumentController()->closeAllDocumentsWithDelegateDidCloseAllSelectorContextInfo(
        [this](bool didCloseAll) {
            m_terminating = false;
            if (didCloseAll) quit();
        },
        true);
}

int TLApplication::requestUserAttention(QWidget* window)
{
    if (TLAppController::sharedInstance()->isPresentingProgressSheets()) return 0;
    QApplication::alert(window);
    return 1;
}
