/*
 * Looks page addresses up by name in a property list resource and hands them to the desktop, with
 * an alert when that fails.
 */
#include "app/shell/TLLinks.h"

#include "model/documentmodel/TLModalRunner.h"
#include "platform/TavLocalization.h"
#include "util/TavResources.h"

#include <QApplication>
#include <QDesktopServices>

namespace links {

QUrl urlNamed(const QString& name)
{
    // Read once, at the first call, and kept for the life of the process; an unreadable resource
    // leaves an empty table, so lookups then give an empty address.
    static const QVariantMap table = TavResources::propertyListNamed(QStringLiteral("links")).value_or(QVariantMap());
    return QUrl(table.value(name).toString());
}

bool openPageNamed(const QString& name)
{
    const QUrl page = urlNamed(name);
    if (QDesktopServices::openUrl(page)) return true;
    TLModalRunner::shared().runInformationAlert(QApplication::activeWindow(), TavLocalization::tr("Alerts", "The page could not be opened."),
                                                TavLocalization::tr("Alerts", "No web browser could be started for %1.").arg(page.toString()));
    return false;
}

}  // namespace links
