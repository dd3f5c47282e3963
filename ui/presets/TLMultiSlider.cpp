/*
 * Keeps a list of handles and turns their values into positions and back. Values become frames
 * through handleValueToFrame and layoutHandles, and pointer positions become values through
 * locationXToValue; both go through trackRect, so they stay inverse to each other apart from
 * rounding to whole pixels. A press stores either a grabbed handle or a pending add, and the moves
 * and the release act on that state. List order carries meaning: it settles ties in hit testing,
 * and selecting a handle moves it to the end. Handle pictures are painted when a handle is made or
 * recoloured.
 */
#include "ui/presets/TLMultiSlider.h"

#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/presets/TLMultiSliderHandle.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double kCheckerSize = 4;
constexpr QPointF kCheckerPhase(1, 6);
constexpr TavColor kHandleFrameColor = TavColor::grey(0.1, 1);
constexpr TavColor kNewHandleColor(1, 0, 0, 1);

// The checker colour seen through the colour at its alpha.
TavColor blendedChecker(const TavColor& checker, const TavColor& color)
{
    // Mixes channel by channel and returns an opaque colour: checker 1 under colour 0 at alpha
    // 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
    const auto mix = [&](double c, double k) { return k + (c - k) * color.a; };
    return {mix(color.r, checker.r), mix(color.g, checker.g), mix(color.b, checker.b), 1};
}
}  // namespace

TLMultiSlider::TLMultiSlider(QWidget* parent) : QWidget(parent)
{
    // Made before any handle, and in this order, so the picture covers the plain colour and the
    // handles stack above both.
    m_bottomView = new TLBackgroundColorView(this);
    m_backgroundImageView = new TLFirstMouseImageView(this);
    m_backgroundImageView->setScaledContents(true);
    // Lets presses on the track fall through to the slider, whose own mouse handlers do the hit
    // test.
    m_bottomView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backgroundImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutBackground();
}

TLMultiSlider::~TLMultiSlider() = default;

// ---- Layout --------------------------------------------------------------------------------------

void TLMultiSlider::setBackgroundImage(const TavBitmapImage& image)
{
    m_backgroundImageView->setPixmap(QPixmap::fromImage(image.bitmap()));
    layoutBackground();
}

void TLMultiSlider::setBackgroundColor(const QColor& color) { m_bottomView->setBackgroundColor(color); }

void TLMultiSlider::setBackgroundPattern(const QBrush& pattern) { m_bottomView->setBackgroundPattern(pattern); }

QPixmap TLMultiSlider::backgroundPixmap() const { return m_backgroundImageView->pixmap(); }

void TLMultiSlider::setBackgroundHeight(double height)
{
    m_backgroundHeight = height;
    layoutBackground();
}

void TLMultiSlider::setBackgroundOriginY(double y)
{
    m_backgroundOriginY = y;
    layoutBackground();
}

void TLMultiSlider::setHandleOriginY(double y)
{
    m_handleOriginY = y;
    layoutHandles();
}

// The y flip is its own inverse, so bottomLeftRect uses the same call the other way. At height 40,
// a frame with its bottom at 5 and a height of 15 gets the Qt top 20. The result is rounded to
// whole pixels.
QRect TLMultiSlider::widgetRect(const TavRect& frame) const { return flipped::rectInHeight(frame, height()).toQRectF().toRect(); }

TavRect TLMultiSlider::bottomLeftRect(const QRect& rect) const { return flipped::rectInHeight(TavRect::fromQRectF(QRectF(rect)), height()); }

TavRect TLMultiSlider::trackRect() const
{
    return {m_leftRightBackgroundMargin, m_backgroundOriginY, width() - 2 * m_leftRightBackgroundMargin, m_backgroundHeight};
}

void TLMultiSlider::layoutBackground()
{
    const QRect frame = widgetRect(trackRect());
    m_bottomView->setGeometry(frame);
    m_backgroundImageView->setGeometry(frame);
}

