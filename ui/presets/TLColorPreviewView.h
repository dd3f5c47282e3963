#pragma once
// The colour preview of the colour editor: it fills itself with one colour item as the active
// document shows it, follows the item's changes (unless updates are disabled: the editor's
// previous-colour preview), tells its delegate of every press, and is a drag source of the preset
// drag machine, so that the colour can be saved by dragging it down into the swatches. The
// "Drag down to save" hint shows on a 30-point band across its middle and fades after 5 s.
// Main thread only.

#include "ui/presets/TLDraggable.h"

#include <QWidget>

#include <memory>

class QLabel;
class TavColorPresetItem;
class TavNotification;
class TLColorPreviewView;
class TLDragInfoStrip;

class TLColorPreviewDelegate {
public:
    virtual ~TLColorPreviewDelegate() = default;
    virtual void colorPreviewTapped(TLColorPreviewView& view) = 0;
};

class TLColorPreviewView : public QWidget, public TLDraggable {
public:
    static constexpr double kInfoHeight = 30;
    static constexpr double kRepresentationSize = 20;

    explicit TLColorPreviewView(QWidget* parent = nullptr);
    ~TLColorPreviewView() override;

    const std::shared_ptr<TavColorPresetItem>& editedColor() const { return m_editedColor; }
    void setEditedColor(const std::shared_ptr<TavColorPresetItem>& color);
    bool updateDisabled() const { return m_updateDisabled; }
    void setUpdateDisabled(bool disabled) { m_updateDisabled = disabled; }
    TLColorPreviewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLColorPreviewDelegate* delegate) { m_delegate = delegate; }
    // The fill as painted now.
    const QColor& shownColor() const { return m_shownColor; }
    void updatePreviewView();

    // ---- The hint --------------------------------------------------------------------------------
    void showInfo() override;
    void hideInfo() override;
    void hideInfoAnimated();
    void cleanup();
    TLDragInfoStrip* dragInfoView() const { return m_dragInfoView; }
    bool hasPendingHideInfo() const;
    // The strip's opacity now (1 while shown, 0 after the fade).
    double dragInfoOpacity() const;

    // ---- Drag source -----------------------------------------------------------------------------
    bool canDragAtPoint(const QPointF& point) override;
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override;
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override;
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void colorChanged(const TavNotification& notification);
    void layoutInfo();

    TLDragInfoStrip* m_dragInfoView = nullptr;
    bool m_updateDisabled = false;
    TLColorPreviewDelegate* m_delegate = nullptr;
    std::shared_ptr<TavColorPresetItem> m_editedColor;
    QColor m_shownColor;
};
