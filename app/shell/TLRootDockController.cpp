#include "app/shell/TLRootDockController.h"

#include "app/canvas/TLDockController.h"
#include "app/shell/TLCanvasSpaceController.h"

#include <QWidget>

TLRootDockController::TLRootDockController(QObject* parent) : QObject(parent), m_view(new QWidget)
{
    m_view->setObjectName(QStringLiteral("TLRootDockView"));
}

TLRootDockController::~TLRootDockController()
{
    m_canvasDock.reset();
    if (m_view && !m_view->parent()) delete m_view;
}

void TLRootDockController::addCanvasDock(std::shared_ptr<TLDockController> dock)
{
    if (!dock || dock == m_canvasDock) return;
    if (m_canvasDock && m_canvasDock->view()) {
        QWidget* old = m_canvasDock->view();
        old->hide();
        // The canvas space is made anew each time; a canvas view waits here for its next show.
        if (std::dynamic_pointer_cast<TLCanvasSpaceController>(m_canvasDock)) old->deleteLater();
    }
    m_canvasDock = std::move(dock);
    QWidget* view = m_canvasDock->view();
    if (!view) return;
    if (view->parentWidget() != m_view) view->setParent(m_view);
    view->setGeometry(m_view->rect());
    view->show();
}

void TLRootDockController::layoutDocks()
{
    if (m_canvasDock && m_canvasDock->view()) m_canvasDock->view()->setGeometry(m_view->rect());
}
