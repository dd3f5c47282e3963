// The main menu's View menu: zoom, rotation and mirroring of the active canvas, the view locks,
// the panels bar, the display and snapping switches of the guides and grids with their settings,
// and the tool shortcuts. Every item is disabled while the active document cannot show the menu.

#include "app/shell/TLMacMenu.h"

#include "engine/canvasview/TLCanvas2Controller.h"
#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "app/shell/TLAppController.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"

#include <QAction>
#include <QMenu>

namespace viewmenu {
namespace {
QString viewMenuText(const char* key) { return TavLocalization::tr("Menu", key); }

// Each switch's action is the image property it flips.
constexpr std::pair<const char*, const char*> kHelperSwitches[] = {
    {"showGuidelines", "Show Guides"},
    {"showGrid", "Show Grid"},
    {"showPixelGrid", "Show Pixel Grid"},
    {"showPerspectiveGrid", "Show Perspective Grid"},
};
// The plain snapping switches, which give way to the perspective assist.
constexpr std::pair<const char*, const char*> kSnapSwitches[] = {
    {"snapToGuidelines", "Snap to Guides"},         {"snapToGrid", "Snap to Grid"},
    {"snapToImageBounds", "Snap to Image Bounds"}, {"snapToImageCenter", "Snap to Image Center"},
    {"snapToLayerBounds", "Snap to Layer Bounds"}, {"snapToLayerCenter", "Snap to Layer Center"},
};

// The settings items start their features by these class names.
const QString kFeatureGrid = QStringLiteral("TavGridFeature");
const QString kFeatureGuidelines = QStringLiteral("TavGuidelinesFeature");
const QString kFeaturePerspectiveGrid = QStringLiteral("TavPerspectiveGridFeature");
}  // namespace
}  // namespace viewmenu

