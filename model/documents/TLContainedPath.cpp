/*
 * Compares the resolved paths as text with a slash after the folder, so "/docs2/a" is not taken to
 * be inside "/docs".
 */
#include "model/documents/TLContainedPath.h"

#include "util/TavURLAdditions.h"

#include <QDir>

namespace containedpath {

bool isPathInsideFolder(const QString& path, const QString& folder)
{
    if (!QDir::isAbsolutePath(path) || !QDir::isAbsolutePath(folder)) return false;
    const QString item = urlexport::standardisedPath(path), container = urlexport::standardisedPath(folder);
    const QString prefix = container.endsWith(QLatin1Char('/')) ? container : container + QLatin1Char('/');
    // For the folder "/" the path "/" equals the prefix; the length test rejects it.
    return item.startsWith(prefix) && item.size() > prefix.size();
}

}  // namespace containedpath
