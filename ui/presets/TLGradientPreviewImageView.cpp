/*
 * Renders one gradient into a one-point-high image and stretches it over a checkerboard, with an
 * optional name label and a drag hint stacked on top. Setting a gradient, resizing the widget or
 * hearing a relevant preset-change notification leads to updateGradientPreview(), which renders
 * the image again and then refreshes the label. The notification observer captures the raw widget
 * pointer, so it is registered in the constructor and removed in the destructor. For a drag, the
 * view supplies a thumbnail widget to show and the gradient it holds as the data.
 */
#include "ui/presets/TLGradientPreviewImageView.h"

#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/controls/TLThemeFont.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "util/TavColorAdditions.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

namespace {
constexpr int kGradientInfoLabelY = 6;
constexpr int kGradientInfoLabelHeight = 18;

// The dragged gradient: its thumbnail, scaled to fit, over the checkerboard inside a white border.
class GradientRepresentationView : public QWidget {
public:
    explicit GradientRepresentationView(TavBitmapImage thumbnail) : m_thumbnail(std::move(thumbnail)) {}
    const TavBitmapImage& thumbnail() const { return m_thumbnail; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), color::tavloraLightCheckersPattern());
        if (!m_thumbnail.isNull()) {
            // The fit works on the thumbnail's size in points, not pixels, and keeps the aspect
            // ratio. In a 60 x 60 view a 30 x 15 thumbnail becomes 60 x 30 and starts at y = 15,
            // leaving checkers above and below.
            const QSizeF fitted = m_thumbnail.sizeInPoints().scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            painter.drawImage(target, m_thumbnail.bitmap());
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1-wide pen is centred on its path, so the half-point inset keeps the border inside the
        // widget. At 60 wide the path runs from 0.5 to 59.5 and the stroke covers 0 to 60.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    TavBitmapImage m_thumbnail;
};
}  // namespace

// Siblings stack in creation order, so the checkerboard has to be made first, then the gradient,
// the name and the hint strip. layoutSubviews() dereferences all four views and therefore runs
// last.
TLGradientPreviewImageView::TLGradientPreviewImageView(QWidget* parent) : QWidget(parent)
{
    m_backgroundView = new TLBackgroundColorView(this);
    m_backgroundView->setBackgroundPattern(color::tavloraLightCheckersPattern());
    m_gradientImageView = new TLStretchedImageView(this);
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);

    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(TLThemeFont::fontWithNameSize(QStringLiteral("Helvetica-Bold"), 10));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette namePalette = m_nameLabel->palette();
    namePalette.setColor(QPalette::WindowText, Qt::white);
    m_nameLabel->setPalette(namePalette);
    // With a zero offset the shadow is an even dark halo, which keeps the white name readable over
    // light gradients. The label takes ownership of the effect.
    auto* shadow = new QGraphicsDropShadowEffect(m_nameLabel);
    shadow->setBlurRadius(2);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    m_nameLabel->setGraphicsEffect(shadow);

    m_dragInfoView = new TLDragInfoStrip(this);
    updateNameLabel();
    layoutSubviews();
}

TLGradientPreviewImageView::~TLGradientPreviewImageView()
{
    // The default centre outlives this view, and the registered lambda would call into a destroyed
    // object if it stayed. The child views still exist here, because QWidget's destructor deletes
    // them later, so cleanup() can use the hint strip.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    cleanup();
}

// Shares ownership of the item and renders at once, even when the same gradient is set again. Null
// is accepted and leaves the bare checkerboard with an empty name.
void TLGradientPreviewImageView::setGradient(const std::shared_ptr<TavGradientPresetItem>& gradient)
{
    m_gradient = gradient;
    updateGradientPreview();
}

void TLGradientPreviewImageView::setShowLabel(bool show)
{
    m_showLabel = show;
    updateNameLabel();
}

const TavBitmapImage& TLGradientPreviewImageView::gradientImage() const { return m_gradientImageView->image(); }

