#pragma once
// The gradient strip of the gradient editor: one gradient stretched over the light checkerboard
// (its opacity shows the checkers through), with the gradient's name along the bottom edge when
// asked to show it. It repaints on every change of any gradient and of a colour item that one of
// its colour stops holds, and it is a drag source of the preset drag machine, carrying the
// gradient itself, so that the edited gradient can be saved by dragging it down into the library.
// The "Drag down to save" hint shows on a 30-point band along its top edge and fades after 5 s.
// Main thread only.

#include "ui/presets/TLDraggable.h"
#include "util/TavBitmapImage.h"

#include <QWidget>

#include <memory>

class QLabel;
class TavGradientPresetItem;
class TavNotification;
class TLBackgroundColorView;
class TLDragInfoStrip;
class TLStretchedImageView;

class TLGradientPreviewImageView : public QWidget, public TLDraggable {
public:
    static constexpr int kInfoHeight = 30;
    static constexpr int kNameLabelHeight = 16;
    static constexpr int kRepresentationSize = 60;

    explicit TLGradientPreviewImageView(QWidget* parent = nullptr);
    ~TLGradientPreviewImageView() override;

    const std::shared_ptr<TavGradientPresetItem>& gradient() const { return m_gradient; }
    void setGradient(const std::shared_ptr<TavGradientPresetItem>& gradient);
    bool showLabel() const { return m_showLabel; }
    void setShowLabel(bool show);
    void updateGradientPreview();
    void updateNameLabel();
    // The rendered gradient as shown now; null without a gradient.
    const TavBitmapImage& gradientImage() const;
    QLabel* nameLabel() const { return m_nameLabel; }

    // ---- The hint --------------------------------------------------------------------------------
    void showInfo() override;
    void hideInfo() override;
    void hideInfoAnimated();
    void cleanup();
    TLDragInfoStrip* dragInfoView() const { return m_dragInfoView; }
    bool hasPendingHideInfo() const;

    // ---- Drag source -----------------------------------------------------------------------------
    bool canDragAtPoint(const QPointF& point) override;
    // The gradient's 60 x 60 thumbnail over the checkerboard inside a white border, centred on the
    // point.
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override;
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override;
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void presetItemChanged(const TavNotification& notification);
    void layoutSubviews();

    TLBackgroundColorView* m_backgroundView = nullptr;
    TLStretchedImageView* m_gradientImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    TLDragInfoStrip* m_dragInfoView = nullptr;
    bool m_showLabel = false;
    std::shared_ptr<TavGradientPresetItem> m_gradient;
};
