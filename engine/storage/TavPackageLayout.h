#pragma once
// The folders and files inside a native document package, named once for every floor that writes
// or reads one: the package code (model/documents), the image's layer files and the layer files
// themselves. A name here is part of the file format: documents already written depend on it.
//
//   <name>.tavlora/
//     Data/        data.json (the picture's dictionary form), DocumentIdentifier (the root's identifier)
//     Layers/      <layer identifier>.bmp.lz4, one per raster layer
//     Selection/   <mask identifier>.bmp.lz4, the selection mask
//     QuickLook/   Preview.<ext> and Thumbnail.<ext>, pictures for other programs
//     Videos/      the time-lapse segments

#include <QString>

struct TavPackageLayout {
    static inline const QString dataFolder = QStringLiteral("Data");
    static inline const QString layersFolder = QStringLiteral("Layers");
    static inline const QString selectionFolder = QStringLiteral("Selection");
    static inline const QString previewsFolder = QStringLiteral("QuickLook");
    static inline const QString videoFolder = QStringLiteral("Videos");

    static inline const QString dataFile = QStringLiteral("data.json");
    static inline const QString identifierFile = QStringLiteral("DocumentIdentifier");
    // The pictures of the previews folder, without their extension (the format chooses it).
    static inline const QString previewBaseName = QStringLiteral("Preview");
    static inline const QString thumbnailBaseName = QStringLiteral("Thumbnail");
    // A layer file's name after its identifier.
    static inline const QString layerFileSuffix = QStringLiteral(".bmp.lz4");
};
