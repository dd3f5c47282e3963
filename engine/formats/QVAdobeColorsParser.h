#pragma once
// Reads colour swatch files ("aco"): a block of unnamed version 1 records, optionally followed by a
// version 2 block of the same colours with names, which is read instead. Every count comes from the
// file: reading stops at the end of the data with the swatches complete before it.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QVAdobeColorsParser {
public:
    explicit QVAdobeColorsParser(QByteArray data) : m_rawData(std::move(data)) {}
    static std::shared_ptr<QVAdobeColorsParser> createWithData(const QByteArray& data);

    // The swatch dictionaries in file order, parsed on the first call; empty for a version other
    // than 1 or 2, or a version 1 block followed by anything but a version 2 block.
    const QVariantList& colorSwatches();
    // Whether the data ended inside a record the counts promised.
    bool isDamaged() const { return m_damaged; }

    const QByteArray& rawData() const { return m_rawData; }
    uint64_t currentOffset() const { return m_currentOffset; }

private:
    using RecordReader = std::function<std::optional<QVariantMap>()>;
    QVariantList parseSwatches();
    QVariantList parseVersion1SwatchesWithCount(uint16_t count);
    QVariantList parseVersion2SwatchesWithCount(uint16_t count);
    QVariantList parseNumberOfColorSwatchesParsingBlock(uint16_t count, const RecordReader& parsingBlock);
    bool skipNameSeparator();
    // The name of a version 2 record; a null string for a name count of 0, nothing when the data ends.
    std::optional<QString> colorNameAtCurrentOffset();

    QByteArray m_rawData;
    uint64_t m_currentOffset = 0;
    std::optional<QVariantList> m_colorSwatches;
    bool m_damaged = false;
};
