/*
 * Keeps a check box and its bound property in step in both directions. configureFromProperty
 * stores the property, shows it and starts observing value changes; from then on a change made
 * elsewhere arrives in propertyValueChanged, while a click goes through buttonAction to the
 * property's set. Both paths end in showStateOfProperty, so the property, not the widget, decides
 * what is drawn. Subclasses can change how a value maps to a state and how it is written through
 * the virtual methods.
 */
#include "ui/controls/TLCheckBox.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLThemeDrawing.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// The tick sits a little right of and below the square's centre.
constexpr QPointF kCheckImageShift{2, 1};
}  // namespace

TLCheckBox::TLCheckBox(QWidget* parent, TLControlSize size)
    : QAbstractButton(parent),
      m_controlSize(size),
      m_checkImage(themedrawing::tintedImage(TavResources::imageNamed(QStringLiteral("Checkbox")), color::tavloraDarkerGrayColor()))
{
    // Being checkable, the box has already flipped when clicked is emitted, so buttonAction reads
    // the new state from isChecked().
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { buttonAction(); });
}

// The observer's handler holds a bare pointer to this box, so it must be removed before the box
// goes.
TLCheckBox::~TLCheckBox() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

QSize TLCheckBox::sizeHint() const { return {22, 22}; }

void TLCheckBox::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // Another kind of configuration, or a null property, leaves the earlier binding in place.
    if (!property || !*property) return;
    m_property = *property;
    showStateOfProperty();
    setToolTip(TavModifierFlags::displayText(m_property->toolTipName()));
    // A registration of the same target and name replaces the earlier one.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
}

// Only 1 counts as on: a value of 2 shows an empty box, and a click on it then writes 1.
bool TLCheckBox::stateFromProperty(const TavProperty& property) const { return int(property.value()) == 1; }

int TLCheckBox::valueFromStateProperty(bool on, const TavProperty& property) const
{
    (void)property;
    return on ? 1 : 0;
}

void TLCheckBox::writeValue(int value, TavProperties& set, const QString& key) { set.setBoolForKey(value != 0, key); }

void TLCheckBox::showStateOfProperty()
{
    // setChecked doesn't emit clicked, so showing a state doesn't write it back.
    setChecked(stateFromProperty(*m_property));
    update();
}

void TLCheckBox::buttonAction()
{
    if (!m_property) return;
    const auto set = m_property->properties();
    if (!set) return;
    writeValue(valueFromStateProperty(isChecked(), *m_property), *set, m_property->propertiesKey());
    // A write that changed nothing posts nothing: the box shows what the property kept.
    showStateOfProperty();
    if (const auto controller = TavDocumentControllerInterface::sharedDocumentController())
        if (const auto canvas = controller->activeCanvas()) canvas->updateCanvasContent();
}

void TLCheckBox::propertyValueChanged(const TavNotification& notification)
{
    // The registration names no object, so a change of another property has to be sorted out here.
    if (m_property && notification.object<TavProperty>() == m_property) showStateOfProperty();
}

QRectF TLCheckBox::drawingRectForBounds(const QRectF& bounds) const
{
    // The square sits one above the middle: a small box 18 high gets a 14-point square at y 1.
    const double side = m_controlSize == TLControlSize::Small ? 14 : 16;
    return {bounds.x() + 3, (bounds.height() - side) / 2 - 1, side, side};
}

QRectF TLCheckBox::drawingImageForBounds(const QRectF& square) const
{
    const QSizeF image = m_checkImage.size();
    const QRectF centred((square.x() + square.width() - image.width()) / 2, (square.y() + square.height() - image.height()) / 2,
                         image.width(), image.height());
    return themedrawing::integralRect(centred).translated(kCheckImageShift);
}

void TLCheckBox::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) update();
}

void TLCheckBox::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : themedrawing::kDisabledOpacity);
    const QRectF square = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    const QColor light = themedrawing::themeColor(color::tavloraLightGrayColor());
    if (isChecked()) {
        themedrawing::fillRoundedRect(painter, square, themedrawing::kFaceRadius, light);
        painter.drawImage(drawingImageForBounds(square), m_checkImage);
        return;
    }
    QPainterPath outline;
    // The 1-wide pen is centred on its path; the half-point inset keeps the stroke inside the
    // square, so a square from 3 to 17 is outlined along 3.5 to 16.5.
    outline.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), themedrawing::kFaceRadius, themedrawing::kFaceRadius);
    painter.strokePath(outline, QPen(light, 1));
}
