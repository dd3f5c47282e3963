#include "engine/gpu/TavShaderResource.h"

#include "platform/TavException.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <mutex>
#include <string>

namespace {

// The shaders travel at ":/<their folder in the tree>": the shared ones in engine/gpu/shaders,
// each filter's next to its operation. A file is found by its name, wherever it sits.
QString resourcePathOf(const char* fileName)
{
    static const std::map<QString, QString> paths = [] {
        std::map<QString, QString> found;
        QDirIterator files(QStringLiteral(":/engine"), {QStringLiteral("*.glsl")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            found.emplace(QFileInfo(path).fileName(), path);
        }
        return found;
    }();
    const auto path = paths.find(QLatin1String(fileName));
    return path == paths.end() ? QString() : path->second;
}

QString readShaderFile(const char* fileName)
{
    QFile source(resourcePathOf(fileName));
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
