#pragma once
// The pixel file of a raster layer or of the selection mask: "<identifier>.bmp.lz4" in the
// package folder "Layers" (or "Selection"), one LZ4 frame holding an uncompressed BMP of the
// layer's content bounds. This class knows the names, the frame around the bitmap and how the
// file reaches the disk; the bitmap itself is the tiled buffer's.

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TavLayerFile {
public:
    static QString fileNameForIdentifier(const QString& identifier) { return identifier + QStringLiteral(".bmp.lz4"); }
    static QString folderForSelection(bool selection) { return selection ? QStringLiteral("Selection") : QStringLiteral("Layers"); }

    // The bitmap inside a layer file: the frame is decoded no further than its header announces,
    // and a frame holding more than that is refused, so a small file cannot inflate without
    // bound. With chargeMemory the storage manager hears of every decoded piece.
    struct Decoded {
        QByteArray bmp;
        std::optional<TavError> error;
    };
    static Decoded decodeLayerFileData(const QByteArray& file, bool chargeMemory);

    // The whole file, uncached; an error when it cannot be read.
    struct Read {
        QByteArray bytes;
        std::optional<TavError> error;
    };
    static Read readFileAtPath(const QString& path);
    // Written whole or not at all.
    static std::optional<TavError> writeDataAtomicallyToPath(const QByteArray& data, const QString& path);
    // Replaces whatever lies at the target with a copy of the source.
    static std::optional<TavError> copyFileToPath(const QString& source, const QString& target);
};
