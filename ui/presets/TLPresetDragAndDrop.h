#pragma once
// The drag-and-drop machine that the preset editor windows (TLDragAndDropController) and the
// preset panels (TLPanelDragAndDropController) both carry: a preset is picked up in a draggable
// view of the window, follows the pointer as a half-transparent picture inside the main view and
// is dropped on a droppable view. Dropping inside its own collection view moves the preset,
// leaving that view deletes it, and a preview dropped on the collection view inserts a copy of
// its item or replaces the item under the pointer. The drop edits the current group of the
// window's preset container directly: no undo step, nothing written to disk. A cancelled drag
// (Escape) applies its drop like a release.
//
// While the pointer is near the top or bottom of the container's scroll view, the view scrolls
// by itself once per display refresh (TLAutoscroll).
//
// A subclass names its views and container through the five hooks; the base's versions throw
// TavUnimplemented on first use. Views that do not adopt TLDraggable or TLDroppable are skipped.
// Main thread only.

#include "ui/dock/TLPanGestureRecognizer.h"
#include "ui/dock/TLScrollDisplayLink.h"
#include "ui/presets/TLDraggedBundle.h"
#include "ui/presets/TLDroppedBundle.h"
#include "ui/presets/TLPresetOptionsCommands.h"

#include <QList>

#include <cstdint>
#include <memory>

class QAbstractScrollArea;
class QWidget;
class TavPresetContainer;

class TLPresetDragAndDrop : public TLPanGestureRecognizerDelegate, public TLPresetOptionsCommands {
public:
    // The alpha of the dragged picture.
    static constexpr double kPictureAlpha = 0.6;

    ~TLPresetDragAndDrop() override;

    // ---- Hooks ---------------------------------------------------------------------------------
    // Holds the recogniser; the picture moves inside it; it encloses every draggable and droppable view.
    virtual QWidget* mainView();
    // Candidate drop targets, asked in order: the last that takes the picture decides.
    virtual QList<QWidget*> droppableViewsArray();
    // Candidate drag sources, asked in order: the first that can drag at the pointer wins.
    virtual QList<QWidget*> draggableViewsArray();
    // The library whose current group receives the drops.
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    // The view that scrolls by itself; nothing disables autoscrolling.
    virtual QAbstractScrollArea* droppablePresetScrollView();

    // ---- The machine ---------------------------------------------------------------------------
    // Puts the recogniser on the main view.
    void configureDragging();
    TLPanGestureRecognizer* panGesture() const { return m_panGesture.get(); }
    bool gestureRecognizerShouldBegin(TLPanGestureRecognizer& recognizer) override;
    void handlePanGesture(TLPanGestureRecognizer& recognizer) override;
    void updateScrollWithGesture(TLPanGestureRecognizer& recognizer);
    void scrollIfNeeded();
    void initScrollDisplayLink();
    void removeScrollDisplayLink();
    bool isScrollDisplayLinkRunning() const { return m_displayLink.isRunning(); }

    double scrollRate() const { return m_scrollRate; }
    void setScrollRate(double rate) { m_scrollRate = rate; }
    uint64_t displayLinkToStop() const { return m_displayLink.displayLinkToStop(); }
    void setDisplayLinkToStop(uint64_t generation) { m_displayLink.setDisplayLinkToStop(generation); }
    // The payloads of the last drag; nothing before the first.
    const TLDraggedBundle* draggedBundle() const { return m_draggedBundle.get(); }
    const TLDroppedBundle* droppedBundle() const { return m_droppedBundle.get(); }

protected:
    TLPresetDragAndDrop();

private:
    void dragChanged(TLPanGestureRecognizer& recognizer);
    void dragEnded();
    // Applies the dropped payload to the current group; a refused insert or replace becomes mode 0.
    void applyDrop(TLDroppedBundle& bundle);
    // The picture's frame in another view's coordinates.
    QRectF pictureFrameInView(const QWidget* view) const;

    std::unique_ptr<TLPanGestureRecognizer> m_panGesture;
    std::unique_ptr<TLDraggedBundle> m_draggedBundle;
    std::unique_ptr<TLDroppedBundle> m_droppedBundle;
    double m_scrollRate = 0;
    TLScrollDisplayLink m_displayLink;
};
