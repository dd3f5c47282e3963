#include "app/shell/TLCanvasSpaceController.h"

#include <QWidget>

namespace {
// The grey the canvas shows around a picture.
const QColor kCanvasSpaceColor(26, 26, 26);
}  // namespace

std::shared_ptr<TLCanvasSpaceController> TLCanvasSpaceController::create()
{
    std::shared_ptr<TLCanvasSpaceController> controller(new TLCanvasSpaceController);
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("TLCanvasSpaceView"));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, kCanvasSpaceColor);
    view->setPalette(palette);
    controller->setView(view);
    return controller;
}
