#pragma once
// Reads one pattern record (the pattern structure with its list of channel arrays) from a stream,
// as pattern files, the "patt" section of brush files and the pattern section of tool preset
// files hold it. Every count comes from the file: a record the data ends in gives nothing, and a
// channel of a compression this reader does not know is stepped over by its length.

#include "engine/formats/QVBrush.h"
#include "engine/formats/QVPixelBlockDelivery.h"
#include "engine/formats/TavInputStream.h"

#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <optional>

class QVPattern;

class QVPatternParser {
public:
    // Over the caller's open stream at its position; the stream outlives the parser.
    explicit QVPatternParser(TavInputStream& stream) : m_stream(stream) {}

    void setForBrush(bool forBrush) { m_forBrush = forBrush; }
    bool forBrush() const { return m_forBrush; }
    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }

    // The pattern's dictionary; empty for a record of another version or image mode, or one the
    // data ends in. Parsed once.
    const QVariantMap& serializedPattern();
    // The bytes the record took, for the callers that step over the rest of a length-prefixed one.
    uint64_t readBytes() const { return m_readBytes; }

private:
    QVariantMap parsePattern();
    QString parsePatternName();
    QString parsePatternIdentiifier();
    void skipUnusedPatternInformation(QVPattern& pattern);
    QList<QVImageChannel> parseColorChannels();
    void skipUserMask();
    std::optional<QVImageChannel> parseAlphaChannel();
    // A channel array: its written flag and length, then the channel; nothing when absent.
    std::optional<QVImageChannel> parseChannelArray(uint32_t channelCount, uint32_t index);
    std::optional<QVImageChannel> parseChannelWithLength(uint32_t length);
    uint32_t readInt32();
    uint16_t readInt16();
    void skip(uint64_t count);

    TavInputStream& m_stream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
    bool m_forBrush = false;
    uint64_t m_readBytes = 0;
    std::optional<QVariantMap> m_serializedPattern;
};

// Reads a pattern file: a signature, a version, a pattern count and the records back to back.
class QVPatternReader {
public:
    explicit QVPatternReader(const QString& path) : m_stream(path) {}
    explicit QVPatternReader(const QByteArray& data) : m_stream(data) {}

    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }
    // The pattern dictionaries in file order, the records the data ends in left out. Parsed once.
    const QVariantList& patterns();
    // Whether the data ended before the records the file counts.
    bool isDamaged() const { return m_stream.failed(); }
    // Removes the working files of patterns read without a callback.
    static void deleteTempFiles();

private:
    QVariantList parsePatterns();

    TavInputStream m_stream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
    std::optional<QVariantList> m_patterns;
};
