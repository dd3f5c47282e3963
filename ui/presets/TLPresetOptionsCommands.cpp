/*
 * Builds the options menu of a preset library and carries out its commands. optionsMenu asks
 * validateMenuItem about each standard entry, and a chosen entry goes through performAction to its
 * own method. Most of these hand straight over to the container, which is fetched through
 * droppablePresetContainer for each command, so a command acts on the library in use at that
 * moment. Renaming, importing and exporting first run a modal dialog.
 */
#include "ui/presets/TLPresetOptionsCommands.h"

#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLModalRunner.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/presets/TavPresetManager.h"
#include "platform/TavError.h"
#include "ui/dialogs/TLRenameWindowController.h"
#include "util/TavFileManagerAdditions.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {
struct Entry {
    // Decoded as Latin-1 when the menu is built, so the titles must stay within that character
    // set.
    const char* title;
    TLPresetOptionsCommands::Action action;
};
using Action = TLPresetOptionsCommands::Action;
// The order of the rows is the order in the menu.
constexpr Entry kGroupEntries[] = {
    {"Save Group", Action::Save},           {"Create Empty Group", Action::CreateEmptyGroup}, {"Duplicate Group", Action::DuplicateGroup},
    {"Rename Group", Action::RenameGroup}, {"Delete Group", Action::DeleteGroup},            {"Reset Group", Action::ResetGroup},
};
constexpr Entry kItemEntries[] = {
    {"Copy Selected Item", Action::CopyItem},
    {"Paste Item", Action::PasteItem},
    {"Delete Selected Item", Action::DeleteItem},
};
}  // namespace

TLPresetOptionsCommands::TLPresetOptionsCommands() = default;
TLPresetOptionsCommands::~TLPresetOptionsCommands() = default;

// The caller owns the menu, but its entries call back into this object, so the menu must not
// outlive it. The container is used unchecked: the hook has to supply one.
std::unique_ptr<QMenu> TLPresetOptionsCommands::optionsMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Options"));
    addCustomMenuItemsToMenu(*menu);
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    auto add = [&](const QString& title, Action action) {
        // The action is captured by value because the entry fires long after this function has
        // returned.
        QAction* entry = menu->addAction(title, [this, action] { performAction(action); });
        // Decided once, while the menu is built; an entry does not follow later changes of the
        // selection or the clipboard. The check is virtual, so a panel's stricter rules apply here
        // too.
        entry->setEnabled(validateMenuItem(action));
    };
    for (const Entry& entry : kGroupEntries) add(QString::fromLatin1(entry.title), entry.action);
    menu->addSeparator();
    add(QStringLiteral("Export Group"), Action::Export);
    add(QStringLiteral("Export Selected Item"), Action::ExportSelected);
    // The wording of this entry comes from the library, unlike the fixed titles around it.
    add(container->importLabel(), Action::Import);
    add(QStringLiteral("Import and Append"), Action::ImportAppend);
    menu->addSeparator();
    for (const Entry& entry : kItemEntries) add(QString::fromLatin1(entry.title), entry.action);
    // Offered only where the item class stores an identifier in its files.
    if (container->itemClass().storeIdentifierInFile()) add(QStringLiteral("Reset Selected Item"), Action::ResetItem);
    if (showsPanelEntries()) {
        menu->addSeparator();
        add(QStringLiteral("Overwrite Selected Item"), Action::OverwriteSelected);
        add(QStringLiteral("Add Current"), Action::AddCurrent);
    }
    return menu;
}

void TLPresetOptionsCommands::optionsAction(QWidget* sender)
{
    // QMenu::popup returns at once, so the menu has to be kept in a member to stay alive while it
    // is open. The next call replaces it.
    m_poppedUpMenu = optionsMenu();
    // Opens at the lower left corner of the sender: a button 24 pixels high gives the local point
    // (0, 24). With no sender it opens at the mouse pointer.
    m_poppedUpMenu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}

