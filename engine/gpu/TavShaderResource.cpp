#include "engine/gpu/TavShaderResource.h"

#include "platform/TavException.h"

#include <QFile>

#include <map>
#include <mutex>
#include <string>

namespace {

QString readShaderFile(const char* fileName)
{
    QFile source(QStringLiteral(":/engine/gpu/shaders/") + QLatin1String(fileName));
    if (!source.open(QIODevice::ReadOnly))
        throw TavException("Missing shader", std::string("shader source not in the binary: ") + fileName);
    return QString::fromUtf8(source.readAll());
}

}  // namespace

QString TavShaderResource::text(const char* fileName)
{
    // Every new operation asks for its source, and a graph rebuild makes hundreds of them; the
    // resources never change while the program runs, so each file is read once.
    static std::mutex guard;
    static std::map<std::string, QString, std::less<>> texts;
    const std::scoped_lock lock(guard);
    const std::string_view name(fileName);
    auto found = texts.find(name);
    if (found == texts.end()) found = texts.emplace(std::string(name), readShaderFile(fileName)).first;
    return found->second;
}
