#pragma once
// Writes a built Photoshop document (version 1, 8 bits per channel, RGB or CMYK): header, empty
// colour mode data, image resources (resolution, layer state, selected layers, colour profile),
// the layer and mask information, and the PackBits-packed composite. Every block knows its length
// before it is written, so the file goes front to back in one pass, into a temporary file beside
// the target that replaces it only when every byte was written.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVDocumentBlockWriter.h"
#include "engine/formats/QVLayerInfoWriter.h"
#include "engine/formats/TavOutputStream.h"
#include "platform/TavError.h"

#include <optional>

class QVPhotoshopDocumentWriter {
public:
    // The layer info writer is made here, which adds up the length of all channel data once.
    explicit QVPhotoshopDocumentWriter(QVPhotoshopDocument document);

    // The composite image's source: R, G, B, A (or C, M, Y, K) of exactly the document's size.
    void setLayerGenerator(QVLayerGeneratorPtr generator) { m_layerGenerator = std::move(generator); }
    const QVLayerGeneratorPtr& layerGenerator() const { return m_layerGenerator; }
    const QVPhotoshopDocument& document() const { return m_document; }

    // Nothing on success. On failure the error, and whatever was at the path is left as it was:
    // no partial file is ever left behind.
    std::optional<TavError> writeDocumentToFileAtPath(const QString& path);
    // The same into a stream the caller made (over a device of its own), committed at the end.
    std::optional<TavError> writeDocumentToStream(TavOutputStream& stream);

private:
    void writeHeader();
    void writeHeaderReservedBytes();
    void writeColorModeDataSection();
    void writeEmptyColorModeDataSection();
    void writeImageResourceSection();
    void writeLayerAndMaskInformation();
    void writeImageDataSection();
    // The sum of the writers' lengths as a 32-bit number, then their blocks.
    void writeBlocksUsingWriters(const QVDocumentBlockWriter::List& writers);

    QVPhotoshopDocument m_document;
    std::shared_ptr<QVLayerInfoWriter> m_layerInfoWriter;
    QVLayerGeneratorPtr m_layerGenerator;
    TavOutputStream* m_outputStream = nullptr;
};
