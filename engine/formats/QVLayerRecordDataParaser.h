#pragma once
// The variable part of one layer record, read from a stream over that part alone: the user mask,
// the blending ranges (skipped), the Pascal name and the additional layer information blocks this
// application uses (type tool, layer id, locks, Unicode name, section dividers). A part that ends
// early leaves the later values at their defaults; a block whose signature is neither a block's nor
// padding marks the record damaged.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVGenericParser.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>

class QVLayerRecordDataParaser : public QVGenericParser {
public:
    // Parses the stream at once; the stream is closed afterwards.
    explicit QVLayerRecordDataParaser(TavInputStream& stream);
    // The block readers hold the parser itself.
    QVLayerRecordDataParaser(const QVLayerRecordDataParaser&) = delete;
    QVLayerRecordDataParaser& operator=(const QVLayerRecordDataParaser&) = delete;

    const std::optional<QVLayerMask>& layerMask() const { return m_layerMask; }
    const QString& layerName() const { return m_layerName; }
    uint32_t layerType() const { return m_layerType; }
    int32_t protectionSettings() const { return m_protectionSettings; }
    uint32_t layerIdentifier() const { return m_layerIdentifier; }
    const std::optional<QVariantMap>& textAttributes() const { return m_textAttributes; }
    const std::optional<QVariantMap>& textWarp() const { return m_textWarp; }
    const std::optional<QVCoordinates>& textCoorinates() const { return m_textCoorinates; }
    const std::optional<QVTransformation>& textTransformation() const { return m_textTransformation; }
    // The blend mode a section divider gives its group ("pass" for pass-through), when it has one.
    const std::optional<QString>& groupBlendModeKey() const { return m_groupBlendModeKey; }
    // A block carried a signature no writer gives: the file is damaged.
    bool isDamaged() const { return m_damaged; }

    // The bytes that bring a name of that length, with its length byte, to a multiple of 4.
    static uint32_t calculatePaddingForLayerNameWithGivenLength(uint32_t length) { return (4 - (length + 1) % 4) % 4; }

private:
    void parseData();
    void parseLayerMask();
    void skipLayerBlendingRanges();
    void readPaddedLayerName();
    void readAdditionalLayerInformation();
    void parseUnicodeNameWithLength(TavInputStream& block);
    void parseSectionDeviderWithSectionLength(TavInputStream& block, uint32_t length);
    void parseTypeToolInfoWithBlockLength(TavInputStream& block);
    static QVTransformation readTransformation(TavInputStream& block);
    static QVCoordinates readCoordinates(TavInputStream& block);
    static QVariantMap replaceEngineDataWithReadableVersionInTextDescriptor(const QVariantMap& descriptor);

    // Each reads one block from a stream over its own bytes.
    using BlockReader = std::function<void(TavInputStream& block, uint32_t length)>;
    QHash<QString, BlockReader> m_parsingBlocks;

    std::optional<QVLayerMask> m_layerMask;
    QString m_layerName;
    uint32_t m_layerType = QVLayer::kLayer;
    int32_t m_protectionSettings = 0;
    uint32_t m_layerIdentifier = 0;
    std::optional<QVariantMap> m_textAttributes;
    std::optional<QVariantMap> m_textWarp;
    std::optional<QVCoordinates> m_textCoorinates;
    std::optional<QVTransformation> m_textTransformation;
    std::optional<QString> m_groupBlendModeKey;
    bool m_damaged = false;
};
