#pragma once
// An in-memory tree of folders and regular files, each child keyed by its preferred file name.
// Symbolic links exist only as a kind that readers record and writers skip: nothing here ever
// follows one. Children are kept in name order, so whatever is written from a tree (a folder on
// disk, an archive) comes out the same every time.

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>

class TavFileWrapper {
public:
    enum class Kind { Directory, RegularFile, SymbolicLink };
    using Children = std::map<QString, std::shared_ptr<TavFileWrapper>>;

    static std::shared_ptr<TavFileWrapper> createDirectoryWithFileWrappers(const Children& children = {});
    static std::shared_ptr<TavFileWrapper> createRegularFileWithContents(QByteArray contents);
    static std::shared_ptr<TavFileWrapper> createSymbolicLinkWithDestination(QString destination);

    // The item at the path read into memory: folders with everything below them, regular files
    // with their bytes, symbolic links as links (never followed). An item of another kind, or one
    // that cannot be read, is an error.
    struct ReadResult {
        std::shared_ptr<TavFileWrapper> wrapper;
        std::optional<TavError> error;
    };
    static ReadResult createWithPath(const QString& path);

    Kind kind() const { return m_kind; }
    bool isDirectory() const { return m_kind == Kind::Directory; }
    bool isRegularFile() const { return m_kind == Kind::RegularFile; }
    bool isSymbolicLink() const { return m_kind == Kind::SymbolicLink; }

    const QString& preferredFilename() const { return m_preferredFilename; }
    void setPreferredFilename(const QString& name) { m_preferredFilename = name; }
    const QByteArray& regularFileContents() const { return m_contents; }
    const QString& symbolicLinkDestination() const { return m_linkDestination; }

    // A folder's children by name (empty for other kinds).
    const Children& fileWrappers() const { return m_children; }
    std::shared_ptr<TavFileWrapper> fileWrapperNamed(const QString& name) const;
    // Adds the child under its preferred name, replacing a child of that name; answers the name.
    // Adding to anything but a folder is a programming error.
    QString addFileWrapper(const std::shared_ptr<TavFileWrapper>& child);
    QString addRegularFileWithContentsPreferredFilename(QByteArray contents, const QString& name);
    void removeFileWrapper(const std::shared_ptr<TavFileWrapper>& child);
    void removeFileWrapperNamed(const QString& name);

    // Whether a child name can be written to disk as one item of its folder: not empty, not "."
    // or "..", without "/" or NUL.
    static bool isValidChildName(const QString& name);

    // Writes the tree as a new item at the path (which must not exist): folders 0755, regular
    // files 0644, each file flushed to the disk; symbolic links are skipped. A child whose name is
    // no valid item name fails the write. What was written before a failure stays for the caller
    // to remove.
    std::optional<TavError> writeToPath(const QString& path) const;

private:
    explicit TavFileWrapper(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QString m_preferredFilename;
    QByteArray m_contents;
    QString m_linkDestination;
    Children m_children;
};
