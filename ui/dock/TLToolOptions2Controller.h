#pragma once
// The base of every tool options bar: the strip across the top of the main window that shows the
// active tool's settings. A bar loads the layout its class names, binds the layout's controls to
// the tool's properties and, for a tool with a brush, to the brush's, and keeps them current when
// the tool's properties, its preset objects or its temporary undo manager change. It reopens,
// refreshes and closes the colour, brush, gradient and pattern editors together with the bar, is
// the delegate of its brush-size caption (showing the size preview while it is dragged) and hands
// the tool's context-menu requests to its subclass.
//
// A bar's life, in this order: create<Bar>() (the layout name and the observations), setTool, the
// first view() (the layout is built, then configure and autoShowEditors, then viewDidLoad), the
// notifications while it is shown, cleanup, and the release, which auto-hides the editors the tool
// needs. The release runs the base cleanup only: a subclass cleans up its own observations in its
// cleanup and in its destructor. Main thread only.

#include "ui/controls/TLDragLabel.h"
#include "ui/dock/TLToolOptionsEditors.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class TavEvent;
class TavNotification;
class TavObserver;
class TavPresetItem;
class TavTool;
class TLCanvas2Controller;

class TLToolOptions2Controller : public TLDragLabelDelegate, public std::enable_shared_from_this<TLToolOptions2Controller> {
public:
    // A new bar of the class with its six observations; the only way to make one.
    template<class Bar>
    static std::shared_ptr<Bar> create()
    {
        std::shared_ptr<Bar> bar(new Bar);
        bar->sharedInit();
        return bar;
    }
    ~TLToolOptions2Controller() override;
    TLToolOptions2Controller(const TLToolOptions2Controller&) = delete;
    TLToolOptions2Controller& operator=(const TLToolOptions2Controller&) = delete;

    const std::shared_ptr<TavTool>& tool() const { return m_tool; }
    void setTool(std::shared_ptr<TavTool> tool) { m_tool = std::move(tool); }
    // The layout's name, the class name without "Controller".
    const QString& nibName() const { return m_nibName; }
    // The top view of the layout, built on the first call (an unknown layout gives an empty view).
    // The bar owns it until a parent widget takes it, and lets it go with the bar.
    QWidget* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // Ends the preset-item, update-controls and context-menu observations; a second call does
    // nothing. The undo observations stay until the release.
    virtual void cleanup();
    virtual void viewDidLoad() {}
    // Binds every control of the layout again: the tool's values, object slots and actions, then
    // updateControls, the size caption's delegate, and last the brush's values, so that a name of
    // both sets is bound to the brush's property. Subclasses call it first, then bind their own.
    virtual void configure();
    // The caption whose dragging shows the brush-size preview; none in the base.
    virtual TLDragLabel* sizePreviewDragLabel() const { return nullptr; }
    // Refreshes what the binding does not cover; nothing in the base.
    virtual void updateControls() {}
    // "TavPresetItemDidChange": by key alone, whichever item posted (see the .cpp).
    virtual void presetItemChanged(const TavNotification& notification);
    virtual void showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant& object)
    {
        (void)event;
        (void)object;
    }

    void updateControlsRequest(const TavNotification&) { updateControls(); }
    // Undo events of the active tool's temporary undo manager only.
    void didUndoOrRedo(const TavNotification& notification);
    // The request's "event" and "object" go to showContextMenuWithEventObject.
    void showContextMenuRequest(const TavNotification& notification);

    // The first direct subview of the bar's view that is a value button of the kind; boxes are
    // not searched.
    QWidget* gradientButton() const { return valueButtonOfKind(TLEditorKind::Gradient); }
    QWidget* colorButton() const { return valueButtonOfKind(TLEditorKind::Color); }
    QWidget* brushButton() const { return valueButtonOfKind(TLEditorKind::Brush); }
    QWidget* patternButton() const { return valueButtonOfKind(TLEditorKind::Pattern); }
    // Gradient, colour, brush, pattern: each editor the tool needs and the bar has a value button
    // for is auto-shown with the button and the tool's item.
    void autoShowEditors();

    // The size caption's drags show the brush's size on the active document's canvas, next to
    // the caption, from the press to the release; other labels are ignored.
    void dragLabelDidStartDragging(TLDragLabel* label) override;
    void dragLabelValueChanged(TLDragLabel* label) override;
    void dragLabelDidEndDragging(TLDragLabel* label) override;

protected:
    // The concrete class names its layout.
    explicit TLToolOptions2Controller(QString nibName) : m_nibName(std::move(nibName)) {}
    // After the layout is built: configure, then autoShowEditors.
    virtual void awakeFromNib();

private:
    void sharedInit();
    QWidget* valueButtonOfKind(TLEditorKind kind) const;
    bool isSizePreviewDragLabel(const TLDragLabel* label) const { return label && label == sizePreviewDragLabel(); }
    // The canvas controller of the active document, which shows the brush-size preview.
    static std::shared_ptr<TLCanvas2Controller> activeCanvasController();

    QString m_nibName;
    std::shared_ptr<TavTool> m_tool;
    QPointer<QWidget> m_view;
    QPointer<TLDragLabel> m_delegatingLabel;
    std::shared_ptr<TavObserver> m_presetItemObserver;
    std::shared_ptr<TavObserver> m_updateControlsObserver;
    std::shared_ptr<TavObserver> m_contextMenuObserver;
    std::shared_ptr<TavObserver> m_undoObserver;
    std::shared_ptr<TavObserver> m_redoObserver;
    std::shared_ptr<TavObserver> m_closeUndoGroupObserver;
};
