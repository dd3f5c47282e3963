#pragma once
// What the native package reads and writes of a picture. The image document implements it; the
// package code knows nothing else of the document model.

#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavFileWrapper;

// A layer whose pixels are one file of the package: a raster layer, or the selection mask.
class TLPackagePixelLayer {
public:
    virtual ~TLPackagePixelLayer() = default;
    virtual QString identifier() const = 0;
    virtual bool changedSinceLastWrite() const = 0;
    virtual void setChangedSinceLastWrite(bool changed) = 0;
    // The layer's pixels as bitmap bytes (the layer bitmap codec's form); empty when they cannot
    // be exported.
    virtual QByteArray BMPData() = 0;
};

class TLPackageImage {
public:
    virtual ~TLPackageImage() = default;
    virtual TavSize size() const = 0;
    // The picture's dictionary form for "data.json"; nothing when it cannot be made.
    virtual std::optional<QVariantMap> dictionaryValue() = 0;
    // The identifier of the layer tree's root: the document identifier.
    virtual QString rootIdentifier() const = 0;
    // The identifiers of every layer of the tree, groups and text layers included.
    virtual QStringList allLayersIdentifiers() const = 0;
    // The layers that keep their pixels in files, in tree order.
    virtual QList<std::shared_ptr<TLPackagePixelLayer>> pixelLayers() const = 0;
    // The selection mask while the picture has a selection, else nothing.
    virtual std::shared_ptr<TLPackagePixelLayer> selectionLayer() const = 0;
    // The flattened picture scaled to fit maxSize, at most by maxScale; a null image on failure.
    virtual QImage getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale) = 0;
    // What reading the picture recorded (a missing layer file: error 102), else nothing.
    virtual std::optional<TavError> error() const = 0;

    // The layer files and the selection into the package folder, unchanged ones carried over
    // from the base package. The picture writes its own files, and its change marks stay set
    // until the caller knows the package took the old one's place.
    virtual std::optional<TavError> writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString& base) = 0;
    // The same into a package tree in memory.
    virtual std::optional<TavError> writeLayerFilesToFileWrapper(TavFileWrapper& package) = 0;
    // What the last write to a folder found that the user should know although it succeeded
    // (the base package changed behind the picture); nothing otherwise.
    virtual std::optional<TavError> layerFilesWarning() const = 0;
};
