/*
 * Builds the paths and names of group files and carries out the copy and the empty write that
 * happen outside a loaded group. Both file operations return nullopt on success and otherwise an
 * error from saveError, which carries the reason and the path. A SortingListRestorer is
 * constructed before the sorting list is changed, so that restore() can put the earlier state back
 * if the file operation fails.
 */
#include "engine/presets/TavPresetContainerFiles.h"

#include "platform/TLSettings.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace presetfiles {

QString fileInFolder(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty()) return {};
    return folder + QLatin1Char('/') + fileName;
}

QString fileInFolder(const QString& folder, const QString& name, const QString& extension)
{
    return fileInFolder(folder, replace::stringByAppendingPathExtension(name, extension));
}

QString groupFileName(const QString& url) { return replace::stringByDeletingPathExtension(QFileInfo(url).fileName()); }

std::optional<QVariantMap> groupDictByFilename(const QString& name, const QList<QVariantMap>& dicts)
{
    for (const QVariantMap& dict : dicts)
        if (dict.value(QStringLiteral("filename")).toString() == name) return dict;
    return std::nullopt;
}

std::optional<TavError> copyGroupFile(const QString& source, const QString& destination)
{
    QFile file(source);
    // QFile::copy does not overwrite, so an existing destination ends here as an error.
    if (!file.copy(destination)) return saveError(destination, file.errorString());
    QFile::setPermissions(destination, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return std::nullopt;
}

std::optional<TavError> writeEmptyGroupFile(const QString& url)
{
    QSaveFile file(url);
    // A return without commit() leaves a file that was already at the url as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write("[]") != 2) return saveError(url, file.errorString());
    if (!file.commit()) return saveError(url, file.errorString());
    return std::nullopt;
}

TavError saveError(const QString& url, const QString& reason)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = reason;
    error.userInfo.insert(QStringLiteral("path"), url);
    return error;
}

// The snapshot is the whole dictionary under the key, with the lists of all containers.
SortingListRestorer::SortingListRestorer() : m_saved(TLSettings::dictionaryForKey(TLSettingPresetGroupSortedNamesKey2)) {}

void SortingListRestorer::restore() const { TLSettings::setDictionaryForKey(m_saved, TLSettingPresetGroupSortedNamesKey2); }

}  // namespace presetfiles
