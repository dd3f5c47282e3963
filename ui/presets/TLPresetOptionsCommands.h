#pragma once
// The Options menu of the preset editor windows and preset panels, and the group and item commands
// behind it: save, create, duplicate, rename, delete and reset groups; export a group or the
// selected item; import preset files; copy, paste, delete and reset items; and, in panels,
// overwrite the selected item and add the current one. The commands act on the library the owner
// names with droppablePresetContainer.
//
// Both drag-and-drop bases carry it; they differ where the overridable operations say (the editor
// windows work with the preset they edit and prefer their own library when importing; panels ask
// the library and export on the main window). Dialogs and panels run through the modal runner.
// A failed export copy is reported with an alert naming the destination. Main thread only.

#include <QString>

#include <memory>

class QMenu;
class QWidget;
class TavPresetContainer;
class TavPresetItem;

class TLPresetOptionsCommands {
public:
    enum class Action {
        Save,
        CreateEmptyGroup,
        DuplicateGroup,
        RenameGroup,
        DeleteGroup,
        ResetGroup,
        Export,
        ExportSelected,
        Import,
        ImportAppend,
        CopyItem,
        PasteItem,
        DeleteItem,
        ResetItem,
        OverwriteSelected,
        AddCurrent,
    };

    virtual ~TLPresetOptionsCommands();

    // The library of the commands.
    virtual std::shared_ptr<TavPresetContainer> droppablePresetContainer() = 0;

    // A new "Options" menu: the subclass's own entries, then the commands, each enabled as
    // validateMenuItem says when it is made. Choosing an entry runs its command.
    std::unique_ptr<QMenu> optionsMenu();
    // Pops the Options menu up under the sender.
    void optionsAction(QWidget* sender);
    // A subclass's own entries at the top of the Options menu.
    virtual void addCustomMenuItemsToMenu(QMenu&) {}
    virtual bool validateMenuItem(Action action);
    // The command of the entry.
    void performAction(Action action);

    void saveAction();
    void optionsCreateEmptyGroupAction();
    void optionsDuplicateGroupAction();
    void optionsRenameGroupAction();
    void optionsDeleteGroupAction();
    void optionsResetGroupAction();
    void optionsExportAction();
    void optionsExportSelectedAction();
    void optionsImportAction() { import(false); }
    void optionsImportAppendAction() { import(true); }
    void optionsCopyItemAction();
    void optionsPasteItemAction();
    void optionsDeleteItemAction();
    void optionsResetItemAction();
    virtual void optionsOverwriteSelectedAction();
    virtual void optionsAddCurrentAction();

    // Runs the rename window on the text; a confirmed name renames the current group.
    void presentRenameControllerWithText(const QString& text);
    // An open panel for one preset file, imported through the preset manager.
    void import(bool append);
    // A save panel for a copy of the file; with deleteSource the file is removed afterwards,
    // whatever the answer.
    void exportCurrentGroupWithURLDelete(const QString& url, bool deleteSource);

protected:
    // Out of line, like the destructor: the menu it holds is only declared here.
    TLPresetOptionsCommands();
    // Panels end the Options menu with "Overwrite Selected Item" and "Add Current".
    virtual bool showsPanelEntries() const { return false; }
    // The library an import tries first; none tries every library in the manager's order.
    virtual std::shared_ptr<TavPresetContainer> importPreferredContainer() { return nullptr; }
    // The window the panels and alerts belong to.
    virtual QWidget* exportSheetWindow() = 0;

private:
    std::unique_ptr<QMenu> m_poppedUpMenu;
};
