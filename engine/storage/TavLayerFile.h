#pragma once
// The pixel file of a raster layer or of the selection mask: "<identifier>.bmp.lz4" in the
// package folder "Layers" (or "Selection"), as TavPackageLayout names them, one LZ4 frame holding
// an uncompressed BMP of the layer's content bounds. This one class knows the file's name, the
// frame around the bitmap and how the file reaches the disk, for the layers that write themselves
// and for the package code alike; the bitmap itself is the tiled buffer's.

#include "engine/storage/TavPackageLayout.h"
#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TavLayerFile {
public:
    // While one is open on a thread, the reads and decodes of large layer files on that thread
    // reuse the memory of the layer before (its file's bytes and its bitmap) instead of taking
    // fresh memory per layer: faulting in a layer's worth of fresh pages costs more than filling
    // them. What a read hands out shares that memory; while its holder keeps it, the next layer
    // takes fresh memory, so nothing held is ever overwritten. Opened by whoever reads a whole
    // document; the memory goes when the outermost session on the thread closes.
    class ReadingSession {
    public:
        ReadingSession();
        ~ReadingSession();
        ReadingSession(const ReadingSession&) = delete;
        ReadingSession& operator=(const ReadingSession&) = delete;
    };

    // Letters, digits and hyphens only (a UUID), at most 64 of them: an identifier read from a
    // document names a file, and must never name a path outside its folder.
    static bool isValidLayerIdentifier(const QString& identifier);
    static QString fileNameForIdentifier(const QString& identifier) { return identifier + TavPackageLayout::layerFileSuffix; }
    static QString folderForSelection(bool selection) { return selection ? TavPackageLayout::selectionFolder : TavPackageLayout::layersFolder; }

    // The file bytes of a bitmap: the bitmap in one LZ4 frame; nothing for an empty bitmap or
    // when compression fails.
    static std::optional<QByteArray> encodeLayerFileData(const QByteArray& bmp);

    // The bitmap inside a layer file: the frame is decoded no further than its header announces,
    // a frame holding more or less than that is refused, and so are rows that do not fit the
    // data, so a small file cannot inflate without bound. With chargeMemory the storage manager
    // hears of every decoded piece.
    struct Decoded {
        QByteArray bmp;
        std::optional<TavError> error;
    };
    static Decoded decodeLayerFileData(const QByteArray& file, bool chargeMemory);

    // The whole file, uncached; an error when it cannot be read, and when it is no regular file
    // (a symbolic link is not followed, a pipe or device not read) or larger than any file
    // holding a bitmap the decoder accepts.
    struct Read {
        QByteArray bytes;
        std::optional<TavError> error;
    };
    static Read readFileAtPath(const QString& path);
    // Written whole or not at all.
    static std::optional<TavError> writeDataAtomicallyToPath(const QByteArray& data, const QString& path);
    // Replaces whatever lies at the target with the source's contents: a hard link where the file
    // system allows one (layer files are replaced whole, never rewritten in place, so the two
    // packages can share them), else a copy. A source that is no regular file is refused.
    static std::optional<TavError> linkOrCopyFileToPath(const QString& source, const QString& target);
};
