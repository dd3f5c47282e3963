/*
 * Builds the options bars of the painting tools and keeps their changing parts in step with the
 * tool. When the program loads, a builder is registered for each bar; it places the controls and
 * hands the bar the widgets it must reach later, and configure then binds or updates those. Preset
 * notifications pass through the base class first and then refresh only the part whose key
 * changed. The smoothing popover is made on a click and given up when it reports its close.
 */
#include "ui/dock/TLFreehandToolController.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavWetPaintTool.h"
#include "platform/TavNotification.h"
#include "ui/controls/TLActionButton.h"
#include "ui/dock/TLContextMenu.h"
#include "ui/dock/TLOptionsBarLayout.h"
#include "ui/dock/TLPresetChange.h"
#include "ui/dock/TLSmoothingPopoverController.h"
#include "ui/dock/TLSymmetryMenu.h"
#include "util/TavColorAdditions.h"

#include <QMenu>

namespace {

const QString kDrawingModeKey = QStringLiteral("drawingMode");
constexpr QSize kBrushButtonSize(60, 24);

// What a painting bar's layout holds besides the parts every one has.
struct FreehandParts {
    bool fromCenter = true;
    // A switch ("hardEdges") or a choice ("sample") of the tool's own.
    const char* toolSwitch = nullptr;
    // Both names are plain pointers that the registered builder keeps, so they must outlive it, as
    // string literals do.
    const char* toolChoice = nullptr;
    bool loadPaint = false;
};

// The brush, the colour, size, opacity, drawing mode with its from-centre option, the tool's own option, the
// load-paint button, then the symmetry and smoothing buttons.
QWidget* buildFreehandLayout(TLToolOptions2Controller& owner, const FreehandParts& parts)
{
    // The cast throws std::bad_cast for an owner that is not a freehand bar.
    auto& bar = dynamic_cast<TLFreehandToolController&>(owner);
    TLOptionsBarLayout layout;
    // The tool's brush, whose click opens the brush editor on it.
    layout.addObjectButton(QStringLiteral("TLBrushButton"), QStringLiteral("brush"), kBrushButtonSize);
    layout.addToolColorButton(bar);
    const auto size = layout.addField(QString(), QStringLiteral("Size"));
    // The bar keeps these three widgets because configure ties them to the size of the active
    // brush tip, which can change with the brush.
    bar.setSizeControls({size.caption, size.field, size.stepper});
    layout.addField(TavBrushKeys::kOpacity, QStringLiteral("Opacity"));
    layout.addPopUp(kDrawingModeKey, QStringLiteral("Mode"));
    if (parts.fromCenter) {
        // The check box sits in a group of its own so that updateFromCenterView can hide or show
        // it as one view.
        TLOptionsBarLayout group = layout.addGroup(QStringLiteral("fromCenterView"));
        group.addCheckBox(QStringLiteral("fromCenter"), QStringLiteral("From Center"));
        bar.setFromCenterView(group.view());
    }
    if (parts.toolSwitch) layout.addCheckBox(QString::fromLatin1(parts.toolSwitch), QStringLiteral("Hard Edges"));
    if (parts.toolChoice) layout.addPopUp(QString::fromLatin1(parts.toolChoice), QStringLiteral("Sample"));
    if (parts.loadPaint) {
        auto* load = static_cast<TLActionButton*>(layout.addActionButton(QStringLiteral("Load Paint"), QStringLiteral("loadPaint")));
        // Only the wet paint bar may ask for this part; with any other bar the cast throws.
        dynamic_cast<TLWetPaintToolController&>(bar).setLoadPaintButton(load);
    }
    layout.addSpacing();
    layout.addButton(QStringLiteral("Symmetry"), TLOptionsBarLayout::callOnBar(bar, &TLFreehandToolController::symmetryAction));
    layout.addButton(QStringLiteral("Smoothing"), TLOptionsBarLayout::callOnBar(bar, &TLFreehandToolController::smoothingClicked));
    layout.addStretch();
    return layout.view();
}

template<class Bar>
bool registerFreehandBar(const char* className, const char* layoutName, FreehandParts parts)
{
    // The parts are captured by value because the builder runs long after this call has returned.
    return TLOptionsBarLayout::registerBar<Bar>(className, layoutName, [parts](Bar& bar) { return buildFreehandLayout(bar, parts); });
}

// The chain runs during static initialisation and stops at the first registration that answers
// false, leaving the later bars unregistered. The pencil has no from-centre option, so its view
// pointer stays null.
const bool kFreehandBarsRegistered = registerFreehandBar<TLPaintToolController>("TLPaintToolController", "TLPaintTool", {.toolSwitch = "hardEdges"}) &&
                         registerFreehandBar<TLPencilToolController>("TLPencilToolController", "TLPencilTool", {.fromCenter = false}) &&
                         registerFreehandBar<TLEraserToolController>("TLEraserToolController", "TLEraserTool",
                                                                     {.toolSwitch = "hardEdges"}) &&
                         registerFreehandBar<TLSmudgeToolController>("TLSmudgeToolController", "TLSmudgeTool",
                                                                     {.toolChoice = "sample"}) &&
                         registerFreehandBar<TLWetPaintToolController>("TLWetPaintToolController", "TLWetPaintTool",
                                                                       {.toolChoice = "sample", .loadPaint = true});

}  // namespace

