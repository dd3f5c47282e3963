/*
 * Renders a sample stroke of one brush into an off-screen image, keeps the exported picture and
 * paints it stretched over the widget. Setting a brush or receiving a relevant preset change leads
 * to updateBrushPreview(), which renders, exports, refreshes the name label and schedules a
 * repaint; painting itself never renders. The widget is also a drag source that hands out the
 * brush with a thumbnail cell as its drag picture. The brush is shared with its other holders, so
 * the tip's preview image and size cap are reset on that shared object.
 */
#include "ui/presets/TLBrushPreviewImageView.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLThemeFont.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "util/TavColorAdditions.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

namespace brush_preview_view {
// Centres the label vertically in the hint strip; integer division drops an odd pixel.
constexpr int kInfoLabelY = (TLBrushPreviewImageView::kInfoHeight - TLBrushPreviewImageView::kLabelHeight) / 2;
constexpr double kNameLabelAlpha = 0.8;
// Compared with the strip layout's viewMode(), not with TLBrushEditorController::ThumbnailMode,
// where strokes are 1.
constexpr int kStripViewerModeStrokes = 2;

QLabel* makeLightLabel(const QString& text, double pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("Helvetica-Bold"), pointSize));
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Lets presses pass through the label to the view beneath, so a drag can also start on the
    // text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    label->setPalette(palette);
    return label;
}

// The dragged brush: its strip thumbnail on a dark cell inside a white border.
class BrushRepresentationView : public QWidget {
public:
    explicit BrushRepresentationView(QImage thumbnail) : m_thumbnail(std::move(thumbnail)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(0.23f, 0.23f, 0.23f, 1.0f));
        if (!m_thumbnail.isNull()) {
            // Fits the whole thumbnail and centres it: a 200 x 100 image in a 100 x 100 cell
            // becomes 100 x 50, drawn at y = 25.
            QSizeF fitted = QSizeF(m_thumbnail.size()).scaled(size(), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, m_thumbnail);
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the border inside
        // the widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 1 and
        // 99 to 100.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QImage m_thumbnail;
};
}  // namespace brush_preview_view

TLBrushPreviewImageView::TLBrushPreviewImageView(QWidget* parent) : QWidget(parent)
{
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);

    m_nameLabel = brush_preview_view::makeLightLabel(QString(), 10, this);
    QPalette palette = m_nameLabel->palette();
    QColor text = palette.color(QPalette::WindowText);
    text.setAlphaF(brush_preview_view::kNameLabelAlpha);
    palette.setColor(QPalette::WindowText, text);
    m_nameLabel->setPalette(palette);
    auto* shadow = new QGraphicsDropShadowEffect(m_nameLabel);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    m_nameLabel->setGraphicsEffect(shadow);
    m_nameLabel->hide();

    m_dragInfoView = new TLDragInfoStrip(this);
    // Must come after both the label and the hint strip exist, since it dereferences them.
    layoutSubviews();
}

TLBrushPreviewImageView::~TLBrushPreviewImageView()
{
    // The observer's lambda holds a raw this, so it has to be removed before the object goes. The
    // two calls after it still need m_brush, which is released only after this body.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    liftTipSizeCap();
    cleanup();
}

void TLBrushPreviewImageView::setBrush(const std::shared_ptr<TavBrushPresetItem>& brush)
{
    // Both resets act on m_brush, so they must run before the assignment; afterwards they would
    // reach the new brush and leave the old tip as it was.
    releaseTipPreview();
    liftTipSizeCap();
    m_brush = brush;
    updateBrushPreview();
}

void TLBrushPreviewImageView::setShowLabel(bool show)
{
    m_showLabel = show;
    updateNameLabel();
}

QSize TLBrushPreviewImageView::previewSizeInPixels() const
{
    const double scale = backingScaleFactor();
    // Rounds up so that a fractional scale never leaves the image short: 301 points at 1.5 give
    // 451.5, hence 452 pixels.
    return {int(std::ceil(width() * scale)), int(std::ceil(height() * scale))};
}

double TLBrushPreviewImageView::backingScaleFactor() const { return window()->devicePixelRatioF(); }

void TLBrushPreviewImageView::updateBrushPreview()
{
    if (!m_brush) return;
    const QSize pixels = previewSizeInPixels();
    if (pixels.isEmpty()) return;
    const TavSize size(pixels.width(), pixels.height());
    // The canvas is reused while the pixel size stays the same and replaced after a change of
    // widget size or screen scale.
    if (!m_previewImage || m_previewImage->size() != size) m_previewImage = TavImage3::createForBrushPreviewWithSize(size);
    m_previewImage->renders().paintBrushPreviewWithBrushAllowHardEdge(m_brush, true);
    // When the export yields nothing, m_image keeps the previous stroke.
    if (const auto storage = m_previewImage->renders().exportStorageWithAttachedCGImage(false)) {
        m_image = TavStorageImages::getOSImage(*storage);
        // Cleaned up only after m_image has been made from it.
        storage->cleanup();
    }
    liftTipSizeCap();
    updateNameLabel();
    update();
}