bool TLPresetOptionsCommands::validateMenuItem(Action action)
{
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    const std::shared_ptr<TavPresetGroup> group = container->currentGroup();
    switch (action) {
    // There may be no current group, and then saving, copying and exporting an item are disabled.
    // The other conditions are left to the container.
    case Action::Save: return group && group->canSave();
    case Action::RenameGroup: return container->canRenameCurrentGroup();
    case Action::DeleteGroup: return container->canDeleteSelectedGroup();
    case Action::ResetGroup: return container->canResetSelectedGroup();
    case Action::ExportSelected:
    case Action::CopyItem: return group && group->isAnyItemSelectedForActiveTool();
    case Action::DeleteItem: return container->canDeleteSelectedItem();
    case Action::ResetItem: return container->canResetSelectedItem();
    case Action::PasteItem: return container->clipboardContainsItems();
    case Action::OverwriteSelected: return container->canOverwriteSelected();
    // Creating, duplicating, exporting and importing groups is open at all times, and so is adding
    // the current preset unless a subclass restricts it, as the panels do.
    default: return true;
    }
}

// Does not validate again; the disabled menu entry is what holds an action back, so code calling
// this directly has to ask validateMenuItem itself.
void TLPresetOptionsCommands::performAction(Action action)
{
    switch (action) {
    case Action::Save: saveAction(); break;
    case Action::CreateEmptyGroup: optionsCreateEmptyGroupAction(); break;
    case Action::DuplicateGroup: optionsDuplicateGroupAction(); break;
    case Action::RenameGroup: optionsRenameGroupAction(); break;
    case Action::DeleteGroup: optionsDeleteGroupAction(); break;
    case Action::ResetGroup: optionsResetGroupAction(); break;
    case Action::Export: optionsExportAction(); break;
    case Action::ExportSelected: optionsExportSelectedAction(); break;
    case Action::Import: optionsImportAction(); break;
    case Action::ImportAppend: optionsImportAppendAction(); break;
    case Action::CopyItem: optionsCopyItemAction(); break;
    case Action::PasteItem: optionsPasteItemAction(); break;
    case Action::DeleteItem: optionsDeleteItemAction(); break;
    case Action::ResetItem: optionsResetItemAction(); break;
    case Action::OverwriteSelected: optionsOverwriteSelectedAction(); break;
    case Action::AddCurrent: optionsAddCurrentAction(); break;
    }
}

void TLPresetOptionsCommands::saveAction()
{
    droppablePresetContainer()->saveCurrentGroup();
}

void TLPresetOptionsCommands::optionsCreateEmptyGroupAction()
{
    droppablePresetContainer()->createEmptyGroup();
}

void TLPresetOptionsCommands::optionsDuplicateGroupAction()
{
    droppablePresetContainer()->duplicateCurrentGroup();
}

void TLPresetOptionsCommands::optionsRenameGroupAction()
{
    presentRenameControllerWithText(droppablePresetContainer()->currentGroupName());
}

void TLPresetOptionsCommands::optionsDeleteGroupAction()
{
    droppablePresetContainer()->deleteSelectedGroup();
}

void TLPresetOptionsCommands::optionsResetGroupAction()
{
    droppablePresetContainer()->resetSelectedGroup();
}

void TLPresetOptionsCommands::optionsCopyItemAction()
{
    droppablePresetContainer()->copySelectedItemToClipboard();
}

void TLPresetOptionsCommands::optionsPasteItemAction()
{
    droppablePresetContainer()->pasteItemsFromClipboard();
}

void TLPresetOptionsCommands::optionsDeleteItemAction()
{
    droppablePresetContainer()->deleteSelectedItem();
}

void TLPresetOptionsCommands::optionsResetItemAction()
{
    droppablePresetContainer()->resetSelectedItem();
}

void TLPresetOptionsCommands::optionsOverwriteSelectedAction()
{
    droppablePresetContainer()->overwriteSelected();
}

void TLPresetOptionsCommands::optionsAddCurrentAction()
{
    droppablePresetContainer()->addCurrentAfterSelectedItem();
}

