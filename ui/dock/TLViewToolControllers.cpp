/*
 * Builds the options rows of the view tools' bars and registers a builder for each controller with
 * TLOptionsBarLayout during static initialisation.
 */
#include "ui/dock/TLViewToolControllers.h"

#include "ui/dock/TLOptionsBarLayout.h"

namespace {

// An empty row: the view tools have no options of their own.
template<class Bar>
QWidget* emptyBar(Bar&)
{
    TLOptionsBarLayout layout;
    layout.addStretch();
    return layout.view();
}

QWidget* eyedropperBar(TLEyedropperToolController& bar)
{
    TLOptionsBarLayout layout;
    layout.addToolOptions(bar, {"sample", "sampleSize"});
    layout.addStretch();
    return layout.view();
}

// The && chain stops at the first registration that answers false, so the bars listed after that
// one are then not registered.
const bool kViewToolBarsRegistered =
    TLOptionsBarLayout::registerBar<TLRotateToolController>("TLRotateToolController", "TLRotateTool", emptyBar<TLRotateToolController>) &&
    TLOptionsBarLayout::registerBar<TLZoomToolController>("TLZoomToolController", "TLZoomTool", emptyBar<TLZoomToolController>) &&
    TLOptionsBarLayout::registerBar<TLEyedropperToolController>("TLEyedropperToolController", "TLEyedropperTool", eyedropperBar);

}  // namespace