void TLMultiSlider::layoutHandles()
{
    for (const HandlePtr& handle : m_handles) handle->setViewFrame(widgetRect(handleValueToFrame(*handle)));
}

void TLMultiSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBackground();
    layoutHandles();
}

// ---- Geometry ------------------------------------------------------------------------------------

TavRect TLMultiSlider::handleValueToFrame(const TLMultiSliderHandle& handle) const
{
    const TavRect track = trackRect();
    const double range = m_maximumValue - m_minimumValue;
    // An empty range would divide by zero; its handles go to the track's left end instead.
    const double t = range == 0 ? 0 : (handle.value() - m_minimumValue) / range;
    const QSize size = handle.view()->size();
    // The value marks the handle's centre, so half the width comes off. On a track from 8 to 208
    // with range 0 to 1, value 0.25 has its centre at 58, and a pin 10 wide starts at 53.
    const double x = std::round(track.minX() + t * (track.maxX() - track.minX()) - size.width() / 2.0);
    return {x, handle.aux() ? m_auxHandleOriginY : m_handleOriginY, double(size.width()), double(size.height())};
}

double TLMultiSlider::locationXToValue(double x) const
{
    const TavRect track = trackRect();
    const double span = track.maxX() - track.minX();
    // Reverses the step in handleValueToFrame: x = 58 on a track from 8 to 208 gives 50 / 200 =
    // 0.25. A track without width yields the minimum value.
    const double t = span == 0 ? 0 : (x - track.minX()) / span;
    return m_minimumValue + (m_maximumValue - m_minimumValue) * t;
}

double TLMultiSlider::handleFrameToValue(const TavRect& frame) const { return locationXToValue(frame.midX()); }

TavRect TLMultiSlider::handleActiveRect(const TLMultiSliderHandle& handle) const
{
    const double centre = bottomLeftRect(handle.viewFrame()).midX();
    return {centre - kHandleBandHalfWidth, 0, 2 * kHandleBandHalfWidth, std::trunc(double(height()))};
}

TLMultiSlider::HandlePtr TLMultiSlider::nearestHandleAtPoint(const TavPoint& point) const
{
    HandlePtr nearest;
    double nearestDistance = 0;
    for (const HandlePtr& handle : m_handles) {
        // isHidden tells whether the handle itself was hidden, so the test also works while the
        // slider or its window is not on screen.
        if (handle->view()->isHidden()) continue;
        const double distance = std::fabs(bottomLeftRect(handle->viewFrame()).midX() - point.x);
        if (!nearest || distance < nearestDistance) {
            nearest = handle;
            nearestDistance = distance;
        }
    }
    return nearest && handleActiveRect(*nearest).containsPoint(point) ? nearest : nullptr;
}

// ---- Handles -------------------------------------------------------------------------------------

TLMultiSlider::HandlePtr TLMultiSlider::addHandle(double value, const TavBitmapImage& normal, const TavBitmapImage& selected, bool aux)
{
    auto handle = std::make_shared<TLMultiSliderHandle>(normal);
    handle->setSelectedImage(selected);
    handle->setAux(aux);
    handle->setValue(value);
    // Copied at this moment: the slider's setters for its range do not pass a later change on to
    // handles already made.
    handle->setMinimumValue(m_minimumValue);
    handle->setMaximumValue(m_maximumValue);
    // Qt hides a widget when its parent changes, so show has to come after setParent.
    handle->view()->setParent(this);
    handle->view()->show();
    m_handles.append(handle);
    layoutHandles();
    return handle;
}

TLMultiSlider::HandlePtr TLMultiSlider::addHandleWithValue(double value, const TavColor& color)
{
    return addHandle(value, colorHandleWithColor(color, TavColor::grey(kShapeWhite, 1)), colorHandleWithColor(color, TavColor::grey(kSelectedShapeWhite, 1)),
                     false);
}