void TLPresetOptionsCommands::optionsExportAction()
{
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    // The export copies the group's file, so unsaved edits, such as presets just dropped into the
    // group, must reach the disk first.
    container->saveCurrentGroup();
    // Passes false because this is the library's own file, which has to survive the export.
    if (const std::shared_ptr<TavPresetGroup> group = container->currentGroup()) exportCurrentGroupWithURLDelete(group->url(), false);
}

void TLPresetOptionsCommands::optionsExportSelectedAction()
{
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    container->saveCurrentGroup();
    const std::shared_ptr<TavPresetGroup> group = container->currentGroup();
    const QString itemFile = group ? group->exportSelectedItemToTempURL() : QString();
    // The item was written to a temporary file, which the export removes afterwards. An empty
    // path, from a missing group or an export that produced none, ends the command before a dialog
    // opens.
    if (!itemFile.isEmpty()) exportCurrentGroupWithURLDelete(itemFile, true);
}

void TLPresetOptionsCommands::presentRenameControllerWithText(const QString& text)
{
    TLRenameWindowController rename;
    rename.setName(text);
    // 1 is the value of QDialog::Accepted; with another result the group keeps its name. The
    // container is fetched after the dialog has closed.
    if (TLModalRunner::shared().runModal(*rename.dialog()) == 1) droppablePresetContainer()->renameCurrentGroupTo(rename.name());
}

void TLPresetOptionsCommands::import(bool append)
{
    QFileDialog panel(exportSheetWindow());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    const std::shared_ptr<TavPresetContainer> container = droppablePresetContainer();
    QStringList patterns;
    // All extensions go into one filter: "abc" and "xyz" become "*.abc *.xyz". With no extensions
    // there is no filter, and the dialog offers files of every kind.
    for (const QString& extension : container->importDocumentFileExtensions()) patterns.append(QStringLiteral("*.") + extension);
    if (!patterns.isEmpty()) panel.setNameFilter(patterns.join(QLatin1Char(' ')));
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted) return;
    // A refused file must not look imported.
    const auto presentRefusal = [](const std::optional<TavError>& error) {
        if (error) TLDocumentHost::shared().presentError(*error);
    };
    for (const QString& file : panel.selectedFiles())
        TavPresetManager::sharedInstance().importFromURLPrefContainerAppendCompletion(file, importPreferredContainer(), append, presentRefusal);
}

void TLPresetOptionsCommands::exportCurrentGroupWithURLDelete(const QString& url, bool deleteSource)
{
    const QFileInfo source(url);
    // The dialog belongs to the window supplied by the subclass; a panel gives the window it is
    // docked in, or null before it has a view.
    QFileDialog panel(exportSheetWindow());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setWindowTitle(QStringLiteral("Export %1").arg(droppablePresetContainer()->name()));
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    panel.setLabelText(QFileDialog::FileName, QStringLiteral("Export As:"));
    // QFileInfo::suffix takes what follows the last dot, so "set.old.abc" gives "*.abc". A name
    // without a suffix gets no filter.
    if (!source.suffix().isEmpty()) panel.setNameFilter(QStringLiteral("*.") + source.suffix());
    panel.selectFile(source.fileName());
    if (TLModalRunner::shared().runModal(panel) == QDialog::Accepted && !panel.selectedFiles().isEmpty()) {
        const QString destination = panel.selectedFiles().first();
        TavError error;
        // The user must learn that nothing was written where they chose.
        if (!overwrite::copyAndOverwriteItemAtURLToURLError(url, destination, &error))
            TLModalRunner::shared().runInformationAlert(exportSheetWindow(), QStringLiteral("The file could not be exported to \"%1\".").arg(destination),
                                                        error.message);
    }
    // Reached after a cancelled dialog and a failed copy as well as after success, so the
    // temporary file goes in each case. It has to come after the copy, which reads from it.
    if (deleteSource) QFile::remove(url);
}
