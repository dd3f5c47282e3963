#pragma once
// Reads swatch exchange files ("ase"): a 12-byte header with the block count, then colour, group
// start and group end blocks. Every block states its length, and reading goes on after each block
// at its start plus that length, so blocks and colour models this reader does not know are stepped
// over without putting the blocks after them out of step. Reading stops at the end of the data with
// the colours complete before it.

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>

class QVASEColorSwatch;

class QVAdobeSwatchExchangeParser {
public:
    explicit QVAdobeSwatchExchangeParser(QByteArray data);
    static std::shared_ptr<QVAdobeSwatchExchangeParser> createWithData(const QByteArray& data);

    // The colour dictionaries in file order, parsed on the first call.
    const QVariantList& colorSwatches();
    // Whether the data ended before the blocks the header counts.
    bool isDamaged() const { return m_damaged; }

    // The header's fields: the signature, major + minor ÷ 10, and the block count.
    std::optional<QString> header() const;
    std::optional<float> version() const;
    std::optional<uint32_t> numberOfBlocks() const;
    // The bytes after the header, made once.
    const QByteArray& colorSwatchesData();
    uint64_t currentOffset() const { return m_currentOffset; }

private:
    struct Block {
        uint16_t marker;
        qsizetype end;
    };
    QVariantList parseColorSwatches();
    // The marker and the end of the block at the current offset, which moves past both.
    std::optional<Block> blockMarkerAtCurrentOffset();
    std::optional<QString> parseGroupNameInGroupBlockAtCurrentOffset();
    std::optional<QVASEColorSwatch> parseColorAtCurrentOffsetForGroupName(const QString& groupName, qsizetype blockEnd);
    std::optional<QVASEColorSwatch> colorAtCurrentOffset(qsizetype blockEnd);
    std::optional<QString> colorNameAtCurrentOffset();
    std::optional<QString> colorModelAtCurrnetOffset();
    std::optional<uint16_t> colorTypeAtCurrentOffset();

    QByteArray m_rawData;
    std::optional<QByteArray> m_colorSwatchesData;
    uint64_t m_currentOffset = 0;
    std::optional<QVariantList> m_colorSwatches;
    bool m_damaged = false;
};
