/*
 * Reads the paragraph style and font at the start of a layout's string and turns a line-height
 * multiple between 0 and 1 into extra space above glyph 0; the object has no state of its own, so
 * one const instance can be shared.
 */
#include "engine/text/TavLayoutManagerDelegate.h"

#include "engine/text/TavAttributedString.h"
#include "engine/text/TavTextLayout.h"

#include <cmath>

const TavLayoutManagerDelegate& TavLayoutManagerDelegate::sharedInstance()
{
    static const TavLayoutManagerDelegate shared;
    return shared;
}

double TavLayoutManagerDelegate::spacingBeforeFirstLine(float lineHeightMultiple, double defaultLineHeight)
{
    if (lineHeightMultiple == 0 || lineHeightMultiple >= 1) return 0;
    // A multiple of 0.75 on a default height of 20 gives round(0.25 × 20) = 5.
    return std::round((1.0 - double(lineHeightMultiple)) * defaultLineHeight);
}

double TavLayoutManagerDelegate::layoutManagerParagraphSpacingBeforeGlyphAtIndexWithProposedLineFragmentRect(
    const TavTextLayout& layout, qint64 glyphIndex, const TavRect&) const
{
    const TavAttributedString& storage = layout.textStorage();
    if (glyphIndex != 0 || storage.length() == 0) return 0;
    const QVariantMap attributes = storage.attributesAtIndex(0);
    const QVariant style = attributes.value(TavAttributedString::paragraphStyleAttributeName);
    // A missing style leaves an invalid variant, whose type does not match either, so such text
    // gets no extra space.
    if (style.metaType() != QMetaType::fromType<TavParagraphStyle>()) return 0;
    const float multiple = style.value<TavParagraphStyle>().lineHeightMultiple;
    // Measuring the font costs more than the whole rule; most texts need no spacing.
    if (multiple == 0 || multiple >= 1) return 0;
    const QVariant font = attributes.value(TavAttributedString::fontAttributeName);
    const TavFont firstFont = font.metaType() == QMetaType::fromType<TavFont>() ? font.value<TavFont>() : TavFont::defaultFont();
    return spacingBeforeFirstLine(multiple, TavTextLayout::defaultLineHeightForFont(firstFont));
}
