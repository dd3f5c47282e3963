#include "app/shell/TLLinks.h"

#include "util/TavResources.h"

namespace links {

QUrl urlNamed(const QString& name)
{
    static const QVariantMap table = TavResources::propertyListNamed(QStringLiteral("links")).value_or(QVariantMap());
    return QUrl(table.value(name).toString());
}

}  // namespace links
