#pragma once
// The pixel files of a package: one "<identifier>.bmp.lz4" per raster layer in "Layers" and one
// for the selection mask in "Selection", each the layer's bitmap in an LZ4 frame. Writing into a
// package folder encodes what changed and carries unchanged files over from the previous package;
// writing into a tree in memory encodes everything. Names, identifiers and the frame are the
// layer file's (TavLayerFile), the same the layers use when they write themselves.

#include "platform/TavError.h"

#include <QByteArray>
#include <QString>

#include <optional>

class TavFileWrapper;
class TLPackageImage;
class TLPackagePixelLayer;

class TLLayerFiles {
public:
    // The layer's file bytes: its bitmap in one LZ4 frame; an error when either step fails.
    struct Encoded {
        std::optional<QByteArray> bytes;
        std::optional<TavError> error;
    };
    static Encoded encodeLayerFile(TLPackagePixelLayer& layer);

    // Every pixel layer's file into "<package>/Layers": a layer that changed since its last
    // write, or whose file the base package lacks (or the base is no package folder), is encoded;
    // the others are linked or copied from the base. Every layer is attempted; the result is the
    // last failure with the earlier ones beneath it. A layer's change mark is cleared only once
    // its file is written.
    static std::optional<TavError> writeLayersToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base);
    // The selection mask into "<package>/Selection" by the same rule; nothing without a selection.
    static std::optional<TavError> writeSelectionToURLOriginalContentsURL(const TLPackageImage& image, const QString& package, const QString& base);

    // Every pixel layer encoded into the tree's "Layers" folder (added when missing), and the
    // selection into "Selection".
    static std::optional<TavError> writeToFileWrapper(const TLPackageImage& image, TavFileWrapper& package);

    // A base is a package folder when it is a folder holding a "Layers" folder.
    static bool isPackageFolder(const QString& path);
};
