#pragma once
// A package being read: a folder on disk or a file-wrapper tree in memory. The picture reads its
// layer and selection files through it, so both forms follow one set of rules: the file of a
// layer is named by its identifier, which must pass the identifier rule before it names
// anything, and only a regular file is ever read (a symbolic link is not followed).

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class TavFileWrapper;

class TLPackageSource {
public:
    static TLPackageSource createWithURL(const QString& packagePath);
    static TLPackageSource createWithFileWrapper(std::shared_ptr<const TavFileWrapper> package);

    // The package folder ("" for a tree in memory).
    const QString& packagePath() const { return m_path; }

    struct FileResult {
        std::optional<QByteArray> bytes;
        std::optional<TavError> error;
    };
    // The bytes of "<folder>/<identifier>.bmp.lz4". A missing file, an identifier that fails the
    // rule, and anything that is not a regular file give error 102 ("Missing layer file") over
    // the reason.
    FileResult readLayerFileInFolder(const QString& identifier, const QString& folder) const;

private:
    QString m_path;
    std::shared_ptr<const TavFileWrapper> m_wrapper;
};