TLMultiSlider::HandlePtr TLMultiSlider::addAuxHandleWithValue(double value)
{
    return addHandle(value, auxColorHandleWithShapeColor(TavColor::grey(kShapeWhite, 1)),
                     auxColorHandleWithShapeColor(TavColor::grey(kSelectedShapeWhite, 1)), true);
}

void TLMultiSlider::setColorInHandle(const TavColor& color, TLMultiSliderHandle& handle)
{
    handle.setImage(colorHandleWithColor(color, TavColor::grey(kShapeWhite, 1)));
    handle.setSelectedImage(colorHandleWithColor(color, TavColor::grey(kSelectedShapeWhite, 1)));
}

void TLMultiSlider::setValueInHandle(double value, TLMultiSliderHandle& handle, bool quiet)
{
    // Comes before the early return, so a handle hidden by hideHandle reappears even when its
    // value has not changed.
    handle.view()->show();
    if (value == handle.value()) return;
    handle.setValue(value);
    layoutHandles();
    if (!quiet && !m_draggedHandle && m_delegate) m_delegate->multiSliderHandleValueChanged(*this, handle);
}

void TLMultiSlider::hideHandle(TLMultiSliderHandle& handle)
{
    handle.view()->hide();
    layoutHandles();
}

void TLMultiSlider::deleteHandle(HandlePtr handle)
{
    m_handles.removeAll(handle);
    handle->view()->setParent(nullptr);
    handle->view()->hide();
    // With the grab dropped, further moves of the same press find no handle and do nothing, and
    // the release adds none either.
    if (m_draggedHandle == handle) m_draggedHandle.reset();
}

void TLMultiSlider::removeAllHandles()
{
    // Walks a copy because deleteHandle takes entries out of m_handles during the loop.
    for (const HandlePtr& handle : QList<HandlePtr>(m_handles)) deleteHandle(handle);
    layoutHandles();
}

void TLMultiSlider::removeAllAuxHandles()
{
    for (const HandlePtr& handle : QList<HandlePtr>(m_handles))
        if (handle->aux()) deleteHandle(handle);
    layoutHandles();
}

TLMultiSlider::HandlePtr TLMultiSlider::selectedHandle() const
{
    for (const HandlePtr& handle : m_handles)
        if (handle->isSelected()) return handle;
    return nullptr;
}

void TLMultiSlider::selectHandle(const HandlePtr& handle)
{
    // Clearing first leaves this handle as the only selected one in the list, which suits
    // selectedHandle, since that returns the first match. The handle must not be null.
    deselectAllHandles();
    handle->setSelected(true);
    m_handles.removeAll(handle);
    m_handles.append(handle);
    handle->view()->raise();
}

void TLMultiSlider::deselectAllHandles()
{
    for (const HandlePtr& handle : m_handles) handle->setSelected(false);
}

// ---- Pictures ------------------------------------------------------------------------------------

TavBitmapImage TLMultiSlider::colorHandleWithColor(const TavColor& color, const TavColor& shapeColor) const
{
    const double scale = exif::screenScale();
    const TavBitmapImage checkers =
        color.a == 1 ? TavBitmapImage()
                     : exif::imageWithCheckersSizeColor1Color2(kCheckerSize, blendedChecker(color::tavloraLightCheckersColor1(), color),
                                                               blendedChecker(color::tavloraLightCheckersColor2(), color), scale);
    const TavBitmapImage pin = exif::imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            QPainterPath shape;
            shape.moveTo(5, 0);
            shape.lineTo(10, 5);
            shape.lineTo(10, 13);
            shape.arcTo(QRectF(6, 11, 4, 4), 0, -90);
            shape.lineTo(2, 15);
            shape.arcTo(QRectF(0, 11, 4, 4), 270, -90);
            shape.lineTo(0, 5);
            shape.closeSubpath();
            painter.fillPath(shape, color::qColor(shapeColor));
            painter.setBrush(color::qColor(kHandleFrameColor));
            painter.drawRoundedRect(QRectF(1, 6, 8, 8), 1.6, 1.6);
            if (checkers.isNull()) {
                painter.setBrush(color::qColor(color));
            } else {
                // The pattern's pixels are device pixels; its cells start at the swatch's corner.
                QBrush pattern(checkers.bitmap());
                // The scale applies before the shift, so the shift stays in points. At scale 2,
                // bitmap pixel (2, 0) goes to (1, 0) and then to (2, 6).
                pattern.setTransform(QTransform::fromTranslate(kCheckerPhase.x(), kCheckerPhase.y()).scale(1 / checkers.scale(), 1 / checkers.scale()));
                painter.setBrush(pattern);
            }
            painter.drawRoundedRect(QRectF(1.5, 6.5, 7, 7), 1.4, 1.4);
        },
        QSizeF(kHandleWidth, kHandleHeight), scale);
    // The flip brings the tip from the top edge to the bottom one. The diamond of the auxiliary
    // handles is symmetric and needs no flip.
    return m_mirrorHandles ? TavBitmapImage(pin.bitmap().mirrored(false, true), pin.scale()) : pin;
}

