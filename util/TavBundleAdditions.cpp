/*
 * Passes on Qt's application version, turning an empty one into null.
 */
#include "util/TavBundleAdditions.h"

#include <QCoreApplication>

namespace bundle {

QString version()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QString() : v;
}

}  // namespace bundle
