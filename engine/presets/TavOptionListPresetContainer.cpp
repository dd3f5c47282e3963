/*
 * Makes an option list container from its registered definition and writes the list's default
 * group file from the definition's rows. The rows are turned into items of a temporary group,
 * which is saved and then discarded, so the options in use come from loading the file.
 */
#include "engine/presets/TavOptionListPresetContainer.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "platform/TavBreadcrumbs.h"

std::shared_ptr<TavOptionListPresetContainer> TavOptionListPresetContainer::createWithListName(const QString& name)
{
    const TavOptionListDefinition* definition = TavOptionListDefinition::definitionNamed(name);
    if (!definition) return nullptr;
    return std::shared_ptr<TavOptionListPresetContainer>(new TavOptionListPresetContainer(*definition));
}

const TavPresetGroupClass& TavOptionListPresetContainer::groupClass() const
{
    // Names the key-number base directly, since a call without the qualifier would come back to
    // this override.
    if (m_definition.keyNumberGroups) return TavPresetKeyNumberContainer::groupClass();
    return TavPresetGroupClass::of<TavPresetGroup>();
}

void TavOptionListPresetContainer::createDefaultGroupAtURL(const QString& url)
{
    // An absent table writes no file, whereas a table present but without rows still writes an
    // empty group.
    if (!m_definition.rows) return;
    const std::shared_ptr<TavPresetGroup> group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    for (const TavOptionRow& row : *m_definition.rows) {
        // A separator row's number, -1, and its texts are not used; only the flag counts.
        if (row.separator)
            group->addSeparator();
        else
            group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(QString::fromUtf8(row.key), QString::fromUtf8(row.title),
                                                                           row.number));
    }
    // The file is remade from the table at every start: a plain write is enough.
    if (const std::optional<TavError> error = group->saveJSONToScratchFile())
        TavBreadcrumbs::leave(QStringLiteral("Option list %1 not written: %2").arg(name(), error->failureReason));
    // The group served only to write the file and is released whether or not the save succeeded.
    group->cleanup();
}
