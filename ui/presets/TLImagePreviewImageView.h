#pragma once
// The image editor's preview: it shows an image item fitted into the view over the light
// checkerboard, which covers exactly the picture, magnified without smoothing so that pixels stay
// sharp; or a pattern item tiled over the whole view. A stamp image that is not in its tip-mask
// form is shown inverted, as a brush paints it. In thumbnails-only mode a label along the bottom
// gives the item's name, size and pixel mode. It follows every change of an image item, shown or
// not, and is a drag source of the preset drag machine: dragging the preview down into the strip
// saves the item. The "Drag down to save" hint shows on a 30-point strip along the top and fades
// after 5 s, also while a modal editor runs. Main thread only.

#include "platform/TavGeometry.h"
#include "ui/presets/TLDraggable.h"

#include <QWidget>

#include <memory>

class QLabel;
class TavImagePresetItem;
class TavNotification;
class TLBackgroundColorView;
class TLDragInfoStrip;
class TLStretchedImageView;
class TLTransparentBackgroundColorView;

class TLImagePreviewImageView : public QWidget, public TLDraggable {
public:
    static constexpr int kInfoHeight = 30;
    static constexpr int kNameLabelHeight = 20;
    static constexpr double kRepresentationSize = 60;
    static constexpr double kMaximumScale = 9999;

    explicit TLImagePreviewImageView(QWidget* parent = nullptr);
    ~TLImagePreviewImageView() override;

    const std::shared_ptr<TavImagePresetItem>& image() const { return m_image; }
    void setImage(const std::shared_ptr<TavImagePresetItem>& image);
    // The shown item, for the editor's copy command.
    const std::shared_ptr<TavImagePresetItem>& currentImage() const { return m_image; }
    bool isPattern() const { return m_pattern; }
    bool showLabel() const { return m_showLabel; }
    void setShowLabel(bool show);
    // Stored only.
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }

    void updateImagePreview();
    void updateImagePreviewLayout();
    void updateNameLabel();
    // "<name> - <width>x<height> <mode>": "RGBA" for RGBA 8-bit, "BW" for mono 8-bit, else "?".
    static QString nameLabelText(const TavImagePresetItem& image);
    // The frame of a picture of the pixel size fitted into the view's size, centred.
    static TavRect fittedRectForSizeInSize(TavSize picture, TavSize view);
    void presetItemChanged(const TavNotification& notification);

    // ---- The hint --------------------------------------------------------------------------------
    void showInfo() override;
    void hideInfo() override;
    void hideInfoAnimated();
    void cleanup();
    bool hasPendingHideInfo() const;
    // The strip's opacity now (1 while shown, 0 after the fade).
    double dragInfoOpacity() const;

    // ---- Drag source -----------------------------------------------------------------------------
    bool canDragAtPoint(const QPointF& point) override;
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF& point) override;
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF& point) override;
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}

    // ---- Subviews --------------------------------------------------------------------------------
    TLBackgroundColorView* backgroundView() const { return m_backgroundView; }
    TLStretchedImageView* imageImageView() const { return m_imageImageView; }
    TLTransparentBackgroundColorView* patternView() const { return m_patternView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    TLDragInfoStrip* dragInfoView() const { return m_dragInfoView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();

    TLBackgroundColorView* m_backgroundView = nullptr;
    TLStretchedImageView* m_imageImageView = nullptr;
    TLTransparentBackgroundColorView* m_patternView = nullptr;
    QLabel* m_nameLabel = nullptr;
    TLDragInfoStrip* m_dragInfoView = nullptr;
    std::shared_ptr<TavImagePresetItem> m_image;
    bool m_pattern = false;
    bool m_showLabel = false;
    bool m_invert = false;
};
