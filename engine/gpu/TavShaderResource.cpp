#include "engine/gpu/TavShaderResource.h"

#include "platform/TavException.h"

#include <QFile>

QString TavShaderResource::text(const char* fileName)
{
    QFile source(QStringLiteral(":/engine/gpu/shaders/") + QLatin1String(fileName));
    if (!source.open(QIODevice::ReadOnly))
        throw TavException("Missing shader", std::string("shader source not in the binary: ") + fileName);
    return QString::fromUtf8(source.readAll());
}
