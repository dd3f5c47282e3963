#pragma once
// Reads a Photoshop document front to back, once: the header, the image resources, the layer
// and mask information and the composite. Pixels leave the reader block by block through the
// temporary-data callback (or as working files without one) as soon as each is decoded, so that
// at most one layer's decoded channels are in memory at a time; what stays is the document model
// and its exchange dictionary.
//
// The file is untrusted: every length is checked against the bytes that remain before anything is
// allocated, and a file this application cannot read gives no document and an error (code 101)
// whose underlying error names the reason.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVPixelBlockDelivery.h"
#include "engine/formats/TavInputStream.h"
#include "platform/TavError.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QVPhotoshopDocumentReader {
public:
    // The reasons the underlying error gives.
    static inline const QString kDamagedReason = QStringLiteral("damaged or truncated file");
    static inline const QString kNotPhotoshopReason = QStringLiteral("not a Photoshop document");
    static inline const QString kLargeDocumentReason = QStringLiteral("large-document format not supported");
    static inline const QString kColorModeReason = QStringLiteral("colour mode not supported");
    static inline const QString kTooWideReason = QStringLiteral("image too wide");
    static inline const QString kTooTallReason = QStringLiteral("image too tall");
    static inline const QString kChannelCountReason = QStringLiteral("channel count not supported");
    static inline const QString kDepthReason = QStringLiteral("bit depth not supported");
    static constexpr uint16_t kMaxChannels = 56;

    struct Header {
        uint16_t numberOfChannels = 0;
        uint32_t height = 0;
        uint32_t width = 0;
        uint16_t depth = 0;
        uint32_t colorMode = 0;
    };

    // Nothing is read yet.
    explicit QVPhotoshopDocumentReader(const QString& path);
    explicit QVPhotoshopDocumentReader(const QByteArray& data);

    // Copied; may be empty (then the blocks become working files).
    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }

    // Only the header, checked: for applying the engine's limits before any layer is decoded.
    // Nothing, with error() set, for a file that would be refused.
    std::optional<Header> readHeader();
    // The document, parsed on the first call; nothing, with error() set, for a refused file.
    const QVPhotoshopDocument* document();
    // The exchange dictionary with the layer tree; empty for a refused file.
    QVariantMap serializedDocument();
    const std::optional<TavError>& error() const { return m_error; }

    // The layers the reader marks selected: the ids of resource 1069, or, without a resources
    // section, the topmost layer.
    static void markSelectedLayersInDocument(QVPhotoshopDocument& document, const std::optional<QList<uint32_t>>& identifiers);
    // Planar channels, each an equal share of the data, interleaved pixel by pixel.
    static QByteArray mixImageData(const QByteArray& planar, uint16_t numberOfChannels, int depth);
    static const QVariantMap& blendingModeMap();

private:
    void parseDocument();
    std::optional<Header> parseHeader();
    // Records the reason and drops the document.
    std::nullopt_t refuse(const QString& reason);
    void parseImageResources();
    void setLayerInformationForDocument();
    void parseLayersInDocument(uint64_t available);
    void parseAdditionalLayerInformationInDocument(uint64_t available);
    QByteArray readDataForImage();
    void setCompleteImageData(const QByteArray& planar);

    TavInputStream m_inputStream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
    std::optional<QVPhotoshopDocument> m_document;
    std::optional<TavError> m_error;
    bool m_parsed = false;
    std::optional<QList<uint32_t>> m_identifiersOfSelectedLayers;
};
