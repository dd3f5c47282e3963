#pragma once
// Whether a path that came from outside (a setting, a file name, a listing) lies inside a folder
// the application writes to, judged on the paths as the file system resolves them: "..", "."
// and symbolic links cannot lead out.

#include <QString>

namespace containedpath {
// The path with every symbolic link of its existing part resolved and the rest cleaned; empty
// for a relative path.
QString resolvedPath(const QString& path);
// True when the path is strictly inside the folder (the folder itself is not inside).
bool isPathInsideFolder(const QString& path, const QString& folder);
// True for one plain path component: not empty, not "." or "..", no '/' and no NUL.
bool isPlainFileName(const QString& name);
// Deletes a file, or a folder with everything in it, never following a symbolic link.
void removeItemWithoutFollowingLinks(const QString& path);
}  // namespace containedpath
