/*
 * Shows and edits a curve in unit coordinates, 0 to 1 on both axes with y upwards. Mouse and pen
 * events are mapped to one event type and meet in mouseDown, mouseDragged and mouseUp, which
 * convert the position to a unit location and let the curve item do the editing. These three share
 * the grabbed point and the indicator value, where a negative value means no bar. Painting takes
 * the opposite way, from unit location through the plot to Qt's downward y. The curve comes from
 * the bound slot or, while unbound, from the view's own item.
 */
#include "ui/controls/TLCurveEditorView.h"

#include "engine/canvas/TavEvent.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavCurveMultiPresetItem.h"
#include "platform/TavInputEvent.h"
#include "platform/TavInputMapping.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "util/TavColorAdditions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTabletEvent>

#include <cmath>

namespace {

// Eight divisions take nine lines each way, both edges included.
constexpr int kGridDivisions = 8;
constexpr double kIndicatorWidth = 2;
constexpr double kIndicatorAlpha = 0.4;
constexpr double kPointOuterDiameter = 10;
// Two points less than the outer disc, which leaves a black ring one point wide around each point.
constexpr double kPointInnerDiameter = 8;
constexpr double kInactivePointWhite = 0.6;
constexpr double kInactiveCurveWidth = 1;
constexpr double kActiveCurveWidth = 2;

// Euclidean, in single precision, as the hit radii are compared.
float unitDistance(TavPoint a, TavPoint b)
{
    const float dx = float(a.x) - float(b.x), dy = float(a.y) - float(b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// 0 for an empty span.
double fractionOfSpan(double value, double minimum, double maximum)
{
    // Not clamped: with a span of 10 to 190, the value 1 gives -0.05, so a drag past the plot
    // passes locations outside 0 to 1 to the curve.
    return maximum == minimum ? 0 : (value - minimum) / (maximum - minimum);
}

}  // namespace

TLCurveEditorView::TLCurveEditorView(QWidget* parent) : QWidget(parent)
{
    // Key events reach the editor once it was clicked.
    setFocusPolicy(Qt::ClickFocus);
}

// The registered handler captures this, so it must not outlive the view.
TLCurveEditorView::~TLCurveEditorView() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

// ---- Binding ----

void TLCurveEditorView::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* binding = std::get_if<TLObjectSlotBinding>(&configuration);
    // Any other kind of binding leaves the present one untouched.
    if (!binding) return;
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(this);
    // Dropping the earlier registration first keeps a second binding from leaving two handlers
    // behind.
    center->removeObserverNameObject(self, TavPresetItemDidChange, {});
    m_properties = binding->properties;
    m_objectName = binding->objectName;
    center->addObserverSelectorNameObject(self, [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
    update();
}

void TLCurveEditorView::unconfigure()
{
    TavNotificationCenter::defaultCenter()->removeObserverNameObject(TavObjectRef(this), TavPresetItemDidChange, {});
    // With no properties, activeCurve falls back to the view's own curve. Releasing the grabbed
    // point makes the rest of a running drag do nothing, so it cannot move a point of that other
    // curve.
    m_properties.reset();
    m_objectName.clear();
    m_draggedCurvePoint.reset();
    update();
}

void TLCurveEditorView::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    if (change.value(QStringLiteral("change")).toInt() != 1) return;
    const QString key = change.value(QStringLiteral("key")).toString();
    // The sender is not compared, so a points change in an unrelated curve also repaints; that
    // costs a redraw and alters no state.
    if (key == m_objectName || key == TavCurvePresetItem::kPointsKey) update();
}

std::shared_ptr<TavCurveMultiPresetItem> TLCurveEditorView::boundMultiCurve() const
{
    return m_properties ? std::dynamic_pointer_cast<TavCurveMultiPresetItem>(m_properties->objectNamed(m_objectName)) : nullptr;
}

// ---- What is edited ----

void TLCurveEditorView::setCurvePresetItem(const std::shared_ptr<TavCurvePresetItem>& curve)
{
    m_indicatorValue = -1;
    m_curvePresetItem = curve;
    // Written into the caller's item, not a copy, so everyone who shares the curve sees this
    // active colour.
    if (curve) curve->setActiveColor(color::curveAdjustmentLineColor());
    update();
}

void TLCurveEditorView::setActiveCurveIndex(qint32 index)
{
    m_indicatorValue = -1;
    // The index is kept by the multi curve alone; without a bound one it is dropped.
    if (const auto multi = boundMultiCurve()) multi->setActiveCurveIndex(index);
    update();
}

std::shared_ptr<TavCurvePresetItem> TLCurveEditorView::activeCurve()
{
    // A binding takes precedence even when its slot is empty or holds another type: the result is
    // then null, not the view's own curve, and callers have to check for it.
    if (m_properties) {
        const auto multi = boundMultiCurve();
        return multi ? multi->activeCurve() : nullptr;
    }
    // Made on first use, so an unbound view has a curve to edit even after setCurvePresetItem was
    // given null.
    if (!m_curvePresetItem) {
        m_curvePresetItem = TavCurvePresetItem::defaultCurve();
        m_curvePresetItem->setActiveColor(color::curveAdjustmentLineColor());
    }
    return m_curvePresetItem;
}

// ---- Geometry ----

TavPoint TLCurveEditorView::flippedPoint(TavPoint point) const { return flipped::rectInHeight({point, TavSize()}, height()).origin; }

// The margin is the same on all sides, so the rectangle holds whether y counts up or down. With a
// margin of 10, a view 200 points wide has a plot from 10 to 190.
TavRect TLCurveEditorView::plotRect() const { return TavRect(0, 0, width(), height()).insetBy(m_margin, m_margin); }

TavPoint TLCurveEditorView::unitLocationForLocation(TavPoint location) const
{
    const TavRect plot = plotRect();
    return {fractionOfSpan(location.x, plot.minX(), plot.maxX()), fractionOfSpan(location.y, plot.minY(), plot.maxY())};
}

TavPoint TLCurveEditorView::locationForUnitLocation(TavPoint unitLocation) const
{
    // The inverse of unitLocationForLocation on a plot that is not empty: from 10 to 190, the unit
    // value 0.5 gives 100, and 100 gives 0.5 again.
    const TavRect plot = plotRect();
    return {plot.minX() + unitLocation.x * plot.width(), plot.minY() + unitLocation.y * plot.height()};
}

// The flip comes before the unit mapping, mirroring the drawing, which flips last; leaving out
// either one would put clicks and curve upside down to each other.
TavPoint TLCurveEditorView::unitLocationOfEvent(const TavInputEvent& event) const { return unitLocationForLocation(flippedPoint(event.position)); }

float TLCurveEditorView::unitLength(float points) const
{
    // Radii are scaled by the width alone: 9 points on a plot 180 wide are 0.05 on both axes,
    // which is 4.5 points upwards if the plot is 90 high. A plot without width gives 0, so no
    // click comes near enough to the curve to count.
    const float plotWidth = float(plotRect().width());
    return plotWidth > 0 ? points / plotWidth : 0;
}

// ---- Input ----

float TLCurveEditorView::indicatorValueWithEvent(const TavInputEvent& event) const
{
    // A plain mouse event yields -1, which keeps the bar hidden for the whole drag.
    if (event.subtype != TavInputEvent::kTabletPointSubtype) return -1;
    switch (m_curveIndicatorMode) {
    case kPressureIndicator: return TavEvent::pressureForEvent(event);
    case kTiltIndicator: return TavEvent::tiltForEvent(event);
    default: return -1;
    }
}

TavCurvePresetItem::Point TLCurveEditorView::touchedCurvePointWithEvent(const TavInputEvent& event)
{
    const auto curve = activeCurve();
    if (!curve) return nullptr;
    const TavPoint location = unitLocationOfEvent(event);
    auto nearest = curve->nearestPointWithLocation(location);
    // A point exactly at the radius still counts as touched, while the curve test below leaves its
    // own limit out.
    if (!nearest || unitDistance(nearest->cgPoint(), location) > unitLength(kPointHitRadius)) return nullptr;
    return nearest;
}

bool TLCurveEditorView::isTouchingCurveWithEvent(const TavInputEvent& event)
{
    const auto curve = activeCurve();
    if (!curve) return false;
    const TavPoint location = unitLocationOfEvent(event);
    const float radius = unitLength(kCurveHitRadius);
    // Near a point the click belongs to the point, or to nothing.
    if (const auto nearest = curve->nearestPointWithLocation(location); nearest && unitDistance(nearest->cgPoint(), location) < radius)
        return false;
    return float(curve->distanceFromLocation(location)) < radius;
}

void TLCurveEditorView::mouseDown(const TavInputEvent& event)
{
    const auto curve = activeCurve();
    if (!curve) return;
    m_indicatorValue = indicatorValueWithEvent(event);
    // Points are tried before the curve, since a point lies on or near the line and a click there
    // should grab it, not add another.
    if (auto touched = touchedCurvePointWithEvent(event)) {
        // Activation comes first because dragging moves the curve's active point; the stored point
        // only tells that a drag is on. It must also precede the move, which empties touched.
        curve->activatePoint(touched);
        m_draggedCurvePoint = std::move(touched);
        update();
    } else if (isTouchingCurveWithEvent(event)) {
        auto added = curve->addPointAtLocation(unitLocationOfEvent(event));
        // The curve may refuse a new point; nothing is grabbed then, and the drag that follows has
        // no effect.
        if (!added) return;
        curve->activatePoint(added);
        m_draggedCurvePoint = std::move(added);
        update();
    } else {
        // A click on empty ground clears the selection if the curve allows it.
        if (curve->deactivateActivePointIfPossible()) update();
        m_draggedCurvePoint.reset();
    }
}

void TLCurveEditorView::mouseDragged(const TavInputEvent& event)
{
    const auto curve = activeCurve();
    if (!curve || !m_draggedCurvePoint) return;
    curve->moveActivePointToLocation(unitLocationOfEvent(event));
    // Moves only part of the way to the new reading, which steadies the bar: with a factor of
    // 0.25, a value of 0.4 and a reading of 0.8 give 0.5. A press that started without a reading
    // stays at -1.
    if (m_indicatorValue >= 0) m_indicatorValue += (indicatorValueWithEvent(event) - m_indicatorValue) * kIndicatorSmoothing;
    update();
}

void TLCurveEditorView::mouseUp(const TavInputEvent&)
{
    const auto curve = activeCurve();
    if (!curve) return;
    // Ends the move but leaves the point active, so the Delete key can still remove it after the
    // release.
    curve->endMovingActivePoint();
    m_draggedCurvePoint.reset();
    m_indicatorValue = -1;
    update();
}

void TLCurveEditorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    mouseDown(TavInputMapping::shared().eventForMouseEvent(*event));
}

void TLCurveEditorView::mouseMoveEvent(QMouseEvent* event)
{
    // Tests buttons(), the set held down, because Qt reports no single button for a move.
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    mouseDragged(TavInputMapping::shared().eventForMouseEvent(*event));
}

void TLCurveEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    mouseUp(TavInputMapping::shared().eventForMouseEvent(*event));
}

