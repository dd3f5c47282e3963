#pragma once
// What the application knows of its own installed package.

#include <QString>

namespace bundle {

// The application's marketing version (QCoreApplication::applicationVersion()); a null string
// when none is set.
QString version();

}  // namespace bundle
