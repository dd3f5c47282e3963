#include "app/shell/TLCanvasSpaceController.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace {
// The grey the canvas shows around a picture.
constexpr float kCanvasSpaceGrey = 26.0f / 255.0f;

// Drawn with GL like the canvas that takes its place: the main window composes with GL from its
// first show, and docking the first canvas does not make the window anew (which would also take
// the keyboard from it).
class CanvasSpaceView : public QOpenGLWidget {
protected:
    void paintGL() override
    {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(kCanvasSpaceGrey, kCanvasSpaceGrey, kCanvasSpaceGrey, 1.0f);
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
