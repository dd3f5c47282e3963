#pragma once
// Base64 text of bytes (RFC 4648 alphabet, "=" padding): one line, the form in which pixel bytes
// travel inside JSON files, or broken into lines of 64 characters separated by CR LF, the form of
// bookmarks and images kept as text.

#include <QByteArray>
#include <QString>

namespace zip {
// No text (a null string) for no bytes.
QString base64EncodedString(const QByteArray& data);
// Lines of 64 characters separated by carriage return and line feed; a null string for no bytes.
QString base64EncodedLines(const QByteArray& data);
// The bytes of Base64 text; characters outside the alphabet (line breaks included) are skipped.
QByteArray dataFromBase64IgnoringUnknownCharacters(const QString& text);
}  // namespace zip
