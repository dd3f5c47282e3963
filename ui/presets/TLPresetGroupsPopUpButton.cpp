/*
 * Fills the pop-up from a snapshot of the library's group dictionaries and finds the chosen group
 * again through the entry's tag. loadItems replaces snapshot and menu together, as the tags are
 * only good for the list they were made from; it runs at construction, when the library is named
 * and on a group change notification. Choosing an entry goes through buttonAction to the library.
 */
#include "ui/presets/TLPresetGroupsPopUpButton.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavObserver.h"
#include "platform/TLSettings.h"

#include <algorithm>

TLPresetGroupsPopUpButton::TLPresetGroupsPopUpButton(QWidget* parent) : TLPopUpButton2(parent) { commonInit(); }

TLPresetGroupsPopUpButton::~TLPresetGroupsPopUpButton() = default;

void TLPresetGroupsPopUpButton::commonInit()
{
    // No library is set yet, so this only empties the menu.
    loadItems();
    setAction([this] { buttonAction(); });
    m_groupChangedObserver = TavObserver::observeNotificationTargetSelector(TavPresetGroupChangedNotification, TavObjectRef(this),
                                                                            [this](const TavNotification& n) { groupsChanged(n); });
}

void TLPresetGroupsPopUpButton::setContainerName(const QString& name)
{
    m_containerName = name;
    m_container = TavPresetManager::sharedInstance().containerWithName(name);
    loadItems();
}

void TLPresetGroupsPopUpButton::loadItems()
{
    removeAllItems();
    if (!m_container) return;
    m_groupDicts = m_container->displayedGroupsDicts();
    addItemsFromDicts();
    updateSelectedItem();
}

void TLPresetGroupsPopUpButton::addItemsFromDicts()
{
    const auto isBuiltinKind = [](const QVariantMap& dict) {
        // A user's copy of a built-in group is marked custom as well, but counts as built-in here
        // because of its second flag.
        return !dict.value(TavPresetContainer::kCustomKey).toBool() || dict.value(TavPresetContainer::kCustomFromBuiltinKey).toBool();
    };
    bool previousWasBuiltin = false;
    for (qsizetype i = 0; i < m_groupDicts.size(); ++i) {
        const bool builtin = isBuiltinKind(m_groupDicts[i]);
        if (builtin != previousWasBuiltin) addSeparator();
        addItemWithTitle(m_groupDicts[i].value(TavPresetContainer::kTitleKey).toString());
        setTagOfItem(lastItem(), int(i + 1));
        previousWasBuiltin = builtin;
    }
}

void TLPresetGroupsPopUpButton::updateSelectedItem()
{
    if (!m_container) return;
    const QString stored =
        TLSettings::mutableDictionaryForKey(TLSettingPresetGroupSourceIdentsKey).value_or(QVariantMap()).value(m_container->name()).toString();
    // The smaller count keeps the index inside the snapshot.
    const qsizetype count = std::min<qsizetype>(numberOfItems(), m_groupDicts.size());
    for (qsizetype i = 0; i < count; ++i) {
        // An empty stored identifier matches nothing; otherwise a group lacking an identifier
        // would be selected by accident.
        if (!stored.isEmpty() && m_groupDicts[i].value(TavPresetContainer::kUniqIdKey).toString() == stored) {
            selectItemWithTag(int(i + 1));
            return;
        }
    }
    selectItem(nullptr);
}

void TLPresetGroupsPopUpButton::groupsChanged(const TavNotification&) { loadItems(); }

void TLPresetGroupsPopUpButton::buttonAction()
{
    // Undoes the offset of the tags: tag 1 is group 0, and tag 0 becomes -1, which the range check
    // rejects.
    const int index = tagOfItem(selectedItem()) - 1;
    if (!m_container || index < 0 || index >= m_groupDicts.size()) return;
    // The dictionary is copied: the library's own notification rebuilds the list under the call.
    const QString url = m_groupDicts[index].value(TavPresetContainer::kURLKey).toString();
    // A group that cannot be left keeps its place, and the pop-up shows it again.
    if (m_container->changeGroupWithURL(url)) updateSelectedItem();
}

QStringList TLPresetGroupsPopUpButton::getGroupNames() const
{
    QStringList names;
    for (const QVariantMap& dict : m_groupDicts) names.append(dict.value(TavPresetContainer::kTitleKey).toString());
    return names;
}
