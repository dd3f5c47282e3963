#pragma once
// The extra data of one written layer record, block by block: mask, blending ranges, legacy
// name, section divider, protection settings, identifier and Unicode name, gathered in writing
// order by QVLayerExtraFieldWriter.

#include "engine/storage/QVPhotoshopDocument.h"
#include "engine/formats/QVDocumentBlockWriter.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The mask's bounds, default colour and flags; four zero bytes without a mask.
class QVLayerMaskWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerMaskWriter> createWithMask(const std::optional<QVLayerMask>& mask);
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return m_mask ? 24 : 4; }

private:
    explicit QVLayerMaskWriter(const std::optional<QVLayerMask>& mask) : m_mask(mask) {}
    std::optional<QVLayerMask> m_mask;
};

// Six blending ranges that let every value through.
class QVLayerBlendingRangesWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerBlendingRangesWriter> create();
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return 28; }
};

// The name as an ASCII Pascal string of at most 255 bytes padded to a multiple of 4 (letters
// without an ASCII form replaced); four zero bytes for an empty name.
class QVLayerNameWriter final : public QVDocumentBlockWriter {
public:
    static constexpr qsizetype kMaxNameBytes = 255;
    static std::shared_ptr<QVLayerNameWriter> createWithName(const QString& name);
    const QString& safeName() const { return m_safeName; }
    const QByteArray& nameData() const { return m_nameData; }
    uint64_t numberOfPaddingBytes() const;
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override;

private:
    explicit QVLayerNameWriter(const QString& name);
    QString m_safeName;
    QByteArray m_nameData;
};

// "lsct": a group's type and blend key, or a group end's type alone.
class QVLayerSectionDeviderWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerSectionDeviderWriter> createWithLayerTypeAndBlendModeKey(uint32_t type, const QString& blendModeKey);
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return isGroup() ? 28 : 16; }

private:
    QVLayerSectionDeviderWriter(uint32_t type, QString blendModeKey) : m_type(type), m_blendModeKey(std::move(blendModeKey)) {}
    bool isGroup() const { return m_type == QVLayer::kOpenFolder || m_type == QVLayer::kClosedFolder; }
    uint32_t m_type;
    QString m_blendModeKey;
};

// "lspf": the lock bits.
class QVLayerProtectionsSettingsWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerProtectionsSettingsWriter> createWithProtectionSettings(uint32_t settings);
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return 16; }

private:
    explicit QVLayerProtectionsSettingsWriter(uint32_t settings) : m_settings(settings) {}
    uint32_t m_settings;
};

// "lyid": the layer's identifier.
class QVLayerIdentifierWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerIdentifierWriter> createWithIdentifier(uint32_t identifier);
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return 16; }

private:
    explicit QVLayerIdentifierWriter(uint32_t identifier) : m_identifier(identifier) {}
    uint32_t m_identifier;
};

// "luni": the whole name in UTF-16, big-endian, without byte-order mark or terminator.
class QVLayerUnicodeNameWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerUnicodeNameWriter> createWithName(const QString& name);
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return 16 + 2 * uint64_t(m_name.size()); }

private:
    explicit QVLayerUnicodeNameWriter(QString name) : m_name(std::move(name)) {}
    QString m_name;
};

// Every extra-data block of one record, in writing order.
class QVLayerExtraFieldWriter final : public QVDocumentBlockWriter {
public:
    static std::shared_ptr<QVLayerExtraFieldWriter> createWithLayer(const QVLayer& layer);
    const List& writers() const { return m_writers; }
    void writeBlockToStream(TavOutputStream& stream) override;
    uint64_t blockLength() const override { return m_blockLength; }

private:
    explicit QVLayerExtraFieldWriter(List writers);
    List m_writers;
    uint64_t m_blockLength;
};