// Adds the items in the order they are shown. A command carries an action and, where needed, a
// second function that sets the check mark and answers whether the item is enabled; a command
// without that function leaves enabling to the rule for the whole menu.
void TLMacMenu::installViewMenu()
{
    using namespace viewmenu;
    QMenu* menu = addMenu(kViewMenuTitle);
    // The handlers capture this local copy, so those that need nothing else from the menu do not
    // have to hold this.
    const auto documents = m_documents;
    // A command on the active canvas; the View menu's own rule enables it.
    const auto onCanvas = [documents](void (TavCanvas::*perform)()) {
        // The canvas is fetched when the item is chosen, so one command serves whichever document
        // is active then, and does nothing when there is no canvas.
        return Command{[documents, perform](QAction&) {
            if (const auto canvas = documents->activeCanvas()) (canvas.get()->*perform)();
        }};
    };
    // Zoom In is bound to the equals key, which carries the plus sign on a US keyboard, so Shift
    // is not needed there.
    addItem(*menu, QStringLiteral("zoomIn"), viewMenuText("Zoom In"), (Qt::CTRL | Qt::Key_Equal).toCombined(), onCanvas(&TavCanvas::zoomIn));
    addItem(*menu, QStringLiteral("zoomOut"), viewMenuText("Zoom Out"), (Qt::CTRL | Qt::Key_Minus).toCombined(), onCanvas(&TavCanvas::zoomOut));
    addItem(*menu, QStringLiteral("zoomToFit"), viewMenuText("Fit on Screen"), (Qt::CTRL | Qt::Key_0).toCombined(), onCanvas(&TavCanvas::scaleToFit));
    addItem(*menu, QStringLiteral("zoomToFill"), viewMenuText("Fill Screen"), 0, onCanvas(&TavCanvas::scaleToFill));
    // Written out because onCanvas() takes only methods without arguments, while scaleTo() needs
    // the scale: 1.0 for actual pixels.
    addItem(*menu, QStringLiteral("zoom100"), viewMenuText("Actual Pixels"), (Qt::CTRL | Qt::Key_1).toCombined(), {[documents](QAction&) {
                if (const auto canvas = documents->activeCanvas()) canvas->scaleTo(1.0f);
            }});
    addItem(*menu, QStringLiteral("printSize"), viewMenuText("Print Size"), 0, onCanvas(&TavCanvas::scaleToPrintSize));
    menu->addSeparator();
    addItem(*menu, QStringLiteral("rotateRight"), viewMenuText("Rotate Right"), 0, onCanvas(&TavCanvas::rotateRight));
    addItem(*menu, QStringLiteral("rotateLeft"), viewMenuText("Rotate Left"), 0, onCanvas(&TavCanvas::rotateLeft));
    addItem(*menu, QStringLiteral("resetRotation"), viewMenuText("Reset Rotation"), 0, onCanvas(&TavCanvas::resetRotation));
    // The action and the property have different names here, "mirror" and "mirrorView"; the helper
    // and snapping tables below use one name for both.
    addImagePropertySwitch(*menu, QStringLiteral("mirror"), "Mirror View", QStringLiteral("mirrorView"));
    menu->addSeparator();
    // For switches kept in the application's settings rather than in an image. They need no open
    // document, so the validator answers true and only brings the check mark in line with the
    // stored value.
    const auto settingSwitch = [this, menu](const QString& action, const char* title, const QString& key) {
        addItem(*menu, action, viewMenuText(title), 0, {[key](QAction&) { menuActionWithTLSettingsBoolKey(key); }, [key](QAction& item) {
                        item.setChecked(menuItemStateWithTLSettingsBoolKey(key));
                        return true;
                    }})->setCheckable(true);
    };
    settingSwitch(QStringLiteral("lockZoom"), "Lock Zoom", TLSettingViewLockZoomKey);
    settingSwitch(QStringLiteral("lockRotation"), "Lock Rotation", TLSettingViewLockRotationKey);
    // The rulers belong to the active document's canvas, so this switch goes through the menu's
    // own methods instead of a settings key.
    addItem(*menu, QStringLiteral("showRulers"), viewMenuText("Show Rulers"), (Qt::CTRL | Qt::Key_R).toCombined(), {[this](QAction&) { showRulers(); }, [this](QAction& item) {
                 item.setChecked(rulersMenuItemState());
                 return true;
             }})->setCheckable(true);
    addItem(*menu, QStringLiteral("showPanelsBar"), viewMenuText("Show Panels"), 0,
            {[](QAction&) { TLAppController::sharedInstance()->togglePanelsBar(); }, [](QAction& item) {
                 item.setChecked(panelsMenuItemState());
                 return true;
             }})->setCheckable(true);
    menu->addSeparator();
    addImagePropertySwitch(*menu, QStringLiteral("showHelpers"), "Show Helpers", QStringLiteral("showHelpers"));
    for (const auto& [key, title] : kHelperSwitches) {
        const QString property = QString::fromLatin1(key);
        // Worked out once for each row and captured as a plain flag, so the validator does not
        // compare names every time it runs.
        const bool isGrid = property == QLatin1String("showGrid");
        addImagePropertySwitch(*menu, property, title, property, [isGrid](const TavImage3& image) {
            // The grid gives way to the perspective grid.
            return image.helpers().masterShowHelpersEnabled() && !(isGrid && image.helpers().drawPerspectiveGrid());
        });
    }
    menu->addSeparator();
    // The master switch for the rows below. It has no condition of its own, since it must stay
    // available to turn snapping on again.
    addImagePropertySwitch(*menu, QStringLiteral("snap"), "Snap", QStringLiteral("snap"));
    for (const auto& [key, title] : kSnapSwitches) {
        addImagePropertySwitch(*menu, QString::fromLatin1(key), title, QString::fromLatin1(key),
                               [](const TavImage3& image) { return image.helpers().masterSnapEnabled() && !image.helpers().snapToPerspectiveAssist(); });
    }
    // Needs both the perspective grid and the master snap. With Snap on and the grid hidden it is
    // disabled, though its check mark still shows the stored value. While the assist is in force,
    // the plain snapping switches above are disabled.
    addImagePropertySwitch(*menu, QStringLiteral("perspectiveGridAssist"), "Perspective Grid Assist", QStringLiteral("perspectiveGridAssist"),
                           [](const TavImage3& image) { return image.helpers().drawPerspectiveGrid() && image.helpers().masterSnapEnabled(); });
    menu->addSeparator();
    // The one flag is passed on for both of the call's switches: true for the grid and guides
    // settings, false for the perspective grid.
    const auto startFeature = [](const QString& className, bool asSheetModal) {
        return [className, asSheetModal](QAction&) {
            TLAppController::sharedInstance()->startFeatureAsSheetModal(className, asSheetModal, asSheetModal);
        };
    };
    addItem(*menu, QStringLiteral("gridSettings"), viewMenuText("Grid Settings..."), 0, {startFeature(kFeatureGrid, true)});
    addItem(*menu, QStringLiteral("guidelinesSettings"), viewMenuText("Guides Settings..."), 0, {startFeature(kFeatureGuidelines, true)});
    // A free window beside the canvas, so that the grid can be seen while it is set.
    addItem(*menu, QStringLiteral("perspectiveGridSettings"), viewMenuText("Perspective Grid Settings..."), 0,
            {startFeature(kFeaturePerspectiveGrid, false), [documents](QAction&) {
                 // Available only while the perspective grid is drawn, unlike the two settings
                 // items above, which have no condition of their own.
                 const auto image = documents->activeImage();
                 return image && image->helpers().drawPerspectiveGrid();
             }});
    menu->addSeparator();
    addItem(*menu, QStringLiteral("resetTool"), viewMenuText("Reset Tool"), 0,
            {[](QAction&) { TavPresetManager::sharedInstance().toolsContainer()->resetActiveTool(); }});
    addItem(*menu, QStringLiteral("switchOldNewColor"), viewMenuText("Swap Current and Previous Color"), 0, {[](QAction&) {
                // The manager hands out the container under a more general type. If it is of
                // another kind the cast gives null and the item does nothing.
                if (const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer()))
                    colors->toggleOldNewColor();
            }});
}

