#pragma once
// The "Colors" panel: the current colour's well beside a strip of the recently used colours, above
// the colours library's current group as a grid of 20 x 20 swatches. The well shows the colour of
// the tool that paints now (the active tool when it takes colour, else the paint tool) and a click
// on it opens the shared colour editor on that colour. A click on a swatch selects it and makes it the current
// tool's colour; a click on a recent colour makes it the tool's colour and selects the group's
// equal swatch, if there is one. A tool that takes no colour then gives way to the painting tool.
// Swatches are reordered by dragging them within the grid and deleted by dragging them out; the
// recent strip takes no part in dragging. The strip follows every change of the recent colours.

#include "ui/presets/TLGenericPresetViewerDelegate.h"
#include "ui/presets/TLPanelDragAndDropController.h"

#include <QPointer>

#include <memory>

class QAbstractScrollArea;
class QScrollArea;
class TavNotification;
class TavObserver;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;
class TLColorButton;
class TLRecentColorsPresetViewerController;

class TLSwatchesPanelController : public TLPanelDragAndDropController, public TLGenericPresetViewerDelegate {
public:
    static constexpr qint32 kViewMode = 0;
    // Two rows of recent colours.
    static constexpr int kRecentColorsHeight = 41;

    // The panel with its views loaded.
    static std::shared_ptr<TLSwatchesPanelController> create();
    ~TLSwatchesPanelController() override;
    QString name() const override { return QStringLiteral("Colors"); }

    // Both made on first use.
    TLGenericPresetViewerController& presetViewerController();
    TLRecentColorsPresetViewerController& recentColorsPresetViewerController();
    QWidget* masterView() const { return m_masterView; }
    TLColorButton* colorWell() const { return m_colorWell; }
    TLGenericPresetViewerCollectionView* recentColorsViewerCollectionView() const { return m_recentColorsViewerCollectionView; }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    QScrollArea* presetViewerCollectionScrollView() const { return m_presetViewerCollectionScrollView; }

    QWidget* mainView() override { return m_masterView; }
    QList<QWidget*> droppableViewsArray() override;
    QList<QWidget*> draggableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;

    void configureDragAndDrop();
    void configureRecentColorCollectionView();
    // See TLBrushesPanelController.
    void didReceiveScrolerStyleChangeNotification(const TavNotification&) {}
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;
    void recentColorDidChange(const TavNotification& notification);
    void activeToolDidChange(const TavNotification& notification);
    // Binds the well to the colour of the tool that paints now.
    void bindColorWell();

protected:
    void viewDidLoad() override;

private:
    TLSwatchesPanelController();
    void loadInterface();
    std::unique_ptr<TLGenericPresetViewerController> presetViewerControllerPrototype();

    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    std::unique_ptr<TLRecentColorsPresetViewerController> m_recentColorsPresetViewerController;
    std::shared_ptr<TavObserver> m_recentColorObserver;
    std::shared_ptr<TavObserver> m_activeToolObserver;
    QPointer<QWidget> m_masterView;
    QPointer<TLColorButton> m_colorWell;
    QPointer<TLGenericPresetViewerCollectionView> m_recentColorsViewerCollectionView;
    QPointer<TLGenericPresetViewerCollectionView> m_presetViewerCollectionView;
    QPointer<QScrollArea> m_presetViewerCollectionScrollView;
};