void TLBrushPreviewImageView::updateNameLabel()
{
    m_nameLabel->setVisible(m_showLabel);
    // Without a brush or tip the earlier text stays. A brush named "Ink" whose tip reports 12
    // reads "Ink - 12 px".
    if (!m_showLabel || !m_brush || !m_brush->stamp()) return;
    m_nameLabel->setText(QStringLiteral("%1 - %2 px").arg(m_brush->name()).arg(m_brush->stamp()->infoSize()));
    m_nameLabel->raise();
}

bool TLBrushPreviewImageView::isOnScreen() const { return parentWidget() && window()->isVisible(); }

void TLBrushPreviewImageView::presetItemChanged(const TavNotification& notification)
{
    // Changes that arrive while the window is hidden are dropped, not queued; showing the current
    // state later takes another updateBrushPreview().
    if (!m_brush || !isOnScreen()) return;
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (!item) return;
    const TavPresetItem* changed = item.get();
    // Any brush, tip or curve counts, whether or not it belongs to the shown brush. A colour
    // matters only if this brush has its coloured preview switched on.
    bool repaint = dynamic_cast<const TavBrushPresetItem*>(changed) || dynamic_cast<const TavStamp*>(changed) ||
                   dynamic_cast<const TavCurvePresetItem*>(changed);
    if (dynamic_cast<const TavColorPresetItem*>(changed))
        repaint = m_brush->properties()->boolForKey(TavBrushKeys::kShowColoredPreview);
    if (repaint) updateBrushPreview();
}

void TLBrushPreviewImageView::releaseTipPreview()
{
    if (m_brush && m_brush->stamp()) m_brush->stamp()->cleanupPeviewImage();
}

void TLBrushPreviewImageView::liftTipSizeCap()
{
    if (m_brush && m_brush->stamp()) m_brush->stamp()->setMaxSize(0);
}

// ---- The hint ------------------------------------------------------------------------------------

void TLBrushPreviewImageView::showInfo()
{
    m_dragInfoView->showHint();
}

void TLBrushPreviewImageView::hideInfoAnimated()
{
    m_dragInfoView->fadeOut();
}

void TLBrushPreviewImageView::hideInfo()
{
    m_dragInfoView->hideHint();
}

void TLBrushPreviewImageView::cleanup()
{
    // m_image survives the cleanup, so the last stroke can still be painted, and the next
    // updateBrushPreview() creates a new canvas.
    m_dragInfoView->cancelPendingFade();
    m_previewImage.reset();
    releaseTipPreview();
}

// ---- Drag source ---------------------------------------------------------------------------------

bool TLBrushPreviewImageView::canDragAtPoint(const QPointF& point) { return QRectF(0, 0, width(), height()).contains(point); }

std::unique_ptr<QWidget> TLBrushPreviewImageView::representationViewAtPoint(const QPointF& point)
{
    // The drag picture takes the size of a strip cell when a layout is set, otherwise that of this
    // view.
    const QSizeF cell = m_viewerLayout ? m_viewerLayout->itemSize() : QSizeF(size());
    const TavSize cellSize(cell.width(), cell.height());
    QImage thumbnail;
    if (m_brush) {
        if (m_viewerLayout && m_viewerLayout->viewMode() == brush_preview_view::kStripViewerModeStrokes) {
            // The size is set on the brush before the thumbnail is asked for, here and in the
            // other branch.
            m_brush->setBigThumbnailSize(cellSize);
            thumbnail = m_brush->bigThumbnail().bitmap();
        } else {
            m_brush->setThumbnailSize(cellSize);
            thumbnail = m_brush->thumbnail().bitmap();
        }
    }
    auto view = std::make_unique<brush_preview_view::BrushRepresentationView>(thumbnail);
    // Centres the cell on the pointer: an 80 x 40 cell at point (100, 50) starts at (60, 30).
    view->setGeometry(QRectF(point - QPointF(cell.width() / 2, cell.height() / 2), cell).toRect());
    return view;
}

// The point is ignored, as the whole view stands for one brush; the receiver gets the shared
// object, not a copy.
std::shared_ptr<TavPresetItem> TLBrushPreviewImageView::dataItemAtPoint(const QPointF&) { return m_brush; }

// ---- Events --------------------------------------------------------------------------------------

void TLBrushPreviewImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_image.isNull()) {
        // Red shows that no stroke has been exported yet.
        painter.fillRect(event->rect(), Qt::red);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_image);
}

void TLBrushPreviewImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize only moves the child views. The stroke is not rendered again here, so paintEvent()
    // stretches the existing image to the new size until the next updateBrushPreview().
    layoutSubviews();
}

void TLBrushPreviewImageView::layoutSubviews()
{
    // Widget coordinates run downwards: the label's strip along the bottom, the hint's along the top.
    m_nameLabel->setGeometry(0, height() - kLabelHeight, width(), kLabelHeight);
    m_dragInfoView->setGeometry(0, 0, width(), kInfoHeight);
    m_dragInfoView->label()->setGeometry(0, brush_preview_view::kInfoLabelY, width(), kLabelHeight);
}
bool TLBrushPreviewImageView::hasPendingHideInfo() const { return m_dragInfoView->hasPendingFade(); }