// A pen's events are taken here, so Qt makes no mouse events of them and the indicator sees the
// pen's pressure and tilt.
void TLCurveEditorView::tabletEvent(QTabletEvent* event)
{
    const TavInputEvent mapped = TavInputMapping::shared().eventForTabletEvent(*event);
    switch (event->type()) {
    case QEvent::TabletPress:
        // Qt turns an ignored pen press into a mouse press, so other pen buttons reach
        // mousePressEvent, which hands them to the base class.
        if (event->button() != Qt::LeftButton) return event->ignore();
        // Click focus comes with a mouse press, which an accepted pen press does not produce;
        // without this line the Delete key would not reach the editor after a pen click.
        setFocus(Qt::MouseFocusReason);
        mouseDown(mapped);
        break;
    case QEvent::TabletMove:
        // Hovering moves are accepted too, but change nothing.
        if (event->buttons() & Qt::LeftButton) mouseDragged(mapped);
        break;
    case QEvent::TabletRelease:
        if (event->button() != Qt::LeftButton) return event->ignore();
        mouseUp(mapped);
        break;
    default: return event->ignore();
    }
    event->accept();
}

void TLCurveEditorView::keyPressEvent(QKeyEvent* event)
{
    if (TavInputMapping::keyCodeForKey(event->key()) != TavInputMapping::kKeyDelete) return QWidget::keyPressEvent(event);
    const auto curve = activeCurve();
    // The key counts as handled even when the curve keeps its point, so Delete does not travel on
    // to a parent widget.
    if (curve && curve->deleteActivePointIfPossible()) update();
}

