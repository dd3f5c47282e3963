/*
 * Saves picture data as a new file in the user's Pictures folder. The name is cleaned, made unique
 * against a listing of the folder and opened in a mode that refuses existing files; if another
 * program took the name in between, the listing is made again.
 */
#include "app/shell/TLPicturesLibrary.h"

#include "platform/TavLocalization.h"
#include "util/TavStringAdditions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace pictures_library {

namespace {
// Another program may take the free name between the look and the write: a few fresh looks.
constexpr int kNameAttempts = 8;

TavError writeError(const QString& path, const QString& reason)
{
    TavError error(TavError::kDomain, 0, TavLocalization::tr("Alerts", "The picture could not be saved in “%1”.").arg(path));
    error.failureReason = reason;
    return error;
}
}  // namespace

QString picturesFolder() { return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation); }

QString cleanedPictureName(const QString& name)
{
    QString cleaned = name;
    // Slashes go before the dots are counted, so dots that followed a slash count as leading:
    // "/../a" becomes "..a" and then "a".
    cleaned.remove(QLatin1Char('/'));
    cleaned.remove(QChar(u'\0'));
    qsizetype dots = 0;
    while (dots < cleaned.size() && cleaned.at(dots) == QLatin1Char('.')) ++dots;
    cleaned.remove(0, dots);
    return cleaned.isEmpty() ? TavLocalization::tr("Menu", "Untitled") : cleaned;
}

std::optional<TavError> addPictureWithDataNameExtension(const QByteArray& data, const QString& name, const QString& extension,
                                                        QString* writtenPath)
{
    const QString folder = picturesFolder();
    // mkpath also succeeds for a folder that already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) return writeError(folder, TavLocalization::tr("Alerts", "The Pictures folder cannot be made."));
    const QDir pictures(folder);
    const QString wanted = cleanedPictureName(name) + QLatin1Char('.') + extension;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // Hidden and system entries are listed too, because they also occupy a name.
        const QString path = pictures.filePath(replace::uniqueFilenameWithinFilenames(wanted, pictures.entryList(QDir::AllEntries | QDir::Hidden | QDir::System)));
        QFile file(path);
        // Never over a file that is there: a name taken meanwhile is looked for again.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a name taken meanwhile is tried again; a missing permission, for example, is
            // reported at once.
            if (file.exists()) continue;
            return writeError(path, file.errorString());
        }
        // QFile buffers, so a full disk may show only at the flush.
        if (file.write(data) != data.size() || !file.flush()) {
            // Copied before remove, which can replace the file's error.
            const QString reason = file.errorString();
            file.remove();
            return writeError(path, reason);
        }
        file.close();
        if (writtenPath) *writtenPath = path;
        return std::nullopt;
    }
    return writeError(pictures.filePath(wanted), TavLocalization::tr("Alerts", "No free file name was found."));
}

}  // namespace pictures_library
