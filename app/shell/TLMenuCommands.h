#pragma once
// The rows of the Edit, Image, Selection and Layer menus: each names the action of its menu item, the active image's
// operation it runs and the image's question that enables it. The rows are plain data; the main
// menu controller turns them into menu items and validates them by their questions.

#include <QKeyCombination>
#include <QString>

#include <span>

class TavImage3;
struct TavAdjustmentIdentity;

struct TLImageMenuCommand {
    const char* action;
    // Key of the "Menu" table; the default text is the English title.
    const char* title;
    // The image's question; null for a command enabled whenever the document's commands are open.
    bool (*canPerform)(const TavImage3& image);
    void (*perform)(TavImage3& image);
    // Qt's combined key and modifiers; 0 for none.
    int shortcut = 0;
    // A separator comes before the item.
    bool startsGroup = false;
    // The standard action a text field receives instead while the document's commands are blocked.
    const char* standardAction = nullptr;
    // The check mark: on while the image answers YES; null for an item without one.
    bool (*isChecked)(const TavImage3& image) = nullptr;
    // The title the item shows now, set before it is enabled; null for the fixed title.
    QString (*currentTitle)(const TavImage3& image) = nullptr;
};

namespace menu_commands {
std::span<const TLImageMenuCommand> editMenuCommands();
std::span<const TLImageMenuCommand> imageMenuCommands();
// The Selection menu: its first group, the layer transparency loads, the modify commands and the
// transform group.
std::span<const TLImageMenuCommand> selectionMenuCommands();
std::span<const TLImageMenuCommand> selectionTransparencyCommands();
std::span<const TLImageMenuCommand> selectionModifyCommands();
std::span<const TLImageMenuCommand> selectionTransformCommands();
// The Layer menu: adding, copying, deleting and arranging layers; the Align submenu; showing and
// hiding; the Mask and Effects submenus; locks, marks, merging and the attached guides and grids.
std::span<const TLImageMenuCommand> layerMenuCommands();
std::span<const TLImageMenuCommand> layerAlignCommands();
std::span<const TLImageMenuCommand> layerVisibilityCommands();
std::span<const TLImageMenuCommand> layerMaskCommands();
std::span<const TLImageMenuCommand> layerEffectsCommands();
std::span<const TLImageMenuCommand> layerStateCommands();
// The Adjustments menu's actions of a kind (its place in TavAdjustmentIdentity): the quick
// adjustment's, and the new layer's for a kind that can be a layer (none for another).
QString quickAdjustmentAction(const TavAdjustmentIdentity& kind);
QString adjustmentLayerAction(const TavAdjustmentIdentity& kind);
}  // namespace menu_commands
