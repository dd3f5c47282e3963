/*
 * Names a save's temporary item after the process writing it and deletes such items once that
 * process is gone, which works only while the template and the pattern below agree on the form of
 * the name.
 */
#include "model/documents/TLSaveLeftovers.h"

#include "platform/TavBreadcrumbs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

const QString kSavingMark = QStringLiteral(".saving-");

bool isRunning(pid_t process)
{
    // Signal 0 sends nothing and only tests for the process; EPERM means it exists under another
    // user.
    return process == ::getpid() || ::kill(process, 0) == 0 || errno == EPERM;
}

}  // namespace

QString TLSaveLeftovers::temporaryTemplateBesideItemAtPath(const QString& destination)
{
    const QFileInfo target(destination);
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + kSavingMark + QString::number(::getpid()) + QStringLiteral("-XXXXXX");
}

void TLSaveLeftovers::removeStaleLeftoversInFolder(const QString& folder)
{
    static const QRegularExpression leftover(QStringLiteral("^\\..+\\.saving-([0-9]+)-[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = leftover.match(name);
        bool isNumber = false;
        // A name without a match, or with a number too large to parse, leaves isNumber false and
        // is kept.
        const pid_t process = pid_t(match.hasMatch() ? match.captured(1).toLongLong(&isNumber) : 0);
        if (!isNumber || process <= 0 || isRunning(process)) continue;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        // isDir() follows links, so a link to a folder is itself removed, not the folder's
        // contents.
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (removed) TavBreadcrumbs::leave(QStringLiteral("Removed what an interrupted save left: %1").arg(path));
    }
}

void TLSaveLeftovers::removeStaleLeftoversBesideItemAtPath(const QString& item)
{
    removeStaleLeftoversInFolder(QFileInfo(item).absolutePath());
}