TLFreehandToolController::~TLFreehandToolController()
{
    // An open popover would otherwise report its close to a destroyed delegate. The guarded
    // pointer is null if the popover has already been deleted.
    if (m_smoothingPopover) {
        m_smoothingPopover->setDelegate(nullptr);
        m_smoothingPopover->deleteLater();
    }
}

void TLFreehandToolController::configure()
{
    TLToolOptions2Controller::configure();
    // Without a loaded view the layout's outlets are not set, so there is nothing to bind.
    if (!isViewLoaded()) return;
    m_sizeControls.bindToActiveBrushTip();
    updateFromCenterView();
}

void TLFreehandToolController::presetItemChanged(const TavNotification& notification)
{
    TLToolOptions2Controller::presetItemChanged(notification);
    if (presetchange::isOfItemAndKey(notification, tool(), kDrawingModeKey)) updateFromCenterView();
}

void TLFreehandToolController::updateFromCenterView()
{
    // The view is null in a bar without the option, and then the drawing mode does not matter.
    if (!m_fromCenterView || !tool()) return;
    const qint64 mode = tool()->properties()->integerForKey(kDrawingModeKey);
    // Mode 3 or 4 shows the group; any other value, such as 2, hides it.
    m_fromCenterView->setVisible(mode == kRectangleMode || mode == kEllipseMode);
}

void TLFreehandToolController::symmetryAction() { TLSymmetryMenu::showForTool(tool()); }

void TLFreehandToolController::smoothingClicked(QWidget* sender)
{
    // A click while a popover is still held does nothing, so there is at most one for each bar.
    if (!sender || m_smoothingPopover) return;
    m_smoothingPopover = createSmoothingPopover(sender);
    m_smoothingPopover->showRelativeToRectOfViewPreferredEdge(sender->rect(), sender, TLPlatformPopover::Edge::Bottom);
    // The content is told that it appeared only after the popover has been shown.
    m_smoothingContent->viewDidAppear();
}

TLPlatformPopover* TLFreehandToolController::createSmoothingPopover(QWidget* sender)
{
    // The bar holds the content controller for as long as the popover shows its view;
    // popoverDidClose lets it go.
    m_smoothingContent = TLSmoothingPopoverController::create();
    // The tool is passed once, when the popover is made; a popover that stays open is not given
    // another one here.
    m_smoothingContent->setTool(tool());
    auto* popover = new TLPlatformPopover(sender);
    popover->setContentView(m_smoothingContent->view());
    popover->setBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    popover->setBehavior(TLPlatformPopover::Behavior::Transient);
    popover->setDelegate(this);
    return popover;
}

void TLFreehandToolController::popoverDidClose(TLPlatformPopover* popover)
{
    // The close of a popover that the bar no longer holds must not drop the current one.
    if (popover != m_smoothingPopover) return;
    // Clearing the pointer lets the next click on the button open a new popover.
    m_smoothingPopover = nullptr;
    m_smoothingContent.reset();
    // The popover may be the one calling.
    popover->setDelegate(nullptr);
    popover->deleteLater();
}

// ---- Wet paint ----------------------------------------------------------------------------------

void TLWetPaintToolController::configure()
{
    TLFreehandToolController::configure();
    updateLoadButton();
}

void TLWetPaintToolController::presetItemChanged(const TavNotification& notification)
{
    TLFreehandToolController::presetItemChanged(notification);
    // The setting belongs to the brush and not to the tool, so the notification is matched against
    // the brush item.
    if (tool() && presetchange::isOfItemAndKey(notification, tool()->brushItem(), TavBrushKeys::kPaintAutoload)) updateLoadButton();
}

void TLWetPaintToolController::updateLoadButton()
{
    if (!m_loadPaintButton) return;
    // The brush is found through the container's active tool rather than tool(). If the container,
    // the tool or the brush is missing, autoload counts as off and the button is enabled.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto active = tools ? tools->activeTool() : nullptr;
    const auto brush = active ? active->brushItem() : nullptr;
    const bool autoload = brush && brush->properties()->boolForKey(TavBrushKeys::kPaintAutoload);
    m_loadPaintButton->setEnabled(!autoload);
}

void TLWetPaintToolController::showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant&)
{
    const auto menu = createContextualMenu();
    // The menu is the connection's context, so the action cannot fire after the menu is gone. The
    // callback takes a sender, and a menu has none to give, hence the null.
    menu->addAction(QStringLiteral("Load Paint"), menu.get(),
                    [load = TLOptionsBarLayout::callOnBar(*this, &TLWetPaintToolController::loadPaintMenuAction)] { load(nullptr); });
    popUpContextMenuForEvent(*menu, event);
}

void TLWetPaintToolController::loadPaintMenuAction()
{
    // A tool of another kind, or none, makes this do nothing.
    if (const auto wetPaint = std::dynamic_pointer_cast<TavWetPaintTool>(tool())) wetPaint->loadPaint();
}
