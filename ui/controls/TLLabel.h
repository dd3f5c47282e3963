#pragma once
// A caption: text that cannot be edited, drawn in the theme's light grey (at 30 % when disabled),
// optionally bold, or an attributed string drawn with its own attributes instead of the text.

#include "engine/text/TavAttributedString.h"
#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLTextAttributes.h"

#include <QWidget>

#include <optional>

class TLLabel : public QWidget {
public:
    // Clipping keeps a caption on one line; word wrapping breaks it at the label's width.
    enum class LineBreakMode { Clipping, WordWrapping };

    explicit TLLabel(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    LineBreakMode lineBreakMode() const { return m_lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    TLControlSize controlSize() const { return m_controlSize; }
    void setControlSize(TLControlSize size);

    bool isBold() const { return m_bold; }
    void setBold(bool bold);
    const std::optional<TavAttributedString>& attrString() const { return m_attrString; }
    void setAttrString(const std::optional<TavAttributedString>& string);
    // A caption of a fixed width draws a text too long for it in a smaller font rather than cut.
    bool shrinksToFit() const { return m_shrinksToFit; }
    void setShrinksToFit(bool flag);
    // The font the plain text is drawn in at the label's width now.
    QFont textFont() const;
    // Kept for the box that owns the label; the label's drawing does not consult it.
    bool drawBg() const { return m_drawBg; }
    void setDrawBg(bool flag) { m_drawBg = flag; }

    // The bounds for a plain label; a bold one gets a fixed height, lifted from the centre.
    virtual QRectF drawingRectForBounds(const QRectF& bounds) const;
    virtual TLTextAttributes attributedTitleWithColor(const QColor& color) const;
    // Where the attributed string is laid out: the drawing rectangle, 9999 wide when clipping so
    // that the string never wraps.
    QRectF attributedStringRectForBounds(const QRectF& bounds) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_stringValue;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    LineBreakMode m_lineBreakMode = LineBreakMode::Clipping;
    TLControlSize m_controlSize;
    bool m_bold = false;
    std::optional<TavAttributedString> m_attrString;
    bool m_drawBg = false;
    bool m_shrinksToFit = false;
};
