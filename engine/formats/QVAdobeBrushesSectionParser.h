#pragma once
// The sections and records of brush files, on the reader's stream: the flat brush records of
// versions 1 and 2, and the "samp", "patt" and "desc" sections of later versions. Tool preset files
// read their tip and pattern sections with the same section readers. Every count comes from the
// file: reading stops at the end of the data, and what the data ends in is neither listed nor
// handed on.

#include "engine/formats/QVPixelBlockDelivery.h"
#include "engine/formats/TavInputStream.h"

#include <QByteArray>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class QVAdobeDescriptionEnumMapper;
class QVAdobeDescriptorKeyMapper;

class QVAdobeBrushesSectionParser {
public:
    explicit QVAdobeBrushesSectionParser(TavInputStream& stream) : m_stream(stream) {}
    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }

    // Versions 1 and 2: one entry a record, an empty dictionary for a computed brush.
    QVariantList parseSamplesWithVersion(uint16_t version);
    // Nothing when the data ends inside the record.
    std::optional<QVariantMap> parseSampleWithVersion(uint16_t version);
    // The "samp" section with its subversion and size.
    QVariantList parseSamplesSection();
    // The tips of 8, 16 and 32 bits of a section of `sectionSize` bytes.
    QVariantList parseSampleSectionWithVersionSectionSize(uint16_t version, uint32_t sectionSize);
    // The compression byte and the image data of a tip; readBytes is what they took.
    static QByteArray readImageDataWithSizeDepthInputStreamReadBytes(uint16_t width, uint16_t height, uint16_t depth, TavInputStream& stream,
                                                                     uint64_t& readBytes);

    // The "patt" section: its tag, its size and its patterns, read for brushes.
    QVariantList parsePatternSection();
    // Length-prefixed pattern records padded to 4 bytes, in a section of `sectionSize` bytes.
    QVariantList parsePatternSectionWithSectionSizeForBrush(uint32_t sectionSize, bool forBrush);
    // The "desc" section's descriptor; empty when its tag is not there.
    QVariantMap parseDescriptionSection();

    static std::shared_ptr<QVAdobeDescriptorKeyMapper> createKeyMapper();
    static std::shared_ptr<QVAdobeDescriptionEnumMapper> createEnumMapper();
    // Removes the working files of tips and patterns read without a callback.
    static void deleteTempFiles();

private:
    // The section tag and key; whether they are "8BIM" and the key.
    bool hasSectionSignature(const char* key);

    TavInputStream& m_stream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
};

// Reads a brush file into {"samples": tip and pattern dictionaries, "description": the brushes'
// descriptor (versions 6 and later)}.
class AbrReader {
public:
    explicit AbrReader(const QString& path) : m_stream(path) {}
    explicit AbrReader(const QByteArray& data) : m_stream(data) {}

    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }
    // Parsed on the first call; empty for an unsupported version.
    const QVariantMap& brushes();
    // Whether the data ended before what the file counts.
    bool isDamaged() const { return m_stream.failed(); }

private:
    QVariantMap parseBrushes();

    TavInputStream m_stream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
    std::optional<QVariantMap> m_brushes;
};
