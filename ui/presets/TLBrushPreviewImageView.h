#pragma once
// The brush editor's live sample stroke: the brush is painted by the engine into a small
// throw-away preview document of the view's pixel size, whose merged picture the view shows.
// The document is kept between repaints and made again only when the pixel size has changed, so
// a slider drag that repaints on every step pays for the stroke alone. In thumbnails-only mode a
// label along the bottom names the brush and its tip size; a "Drag down to save" strip along the
// top hints that the view is a drag source (dragging it into the library strip saves the brush).
// The view follows preset item changes only while it is on screen. Main thread only.

#include "ui/presets/TLDraggable.h"

#include <QImage>
#include <QWidget>

#include <memory>

class QLabel;
class TavBrushPresetItem;
class TavImage3;
class TavNotification;
class TLDragInfoStrip;
class TLGenericPresetViewerLayout;

class TLBrushPreviewImageView : public QWidget, public TLDraggable {
public:
    static constexpr int kInfoHeight = 30;
    static constexpr int kLabelHeight = 18;

    explicit TLBrushPreviewImageView(QWidget* parent = nullptr);
    ~TLBrushPreviewImageView() override;

    const std::shared_ptr<TavBrushPresetItem>& brush() const { return m_brush; }
    // Releases the previous brush's tip preview, then shows and paints the new brush.
    void setBrush(const std::shared_ptr<TavBrushPresetItem>& brush);
    bool showLabel() const { return m_showLabel; }
    void setShowLabel(bool show);
    // The library strip's layout, which sizes the drag picture; the strip owns it.
    TLGenericPresetViewerLayout* viewerLayout() const { return m_viewerLayout; }
    void setViewerLayout(TLGenericPresetViewerLayout* layout) { m_viewerLayout = layout; }

    void updateBrushPreview();
    void updateNameLabel();
    // The view's size times the window's backing scale, each rounded up.
    QSize previewSizeInPixels() const;

    // The picture shown; null before the first repaint.
    const QImage& image() const { return m_image; }
    // The preview document of the last repaint; none before it.
    const std::shared_ptr<TavImage3>& previewImage() const { return m_previewImage; }
    QLabel* nameLabel() const { return m_nameLabel; }
    TLDragInfoStrip* dragInfoView() const { return m_dragInfoView; }

    // ---- The hint --------------------------------------------------------------------------------
    void showInfo() override;
    void hideInfo() override;
    void hideInfoAnimated();
    bool hasPendingHideInfo() const;
    // Stops the hint, drops the preview document and the tip's preview storage.
    void cleanup();

    // ---- Drag source -----------------------------------------------------------------------------
    bool canDragAtPoint(const QPointF& point) override;
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override;
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override;
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}

protected:
    // The window's pixels per point.
    virtual double backingScaleFactor() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void presetItemChanged(const TavNotification& notification);
    bool isOnScreen() const;
    void layoutSubviews();
    void releaseTipPreview();
    // The painter caps the tip's size for the preview; the brush must leave with its own.
    void liftTipSizeCap();

    QLabel* m_nameLabel = nullptr;
    TLDragInfoStrip* m_dragInfoView = nullptr;
    std::shared_ptr<TavImage3> m_previewImage;
    std::shared_ptr<TavBrushPresetItem> m_brush;
    TLGenericPresetViewerLayout* m_viewerLayout = nullptr;
    QImage m_image;
    bool m_showLabel = false;
};
