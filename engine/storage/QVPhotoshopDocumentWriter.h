#pragma once
// Writes a built Photoshop document (version 1, 8 bits per channel, RGB or CMYK): header, empty
// colour mode data, image resources (resolution, layer state, selected layers, colour profile),
// the layer records with their channel data pulled from the pixel sources one channel at a time,
// and the PackBits-packed composite. The file is written front to back in one pass, into a
// temporary file beside the target that replaces it only when every byte was written.

#include "engine/storage/QVPhotoshopDocument.h"
#include "platform/TavError.h"

#include <optional>

class QVPhotoshopDocumentWriter {
public:
    explicit QVPhotoshopDocumentWriter(QVPhotoshopDocument document) : m_document(std::move(document)) {}

    // The composite image's source: R, G, B, A (or C, M, Y, K) of exactly the document's size.
    void setLayerGenerator(QVLayerGeneratorPtr generator) { m_layerGenerator = std::move(generator); }
    const QVLayerGeneratorPtr& layerGenerator() const { return m_layerGenerator; }

    // Nothing on success. On failure the error, and whatever was at the path is left as it was:
    // no partial file is ever left behind.
    std::optional<TavError> writeDocumentToFileAtPath(const QString& path) const;

private:
    QVPhotoshopDocument m_document;
    QVLayerGeneratorPtr m_layerGenerator;
};
