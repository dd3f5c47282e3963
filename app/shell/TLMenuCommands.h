#pragma once
// The rows of the Edit, Image, Selection and Layer menus: each names the action of its menu item, the active image's
// operation it runs and the image's question that enables it. The rows are plain data; the main
// menu controller turns them into menu items and validates them by their questions.

#include <QKeyCombination>
#include <QString>

#include <span>

class TavImage3;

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
}  // namespace menu_commands

// A row of the adjustment commands: the adjustment class both commands start, the quick
// adjustment's action and, for a kind that is also an adjustment layer, the new layer's action.
struct TLAdjustmentMenuCommand {
    const char* className;
    const char* quickAction;
    // Null for a kind offered only as a quick adjustment.
    const char* layerAction;
    // Key of the "Menu" table; the default text is the English title.
    const char* title;
    bool startsGroup = false;
};

// A row of the Filter menu: the action, the filter class it starts, its "Menu" key (the name the
// filter tool gives the last filter), the English text and the submenu it sits in.
struct TLFilterMenuCommand {
    const char* action;
    const char* className;
    const char* menuKey;
    const char* title;
    const char* group;
};

namespace menu_commands {
std::span<const TLAdjustmentMenuCommand> adjustmentMenuCommands();
std::span<const TLFilterMenuCommand> filterMenuCommands();
}  // namespace menu_commands
