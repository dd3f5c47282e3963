#pragma once
// Reads gradient files ("grd"): a signature and a version, then the gradients in the byte layout of
// version 3 or as the action descriptor of version 5. Every count comes from the file: reading
// stops at the end of the data with the gradients complete before it.

#include "engine/formats/TavInputStream.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QVAdobeDescriptionEnumMapper;
class QVColorBookMappingProtocol;
class QVColorStopV3;
class QVColorStopV5;
class QVGradientV5Noise;
class QVGradientV5Solid;
class QVTransparencyStop;

class QVGradientParsingProtocol {
public:
    virtual ~QVGradientParsingProtocol() = default;
    // The gradient dictionaries, parsed on the first call.
    virtual const QVariantList& gradients() = 0;
    // Whether the data ended inside a gradient.
    virtual bool isDamaged() const = 0;
};

class QVGradientVersion3Parser : public QVGradientParsingProtocol {
public:
    // Over the reader's open stream, positioned after the version; the stream outlives the parser.
    explicit QVGradientVersion3Parser(TavInputStream& stream) : m_stream(stream) {}
    const QVariantList& gradients() override;
    bool isDamaged() const override { return m_stream.failed(); }

    // 16-bit components to 0–255 and 8-bit opacities to percent, both rounded down.
    static uint16_t normalizeColorCoordinate(uint16_t value);
    static uint16_t normalizeOpacity(uint16_t value);

private:
    QVariantList parseGradients();
    // A 16-bit count and that many stops; stops once the data ends.
    template <typename Stop>
    QList<Stop> readStopsWith(Stop (QVGradientVersion3Parser::*readStop)());
    QVColorStopV3 readColorStop();
    QVTransparencyStop readTransparencyStop();
    void skipGradientReservedBytes();

    TavInputStream& m_stream;
    std::optional<QVariantList> m_gradients;
};

class QVGradientVersion5Parser : public QVGradientParsingProtocol {
public:
    explicit QVGradientVersion5Parser(TavInputStream& stream) : m_stream(stream) {}
    const QVariantList& gradients() override;
    bool isDamaged() const override { return m_stream.failed(); }

    // Resolves book colours; without one they are left out.
    void setColorBookAdapter(std::shared_ptr<QVColorBookMappingProtocol> adapter) { m_colorBookAdapter = std::move(adapter); }
    const std::shared_ptr<QVColorBookMappingProtocol>& colorBookAdapter() const { return m_colorBookAdapter; }

    // The enumeration mapper of that map resource.
    static std::shared_ptr<QVAdobeDescriptionEnumMapper> createEnumMapperFromFile(const QString& resourceName);

private:
    QVariantList parseGradients();
    QVGradientV5Solid createSolidGradientFromDescriptor(const QVariantMap& gradient);
    QVGradientV5Noise createNoiseGradientFromDescriptor(const QVariantMap& gradient);
    QList<QVColorStopV5> readColorStopsFromDescriptor(const QVariantMap& gradient);
    // Answers whether the stop keeps a colour: an unlisted colour class leaves the stop out.
    bool setColorValuesForColorStopFromColorDescriptor(QVColorStopV5& stop, const QVariantMap& color);
    bool setColorValuesForColorStopFromColorBookDescriptor(QVColorStopV5& stop, const QVariantMap& color);
    QList<QVTransparencyStop> readTransparencyStopsFromDescriptor(const QVariantMap& gradient);
    QVTransparencyStop readTransparencyStopFromDescriptor(const QVariantMap& stop);

    TavInputStream& m_stream;
    std::shared_ptr<QVColorBookMappingProtocol> m_colorBookAdapter;
    std::optional<QVariantList> m_gradients;
};

class QVGradientReader {
public:
    explicit QVGradientReader(const QString& path) : m_inputStream(path) {}
    static std::shared_ptr<QVGradientReader> createWithURL(const QString& path);

    // The gradient dictionaries; empty for an empty or unreadable file, nothing for a version other
    // than 3 and 5. Parsed on the first call.
    const std::optional<QVariantList>& gradients();
    // Whether the data ended inside a gradient.
    bool isDamaged() const { return m_damaged; }

private:
    std::optional<QVariantList> readGradients();

    TavInputStream m_inputStream;
    std::optional<QVariantList> m_gradients;
    bool m_read = false;
    bool m_damaged = false;
};