// ---- Drawing ----

void TLCurveEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The order sets the layers: the bar lies under the grid, and both lie under the curves.
    drawIndicator(painter);
    drawGrid(painter);

    // Single mode also works unbound, through activeCurve; the mode below needs a bound multi
    // curve and otherwise shows the grid alone.
    if (m_singleCurveMode) {
        const auto curve = activeCurve();
        if (!curve) return;
        drawCurve(painter, *curve, curve->activeColor(), kActiveCurveWidth);
        drawPoints(painter, *curve);
        return;
    }
    const auto multi = boundMultiCurve();
    if (!multi) return;
    // Inactive curves come first so that the active one covers them, and those that are still the
    // identity are left out.
    for (const auto& curve : multi->inactiveCurves())
        if (!curve->isIdentityCurve()) drawCurve(painter, *curve, curve->inactiveColor(), kInactiveCurveWidth);
    if (const auto active = multi->activeCurve()) {
        drawCurve(painter, *active, active->activeColor(), kActiveCurveWidth);
        drawPoints(painter, *active);
    }
}

void TLCurveEditorView::drawIndicator(QPainter& painter) const
{
    // The idle value would put the bar left of the plot, where nothing of it shows.
    if (m_indicatorValue < 0) return;
    const TavRect plot = plotRect();
    // Half the bar's width is taken off to centre it: on a plot from 10 to 190, the value 0.5
    // gives a bar from 99 to 101.
    const TavRect bar(plot.minX() + m_indicatorValue * plot.width() - 1, plot.minY(), kIndicatorWidth, plot.height());
    const TavColor lineColor = color::curveAdjustmentLineColor();
    painter.fillRect(flipped::rectInHeight(bar, height()).toQRectF(), color::qColor({lineColor.r, lineColor.g, lineColor.b, kIndicatorAlpha}));
}

