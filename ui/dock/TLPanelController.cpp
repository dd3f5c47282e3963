/*
 * Gives a panel a plain themed view that carries its layout's name.
 */
#include "ui/dock/TLPanelController.h"

#include "ui/controls/TLLightGrayView.h"

TLPanelController::TLPanelController(const QString& layoutName)
{
    auto* view = new TLLightGrayView;
    view->setObjectName(layoutName);
    setView(view);
}
