#include "util/TavDataBase64.h"

namespace zip {

QString base64EncodedString(const QByteArray& data)
{
    if (data.isEmpty()) return {};
    return QString::fromLatin1(data.toBase64(QByteArray::Base64Encoding));
}

}  // namespace zip
