/*
 * Stacks a checkerboard, a picture or tile view, a caption and a hint strip, and decides which of
 * them show and where. Setting an item or hearing of a changed one leads into updateImagePreview,
 * which lays out first, then fetches the pixels, then refreshes the caption; a resize repeats only
 * the layout. The flag m_pattern is set together with m_image and picks the branch in both the
 * layout and the pixel step, so the two must agree. The drag methods hand out the same item and a
 * separate small widget that paints its thumbnail.
 */
#include "ui/presets/TLImagePreviewImageView.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/controls/TLThemeFont.h"
#include "ui/controls/TLTransparentBackgroundColorView.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace imagepreview {

constexpr int kInfoLabelY = 6;
constexpr int kInfoLabelHeight = 18;

// The dragged item: its thumbnail fitted into a square of the checkerboard inside a white border.
class RepresentationView : public QWidget {
public:
    RepresentationView(const QBrush& background, const TavBitmapImage& thumbnail) : m_background(background), m_thumbnail(thumbnail) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
        if (!m_thumbnail.isNull()) {
            // Scaling works both ways, so a small thumbnail grows too: 30x20 points in a 60x60
            // widget becomes 60x40 and is drawn from y = 10.
            const QSizeF fitted = m_thumbnail.sizeInPoints().scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_thumbnail.bitmap());
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-point inset keeps the one-point pen inside the widget: at 60 points wide the
        // line's centre runs from 0.5 to 59.5, so its outer edges meet 0 and 60.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QBrush m_background;
    TavBitmapImage m_thumbnail;
};

// An item without storage arrives here as format 0 and so reads "?".
QString modeName(int64_t format)
{
    switch (format) {
    case 5: return QStringLiteral("RGBA");
    case 1: return QStringLiteral("BW");
    default: return QStringLiteral("?");
    }
}

}  // namespace imagepreview

TLImagePreviewImageView::TLImagePreviewImageView(QWidget* parent) : QWidget(parent)
{
    // Qt stacks siblings in the order they are created, so the picture covers the checkerboard and
    // the hint strip, made last, starts on top. m_patternView is a child of the checkerboard
    // instead, which shows through the tile's transparent parts.
    m_backgroundView = new TLBackgroundColorView(this);
    m_backgroundView->setBackgroundPattern(color::tavloraLightCheckersPattern());
    m_imageImageView = new TLStretchedImageView(this);
    m_imageImageView->hide();
    m_patternView = new TLTransparentBackgroundColorView(m_backgroundView);
    m_patternView->hide();
    // The handler captures this, so the destructor has to take the observer out before the object
    // is gone.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 10));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    QPalette labelPalette = m_nameLabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    m_nameLabel->setPalette(labelPalette);
    auto* shadow = new QGraphicsDropShadowEffect(m_nameLabel);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    m_nameLabel->setGraphicsEffect(shadow);
    m_nameLabel->hide();

    m_dragInfoView = new TLDragInfoStrip(this);
    layoutSubviews();
}

TLImagePreviewImageView::~TLImagePreviewImageView()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    cleanup();
}

void TLImagePreviewImageView::setImage(const std::shared_ptr<TavImagePresetItem>& image)
{
    m_image = image;
    // Has to be set before the update, which reads it. A null item fails the cast and takes the
    // picture branch, where it gets an empty frame.
    m_pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(image) != nullptr;
    updateImagePreview();
}

void TLImagePreviewImageView::setShowLabel(bool show)
{
    m_showLabel = show;
    updateNameLabel();
}

// ---- The picture ---------------------------------------------------------------------------------

TavRect TLImagePreviewImageView::fittedRectForSizeInSize(TavSize picture, TavSize view)
{
    // Guards the divisions below; an item with no storage comes in as 0x0 and ends here.
    if (picture.width <= 0 || picture.height <= 0) return TavRect(0, 0, 0, 0);
    // A picture wider in proportion than the view is limited by width, any other by height. A
    // 200x100 picture in a 300x300 view has ratio 2 against 1, so the scale is 300 / 200 = 1.5 and
    // the result is 300x150 at (0, 75). Small pictures are enlarged as well, up to kMaximumScale.
    const double scale = std::min(picture.width / picture.height > view.width / view.height ? view.width / picture.width : view.height / picture.height,
                                  kMaximumScale);
    const TavSize fitted(picture.width * scale, picture.height * scale);
    return TavRect((view.width - fitted.width) / 2, (view.height - fitted.height) / 2, fitted.width, fitted.height);
}

void TLImagePreviewImageView::updateImagePreviewLayout()
{
    // Each branch also clears what the other one shows, so a switch between picture and pattern
    // leaves no old content behind. The pattern view takes its frame from the checkerboard's own
    // rect because it is placed in its parent's coordinates.
    if (m_pattern) {
        m_backgroundView->setGeometry(rect());
        m_patternView->setGeometry(m_backgroundView->rect());
        m_imageImageView->hide();
        m_imageImageView->setImage({});
        m_patternView->show();
        return;
    }
    const TavSize picture = m_image && m_image->storage() ? m_image->storage()->size() : TavSize(0, 0);
    const QRect fitted = fittedRectForSizeInSize(picture, TavSize(width(), height())).toQRectF().toRect();
    m_backgroundView->setGeometry(fitted);
    m_imageImageView->setGeometry(fitted);
    m_imageImageView->show();
    m_patternView->hide();
    m_patternView->setBackgroundColor(std::nullopt);
}

