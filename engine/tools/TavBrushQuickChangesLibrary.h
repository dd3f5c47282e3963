#pragma once
// The quick changes of brushes: the size, flow, opacity and blending the user last set while
// painting with a brush, with the value stops of their sliders, remembered per stored identifier
// and put back whenever the brush is given to a tool again. A preset keeps its stored values while
// the user's adjustments follow the brush from tool to tool and across launches.
//
// Records live in the settings ("TLSettingBrushQuickChanges2Key"): an array, oldest first, of at
// most 100 records, one per stored identifier, each holding "storedIdentifier", any of "flow",
// "opacity" and "blending" (floats), the tip size as "stampSize", and each value's slider stops
// under its key followed by "_ValueStops". While "TLSettingRememberBrushSizeOpacity" is NO no
// record is written or applied. A brush without a stored identifier has no record: it would share
// one with every other such brush.
//
// It is the library a brush reports its changes to, and the brushes library's source of quick
// changes and default brushes; both are installed when the tools floor loads. Main thread only.

#include "engine/brushes/TavBrushQuickChanges.h"
#include "engine/presets/TavBrushesPresetContainer.h"

#include <QVariantMap>

#include <optional>

class TavBrushQuickChangesLibrary : public TavBrushQuickChanges, public TavBrushesPresetContainer::Services {
public:
    static constexpr qsizetype kMaxRecords = 100;
    static inline const QString kStoredIdentifierKey = QStringLiteral("storedIdentifier");
    static inline const QString kStampSizeKey = QStringLiteral("stampSize");

    // The one library, installed into the brushes and the brushes library at load.
    static const std::shared_ptr<TavBrushQuickChangesLibrary>& sharedInstance();

    // --- Records -------------------------------------------------------------------------------
    // A copy of the brush's record; none without one.
    std::optional<QVariantMap> quickChangesForBrush(const TavPresetItem& brush) const;
    static QVariantMap createEmptyQuickChangesForBrush(const TavPresetItem& brush);
    // Replaces the brush's record by the given one at the newest end (removes it with none).
    void saveQuickChangesForBrush(const std::optional<QVariantMap>& record, const TavPresetItem& brush);
    // Only the stops, not the values, of the brush's record into its sliders.
    void updateSliderValueStopsForBrush(const std::shared_ptr<TavPresetItem>& brush);

    // --- What a brush reports (only for the active tool's very brush) --------------------------
    QStringList quickChangesParameterKeys() const override;
    void saveQuickChangesSizeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush) override;
    void saveQuickChangesParametersForBrushKey(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& key) override;

    // --- What the brushes library asks ----------------------------------------------------------
    std::shared_ptr<TavPresetItem> defaultBrush() override;
    bool isBrush(const TavPresetItem& item) const override;
    bool hasQuickChangesForItem(const TavPresetItem& item) const override;
    void resetQuickChangesForBrush(const TavPresetItem& brush) override { saveQuickChangesForBrush(std::nullopt, brush); }
    void updateQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& brush) override;
    void updateSavedQuickChangesForBrush(const std::shared_ptr<TavPresetItem>& brush) override;

private:
    // Saves one value with its stops into the brush's record: the brush's property of the key,
    // or its tip's size property under "stampSize".
    void saveQuickChangeForBrush(const std::shared_ptr<TavBrushPresetItem>& brush, const QString& recordKey);
    // Puts the record's values (when withValues) and stops into the brush's properties.
    void applyRecordToBrush(const std::shared_ptr<TavPresetItem>& brush, bool withValues);
};
