#pragma once
// The pop-up with which an editor switches the current group of a preset library. It lists the
// library's groups as the library presents them: the recent group and the built-in groups (or the
// user's copies of them), then the user's own groups, with a separator wherever the kind changes.
// Entry i of the group list carries the tag i + 1; separators carry none. It shows the group the
// library last remembered as current, and rebuilds itself whenever any library changes group.
// The owner names the library (a getter name of the preset manager). Main thread only.

#include "engine/presets/TavPresetContainer.h"
#include "ui/controls/TLPopUpButton2.h"

#include <memory>

class TavNotification;
class TavObserver;

class TLPresetGroupsPopUpButton : public TLPopUpButton2 {
public:
    explicit TLPresetGroupsPopUpButton(QWidget* parent = nullptr);
    ~TLPresetGroupsPopUpButton() override;

    const QString& containerName() const { return m_containerName; }
    // Looks the library up with the preset manager (none for a name it does not know) and
    // rebuilds the menu.
    void setContainerName(const QString& name);
    const std::shared_ptr<TavPresetContainer>& container() const { return m_container; }

    void loadItems() override;
    void addItemsFromDicts();
    void updateSelectedItem() override;
    void groupsChanged(const TavNotification& notification);
    // Switches the library to the group of the chosen entry.
    void buttonAction() override;
    QStringList getGroupNames() const;

private:
    void commonInit();

    QString m_containerName;
    std::shared_ptr<TavPresetContainer> m_container;
    TavPresetContainer::GroupDicts m_groupDicts;
    std::shared_ptr<TavObserver> m_groupChangedObserver;
};
