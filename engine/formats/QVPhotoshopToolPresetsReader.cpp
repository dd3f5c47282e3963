/*
 * Walks the tagged sections of a preset file in whatever order they come and collects patterns and
 * brush tips in one resource list and the tools in another. The section bodies go to the brush and
 * descriptor parsers, which read from this reader's own stream, so each has to leave it where the
 * next section starts. Damage is not returned as an error: it shows in the stream's failed state,
 * next to whatever was read before it.
 */
#include "engine/formats/QVPhotoshopToolPresetsReader.h"

#include "engine/formats/QVAdobeBrushesSectionParser.h"
#include "engine/formats/QVAdobeDescriptionParser.h"
#include "engine/formats/TavBytes.h"
#include "engine/formats/TavInterchangeDictionaries.h"

QVariantMap QVTool::toDictionary() const { return {{interchange::kName, m_name}, {interchange::kSettings, m_descriptor}}; }

const QVariantMap& QVPhotoshopToolPresetsReader::tools()
{
    // A set optional, even with an empty map, means already parsed, so a refused file is not read
    // a second time.
    if (!m_tools) m_tools = parseTools();
    return *m_tools;
}

// Consumes the four signature bytes, so it gives a true answer only once, directly after the
// stream is opened.
bool QVPhotoshopToolPresetsReader::isFileValid() { return bytes::readASCIIStringWithLength(m_stream, 4) == QLatin1String("8BTP"); }

QVariantMap QVPhotoshopToolPresetsReader::parseTools()
{
    QVariantMap result;
    if (!m_stream.open()) return result;
    if (!isFileValid() || m_stream.remaining() == 0) {
        m_stream.close();
        return result;
    }
    bytes::readBytes(m_stream, 4 + 4);
    QVariantList resources;
    while (!m_stream.failed() && m_stream.remaining() > 0) {
        bytes::readBytes(m_stream, 4);  // the section tag, not compared
        const QString key = bytes::readASCIIStringWithLength(m_stream, 4);
        if (key == QLatin1String("tppa")) {
            resources += parsePatterns();
        } else if (key == QLatin1String("tpbd")) {
            resources += parseSampledBrushes();
        } else if (key == QLatin1String("tptp")) {
            result.insert(interchange::kDescription, parseToolsDescriptors());
        } else {
            // A section with another key is stepped over by its own length, which keeps the walk
            // aligned. A length beyond the end fails the stream and so ends the loop.
            bytes::skipNumberOfBytes(m_stream, bytes::readInt32(m_stream));
        }
    }
    result.insert(interchange::kResources, resources);
    m_stream.close();
    return result;
}

QVariantList QVPhotoshopToolPresetsReader::parsePatterns()
{
    QVAdobeBrushesSectionParser sections(m_stream);
    sections.setTempDataBlock(m_tempDataBlock);
    return sections.parsePatternSectionWithSectionSizeForBrush(bytes::readInt32(m_stream), false);
}

QVariantList QVPhotoshopToolPresetsReader::parseSampledBrushes()
{
    QVAdobeBrushesSectionParser sections(m_stream);
    sections.setTempDataBlock(m_tempDataBlock);
    return sections.parseSampleSectionWithVersionSectionSize(1, bytes::readInt32(m_stream));
}

QVariantList QVPhotoshopToolPresetsReader::parseToolsDescriptors()
{
    bytes::readBytes(m_stream, 4);
    const uint32_t count = bytes::readInt32(m_stream);
    const auto parser = QVAdobeDescriptionParser::createWithInputStream(m_stream);
    // One parser serves all the tools, so the mappers are set once, before the loop.
    parser->setKeyMapper(QVAdobeBrushesSectionParser::createKeyMapper());
    parser->registerEnumMapperForKey(QVAdobeBrushesSectionParser::createEnumMapper(), QStringLiteral("BlnM"));
    QVariantList tools;
    // The count is not trusted: however large it is, the first read past the end stops the loop.
    for (uint32_t i = 0; i < count && !m_stream.failed(); ++i) {
        const std::optional<QString> name = bytes::readUnicodeString(m_stream);
        const QVariantMap settings = parser->serializedDescription();
        // A tool that was cut off is dropped whole, while those before it stay.
        if (m_stream.failed()) break;
        tools.append(QVTool(name.value_or(QString()), settings).toDictionary());
    }
    return tools;
}
