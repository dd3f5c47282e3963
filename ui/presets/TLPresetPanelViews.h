#pragma once
// What the preset panels ("Brushes", "Colors") share in building and wiring their preset viewers:
// a viewer's collection view inside a scroll view of its own, viewer controllers set up with the
// panel as delegate, and the collection view bound to its controller on the panel's background.

#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "util/TavColorAdditions.h"

#include <QPointer>

#include <memory>

class QScrollArea;
class TLGenericPresetViewerDelegate;

namespace presetpanel {

// A collection view with its layout, inside a frameless scroll view that scrolls only vertically.
struct ScrolledViewer {
    QScrollArea* scrollView = nullptr;
    TLGenericPresetViewerCollectionView* collectionView = nullptr;
};
ScrolledViewer makeScrolledViewer(QWidget* parent);

// A viewer controller of the panel: the panel as delegate, cells on the darkest grey.
template<class Controller = TLGenericPresetViewerController>
std::unique_ptr<Controller> makeViewerController(TLGenericPresetViewerDelegate* delegate, qint32 viewMode)
{
    auto controller = std::make_unique<Controller>();
    controller->setDelegate(delegate);
    controller->setCellBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    controller->setViewMode(viewMode);
    return controller;
}

// The controller becomes the view's data source (and so its delegate) and the view's background
// the darker grey; with takeViewMode the view's layout takes the controller's view mode.
void configureCollectionView(TLGenericPresetViewerCollectionView* view, TLGenericPresetViewerController& controller, bool takeViewMode);

// The view forgets its controller and its group-change subscription: the view may outlive the
// panel (its dock's view owns it), the controller does not.
void detachCollectionView(const QPointer<TLGenericPresetViewerCollectionView>& view);

}  // namespace presetpanel
