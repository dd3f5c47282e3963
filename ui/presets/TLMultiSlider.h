#pragma once
// A horizontal control with any number of handles on one value range: the stops of a gradient,
// with small midpoint (auxiliary) handles between them. It draws an owner's picture as the track
// under the handles, lets the user drag a handle within its own range, adds a handle where a press
// and release land on empty track, and tells its delegate. Selection, deletion and the meaning of
// the values are the owner's: the slider never selects or removes a handle by itself. It takes no
// keys.
//
// Geometry is counted the bottom-left way (y upwards: the track's and the handles' origins are
// their bottom edges); widget points are Qt's and are converted here. A press within 20 points
// either side of a shown handle's centre, at any height, takes the nearest handle (ties to the one
// earlier in the list; the band holds its left edge, not its right). The last handle in the list
// is drawn in front. Main thread only.

#include "platform/TavColor.h"
#include "platform/TavGeometry.h"
#include "util/TavBitmapImage.h"

#include <QBrush>
#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

class TLBackgroundColorView;
class TLFirstMouseImageView;
class TLMultiSlider;
class TLMultiSliderHandle;

class TavMultiSliderDelegate {
public:
    virtual ~TavMultiSliderDelegate() = default;
    virtual void multiSliderHandleTouchedDown(TLMultiSlider& slider, TLMultiSliderHandle& handle) = 0;
    virtual void multiSliderHandleValueChanged(TLMultiSlider& slider, TLMultiSliderHandle& handle) = 0;
    virtual void multiSliderHandleAdded(TLMultiSlider& slider, TLMultiSliderHandle& handle) = 0;
};

class TLMultiSlider : public QWidget {
public:
    using HandlePtr = std::shared_ptr<TLMultiSliderHandle>;
    static constexpr double kHandleBandHalfWidth = 20;
    static constexpr double kHandleWidth = 10;
    static constexpr double kHandleHeight = 15;
    static constexpr double kAuxHandleSize = 8;
    static constexpr double kShapeWhite = 0.65;
    static constexpr double kSelectedShapeWhite = 1.0;

    explicit TLMultiSlider(QWidget* parent = nullptr);
    ~TLMultiSlider() override;

    // ---- Track and layout inputs ----------------------------------------------------------------
    void setBackgroundImage(const TavBitmapImage& image);
    void setBackgroundColor(const QColor& color);
    // A pattern (the checkerboard under an opacity bar) in place of the colour.
    void setBackgroundPattern(const QBrush& pattern);
    // The track's picture as shown now.
    QPixmap backgroundPixmap() const;
    double backgroundHeight() const { return m_backgroundHeight; }
    void setBackgroundHeight(double height);
    double backgroundOriginY() const { return m_backgroundOriginY; }
    void setBackgroundOriginY(double y);
    double handleOriginY() const { return m_handleOriginY; }
    void setHandleOriginY(double y);
    // These store only; mirroring applies to handle pictures made afterwards.
    double auxHandleOriginY() const { return m_auxHandleOriginY; }
    void setAuxHandleOriginY(double y) { m_auxHandleOriginY = y; }
    bool mirrorHandles() const { return m_mirrorHandles; }
    void setMirrorHandles(bool mirror) { m_mirrorHandles = mirror; }
    double minimumValue() const { return m_minimumValue; }
    void setMinimumValue(double value) { m_minimumValue = value; }
    double maximumValue() const { return m_maximumValue; }
    void setMaximumValue(double value) { m_maximumValue = value; }
    double leftRightBackgroundMargin() const { return m_leftRightBackgroundMargin; }
    void setLeftRightBackgroundMargin(double margin) { m_leftRightBackgroundMargin = margin; }
    void layoutBackground();
    void layoutHandles();

    // ---- Handles ---------------------------------------------------------------------------------
    const QList<HandlePtr>& handles() const { return m_handles; }
    // A normal handle of the colour at the value, with the slider's range as its own.
    HandlePtr addHandleWithValue(double value, const TavColor& color);
    HandlePtr addAuxHandleWithValue(double value);
    void setColorInHandle(const TavColor& color, TLMultiSliderHandle& handle);
    // Shows the handle; a new value is stored and laid out, and told to the delegate unless quiet
    // or while a handle is grabbed.
    void setValueInHandle(double value, TLMultiSliderHandle& handle, bool quiet);
    // A hidden handle cannot be hit until setValueInHandle shows it.
    void hideHandle(TLMultiSliderHandle& handle);
    // Takes its own reference: the caller may pass an element of handles().
    void deleteHandle(HandlePtr handle);
    void removeAllHandles();
    void removeAllAuxHandles();
    HandlePtr selectedHandle() const;
    // Deselects the others and brings the handle to the end of the list and the front.
    void selectHandle(const HandlePtr& handle);
    void deselectAllHandles();
    const HandlePtr& draggedHandle() const { return m_draggedHandle; }

    // ---- Geometry (bottom-left points) ----------------------------------------------------------
    TavRect trackRect() const;
    // The shown handle nearest in x, when its band holds the point; else none.
    HandlePtr nearestHandleAtPoint(const TavPoint& point) const;
    // Not clamped: a point in the margin lies outside the range.
    double locationXToValue(double x) const;
    TavRect handleValueToFrame(const TLMultiSliderHandle& handle) const;
    double handleFrameToValue(const TavRect& frame) const;
    TavRect handleActiveRect(const TLMultiSliderHandle& handle) const;

    // ---- Pictures --------------------------------------------------------------------------------
    // A 10 x 15 pin pointing up (down when mirrored) in the shape colour holding a swatch of the
    // colour; a colour not fully opaque shows over a blended checkerboard.
    TavBitmapImage colorHandleWithColor(const TavColor& color, const TavColor& shapeColor) const;
    // An 8 x 8 diamond in the shape colour.
    TavBitmapImage auxColorHandleWithShapeColor(const TavColor& shapeColor) const;

    TavMultiSliderDelegate* delegate() const { return m_delegate; }
    void setDelegate(TavMultiSliderDelegate* delegate) { m_delegate = delegate; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    HandlePtr addHandle(double value, const TavBitmapImage& normal, const TavBitmapImage& selected, bool aux);
    TavPoint bottomLeftPoint(const QPointF& widgetPoint) const { return {widgetPoint.x(), height() - widgetPoint.y()}; }
    // A bottom-left frame as Qt places it.
    QRect widgetRect(const TavRect& frame) const;
    TavRect bottomLeftRect(const QRect& widgetRect) const;

    QList<HandlePtr> m_handles;
    TLFirstMouseImageView* m_backgroundImageView = nullptr;
    TLBackgroundColorView* m_bottomView = nullptr;
    HandlePtr m_draggedHandle;
    TavPoint m_dragStartLocation;
    TavRect m_draggedHandleStartFrame;
    bool m_addNewHandle = false;
    bool m_mirrorHandles = false;
    double m_minimumValue = 0;
    double m_maximumValue = 1;
    double m_leftRightBackgroundMargin = 8;
    double m_backgroundOriginY = 0;
    double m_backgroundHeight = 0;
    double m_handleOriginY = 0;
    double m_auxHandleOriginY = 0;
    TavMultiSliderDelegate* m_delegate = nullptr;
};
