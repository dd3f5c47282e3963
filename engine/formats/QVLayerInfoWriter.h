#pragma once
// The layer and mask information of a written Photoshop document: the layer info block (the
// layer count, every layer record, then every channel's image data) and the empty global mask.
// Channel pixels are pulled from the layers' pixel sources one channel at a time while they are
// written, so at most one channel of one layer is held.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVDocumentBlockWriter.h"
#include "engine/formats/QVLayerExtraDataWriters.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>

// A channel with the pixel size of its plane.
struct QVDimensionedLayerChannel {
    QVLayerChannel channel;
    int64_t width = 0;
    int64_t height = 0;
};

// Visits every channel of every layer in record order, fetching each channel's bytes from its
// pixel source just before it is handed on.
class QVChannelsEnumerator {
public:
    // The channel, its bytes (empty when there are none) and its row table (empty when stored raw).
    using Block = std::function<void(const QVDimensionedLayerChannel& channel, const QByteArray& bytes, const QByteArray& rowLengths)>;

    QVChannelsEnumerator(const QList<QVRLEOptimizedLayer>& layers, uint32_t colorMode) : m_layers(layers), m_colorMode(colorMode) {}
    const QList<QVRLEOptimizedLayer>& layers() const { return m_layers; }
    uint32_t colorMode() const { return m_colorMode; }

    void enumerateChannelsWithBlock(const Block& block) const;
    void enumerateChannelsForLayerWithBlock(const QVRLEOptimizedLayer& layer, const Block& block) const;

private:
    QList<QVRLEOptimizedLayer> m_layers;
    uint32_t m_colorMode;
};

// The records: coordinates, channel list, blend key and flags, then the extra data.
class QVLayerRecordsWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerRecordsWriter> createWithLayers(const QList<QVRLEOptimizedLayer>& layers);
    const List& writers() const { return m_writers; }
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return m_blockLength; }

    static void writeCoordinatesForLayerToStream(const QVLayer& layer, TavOutputStream& stream);
    static void writeChannelInformationForLayerToStream(const QVLayer& layer, TavOutputStream& stream);

private:
    explicit QVLayerRecordsWriter(const QList<QVRLEOptimizedLayer>& layers);
    QList<QVRLEOptimizedLayer> m_layers;
    List m_writers;  // one QVLayerExtraFieldWriter per layer
    uint64_t m_blockLength = 0;
};

// Every channel's image data: packed with its row table, raw, or the compression word alone for
// a channel without pixels. A channel whose pixels cannot be had whole fails the stream rather
// than save something else in their place.
class QVLayerChannelsWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerChannelsWriter> createWithLayersEnumerator(std::shared_ptr<QVChannelsEnumerator> enumerator);
    uint64_t commpressedDataLength() const { return m_commpressedDataLength; }
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return m_commpressedDataLength; }

private:
    explicit QVLayerChannelsWriter(std::shared_ptr<QVChannelsEnumerator> enumerator);
    std::shared_ptr<QVChannelsEnumerator> m_enumerator;
    uint64_t m_commpressedDataLength = 0;
};

// The padded content length, the layer count, the records and the channel data.
class QVLayerInfoWriter final : public QVDocumentBlockWriter {
public:
    // The row tables travel with the records.
    static std::shared_ptr<QVLayerInfoWriter> createWithLayersContainsAlphaColorMode(const QList<QVRLEOptimizedLayer>& layers, bool containsAlpha,
                                                                                     uint32_t colorMode);
    bool containsAlpha() const { return m_containsAlpha; }
    const List& writers() const { return m_writers; }
    uint64_t contentLength() const;
    uint64_t paddedContentLength() const;
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return paddedContentLength() + 4; }

private:
    QVLayerInfoWriter(qsizetype layerCount, bool containsAlpha, List writers)
        : m_layerCount(layerCount), m_containsAlpha(containsAlpha), m_writers(std::move(writers))
    {
    }
    qsizetype m_layerCount;
    bool m_containsAlpha;
    List m_writers;  // the records writer, then the channels writer
};

// The global layer mask: none.
class QVGlobalMaskWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVGlobalMaskWriter> create();
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return 4; }
};
