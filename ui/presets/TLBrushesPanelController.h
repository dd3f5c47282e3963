#pragma once
// The "Brushes" panel: the brushes library's current group as a grid of 183 x 40 thumbnails. A
// click gives the current tool a copy of the brush (a brush's preferred tool may take over) and
// selects it in the group; a tool that takes no brush then gives way to the most recent painting
// tool. Brushes are reordered by dragging them within the grid and deleted by dragging them out.
// The thumbnails appear 0.1 s after the panel loads, so that the dock is laid out first.

#include "ui/presets/TLGenericPresetViewerDelegate.h"
#include "ui/presets/TLPanelDragAndDropController.h"

#include <QPointer>

#include <memory>

class QAbstractScrollArea;
class QScrollArea;
class TavNotification;
class TavTimer;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;

class TLBrushesPanelController : public TLPanelDragAndDropController, public TLGenericPresetViewerDelegate {
public:
    static constexpr qint32 kViewMode = 2;
    static constexpr double kRevealDelay = 0.1;

    // The panel with its views loaded.
    static std::shared_ptr<TLBrushesPanelController> create();
    ~TLBrushesPanelController() override;
    QString name() const override { return QStringLiteral("Brushes"); }

    // Made on first use.
    TLGenericPresetViewerController& presetViewerController();
    QWidget* masterView() const { return m_masterView; }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    QScrollArea* presetViewerCollectionScrollView() const { return m_presetViewerCollectionScrollView; }

    QWidget* mainView() override { return m_masterView; }
    QList<QWidget*> droppableViewsArray() override;
    QList<QWidget*> draggableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;

    void configureDragAndDrop();
    // The panels scroll the same way whatever the desktop prefers; Qt announces no such
    // preference, so nothing is to be undone.
    void didReceiveScrolerStyleChangeNotification(const TavNotification&) {}
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;

protected:
    void viewDidLoad() override;

private:
    TLBrushesPanelController();
    void loadInterface();
    void revealItems();

    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    QPointer<QWidget> m_masterView;
    QPointer<TLGenericPresetViewerCollectionView> m_presetViewerCollectionView;
    QPointer<QScrollArea> m_presetViewerCollectionScrollView;
    std::unique_ptr<TavTimer> m_revealTimer;
};
