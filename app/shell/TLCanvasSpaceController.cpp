#include "app/shell/TLCanvasSpaceController.h"

#include "ui/dock/TLDockRegistry.h"
#include "util/TavColorAdditions.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace {
const bool kCanvasSpaceRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLCanvasSpaceController"), [] { return TLCanvasSpaceController::create(); });

// Drawn with GL like the canvas that takes its place: the main window composes with GL from its
// first show, and docking the first canvas does not make the window anew (which would also take
// the keyboard from it).
class CanvasSpaceView : public QOpenGLWidget {
protected:
    void paintGL() override
    {
        QOpenGLFunctions* gl = context()->functions();
        const auto grey = static_cast<float>(color::tavloraDarkestGrayColor().red());
        gl->glClearColor(grey, grey, grey, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
};
}  // namespace

std::shared_ptr<TLCanvasSpaceController> TLCanvasSpaceController::create()
{
    std::shared_ptr<TLCanvasSpaceController> controller(new TLCanvasSpaceController);
    auto* view = new CanvasSpaceView;
    view->setObjectName(QStringLiteral("TLCanvasSpaceView"));
    controller->setView(view);
    return controller;
}
