#pragma once
// Shared pieces of the curve editor and curve box tests: an owner whose set holds a multi-curve
// object in the slot "curves", rendering over a mid grey (the editor's grid is black), and the
// mouse and pen events the editor receives.

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/values/TavCurveMultiPresetItem.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QWidget>

#include <memory>

namespace curvetest {

inline const QString kCurvesSlot = QStringLiteral("curves");

struct CurvesOwner : TavPropertiesDelegate {
    std::shared_ptr<TavCurveMultiPresetItem> curves = TavCurveMultiPresetItem::defaultCurveMRGBA();
    std::shared_ptr<TavProperties> set = TavProperties::properties();

    CurvesOwner()
    {
        registerObjectAccessors(
            kCurvesSlot, [this] { return curves; },
            [this](const std::shared_ptr<TavPropertyObject>& o) { curves = std::dynamic_pointer_cast<TavCurveMultiPresetItem>(o); });
        set->addObjectNamedNilAllowed(kCurvesSlot, true);
    }
    void propertyChanged(const QString&) override {}
};

inline std::shared_ptr<CurvesOwner> makeCurvesOwner()
{
    auto owner = std::make_shared<CurvesOwner>();
    owner->set->setDelegate(owner);
    return owner;
}

inline const QColor kGround(128, 128, 128);

// The widget and its children drawn over the mid grey at scale 1.
inline QImage renderOverGrey(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(kGround);
    QPainter painter(&image);
    widget.render(&painter, {}, {}, QWidget::DrawChildren);
    return image;
}

// A left-button mouse event at a position of the widget, delivered as Qt delivers it.
inline void sendMouse(QWidget& widget, QEvent::Type type, QPointF position)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A pen tip's event of the pressure and the tilt (degrees per axis).
inline void sendPen(QWidget& widget, QEvent::Type type, QPointF position, double pressure, float xTilt = 0, float yTilt = 0)
{
    static const QPointingDevice pen(QStringLiteral("curve test pen"), 71, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                     QInputDevice::Capability::Position | QInputDevice::Capability::Pressure |
                                         QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt,
                                     1, 3);
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, &pen, position, widget.mapToGlobal(position), pressure, xTilt, yTilt, 0, 0, 0, Qt::NoModifier, button, buttons);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace curvetest
