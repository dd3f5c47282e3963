/*
 * Keeps the item's shown colour cached as a QColor, so painting never asks the item. Setting an
 * item and hearing of its change both end in updatePreviewView(), which refreshes the cache and
 * schedules a repaint. The hint is left to a child strip, placed at construction and again on each
 * resize.
 */
#include "ui/presets/TLColorPreviewView.h"

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLShownColor.h"
#include "ui/controls/TLThemeFont.h"
#include "ui/presets/TLDragInfoStrip.h"
#include "util/TavColorAdditions.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr double kInfoRightInset = 5;
constexpr int kInfoLabelY = 6;
constexpr int kInfoLabelHeight = 18;

// The dragged colour: its fill inside a white border.
class ColorRepresentationView : public QWidget {
public:
    explicit ColorRepresentationView(const QColor& color) : m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the border inside: at
        // 20 points the path runs from 0.5 to 19.5 and covers the outermost pixels whole.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QColor m_color;
};
}  // namespace

TLColorPreviewView::TLColorPreviewView(QWidget* parent) : QWidget(parent)
{
    // The observer hears of changes to any preset item; colorChanged() picks out its own. The
    // lambda holds a bare this, so the destructor has to remove the observer under the same
    // reference.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { colorChanged(n); }, TavPresetItemDidChange);
    m_dragInfoView = new TLDragInfoStrip(this);
    layoutInfo();
}

TLColorPreviewView::~TLColorPreviewView()
{
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this));
    cleanup();
}

void TLColorPreviewView::setEditedColor(const std::shared_ptr<TavColorPresetItem>& color)
{
    m_editedColor = color;
    updatePreviewView();
}

void TLColorPreviewView::updatePreviewView()
{
    // No item gives an invalid QColor, which paintEvent() takes as nothing to fill.
    m_shownColor = m_editedColor ? color::qColor(shown::colorOfItem(*m_editedColor)) : QColor();
    update();
}

void TLColorPreviewView::colorChanged(const TavNotification& notification)
{
    // While updates are disabled the old fill stays, even if the item itself changes, until
    // setEditedColor() or updatePreviewView() is called directly.
    if (m_updateDisabled || !m_editedColor) return;
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // Compared by identity: a change to an equal copy of the item does not count.
    if (item.get() == m_editedColor.get()) updatePreviewView();
}

// ---- The hint ------------------------------------------------------------------------------------

void TLColorPreviewView::showInfo()
{
    m_dragInfoView->showHint();
}

void TLColorPreviewView::hideInfoAnimated()
{
    m_dragInfoView->fadeOut();
}

void TLColorPreviewView::hideInfo()
{
    m_dragInfoView->hideHint();
}

void TLColorPreviewView::cleanup()
{
    m_dragInfoView->cancelPendingFade();
}

double TLColorPreviewView::dragInfoOpacity() const { return m_dragInfoView->opacity(); }

void TLColorPreviewView::layoutInfo()
{
    const int stripWidth = int(width() - kInfoRightInset);
    // A band across the middle: the same either way up.
    m_dragInfoView->setGeometry(0, int((height() - kInfoHeight) / 2), stripWidth, int(kInfoHeight));
    const TavRect label(0, kInfoLabelY, stripWidth, kInfoLabelHeight);
    // The label's y counts from the strip's bottom and Qt's from the top: 30 - (6 + 18) = 6, so
    // the label sits in the middle either way.
    m_dragInfoView->label()->setGeometry(0, int(kInfoHeight - label.maxY()), stripWidth, kInfoLabelHeight);
}

// ---- Drag source ---------------------------------------------------------------------------------

bool TLColorPreviewView::canDragAtPoint(const QPointF& point) { return QRectF(0, 0, width(), height()).contains(point); }

std::unique_ptr<QWidget> TLColorPreviewView::representationViewAtPoint(const QPointF& point)
{
    auto view = std::make_unique<ColorRepresentationView>(m_shownColor);
    const double half = kRepresentationSize / 2;
    // Centres the square on the pointer: a drag from (50, 40) gives a 20 by 20 view at (40, 30).
    view->setGeometry(QRectF(point.x() - half, point.y() - half, kRepresentationSize, kRepresentationSize).toRect());
    return view;
}

// Hands out the edited item itself, not a copy.
std::shared_ptr<TavPresetItem> TLColorPreviewView::dataItemAtPoint(const QPointF&) { return m_editedColor; }

// ---- Events --------------------------------------------------------------------------------------

void TLColorPreviewView::paintEvent(QPaintEvent* event)
{
    if (!m_shownColor.isValid()) return;
    QPainter(this).fillRect(event->rect(), m_shownColor);
}

void TLColorPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutInfo();
}

void TLColorPreviewView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (m_delegate) m_delegate->colorPreviewTapped(*this);
}
bool TLColorPreviewView::hasPendingHideInfo() const { return m_dragInfoView->hasPendingFade(); }
