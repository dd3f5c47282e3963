/*
 * Shows a property's value as a dashed vertical line placed along the control's width. Configuring
 * stores the property, registers for value changes and builds the line view. From then on value
 * notifications and resizes both end in the same positioning step, which does nothing until a
 * property and a line exist.
 */
#include "ui/controls/TLVerticalLineControl.h"

#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLTransparentBackgroundColorView.h"
#include "util/TavImageAdditions.h"

namespace {

// Alternating 2-point runs of opaque white and nothing, top to bottom.
QBrush dashPattern()
{
    const TavBitmapImage stripe = exif::imageWithStripeSizeColor1Color2(2, TavColor::grey(1, 1), TavColor::grey(0, 0));
    QImage texture = stripe.bitmap();
    // Makes the brush tile in points, so the dashes keep their length on dense displays.
    texture.setDevicePixelRatio(stripe.scale());
    return QBrush(texture);
}

}  // namespace

TLVerticalLineControl::TLVerticalLineControl(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The registered callback captures this, so the registration must not outlive the object.
TLVerticalLineControl::~TLVerticalLineControl() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLVerticalLineControl::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // Any other kind of configuration, or a null property, leaves an earlier property and line in
    // place.
    if (!property || !*property) return;
    m_property = *property;
    // Registering the same target and name again replaces the earlier registration.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);

    delete m_lineView;
    m_lineView = new TLTransparentBackgroundColorView(this);
    m_lineView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lineView->setBackgroundColor(dashPattern());
    m_lineView->setGeometry(0, 0, 1, height());
    m_lineView->show();
    updateLinePosition();
}

void TLVerticalLineControl::updateLinePosition()
{
    if (!m_property || !m_lineView) return;
    // A range without extent has no place for the line: it stays at the start.
    const float maximum = m_property->maximumValue();
    const float fraction = maximum > 0 ? m_property->value() / maximum : 0;
    // The line is 1 wide, so its last position is width - 1: value 25 of 100 in width 201 gives x
    // 50.
    const float x = fraction * float(width() - 1);
    m_lineView->move(qRound(x), m_lineView->y());
}

void TLVerticalLineControl::resizeEvent(QResizeEvent*)
{
    if (!m_lineView) return;
    m_lineView->resize(m_lineView->width(), height());
    updateLinePosition();
}

void TLVerticalLineControl::propertyValueChanged(const TavNotification& notification)
{
    // The registration names no object, so changes of other properties arrive here too.
    if (m_property && notification.object<TavProperty>() == m_property) updateLinePosition();
}
