// The main menu's Layer menu: adding layers (empty, from the clipboard, from a file, via copy, cut
// or merge), groups, duplicating, copying and pasting between documents, deleting, cropping,
// arranging and aligning, showing and hiding; masks, effects, the locks and marks, merging and
// the guides and grids attached to layers.

#include "app/shell/TLMacMenu.h"

#include "app/shell/TLImageOpenPanel.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documentmodel/TLPasteboardController.h"
#include "model/documents/TLFileFormat.h"
#include "model/documents/TLTypeIdentifiers.h"
#include "app/shell/TLMenuCommands.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>


void TLMacMenu::installLayerMenu()
{
    const auto text = [](const char* key) { return TavLocalization::tr("Menu", key); };
    QMenu* menu = addMenu(kLayerMenuTitle);
    addImageCommands(*menu, menu_commands::layerMenuCommands());
    addImageCommands(*addSubmenu(*menu, text("Align")), menu_commands::layerAlignCommands());
    addImageCommands(*menu, menu_commands::layerVisibilityCommands());
    menu->addSeparator();
    addImageCommands(*addSubmenu(*menu, text("Mask")), menu_commands::layerMaskCommands());
    addImageCommands(*addSubmenu(*menu, text("Effects")), menu_commands::layerEffectsCommands());
    addImageCommands(*menu, menu_commands::layerStateCommands());
}

void TLMacMenu::addLayerFromOther()
{
    QFileDialog panel(QApplication::activeWindow());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    // One existing file; no folder is chosen or made.
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setOption(QFileDialog::ReadOnly);
    panel.setNameFilter(image_open_panel::imageFilesNameFilter());
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted) return;
    addLayersFromFiles(panel.selectedFiles());
}

void TLMacMenu::addLayersFromFiles(const QStringList& paths)
{
    const auto documents = TLDocumentController::sharedDocumentController();
    for (const QString& path : paths) {
        const auto image = documents->activeImage();
        if (!image) continue;
        const QImage picture = TLPasteboardController::importImageFromFile(path);
        if (picture.isNull()) return;
        image->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Import Photo"));
        if (TLSettings::boolForKey(TLSettingActivateTransformingAfterPhotoImport)) image->layers().editTransform();
        if (const auto canvas = documents->activeCanvas()) canvas->updateCanvasContent();
    }
}
