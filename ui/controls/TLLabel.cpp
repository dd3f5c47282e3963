#include "ui/controls/TLLabel.h"

#include "engine/text/TavTextLayout.h"
#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLThemeDrawing.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDisabledLabelOpacity = 0.3;
// Wide enough that an attributed caption never wraps.
constexpr double kUnwrappedWidth = 9999;
// Below this share of its size a shrunk caption would no longer be legible; it is cut instead.
constexpr double kSmallestFitScale = 0.6;
}  // namespace

TLLabel::TLLabel(QWidget* parent, TLControlSize size) : QWidget(parent), m_controlSize(size)
{
    // Nothing to edit and no background of its own: the caption shows through to its box.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setLineBreakMode(m_lineBreakMode);
}

void TLLabel::setStringValue(const QString& text)
{
    m_stringValue = text;
    // The size hint follows the text: a layout gives the label the width of its new text, and a
    // box widens it.
    updateGeometry();
    TLControlBox::partContentChanged(this);
    update();
}

void TLLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TLLabel::setLineBreakMode(LineBreakMode mode)
{
    m_lineBreakMode = mode;
    // A one-line caption is never squeezed below its text by a layout; a wrapping one may be.
    setSizePolicy(mode == LineBreakMode::Clipping ? QSizePolicy::Minimum : QSizePolicy::Preferred, QSizePolicy::Preferred);
    update();
}

void TLLabel::setControlSize(TLControlSize size)
{
    m_controlSize = size;
    update();
}

void TLLabel::setBold(bool bold)
{
    m_bold = bold;
    update();
}

void TLLabel::setAttrString(const std::optional<TavAttributedString>& string)
{
    m_attrString = string;
    update();
}

void TLLabel::setShrinksToFit(bool flag)
{
    m_shrinksToFit = flag;
    update();
}

QFont TLLabel::textFont() const
{
    QFont font = attributedTitleWithColor({}).font;
    if (!m_shrinksToFit || m_lineBreakMode != LineBreakMode::Clipping) return font;
    const double advance = QFontMetricsF(font).horizontalAdvance(m_stringValue);
    const double available = drawingRectForBounds(QRectF(rect())).width();
    if (advance <= available) return font;
    // Hinted advances do not scale exactly with the size: after the proportional guess the size
    // is lowered a quarter point at a time until the text fits.
    const double smallest = font.pointSizeF() * kSmallestFitScale;
    double size = font.pointSizeF() * available / advance;
    font.setPointSizeF(std::max(size, smallest));
    while (size > smallest && QFontMetricsF(font).horizontalAdvance(m_stringValue) > available) {
        size -= 0.25;
        font.setPointSizeF(std::max(size, smallest));
    }
    return font;
}

QRectF TLLabel::drawingRectForBounds(const QRectF& bounds) const
{
    if (!m_bold) return bounds;
    const bool small = m_controlSize == TLControlSize::Small;
    const double height = small ? 16 : 18;
    return {bounds.x(), (bounds.height() - height) / 2 - (small ? 3 : 2), bounds.width(), height};
}

TLTextAttributes TLLabel::attributedTitleWithColor(const QColor& color) const
{
    const double size = m_controlSize == TLControlSize::Small ? 11 : 13;
    const QString name = m_bold ? QStringLiteral("HelveticaNeue-Bold") : QStringLiteral("HelveticaNeue");
    return {TLThemeFont::fontWithNameSize(name, size), color, m_alignment, -1};
}

QRectF TLLabel::attributedStringRectForBounds(const QRectF& bounds) const
{
    QRectF rect = drawingRectForBounds(bounds);
    if (m_lineBreakMode == LineBreakMode::Clipping) rect.setWidth(kUnwrappedWidth);
    return rect;
}

QSize TLLabel::sizeHint() const
{
    const QFontMetricsF metrics(attributedTitleWithColor({}).font);
    return {int(std::ceil(metrics.horizontalAdvance(m_stringValue))) + 4, m_controlSize == TLControlSize::Small ? 16 : 18};
}

void TLLabel::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    if (m_attrString) {
        const QRectF rect = attributedStringRectForBounds(bounds);
        painter.setClipRect(bounds);
        painter.translate(rect.topLeft());
        TavTextLayout(*m_attrString, rect.width(), nullptr).draw(painter);
        return;
    }
    const QColor color = themedrawing::themeColor(color::tavloraLightGrayColor(), isEnabled() ? 1 : kDisabledLabelOpacity);
    const TLTextAttributes attributes = attributedTitleWithColor(color);
    const QRectF rect = drawingRectForBounds(bounds).translated(0, -attributes.baselineOffset);
    painter.setFont(textFont());
    painter.setPen(attributes.color);
    const int wrapping = m_lineBreakMode == LineBreakMode::WordWrapping ? Qt::TextWordWrap : Qt::TextSingleLine;
    painter.drawText(rect, int(attributes.alignment | Qt::AlignTop) | wrapping, m_stringValue);
}
