#pragma once
// The small file helpers of the preset containers: locations of group files, group names,
// look-ups in group dictionaries, and the few file operations done outside a group.

#include "platform/TavError.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace presetfiles {

// folder/fileName; empty when there is no folder or no name.
QString fileInFolder(const QString& folder, const QString& fileName);
// folder/name.extension.
QString fileInFolder(const QString& folder, const QString& name, const QString& extension);
// The group's name: the file name without its extension.
QString groupFileName(const QString& url);
// The first dictionary whose "filename" is the name.
std::optional<QVariantMap> groupDictByFilename(const QString& name, const QList<QVariantMap>& dicts);
// Copies a group file where nothing is yet and leaves the copy writable by the user (copies of
// built-in resources come out read-only).
std::optional<TavError> copyGroupFile(const QString& source, const QString& destination);
// The text of a new empty group, "[]", written atomically.
std::optional<TavError> writeEmptyGroupFile(const QString& url);
TavError saveError(const QString& url, const QString& reason);

// The stored sorting lists as they were, to put back when the file a list was changed for
// cannot be made.
class SortingListRestorer {
public:
    SortingListRestorer();
    void restore() const;

private:
    std::optional<QVariantMap> m_saved;
};

}  // namespace presetfiles
