#include "ui/dock/TLTextSegmentImages.h"

#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>

namespace textsegments {

namespace {

constexpr double kLetterSize = 11.5;
constexpr double kIndexSize = 8;

// The document's own margin would pad every side of the picture.
QTextDocument* plainDocument(QTextDocument& document)
{
    document.setDocumentMargin(0);
    return &document;
}

QTextCharFormat formatOf(const QFont& font, const QColor& color)
{
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(color);
    return format;
}

}  // namespace

QImage styleImage(const QString& letter, Style style)
{
    QFont font = TLThemeFont::fontWithNameSize(style == Style::BoldItalic ? QStringLiteral("HelveticaNeue-BoldItalic") : QStringLiteral("HelveticaNeue-Bold"),
                                               kLetterSize);
    font.setUnderline(style == Style::BoldUnderlined);
    QTextDocument document;
    QTextCursor(plainDocument(document)).insertText(letter, formatOf(font, Qt::black));
    const double right = style == Style::BoldUnderlined ? -2 : 0;
    return exif::imageWithAttributedStringMarginTMarginLMarginBMarginR(document, -3, 0, 0, right).bitmap();
}

QImage superscriptImage(bool superscript)
{
    const QColor color = color::qColor(color::tavloraDarkerGrayColor());
    const QFont letter = TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue-Bold"), kLetterSize);
    const QFont index = TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue-Bold"), kIndexSize);
    QTextCharFormat indexFormat = formatOf(index, color);
    // The offset is a share of the index's line height.
    const double offset = superscript ? 6 : -2;
    indexFormat.setBaselineOffset(offset / QFontMetricsF(index).height() * 100);
    QTextDocument document;
    QTextCursor cursor(plainDocument(document));
    cursor.insertText(QStringLiteral("T"), formatOf(letter, color));
    cursor.insertText(QStringLiteral("1"), indexFormat);
    // The raised index makes Qt's line taller above the letter, so the superscript picture keeps
    // its top rows where the letter's own padding alone is cut.
    return exif::imageWithAttributedStringMarginTMarginLMarginBMarginR(document, superscript ? 0 : -2, 0, 0, 0).bitmap();
}

}  // namespace textsegments
