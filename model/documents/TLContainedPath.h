#pragma once
// Whether a path that came from outside (a setting, a file name, a listing) lies inside a folder
// the application writes to, judged on the paths as the file system resolves them: "..", "."
// and symbolic links cannot lead out.

#include <QString>

namespace containedpath {
// True when the absolute path is strictly inside the absolute folder (the folder itself is not
// inside; a relative path is never inside).
bool isPathInsideFolder(const QString& path, const QString& folder);
}  // namespace containedpath