// The image is as wide as the widget, so it has to be rendered again after a width change. The
// lower bound of 1 keeps the requested size valid while the widget still has no width.
void TLGradientPreviewImageView::updateGradientPreview()
{
    // One point high: the strip stretches it, and the colours keep their opacity over the checkers.
    m_gradientImageView->setImage(m_gradient ? m_gradient->imageWithSizeOpaqueColor(TavSize(std::max(1, width()), 1), false, std::nullopt)
                                             : TavBitmapImage());
    updateNameLabel();
}

void TLGradientPreviewImageView::updateNameLabel()
{
    // The text is written only while the label is shown. A hidden label may hold an old name,
    // which setShowLabel(true) replaces by coming through here.
    m_nameLabel->setVisible(m_showLabel);
    if (m_showLabel) m_nameLabel->setText(m_gradient ? m_gradient->name() : QString());
}

void TLGradientPreviewImageView::presetItemChanged(const TavNotification& notification)
{
    if (!m_gradient) return;
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // A changed gradient is not compared with the shown one, so another gradient's change also
    // renders again. A changed colour counts only if a stop of the shown gradient holds it.
    if (std::dynamic_pointer_cast<TavGradientPresetItem>(item)) {
        updateGradientPreview();
    } else if (std::dynamic_pointer_cast<TavColorPresetItem>(item) && m_gradient->hasColorStopForColorItem(item.get())) {
        // The gradient drops its table on this notification too, perhaps after this view hears it.
        m_gradient->childObjectOrPropertyChanged();
        updateGradientPreview();
    }
}

// ---- The hint ------------------------------------------------------------------------------------

void TLGradientPreviewImageView::showInfo()
{
    m_dragInfoView->showHint();
}

void TLGradientPreviewImageView::hideInfoAnimated()
{
    m_dragInfoView->fadeOut();
}

void TLGradientPreviewImageView::hideInfo()
{
    m_dragInfoView->hideHint();
}

void TLGradientPreviewImageView::cleanup()
{
    m_dragInfoView->cancelPendingFade();
}

// ---- Layout --------------------------------------------------------------------------------------

void TLGradientPreviewImageView::layoutSubviews()
{
    m_backgroundView->setGeometry(rect());
    m_gradientImageView->setGeometry(rect());
    m_nameLabel->setGeometry(0, height() - kNameLabelHeight, width(), kNameLabelHeight);
    m_dragInfoView->setGeometry(0, 0, width(), kInfoHeight);
    // The label's frame counts from the strip's bottom edge.
    m_dragInfoView->label()->setGeometry(0, kInfoHeight - kGradientInfoLabelY - kGradientInfoLabelHeight, width(), kGradientInfoLabelHeight);
}

void TLGradientPreviewImageView::resizeEvent(QResizeEvent* event)
{
    // The children get their new frames before the gradient is rendered for the new width.
    QWidget::resizeEvent(event);
    layoutSubviews();
    updateGradientPreview();
}

// ---- Drag source ---------------------------------------------------------------------------------

bool TLGradientPreviewImageView::canDragAtPoint(const QPointF& point) { return QRectF(0, 0, width(), height()).contains(point); }

// The point is in this view's coordinates: (100, 40) gives a frame at (70, 10), 60 on each side.
// The widget has no parent and belongs to the caller. Without a gradient it still shows the
// checkers and the border.
std::unique_ptr<QWidget> TLGradientPreviewImageView::representationViewAtPoint(const QPointF& point)
{
    TavBitmapImage thumbnail;
    if (m_gradient) {
        // This changes the thumbnail size on the shared gradient item itself, not on a copy, and
        // has to precede the thumbnail() call that uses it.
        m_gradient->setThumbnailSize(TavSize(kRepresentationSize, kRepresentationSize));
        thumbnail = m_gradient->thumbnail();
    }
    auto view = std::make_unique<GradientRepresentationView>(thumbnail);
    const double half = kRepresentationSize / 2.0;
    view->setGeometry(QRectF(point.x() - half, point.y() - half, kRepresentationSize, kRepresentationSize).toRect());
    return view;
}

std::shared_ptr<TavPresetItem> TLGradientPreviewImageView::dataItemAtPoint(const QPointF&) { return m_gradient; }
bool TLGradientPreviewImageView::hasPendingHideInfo() const { return m_dragInfoView->hasPendingFade(); }
