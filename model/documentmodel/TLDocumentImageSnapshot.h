#pragma once
// The image document frozen for a package write that runs on a worker thread while the user goes
// on painting. Everything the package needs is taken on the main thread: the picture's
// dictionary, the layer identifiers, the display's composite, and per raster layer (and the
// selection mask) either the previous package's file to carry over or a copy of its pixels. The
// write then touches no engine object. The changed layers' marks are cleared at capture, so an
// edit made during the write marks its layer again; a failed write sets the captured marks back,
// and the next save writes those layers again.

#include "model/documents/TLPackageImage.h"
#include "engine/layers/TavLoadContentMerger.h"

#include <QImage>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

class TavImage3;

class TLDocumentImageSnapshot : public TLPackageImage {
public:
    // The picture as it stands, for a package whose unchanged layer files come from base (may be
    // empty). Nothing when it cannot be taken safely: a layer identifier that cannot name a file
    // or a base file changed behind the document (the synchronous writer reports those), or
    // pixels to copy beyond what the memory budget has free or that cannot be read. The pixels
    // are read into the memory of the spares where their sizes match (those of the previous
    // snapshot, as finishCommitted gives them back); the spares left over are freed.
    static std::shared_ptr<TLDocumentImageSnapshot> captureImageOriginalContentsURL(TavImage3& image, const QString& base,
                                                                                   TavTiledBuffer::SparePixels spares = {});
    TLDocumentImageSnapshot(const TLDocumentImageSnapshot&) = delete;
    TLDocumentImageSnapshot& operator=(const TLDocumentImageSnapshot&) = delete;

    TavSize size() const override { return m_size; }
    std::optional<QVariantMap> dictionaryValue() override { return m_dictionary; }
    QString rootIdentifier() const override { return m_rootIdentifier; }
    QStringList allLayersIdentifiers() const override { return m_identifiers; }
    QList<std::shared_ptr<TLPackagePixelLayer>> pixelLayers() const override;
    std::shared_ptr<TLPackagePixelLayer> selectionLayer() const override;
    QImage getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale) override;
    std::optional<TavError> error() const override { return m_error; }
    // The captured files into the package folder; base was already taken into account at capture.
    std::optional<TavError> writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString& base) override;
    std::optional<TavError> writeLayerFilesToFileWrapper(TavFileWrapper& package) override;
    std::optional<TavError> layerFilesWarning() const override { return std::nullopt; }

    // Main thread, once the write is over: the package took the old one's place (the layers'
    // files are the ones to carry over from now on), or it did not (the captured change marks
    // are set again). Either way the memory the snapshot held is given back to the budget, and
    // its pixels are handed over for the next capture.
    TavTiledBuffer::SparePixels finishCommitted(bool committed);

private:
    struct LayerFile;
    class CapturedLayer;
    TLDocumentImageSnapshot() = default;
    // Takes the file of one layer; NO when the snapshot cannot hold it.
    bool captureLayer(const std::shared_ptr<TavLoadContentMerger>& layer, bool selection, const QString& base,
                      TavTiledBuffer::SparePixels& spares);

    TavSize m_size;
    std::optional<QVariantMap> m_dictionary;
    QString m_rootIdentifier;
    QStringList m_identifiers;
    std::optional<TavError> m_error;
    QImage m_composite;
    TavTiledBuffer::CapturedPixels m_compositePixels;
    QList<std::shared_ptr<LayerFile>> m_files;
    uint64_t m_reservedBytes = 0;
    bool m_finished = false;
};
