#pragma once
// Reads Adobe action descriptors (the typed key-value trees of brush, tool preset and gradient
// files and of type layers) into plain values: dictionaries, arrays, strings and numbers.
//
// Numbers keep their kinds: "long" items are qint32, "doub" items and unit values are double,
// "bool" items quint8. Every count comes from the file: reading stops at the end of the data with
// the complete items read so far (the stream is then failed), and nesting deeper than
// kMaximumNesting levels yields null, as a descriptor with an over-long key does.

#include "engine/formats/QVAdobeDescriptionEnumMapper.h"
#include "engine/formats/QVAdobeDescriptorKeyMapper.h"
#include "engine/formats/TavInputStream.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>

class QVAdobeDescriptionParser {
public:
    static constexpr int kMaximumNesting = 64;

    // A parser over its own stream on the bytes, closed after serializedDescription().
    static std::shared_ptr<QVAdobeDescriptionParser> createWithData(const QByteArray& data);
    // A parser over the caller's open, positioned stream, which must outlive it and is never closed.
    static std::shared_ptr<QVAdobeDescriptionParser> createWithInputStream(TavInputStream& stream);
    explicit QVAdobeDescriptionParser(TavInputStream& stream);
    explicit QVAdobeDescriptionParser(const QByteArray& data);
    QVAdobeDescriptionParser(const QVAdobeDescriptionParser&) = delete;
    QVAdobeDescriptionParser& operator=(const QVAdobeDescriptionParser&) = delete;

    // A descriptor preceded by its 4-byte version, as files store it; empty when the stream is not
    // open or holds no bytes.
    QVariantMap serializedDescription();
    // A descriptor starting with its Unicode name; null when an item key is longer than maxLength()
    // or the nesting is too deep.
    std::optional<QVariantMap> parseDescriptor();
    // The value of an item of that type code; "" for an unknown code, which reads nothing. An
    // invalid QVariant stands for a null descriptor or list, left out by its container.
    QVariant parseDescriptorItem(const QString& type);
    QString readType();
    QVariant parseList();
    QVariant parseUnit();
    QVariant parseEnum();
    QVariant parseRawData();
    double parseDouble();

    // Makes values of that enumeration type the decimal text of the mapper's numbers; a second
    // registration for the type replaces the first.
    void registerEnumMapperForKey(std::shared_ptr<QVAdobeDescriptionEnumMapper> mapper, const QString& enumType);

    bool shouldCloseInputStream() const { return m_shouldCloseInputStream; }
    const std::shared_ptr<QVAdobeDescriptorKeyMapper>& keyMapper() const { return m_keyMapper; }
    void setKeyMapper(std::shared_ptr<QVAdobeDescriptorKeyMapper> mapper) { m_keyMapper = std::move(mapper); }
    // Bytes consumed by the parser's reads, over every call.
    uint64_t readedBytes() const { return m_readedBytes; }
    // Longest accepted item key; 0 means no limit.
    uint64_t maxLength() const { return m_maxLength; }
    void setMaxLength(uint64_t maxLength) { m_maxLength = maxLength; }
    // Whether the data ended early (or was refused) is the stream's failed().
    TavInputStream& inputStream() const { return *m_inputStream; }
    const QHash<QString, std::shared_ptr<QVAdobeDescriptionEnumMapper>>& enumMappers() const { return m_enumMappers; }

private:
    // Counts what `read` consumes into readedBytes, once for the outermost call.
    template <typename Read>
    auto counted(Read read);
    std::optional<QVariantMap> readDescriptor();
    QVariant readList();
    QVariant readItemValue(const QString& type);
    // A key: a 4-byte length and that many bytes, or 4 bytes for length 0. Nothing when it is longer
    // than a non-zero limit or the data ends.
    std::optional<QString> readKey(uint64_t limit);
    // Whether a container keeps a value read when the data ended: only a list, which holds only its
    // complete elements.
    bool keepsValue(const QVariant& value) const;

    std::unique_ptr<TavInputStream> m_ownedStream;
    TavInputStream* m_inputStream;
    bool m_shouldCloseInputStream = false;
    std::shared_ptr<QVAdobeDescriptorKeyMapper> m_keyMapper;
    uint64_t m_readedBytes = 0;
    uint64_t m_maxLength = 0;
    QHash<QString, std::shared_ptr<QVAdobeDescriptionEnumMapper>> m_enumMappers;
    int m_nesting = 0;
    bool m_counting = false;
};
