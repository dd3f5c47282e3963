#pragma once
// Brushes made from the brush descriptors of Adobe brush (ABR) and tool preset (TPL) files, as
// their readers hand them over (engine/formats/TavInterchangeDictionaries.h): the tip, spacing,
// texture, dual brush, jitter, dynamics, curves and wet-paint settings approximate the foreign
// brush. Every value goes through the brush's property setters, so it is rounded and clamped as
// the brush shows it; the brush's parameter set stays quiet while it is built.
//
// Samples are found by their identifier compared exactly, ignoring case only: identifiers come
// from the file and must not act as patterns.
//
// A brush whose dual tip cannot be built from its sample keeps the default round second tip
// with the dual brush off.

#include "engine/presets/TavBrushesPresetContainer.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavBrushPresetItem;
class TavProperties;

class TavPhotoshopBrushMapping {
public:
    // The brush of an ABR descriptor with the file's samples; null when none can be made.
    static std::shared_ptr<TavBrushPresetItem> brushWithDictABR(const QVariantMap& descriptor, const QVariantList& samples);
    // The brush of a tool preset entry ({"name", "settings"}); null without "settings".
    static std::shared_ptr<TavBrushPresetItem> brushWithDictTPL(const QVariantMap& entry, const QVariantList& resources);
    // The mapping itself; a tool preset also reads the tool options at the descriptor's top level.
    static std::shared_ptr<TavBrushPresetItem> brushWithDictABR(const QVariantMap& descriptor, const QVariantList& samples, bool toolPreset,
                                                                const QString& toolPresetName);
    // A brush on a bare sampled tip, for files without descriptors; null for an unreadable sample.
    static std::shared_ptr<TavBrushPresetItem> brushWithSampleDictABR(const QVariantMap& sample);

    // The first sample whose identifier matches the given one as a pattern, ignoring case and
    // accents: "*" in it stands for any run of characters, "?" for any one.
    static std::optional<QVariantMap> sampleById(const QString& identifier, const QVariantList& samples);

    // Control codes of the file to the brush's control bits.
    static qint32 adobeControlToTavControlDynamic(qint64 code);
    static qint32 adobeControlToTavControlSizeDynamic(qint64 code);
    static qint32 adobeControlToTavControlAngleDynamic(qint64 code);
    // The tool type of a tool class identifier; 1002 (any tool) for anything else.
    static qint64 adobeToolClassIdToTavToolType(const QVariant& classId);
    // Smudge at full strength mixes at once ("wetness" 1, "mixRate" 5); anything else
    // "wetness" v / 3 and "mixRate" 3.
    static void abrImportStoreOptimizedWetnessAndMixrate(TavProperties& brush, double value, bool smudge);
};

// The makers of the brushes library's foreign formats; the readers of the files implement the
// rest.
class TavPhotoshopBrushFormats : public TavBrushesPresetContainer::ForeignBrushFormats {
public:
    std::shared_ptr<TavPresetItem> brushFromDictABR(const QVariantMap& entry, const QVariantList& samples) final;
    std::shared_ptr<TavPresetItem> brushFromSampleDictABR(const QVariantMap& sample) final;
    std::shared_ptr<TavPresetItem> brushFromDictTPL(const QVariantMap& entry, const QVariantList& resources) final;
};
