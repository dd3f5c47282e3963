#pragma once
// The option lists that brush and tip parameters show in their pop-ups: number -> text, in the
// order the pop-ups list them, with separators between sections. One process-wide set, made on
// first use; each list is a preset container named after its class.
//
// These are the lists as the brush code itself gives them; the preset framework's loaded groups
// may later take their place behind the same accessors.

#include "engine/presets/TavPresetContainer.h"

#include <QList>

#include <memory>

class TavPresetKeyNumberItem;

class TavOptionListContainer : public TavPresetContainer {
public:
    struct Entry {
        const char* text;
        qint64 number;
    };
    static constexpr qint64 kSeparator = -1;

    // Entries with the number kSeparator become separators.
    static std::shared_ptr<TavOptionListContainer> createWithNameEntries(const QString& name, std::initializer_list<Entry> entries);

    const QList<std::shared_ptr<TavPresetKeyNumberItem>>& items() const { return m_items; }
    // The entries a pop-up offers for a property of the range: separators and numbers outside
    // minimum..maximum left out.
    QList<std::shared_ptr<TavPresetKeyNumberItem>> itemsWithinRange(double minimum, double maximum) const;
    // The text of a number; null for a number the list lacks.
    QString textForNumber(qint64 number) const;

private:
    using TavPresetContainer::TavPresetContainer;

    QList<std::shared_ptr<TavPresetKeyNumberItem>> m_items;
};

class TavBrushOptionLists {
public:
    static TavBrushOptionLists& sharedInstance();

    std::shared_ptr<TavOptionListContainer> preferredToolsContainer() const { return m_preferredTools; }
    std::shared_ptr<TavOptionListContainer> stampTypesContainer() const { return m_stampTypes; }
    std::shared_ptr<TavOptionListContainer> sidebarOpacitySliderModesContainer() const { return m_sidebarOpacitySliderModes; }
    std::shared_ptr<TavOptionListContainer> brushBlendingsContainer() const { return m_brushBlendings; }
    std::shared_ptr<TavOptionListContainer> auxModesContainer() const { return m_auxModes; }
    std::shared_ptr<TavOptionListContainer> auxStampBlendingsPresetContainer() const { return m_auxStampBlendings; }
    std::shared_ptr<TavOptionListContainer> patternFilteringsContainer() const { return m_patternFilterings; }
    std::shared_ptr<TavOptionListContainer> patternBlendingsPresetContainer() const { return m_patternBlendings; }
    std::shared_ptr<TavOptionListContainer> patternOffsetsContainer() const { return m_patternOffsets; }
    std::shared_ptr<TavOptionListContainer> blendTransparencyContainer() const { return m_blendTransparency; }
    std::shared_ptr<TavOptionListContainer> dynamicControlsContainer() const { return m_dynamicControls; }

private:
    TavBrushOptionLists();

    std::shared_ptr<TavOptionListContainer> m_preferredTools;
    std::shared_ptr<TavOptionListContainer> m_stampTypes;
    std::shared_ptr<TavOptionListContainer> m_sidebarOpacitySliderModes;
    std::shared_ptr<TavOptionListContainer> m_brushBlendings;
    std::shared_ptr<TavOptionListContainer> m_auxModes;
    std::shared_ptr<TavOptionListContainer> m_auxStampBlendings;
    std::shared_ptr<TavOptionListContainer> m_patternFilterings;
    std::shared_ptr<TavOptionListContainer> m_patternBlendings;
    std::shared_ptr<TavOptionListContainer> m_patternOffsets;
    std::shared_ptr<TavOptionListContainer> m_blendTransparency;
    std::shared_ptr<TavOptionListContainer> m_dynamicControls;
};
