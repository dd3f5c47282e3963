/*
 * Compares locations as the file system resolves them, not as they are spelled. resolvedPath does
 * the work for isPathInsideFolder, and its empty result, for a path that cannot be resolved,
 * counts as outside.
 */
#include "app/documents/TLContainedPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace containedpath {

QString resolvedPath(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) return {};
    // Resolve the longest existing ancestor, then add what does not exist yet.
    QString existing = QDir::cleanPath(path);
    QString rest;
    // With "/a/link" pointing to "/b", the path "/a/link/new/x" leaves "new/x" in rest and
    // resolves to "/b/new/x".
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const QFileInfo info(existing);
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = info.absolutePath();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty()) return {};
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + QLatin1Char('/') + rest);
}

bool isPathInsideFolder(const QString& path, const QString& folder)
{
    const QString item = resolvedPath(path), container = resolvedPath(folder);
    if (item.isEmpty() || container.isEmpty()) return false;
    // Without the closing slash, "/docs2/a" would pass as inside "/docs".
    const QString prefix = container.endsWith(QLatin1Char('/')) ? container : container + QLatin1Char('/');
    return item.startsWith(prefix) && item.size() > prefix.size();
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

void removeItemWithoutFollowingLinks(const QString& path)
{
    const QFileInfo info(path);
    // isDir follows links, so a link to a folder needs the second test. It is then removed as a
    // file, and its target stays.
    if (info.isDir() && !info.isSymLink()) QDir(path).removeRecursively();
    else QFile::remove(path);
}

}  // namespace containedpath
