/*
 * Makes a viewer's scroll view and collection view as a pair, binds the collection view to a
 * controller, and unbinds it again. The view is handed only the controller's address, so a panel
 * must detach the view before that controller is destroyed.
 */
#include "ui/presets/TLPresetPanelViews.h"

#include <QScrollArea>

namespace presetpanel {

ScrolledViewer makeScrolledViewer(QWidget* parent)
{
    ScrolledViewer made;
    made.scrollView = new QScrollArea(parent);
    made.scrollView->setFrameShape(QFrame::NoFrame);
    made.scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    made.collectionView = new TLGenericPresetViewerCollectionView;
    made.collectionView->setCollectionViewLayout(std::make_unique<TLGenericPresetViewerLayout>());
    // The scroll area takes ownership here, which is why the collection view is created without a
    // parent.
    made.scrollView->setWidget(made.collectionView);
    return made;
}

void configureCollectionView(TLGenericPresetViewerCollectionView* view, TLGenericPresetViewerController& controller, bool takeViewMode)
{
    // A panel built without the view leaves it unconfigured.
    if (!view) return;
    view->setDataSource(&controller);
    if (takeViewMode && view->collectionViewLayout()) view->collectionViewLayout()->setViewMode(controller.viewMode());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void detachCollectionView(const QPointer<TLGenericPresetViewerCollectionView>& view)
{
    // Already null when the scroll view was destroyed first and took the collection view with it.
    if (!view) return;
    view->cleanup();
    view->setDataSource(nullptr);
}

}  // namespace presetpanel
