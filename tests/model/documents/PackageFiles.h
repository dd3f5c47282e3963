#pragma once
// Looking at what a save left on disk.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace packagefiles {

// Every item below the folder as "relative/path" ("dir/" for folders), sorted; symbolic links
// marked "@".
inline QStringList listing(const QString& folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        items.append(info.isSymLink() ? relative + QLatin1Char('@') : info.isDir() ? relative + QLatin1Char('/') : relative);
    }
    items.sort();
    return items;
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

inline ino_t inode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file's bytes below the folder, by relative path.
inline QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& item : listing(folder)) {
        if (!item.endsWith(QLatin1Char('/'))) files.insert(item, contents(folder + QLatin1Char('/') + item));
    }
    return files;
}

}  // namespace packagefiles
