#pragma once
// The symmetry menu of the painting and bucket bars: "Enabled", a separator, "Horizontal",
// "Vertical", a separator, "Visible", "Editable", a separator. Each item runs the tool's command
// (symmEnable, symmHorizontal, symmVertical, symmVisible, symmEditable). Just before the menu
// shows, its items are validated against the active document and image: every item is disabled
// while the document allows no menus; otherwise "Enabled", "Visible" and "Editable" carry the
// image's switches as check marks, "Visible" is enabled only with symmetry on and "Editable" only
// with symmetry on and shown. Main thread only.

#include <QString>

#include <memory>

class QAction;
class QMenu;
class TavTool;

class TLSymmetryMenu {
public:
    static inline const QString kEnabled = QStringLiteral("Enabled");
    static inline const QString kHorizontal = QStringLiteral("Horizontal");
    static inline const QString kVertical = QStringLiteral("Vertical");
    static inline const QString kVisible = QStringLiteral("Visible");
    static inline const QString kEditable = QStringLiteral("Editable");

    // The menu for the tool, validated whenever it is about to show.
    static std::unique_ptr<QMenu> createForTool(const std::shared_ptr<TavTool>& tool);
    // The symmetry button's action: the menu pops up at the pointer over the canvas.
    static void showForTool(const std::shared_ptr<TavTool>& tool);
    // Enables and checks one item by its title.
    static void validateMenuItem(QAction* item);
};
