/*
 * Finds the shared folder under the application support directory, creating it on demand, and
 * empties it without removing the folder itself.
 */
#include "model/documents/TLGroupContainerUtility.h"

#include "util/TavDirectoryUtility.h"
#include "util/TavFileManagerAdditions.h"

#include <QDir>
#include <QFileInfo>

QString TLGroupContainerUtility::baseBundleIdentifier() { return QStringLiteral("com.quorvane.tavlora2") + QStringLiteral(".mac"); }

QString TLGroupContainerUtility::sharedApplicationGroupContainerURL()
{
    const QString support = TavDirectoryUtility::applicationSupportDirectory();
    if (support.isEmpty()) return {};
    const QString container = support + QStringLiteral("/GroupContainer");
    // mkpath also succeeds when the folder already exists, so repeated calls give the same path.
    return QDir().mkpath(container) ? container : QString();
}

void TLGroupContainerUtility::clearGroupContainer()
{
    const QString container = sharedApplicationGroupContainerURL();
    // A container replaced by a link would have its target's items deleted.
    if (container.isEmpty() || QFileInfo(container).isSymLink()) return;
    const QDir folder(container);
    // Without Hidden and System, dot files and dangling links would be left behind.
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        overwrite::removeItemWithoutFollowingLinks(folder.filePath(name));
}
