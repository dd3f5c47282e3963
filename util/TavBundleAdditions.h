#pragma once
// Additions to the application bundle (the category NSBundle(Additions)).

#include <QString>

namespace bundle {

// The application's marketing version (QCoreApplication::applicationVersion(), in place of the
// bundle's "CFBundleShortVersionString"); a null string when none is set.
QString version();

}  // namespace bundle
