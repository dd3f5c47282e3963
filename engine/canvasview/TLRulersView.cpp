/*
 * Turns a left-button drag that starts on a ruler into a new guide on the picture. Press, move and
 * release lead to mouseDown, mouseDragged and mouseUp, which share m_addedGuideline. It stays null
 * until a drag reaches the canvas view, then holds the guide that follows the pointer, and is
 * cleared on release. Snapping to guides is switched off at the press and on again at the release.
 * Pointer positions are converted to the canvas view first, so the hit tests work against that
 * view.
 */
#include "engine/canvasview/TLRulersView.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TLSettings.h"
#include "util/TavColorAdditions.h"
#include "util/TavRequests.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Direction values handed to TavGuidelines; a horizontal guide is placed by its y, a vertical one
// by its x.
constexpr int kHorizontalGuide = 1;
constexpr int kVerticalGuide = 2;

QWidget* activeCanvasView()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return canvas ? canvas->canvasView() : nullptr;
}

}  // namespace

TLRulersView::TLRulersView(Side side, QWidget* parent) : QWidget(parent), m_side(side) {}

std::shared_ptr<TavGuidelines> TLRulersView::activeGuidelines()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    // The cast gives null when the helper is absent or of another type, so callers test the
    // result.
    return image ? std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides()) : nullptr;
}

bool TLRulersView::activeImageShowsGuides()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image && image->helpers().drawGuidelines();
}

std::shared_ptr<TavEvent> TLRulersView::tavEventFromEvent(int type, const QPointF& position) const
{
    QWidget* view = activeCanvasView();
    TavInputEvent input;
    input.type = type;
    input.pressure = 1;
    // Global coordinates carry the point from one widget to the other. Without a canvas view it
    // stays in the ruler's own coordinates.
    input.position = TavPoint::fromQPointF(view ? view->mapFromGlobal(mapToGlobal(position)) : position);
    return TavEvent::eventForMouseEventInView(input, view);
}

bool TLRulersView::mouseOverCanvasViewLeftToRight(const TavEvent& event)
{
    const QWidget* view = activeCanvasView();
    // Both edges are excluded and y is not looked at: in a view 800 wide, x = 0 fails and x = 799
    // passes at any height.
    return view && event.screenLocation().x > 0 && event.screenLocation().x < view->width();
}

bool TLRulersView::mouseOverCanvasViewBottomToTop(const TavEvent& event)
{
    const QWidget* view = activeCanvasView();
    return view && event.screenLocation().y > 0 && event.screenLocation().y < view->height();
}

bool TLRulersView::mouseOverCanvasView(const TavEvent& event)
{
    const QWidget* view = activeCanvasView();
    return view && TavRect(0, 0, view->width(), view->height()).containsPoint(event.screenLocation());
}

bool TLRulersView::mouseOnCanvas(const TavEvent& event) const
{
    // A guide counts as dropped on the canvas once it left its own ruler's side.
    return leftRuler() ? mouseOverCanvasViewLeftToRight(event) : mouseOverCanvasViewBottomToTop(event);
}

void TLRulersView::updateInfoWithTavEvent(const TavEvent& event) const
{
    if (m_addedGuideline && mouseOnCanvas(event))
        TavShowInfoBar(QString::asprintf(topRuler() ? "Y:%.2f" : "X:%.2f", m_addedGuideline->location()), false);
    else TavHideInfoBar();
}

void TLRulersView::mouseDown(const QPointF&)
{
    // A press starts without a guide, so the drag adds a new one instead of moving an earlier one.
    m_addedGuideline = nullptr;
    if (!activeImageShowsGuides()) return;
    TavDocumentControllerInterface::currentActiveImage()->helpers().disableSnappingToGuidelines();
}

void TLRulersView::mouseDragged(const QPointF& position)
{
    if (!activeImageShowsGuides()) return;
    const auto event = tavEventFromEvent(TavInputEvent::kLeftMouseDragged, position);
    const auto guides = activeGuidelines();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    if (m_addedGuideline) {
        // Snapping applies once the guide exists; its first position is the plain pointer
        // location. The setting is read just for the creation, so switching it off does not stop a
        // guide already being dragged.
        const TavPoint snapped = event->snappedLocation();
        m_addedGuideline->setLocation(m_addedGuideline->direction() == kHorizontalGuide ? snapped.y : snapped.x);
        if (canvas) canvas->fullRefreshSynchronously();
    } else if (guides && mouseOverCanvasView(*event) && TLSettings::boolForKey(TLSettingDragGuidesFromRulersKey)) {
        const auto image = TavDocumentControllerInterface::currentActiveImage();
        // The visible layers are handed over once per guide, before adding starts. mouseUp calls
        // resetDynamic whether the guide is kept or removed.
        guides->configureDynamicBeforeMovingMergersOtherMergers({}, image->layers().visibleLayersToSnap());
        guides->startAdding();
        const double location = topRuler() ? event->location().y : event->location().x;
        m_addedGuideline = guides->addGuidelineAtLocationWithDirectionInEmptySpace(location, topRuler() ? kHorizontalGuide : kVerticalGuide, false);
    }
    updateInfoWithTavEvent(*event);
}

void TLRulersView::mouseUp(const QPointF& position)
{
    if (!activeImageShowsGuides()) return;
    const auto event = tavEventFromEvent(TavInputEvent::kLeftMouseUp, position);
    // Needed even when no guide was made, since mouseDown switches snapping off for a plain click
    // too.
    TavDocumentControllerInterface::currentActiveImage()->helpers().enableSnappingToGuidelines();
    if (const auto guides = m_addedGuideline ? activeGuidelines() : nullptr) {
        if (mouseOnCanvas(*event)) {
            guides->endAdding();
        } else {
            // The guide goes first, then the edit begun by startAdding is cancelled, and the
            // refresh redraws the canvas without it.
            guides->deleteGuideline(m_addedGuideline);
            guides->cancelEditing();
            if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->fullRefreshSynchronously();
        }
        guides->resetDynamic();
    }
    // Held until here because deleteGuideline needs it, and cleared before the update below so
    // that the info bar is hidden.
    m_addedGuideline = nullptr;
    updateInfoWithTavEvent(*event);
}

// TLRulerView calls this from its own paintEvent, which replaces the one below.
void TLRulersView::fillBackground(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, color::qColor(color::tavloraDarkerGrayColor()));
}

void TLRulersView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    fillBackground(painter, event->rect());
}

void TLRulersView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) mouseDown(event->position());
    else QWidget::mousePressEvent(event);
}

void TLRulersView::mouseMoveEvent(QMouseEvent* event)
{
    // Qt keeps sending moves to the widget that took the press, so they still arrive while the
    // pointer is over the canvas. A move event names no single button, hence the test of
    // buttons().
    if (event->buttons() & Qt::LeftButton) mouseDragged(event->position());
}

void TLRulersView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) mouseUp(event->position());
}

void TLRulersView::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu deleted elsewhere reads as null through the QPointer. popup returns at once, without
    // waiting for a choice.
    if (m_menu) m_menu->popup(event->globalPos());
}
