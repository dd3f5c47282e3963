/*
 * Wraps Qt's base64 coding for text in one piece, text in lines, and lenient decoding.
 */
#include "util/TavDataBase64.h"

namespace zip {

QString base64EncodedString(const QByteArray& data)
{
    if (data.isEmpty()) return {};
    return QString::fromLatin1(data.toBase64(QByteArray::Base64Encoding));
}

QString base64EncodedLines(const QByteArray& data)
{
    constexpr qsizetype kLineLength = 64;
    const QByteArray text = data.toBase64(QByteArray::Base64Encoding);
    QString lines;
    for (qsizetype start = 0; start < text.size(); start += kLineLength) {
        // The break precedes each line but the first, so none trails the text: 49 bytes encode to
        // 68 characters, giving lines of 64 and 4.
        if (start > 0) lines += QStringLiteral("\r\n");
        lines += QString::fromLatin1(text.mid(start, kLineLength));
    }
    return lines;
}

QByteArray dataFromBase64IgnoringUnknownCharacters(const QString& text)
{
    // Qt's default decoding skips characters outside the alphabet.
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64Encoding);
}

}  // namespace zip