void TLCurveEditorView::drawGrid(QPainter& painter) const
{
    const TavRect plot = plotRect();
    double xs[kGridDivisions + 1], ys[kGridDivisions + 1];
    for (int i = 0; i <= kGridDivisions; ++i) {
        // Whole positions keep the one point lines sharp at the price of slightly uneven cells: a
        // plot from 10 to 190 has lines at 10, 33, 55, 78 and 100, with steps of 23 and 22 in
        // turn.
        xs[i] = std::round(plot.minX() + plot.width() * i / kGridDivisions);
        ys[i] = std::round(plot.minY() + plot.height() * i / kGridDivisions);
    }
    // Each line covers the point after its position, so the lines meet at the corners.
    const double gridWidth = xs[kGridDivisions] - xs[0] + 1, gridHeight = ys[kGridDivisions] - ys[0] + 1;
    for (int i = 0; i <= kGridDivisions; ++i) {
        painter.fillRect(flipped::rectInHeight({xs[i], ys[0], 1, gridHeight}, height()).toQRectF(), Qt::black);
        painter.fillRect(flipped::rectInHeight({xs[0], ys[i], gridWidth, 1}, height()).toQRectF(), Qt::black);
    }
}

void TLCurveEditorView::drawCurve(QPainter& painter, TavCurvePresetItem& curve, const TavColor& color, double lineWidth) const
{
    const auto& samples = curve.flatSamples();
    // The samples are spread evenly over the width: five of them sit at 0, 0.25, 0.5, 0.75 and 1.
    // At least two are needed, as a single one would divide 0 by 0.
    const double last = double(samples.size() - 1);
    QPolygonF polyline;
    polyline.reserve(qsizetype(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i) polyline << flippedPoint(locationForUnitLocation({double(i) / last, samples[i]})).toQPointF();
    // Save and restore keep the smoothing and the pen from leaking into what is drawn next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color::qColor(color), lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(polyline);
    painter.restore();
}

void TLCurveEditorView::drawPoints(QPainter& painter, const TavCurvePresetItem& curve) const
{
    const auto discs = [&](double diameter, const auto& colorOfPoint) {
        for (const auto& point : curve.points()) {
            // The curve's hidden point gets no disc, though the hit test does not leave it out
            // here.
            if (point == curve.hiddenPoint()) continue;
            const TavPoint location = locationForUnitLocation(point->cgPoint());
            // Only the drawn centre is rounded; hit tests use the exact location, so the two can
            // differ by up to half a point on each axis.
            const TavPoint centre = flippedPoint({std::round(location.x), std::round(location.y)});
            painter.setBrush(colorOfPoint(point));
            painter.drawEllipse(centre.toQPointF(), diameter / 2, diameter / 2);
        }
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // All black discs are drawn before any inner one, so where points overlap no ring cuts into a
    // neighbour's face.
    discs(kPointOuterDiameter, [](const TavCurvePresetItem::Point&) { return QColor(Qt::black); });
    discs(kPointInnerDiameter, [&](const TavCurvePresetItem::Point& point) {
        // The active point is white, the others grey.
        return color::qColor(TavColor::grey(point == curve.activePoint() ? 1.0 : kInactivePointWhite, 1));
    });
    painter.restore();
}