// Adds a check-marked item that flips one boolean property of the active image. The condition is
// optional: with an empty function the item counts as enabled even without an image, when it is
// unchecked and choosing it changes nothing.
void TLMacMenu::addImagePropertySwitch(QMenu& menu, const QString& action, const char* title, const QString& key,
                                       std::function<bool(const TavImage3&)> enabled)
{
    const auto documents = m_documents;
    Command command{[this, key](QAction&) { menuActionWithImagePropertyBoolKey(key); },
                    [this, key, documents, enabled = std::move(enabled)](QAction& item) {
                        // The check mark shows the value even while the switch is disabled.
                        item.setChecked(menuItemStateWithImagePropertyBoolKey(key));
                        // The condition is called only with a real image, so the functions passed
                        // in may use their argument without testing for one.
                        const auto image = documents->activeImage();
                        return !enabled || (image && enabled(*image));
                    }};
    // Made checkable here for all callers; without it the state set by the validator would draw no
    // check mark.
    addItem(menu, action, viewmenu::viewMenuText(title), 0, std::move(command))->setCheckable(true);
}

// Without an active image the property reads as false.
bool TLMacMenu::menuItemStateWithImagePropertyBoolKey(const QString& key) const
{
    const auto image = m_documents->activeImage();
    return image && image->properties()->boolForKey(key);
}

// Flips the stored value and leaves the check mark to the next validation. Note the argument order
// of setBoolForKey(): the value first, then the key.
void TLMacMenu::menuActionWithImagePropertyBoolKey(const QString& key)
{
    if (const auto image = m_documents->activeImage()) image->properties()->setBoolForKey(!image->properties()->boolForKey(key), key);
}

bool TLMacMenu::menuItemStateWithTLSettingsBoolKey(const QString& key) { return TLSettings::boolForKey(key); }

void TLMacMenu::menuActionWithTLSettingsBoolKey(const QString& key) { TLSettings::setBoolForKey(!TLSettings::boolForKey(key), key); }

bool TLMacMenu::panelsMenuItemState() { return TLAppController::sharedInstance()->isPanelsBarVisible(); }

namespace {
// Null when no document is active, and also when the active document has no canvas controller, as
// after its canvas has been detached. Callers must test for both through the one result.
std::shared_ptr<TLCanvas2Controller> activeCanvasController(const TLDocumentController& documents)
{
    const auto document = documents.activeDocument();
    return document ? document->controller() : nullptr;
}
}  // namespace

// Without a canvas the item reads as checked, because only a canvas that hides its rulers clears
// the mark.
bool TLMacMenu::rulersMenuItemState() const
{
    const auto canvas = activeCanvasController(*m_documents);
    return !canvas || !canvas->rulersHidden();
}

// Despite its name this is a toggle: it asks the canvas for its present state and does the
// opposite, or nothing without a canvas.
void TLMacMenu::showRulers()
{
    const auto canvas = activeCanvasController(*m_documents);
    if (!canvas) return;
    if (canvas->rulersHidden()) canvas->showRulers();
    else canvas->hideRulers();
}