void TLImagePreviewImageView::updateImagePreview()
{
    updateImagePreviewLayout();
    if (m_image) {
        // A stamp image in its natural form shows as a brush paints it.
        const std::shared_ptr<TavImagePresetItem> shown = !m_pattern && !m_image->fixed() ? m_image->invertedCopy() : m_image;
        if (shown && shown->storage()) {
            QImage picture = TavStorageImages::getOSImageWithScreenScale(*shown->storage());
            const double scale = exif::screenScale();
            if (m_pattern) {
                // Makes the tile count in points: at a screen scale of 2, a picture 64 pixels wide
                // covers 32 points.
                picture.setDevicePixelRatio(scale);
                m_patternView->setBackgroundColor(QBrush(picture));
            } else {
                m_imageImageView->setImage(TavBitmapImage(picture, scale));
            }
        }
    }
    updateNameLabel();
}

QString TLImagePreviewImageView::nameLabelText(const TavImagePresetItem& image)
{
    const TavStorage2* storage = image.storage().get();
    const int width = storage ? storage->width() : 0, height = storage ? storage->height() : 0;
    // An item named Leaf of 64 by 32 pixels in format 5 gives "Leaf - 64x32 RGBA"; without storage
    // it gives "Leaf - 0x0 ?".
    return QStringLiteral("%1 - %2x%3 %4").arg(image.name()).arg(width).arg(height).arg(imagepreview::modeName(storage ? storage->format() : 0));
}

void TLImagePreviewImageView::updateNameLabel()
{
    m_nameLabel->setVisible(m_showLabel);
    // The text of a hidden label is left as it was; setShowLabel runs this method again and brings
    // it up to date.
    if (!m_showLabel) return;
    m_nameLabel->setText(m_image ? nameLabelText(*m_image) : QString());
    m_nameLabel->raise();
}

void TLImagePreviewImageView::presetItemChanged(const TavNotification& notification)
{
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // A notification without that entry, or with another kind of item, casts to null and is
    // ignored.
    if (std::dynamic_pointer_cast<TavImagePresetItem>(item)) updateImagePreview();
}

// ---- Layout --------------------------------------------------------------------------------------

void TLImagePreviewImageView::layoutSubviews()
{
    updateImagePreviewLayout();
    // The label runs along the bottom, the hint along the top.
    m_nameLabel->setGeometry(0, height() - kNameLabelHeight, width(), kNameLabelHeight);
    m_dragInfoView->setGeometry(0, 0, width(), kInfoHeight);
    // With the constants this is 30 - 6 - 18 = 6 points from the strip's top.
    m_dragInfoView->label()->setGeometry(0, kInfoHeight - imagepreview::kInfoLabelY - imagepreview::kInfoLabelHeight, width(), imagepreview::kInfoLabelHeight);
}

void TLImagePreviewImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

// ---- The hint ------------------------------------------------------------------------------------

void TLImagePreviewImageView::showInfo()
{
    m_dragInfoView->showHint();
}

void TLImagePreviewImageView::hideInfoAnimated()
{
    m_dragInfoView->fadeOut();
}

void TLImagePreviewImageView::hideInfo()
{
    m_dragInfoView->hideHint();
}

void TLImagePreviewImageView::cleanup()
{
    m_dragInfoView->cancelPendingFade();
}

double TLImagePreviewImageView::dragInfoOpacity() const { return m_dragInfoView->opacity(); }

// ---- Drag source ---------------------------------------------------------------------------------

bool TLImagePreviewImageView::canDragAtPoint(const QPointF& point) { return QRectF(0, 0, width(), height()).contains(point); }

std::unique_ptr<QWidget> TLImagePreviewImageView::representationViewAtPoint(const QPointF& point)
{
    TavBitmapImage thumbnail;
    if (m_image) {
        m_image->setThumbnailSize(TavSize(kRepresentationSize, kRepresentationSize));
        thumbnail = m_image->thumbnail();
    }
    // The widget has no parent, so the caller owns it. Without an item it shows just the
    // background and the border.
    auto view = std::make_unique<imagepreview::RepresentationView>(m_backgroundView->backgroundPattern().value_or(QBrush(Qt::transparent)), thumbnail);
    const double half = kRepresentationSize / 2;
    // Centred on the point: (100, 50) gives a 60x60 frame that starts at (70, 20).
    view->setGeometry(QRectF(point.x() - half, point.y() - half, kRepresentationSize, kRepresentationSize).toRect());
    return view;
}

std::shared_ptr<TavPresetItem> TLImagePreviewImageView::dataItemAtPoint(const QPointF&) { return m_image; }
bool TLImagePreviewImageView::hasPendingHideInfo() const { return m_dragInfoView->hasPendingFade(); }
