#pragma once
// The preset picker: a modal window that shows a library's current group as a grid of 60 x 60
// thumbnails on the darker grey. A click on a preset keeps a copy of it and ends the run with 1;
// OK ends it with 1 and no pick, Cancel or closing the window with 0. The run ends once, and the
// grid drops its group subscription then. As a preset editor window it also lets the user
// rearrange and delete presets by dragging them. Main thread only.

#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"

#include <QColor>

#include <memory>

class QScrollArea;
class TavPresetContainer;
class TavPresetItem;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;

class TLGenericPresetWindowController : public TLDragAndDropController, public TLGenericPresetViewerDelegate {
public:
    static constexpr qint32 kGridViewMode = 1;

    TLGenericPresetWindowController();
    ~TLGenericPresetWindowController() override;

    // Set before the window loads.
    const std::shared_ptr<TavPresetContainer>& presetContainer() const { return m_presetContainer; }
    void setPresetContainer(const std::shared_ptr<TavPresetContainer>& container) { m_presetContainer = container; }
    // What the opening button asks for; the grid keeps its own mode and background.
    qint32 viewMode() const { return m_viewMode; }
    void setViewMode(qint32 mode) { m_viewMode = mode; }
    const QColor& cellBackgroundColor() const { return m_cellBackgroundColor; }
    void setCellBackgroundColor(const QColor& color) { m_cellBackgroundColor = color; }
    // A copy of the preset clicked; none before a click.
    const std::shared_ptr<TavPresetItem>& selectedPresetItem() const { return m_selectedPresetItem; }

    TLGenericPresetViewerController& presetViewerController();
    void configure();
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;
    void modalCleanup() override;

    // ---- The base's hooks ----------------------------------------------------------------------
    QWidget* mainView() override { return m_masterView; }
    QList<QWidget*> draggableViewsArray() override;
    QList<QWidget*> droppableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return m_presetContainer; }
    QAbstractScrollArea* droppablePresetScrollView() override;

    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<TavPresetContainer> m_presetContainer;
    qint32 m_viewMode = 0;
    QColor m_cellBackgroundColor;
    std::shared_ptr<TavPresetItem> m_selectedPresetItem;
    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    TLGenericPresetViewerCollectionView* m_presetViewerCollectionView = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_masterView = nullptr;
};
