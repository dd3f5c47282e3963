/*
 * Draws the button's looks itself and tells the delegate while it is held. Setters store flags; at
 * each paint lookForPressed turns them into a face and a title colour, and the face from
 * drawingRectForBounds places both picture and title. The press is reported from the mouse event,
 * but the release from paintEvent, the first time the button is drawn unpressed, whichever way the
 * press ended.
 */
#include "ui/controls/TLButton.h"

#include "ui/controls/TLThemeDrawing.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TLButton::TLButton(QWidget* parent, TLControlSize size) : QAbstractButton(parent), m_controlSize(size) { setFocusPolicy(Qt::NoFocus); }

// Repaints synchronously when visible, so clearing the selection can call the delegate's
// mouseLeftButtonUp before this returns.
void TLButton::setSelected(bool flag)
{
    m_selected = flag;
    repaint();
}

void TLButton::setBezelStyle(BezelStyle style)
{
    m_bezelStyle = style;
    update();
}

void TLButton::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QSize TLButton::sizeHint() const
{
    const QFontMetricsF metrics(attributedTitleWithColor({}).font);
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 24, m_controlSize == TLControlSize::Small ? 22 : 28};
}

TLButton::Look TLButton::lookForPressed(bool pressed) const
{
    using namespace color;
    if (m_important && !m_gray) {
        if (pressed) return {tavloraDarkOrangeColor(), tavloraLightGrayColor()};
        if (isEnabled()) return {tavloraOrangeColor(), TavColor::white()};
        return {tavloraDarkOrangeColor(), tavloraLightGrayColor()};
    }
    // Important wins over dark: a button with important, grey and dark all set falls through to
    // the plain look below.
    if (!m_important && m_dark) {
        if (pressed) return {TavColor::grey(0.7, 1), tavloraDarkerGrayColor()};
        return {TavColor::grey(0.2, 1), tavloraLightGrayColor()};
    }
    // The grey important look and the plain look.
    if (pressed) return {tavloraLightGrayColor(), tavloraDarkerGrayColor()};
    return {tavloraDarkGrayColor(), tavloraLightGrayColor()};
}

// Expects bounds that start at y 0, as rect() does. The rounded face is 16 or 22 high whatever the
// bounds: a regular button of 100 by 28 gets a face at (6, 1), 88 by 22.
QRectF TLButton::drawingRectForBounds(const QRectF& bounds) const
{
    if (m_bezelStyle != BezelStyle::Rounded) return bounds;
    if (m_controlSize == TLControlSize::Small) return {bounds.x() + 5, (bounds.height() - 16) / 2 - 1, bounds.width() - 10, 16};
    return {bounds.x() + 6, (bounds.height() - 22) / 2 - 2, bounds.width() - 12, 22};
}

QRectF TLButton::titleRectForBounds(const QRectF& bounds) const
{
    const double lift = m_controlSize == TLControlSize::Small && !m_important ? 1 : 2;
    return themedrawing::centredTitleRect(bounds, text(), attributedTitleWithColor({}).font, lift);
}

QRectF TLButton::imageRectForBounds(const QRectF& bounds) const
{
    const QSizeF size = m_image.size();
    return {bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2, size.width(), size.height()};
}

TLTextAttributes TLButton::attributedTitleWithColor(const QColor& color) const
{
    // The small size wins over the grey important look: 11 points, against 12 for a regular grey
    // important title and 13 otherwise.
    double size = 13;
    if (m_controlSize == TLControlSize::Small)
        size = 11;
    else if (m_important && m_gray)
        size = 12;
    const QString name = m_important ? QStringLiteral("HelveticaNeue-Medium") : QStringLiteral("HelveticaNeue");
    return {TLThemeFont::fontWithNameSize(name, size), color, Qt::AlignHCenter, 0};
}

void TLButton::paintEvent(QPaintEvent* event)
{
    (void)event;
    const bool pressed = isPressedLook();
    if (!pressed && m_pressReported) {
        // Cleared before the call, so that a paint caused by the delegate doesn't report the same
        // release twice.
        m_pressReported = false;
        if (m_delegate) m_delegate->mouseLeftButtonUp(this);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = lookForPressed(pressed);
    const double opacity = isEnabled() ? 1 : themedrawing::kDisabledOpacity;
    const QRectF face = themedrawing::integralRect(drawingRectForBounds(QRectF(rect())));
    themedrawing::fillRoundedRect(painter, face, themedrawing::kFaceRadius, themedrawing::themeColor(look.background));
    if (!m_image.isNull()) {
        const QRectF imageRect = imageRectForBounds(face);
        if (pressed)
            painter.drawImage(imageRect, themedrawing::tintedImage(m_image, look.title));
        else
            themedrawing::drawImageAt(painter, imageRect.topLeft(), m_image, opacity);
    }
    themedrawing::drawTitle(painter, titleRectForBounds(face), text(), attributedTitleWithColor(themedrawing::themeColor(look.title, opacity)));
}

void TLButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_delegate) m_delegate->mouseLeftButtonDown(this);
        // Raised only after the delegate returns and before the base class sets the button down: a
        // paint inside the delegate's call could still find it unpressed and report a release too
        // early.
        m_pressReported = true;
    }
    QAbstractButton::mousePressEvent(event);
}