TavBitmapImage TLMultiSlider::auxColorHandleWithShapeColor(const TavColor& shapeColor) const
{
    return exif::imageWithCGBlockSize(
        [&](QPainter& painter, double, double) {
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath diamond;
            diamond.moveTo(4, 0);
            diamond.lineTo(8, 4);
            diamond.lineTo(4, 8);
            diamond.lineTo(0, 4);
            diamond.closeSubpath();
            painter.fillPath(diamond, color::qColor(shapeColor));
        },
        QSizeF(kAuxHandleSize, kAuxHandleSize));
}

// ---- Pointer -------------------------------------------------------------------------------------

void TLMultiSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const TavPoint location = bottomLeftPoint(event->position());
    const HandlePtr handle = nearestHandleAtPoint(location);
    // Sets one of the two: a grabbed handle, or m_addNewHandle for a press on empty track. Writing
    // both drops what an earlier press left.
    m_draggedHandle = handle;
    m_addNewHandle = !handle;
    if (!handle) return;
    m_draggedHandleStartFrame = bottomLeftRect(handle->viewFrame());
    m_dragStartLocation = location;
    if (m_delegate) m_delegate->multiSliderHandleTouchedDown(*this, *handle);
}

void TLMultiSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Any move with the left button held cancels the pending add, so a drag that starts on empty
    // track creates nothing.
    m_addNewHandle = false;
    // The delegate may drop the handle while it hears of it.
    const HandlePtr handle = m_draggedHandle;
    if (!handle) return;
    TavRect frame = m_draggedHandleStartFrame;
    // Works from the start of the drag, not from the last move, so rounding does not add up and
    // the handle keeps its distance from the pointer. On a track from 8 to 208, a pin at 53
    // pressed at 60 and moved to 80 goes to 73; its centre 78 gives (78 - 8) / 200 = 0.35.
    frame.origin.x += bottomLeftPoint(event->position()).x - m_dragStartLocation.x;
    double value = handleFrameToValue(frame);
    if (value < handle->minimumValue())
        value = handle->minimumValue();
    else if (value > handle->maximumValue())
        value = handle->maximumValue();
    // Pushing on against the end of the range leaves the value equal, so the delegate is not
    // called again.
    if (value != handle->value()) {
        handle->setValue(value);
        if (m_delegate) m_delegate->multiSliderHandleValueChanged(*this, *handle);
    }
    // Runs after the delegate, which may have changed the values of other handles or deleted some.
    layoutHandles();
}

void TLMultiSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (!m_addNewHandle) return;
    // Cleared before the add, so one press gives at most one handle.
    m_addNewHandle = false;
    const HandlePtr handle = addHandleWithValue(locationXToValue(bottomLeftPoint(event->position()).x), kNewHandleColor);
    if (m_delegate) m_delegate->multiSliderHandleAdded(*this, *handle);
}
