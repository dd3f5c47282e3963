#pragma once
// Standard Base64 text of bytes (RFC 4648 alphabet, "=" padding, no line breaks), the form in
// which pixel bytes travel inside JSON files.

#include <QByteArray>
#include <QString>

namespace zip {
// No text (a null string) for no bytes.
QString base64EncodedString(const QByteArray& data);
}  // namespace zip
