#pragma once
// An option list (type 0) made from its registered definition: its name is its folder, its
// options are read as the definition's item class, and its code-made default group is written
// from the definition's rows as plain option values (so a loaded list's options are of the list's
// class). Lists based directly on the container base have plain groups; look-ups by number then go
// through itemByUniqId.

#include "engine/presets/TavOptionListDefinition.h"
#include "engine/presets/TavPresetKeyNumberContainer.h"

class TavOptionListPresetContainer : public TavPresetKeyNumberContainer {
public:
    // Null for a name no table registered.
    static std::shared_ptr<TavOptionListPresetContainer> createWithListName(const QString& name);

    // The class this list is known by ("TavLayerBlendingsPresetContainer").
    QString containerClassName() const { return QString::fromUtf8(m_definition.containerClassName); }
    const TavOptionListDefinition& definition() const { return m_definition; }

    QString name() const override { return QString::fromUtf8(m_definition.name); }
    QString folderName() const override { return name(); }
    int type() const override { return OptionList; }
    const TavPresetItemClass& itemClass() const override { return m_definition.itemClass(); }
    const TavPresetGroupClass& groupClass() const override;
    // Nothing for a list without a code-made group.
    void createDefaultGroupAtURL(const QString& url) override;

private:
    explicit TavOptionListPresetContainer(const TavOptionListDefinition& definition) : m_definition(definition) {}

    const TavOptionListDefinition& m_definition;
};
