#pragma once
// Reads tool preset files ("tpl"): the signature "8BTP", then sections of patterns ("tppa"), brush
// tips ("tpbd") and tool presets ("tptp"), into {"description": tool dictionaries {"name",
// "settings"}, "resources": pattern and tip dictionaries}. Every count comes from the file: reading
// stops at the end of the data with what was complete before it.

#include "engine/formats/QVPixelBlockDelivery.h"
#include "engine/formats/TavInputStream.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// One tool preset: its name as stored (a terminating zero included when there is one) and its
// settings descriptor.
class QVTool {
public:
    QVTool(QString name, QVariantMap descriptor) : m_name(std::move(name)), m_descriptor(std::move(descriptor)) {}
    const QString& name() const { return m_name; }
    const QVariantMap& descriptor() const { return m_descriptor; }
    QVariantMap toDictionary() const;

private:
    QString m_name;
    QVariantMap m_descriptor;
};

class QVPhotoshopToolPresetsReader {
public:
    explicit QVPhotoshopToolPresetsReader(const QString& path) : m_stream(path) {}
    explicit QVPhotoshopToolPresetsReader(const QByteArray& data) : m_stream(data) {}

    void setTempDataBlock(pixelBlocks::TempDataBlock block) { m_tempDataBlock = std::move(block); }
    // Parsed on the first call; empty for a file that is not a tool preset file.
    const QVariantMap& tools();
    // Whether the data ended inside a section.
    bool isDamaged() const { return m_stream.failed(); }

private:
    QVariantMap parseTools();
    bool isFileValid();
    QVariantList parsePatterns();
    QVariantList parseSampledBrushes();
    QVariantList parseToolsDescriptors();

    TavInputStream m_stream;
    pixelBlocks::TempDataBlock m_tempDataBlock;
    std::optional<QVariantMap> m_tools;
};
