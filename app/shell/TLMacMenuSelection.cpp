// The main menu's Selection menu: selecting all, deselecting, reselecting and inverting; loading
// layer transparency; the modify commands, which ask their radius in a sheet; hard edges;
// transforming the selection; and how the selection is shown.

#include "app/shell/TLMacMenu.h"

#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLMenuCommands.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "platform/TavLocalization.h"

#include <QAction>
#include <QMenu>

void TLMacMenu::installSelectionMenu()
{
    const auto text = [](const char* key) { return TavLocalization::tr("Menu", key); };
    QMenu* menu = addMenu(text("Selection"));
    addImageCommands(*menu, menu_commands::selectionMenuCommands());
    menu->addSeparator();
    addImageCommands(*addSubmenu(*menu, text("Load Transparency")), menu_commands::selectionTransparencyCommands());
    addImageCommands(*addSubmenu(*menu, text("Modify")), menu_commands::selectionModifyCommands());
    addImageCommands(*menu, menu_commands::selectionTransformCommands());
    menu->addSeparator();

    // The display modes, check-marked by the mode shown; available whenever there is an image.
    using Show = void (TavImageSelect::*)();
    using Shown = bool (TavImageSelect::*)() const;
    const auto documents = m_documents;
    const auto display = [&](const QString& action, const char* title, Show show, Shown shown) {
        Command command{[documents, show](QAction&) {
                            const auto image = documents->activeImage();
                            if (image && image->select()) (image->select().get()->*show)();
                        },
                        [documents, shown](QAction& item) {
                            const auto image = documents->activeImage();
                            item.setChecked(image && image->select() && (image->select().get()->*shown)());
                            return image && image->select();
                        }};
        addItem(*menu, action, text(title), 0, std::move(command))->setCheckable(true);
    };
    display(QStringLiteral("selectionMarchingAnts"), "Marching Ants", &TavImageSelect::showMarchingAnts, &TavImageSelect::isMarchingAntsVisible);
    display(QStringLiteral("selectionQuickMask"), "Quick Mask", &TavImageSelect::showQuickMask, &TavImageSelect::isQuickMaskVisible);
    display(QStringLiteral("selectionNone"), "Hide Selection", &TavImageSelect::showNone, &TavImageSelect::isNoneVisible);
}
