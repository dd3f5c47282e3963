/*
 * Builds the transform tool's bar and swaps the row of fields in its middle to suit the tool's
 * mode. The builder makes a row for each mode except warp and gives them to setModeViews, which
 * parks them under a holder that is never shown. When the "mode" property changes,
 * presetItemChanged calls updateModeView, which parks the row on show and moves the right one into
 * the bar. The menu's mode items write that same property. Done, Cancel and the pivot commands go
 * to the bar's own tool, while the flips go to the library's active tool.
 */
#include "ui/dock/TLTransformToolController.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPlatformPopUpButton.h"
#include "ui/dock/TLContextMenu.h"
#include "ui/dock/TLOptionsBarLayout.h"
#include "ui/dock/TLPresetChange.h"

#include <QHBoxLayout>

namespace {

const QString kTransformModeKey = QStringLiteral("mode");
const QString kScalePivotKey = QStringLiteral("scalePivot");

// A mode view: a row of the mode's fields, made without a parent.
QWidget* modeRow(TLTransformToolController& bar, const std::vector<TLBarOption>& keys)
{
    TLOptionsBarLayout row(new QWidget);
    row.addToolOptions(bar, keys);
    return row.view();
}

QWidget* buildTransformLayout(TLTransformToolController& bar)
{
    TLOptionsBarLayout layout;
    layout.addToolOptions(bar, {"mode", "interpolation"});
    TLOptionsBarLayout container = layout.addGroup(QStringLiteral("modeView"));
    bar.setModeContainer(container.view());

    auto* scale = modeRow(bar, {"scaleX", "scaleY", "scaleRatio"});
    auto* pivotCaption = new TLLabel(scale, TLControlSize::Small);
    pivotCaption->setStringValue(QStringLiteral("Pivot"));
    scale->layout()->addWidget(pivotCaption);
    auto* pivot = new TLCheckBox(scale, TLControlSize::Small);
    pivot->setToolTip(QStringLiteral("Scale From Pivot"));
    scale->layout()->addWidget(pivot);
    QObject::connect(pivot, &QAbstractButton::clicked, pivot, [click = TLOptionsBarLayout::callOnBar(bar, &TLTransformToolController::pivotClicked)] {
        click(nullptr);
    });
    bar.setPivotCheckBox(pivot);

    // The free mode: the point list, then the fields of each point.
    TLOptionsBarLayout free(new QWidget);
    auto* points = new TLPlatformPopUpButton(free.view());
    for (const char* title : {"Top Left", "Top Right", "Bottom Left", "Bottom Right", "Pivot"}) points->addItemWithTitle(QString::fromLatin1(title));
    // The action lives in a widget the bar can own, so it holds the bar weakly; a strong pointer
    // would let the two keep each other alive.
    const std::weak_ptr<TLTransformToolController> weakBar = std::static_pointer_cast<TLTransformToolController>(bar.shared_from_this());
    points->setAction([weakBar, points] {
        if (const auto shown = weakBar.lock()) shown->showPoint(points->indexOfSelectedItem());
    });
    free.view()->layout()->addWidget(points);
    std::array<QWidget*, TLTransformToolController::kPointViewCount> pointViews{};
    // Same order as the titles above, because the selected index goes straight to showPoint: index
    // 0 is "Top Left" with p1x and p1y, index 4 is "Pivot" with cx and cy.
    const std::array<std::vector<TLBarOption>, TLTransformToolController::kPointViewCount> pointKeys{
        {{"p1x", "p1y"}, {"p2x", "p2y"}, {"p3x", "p3y"}, {"p4x", "p4y"}, {"cx", "cy"}}};
    for (size_t index = 0; index < pointKeys.size(); ++index) {
        TLOptionsBarLayout group = free.addGroup(QStringLiteral("p%1View").arg(index + 1));
        group.addToolOptions(bar, pointKeys[index]);
        pointViews[index] = group.view();
    }
    pointViews[TLTransformToolController::kPivotView]->setObjectName(QStringLiteral("pivotView"));
    bar.setPointViews(pointViews);

    // The order has to follow the tool's mode numbers from kScale on, as updateModeView takes the
    // row at mode minus kScale.
    bar.setModeViews({scale, modeRow(bar, {"rotateAngle", "rotateStep"}), modeRow(bar, {"moveX", "moveY", "moveOneAxis"}),
                      modeRow(bar, {"skewAngle", "skewPivot"}), modeRow(bar, {"perspectiveAngle", "perspectivePivot"}), free.view()});
    layout.addSpacing();
    layout.addButton(QStringLiteral("Cancel"), TLOptionsBarLayout::callOnBar(bar, &TLTransformToolController::cancelPressed));
    layout.addButton(QStringLiteral("Done"), TLOptionsBarLayout::callOnBar(bar, &TLTransformToolController::donePressed));
    layout.addStretch();
    return layout.view();
}

const bool kTransformBarRegistered = TLOptionsBarLayout::registerBar<TLTransformToolController>("TLTransformToolController", "TLTransformTool", buildTransformLayout);

// Null when the active tool is of another kind, so the flip commands then do nothing.
std::shared_ptr<TavFreeTransformTool> activeTransformTool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? std::dynamic_pointer_cast<TavFreeTransformTool>(tools->activeTool()) : nullptr;
}

}  // namespace

// The holder has no parent that would delete it, and the parked rows go with it. The row on show
// belongs to the bar's view instead.
TLTransformToolController::~TLTransformToolController()
{
    if (m_modeViewsHolder) m_modeViewsHolder->deleteLater();
}

std::shared_ptr<TavFreeTransformTool> TLTransformToolController::transformTool() const
{
    return std::dynamic_pointer_cast<TavFreeTransformTool>(tool());
}

// Each row gets the holder as parent, which both owns it and keeps it off the screen until its
// mode is chosen.
void TLTransformToolController::setModeViews(const std::array<QWidget*, kModeViewCount>& views)
{
    if (!m_modeViewsHolder) m_modeViewsHolder = new QWidget;
    for (size_t index = 0; index < views.size(); ++index) {
        m_modeViews[index] = views[index];
        views[index]->setParent(m_modeViewsHolder);
    }
}

void TLTransformToolController::setPointViews(const std::array<QWidget*, kPointViewCount>& views)
{
    for (size_t index = 0; index < views.size(); ++index) m_pointViews[index] = views[index];
}

// The base has already bound the controls by now; this picks what is visible at first: the current
// mode's row, the pivot box's state and the first point's fields.
void TLTransformToolController::viewDidLoad()
{
    updateModeView();
    updatePivotCheckBox();
    showPoint(0);
}

void TLTransformToolController::presetItemChanged(const TavNotification& notification)
{
    TLToolOptions2Controller::presetItemChanged(notification);
    // Only changes of this bar's own tool count; the same key posted by another item is ignored.
    if (presetchange::isOfItemAndKey(notification, tool(), kTransformModeKey)) updateModeView();
    if (presetchange::isOfItemAndKey(notification, tool(), kScalePivotKey)) updatePivotCheckBox();
}

void TLTransformToolController::updateModeView()
{
    if (!tool() || !m_modeView) return;
    const qint64 mode = tool()->properties()->integerForKey(kTransformModeKey);
    // An unknown mode keeps the row that is on show.
    if (mode < TavFreeTransformTool::kScale || mode > TavFreeTransformTool::kWarp) return;
    // The list is a copy, so giving its widgets another parent inside the loop does not disturb
    // the walk.
    for (QWidget* shown : m_modeView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        m_modeView->layout()->removeWidget(shown);
        shown->setParent(m_modeViewsHolder);
    }
    // Warp has no fields, so the middle of the bar stays empty, the old row having been parked
    // above.
    if (mode == TavFreeTransformTool::kWarp) return;
    QWidget* chosen = m_modeViews[mode - TavFreeTransformTool::kScale];
    if (!chosen) return;
    m_modeView->layout()->addWidget(chosen);
    // Changing a widget's parent hides it, so it needs an explicit show.
    chosen->show();
    // The row was outside the bar's layout until now, so the controls are bound again to include
    // it.
    configure();
}

void TLTransformToolController::updatePivotCheckBox()
{
    if (m_pivotCheckBox && tool()) m_pivotCheckBox->setChecked(tool()->properties()->boolForKey(kScalePivotKey));
}

void TLTransformToolController::pivotClicked()
{
    if (const auto transform = transformTool()) transform->toggleScalePivot();
    // The box shows the tool's value, not the click's.
    updatePivotCheckBox();
}

void TLTransformToolController::donePressed()
{
    if (const auto transform = transformTool()) transform->done();
}

void TLTransformToolController::cancelPressed()
{
    if (const auto transform = transformTool()) transform->cancel();
}

// Hides every point's fields first, so at most one group is visible. An index outside the range,
// such as -1 for no selection, leaves them all hidden.
void TLTransformToolController::showPoint(int index)
{
    for (const auto& view : m_pointViews) {
        if (view) view->hide();
    }
    if (index >= 0 && index < kPointViewCount && m_pointViews[index]) m_pointViews[index]->show();
}

// Writes the property and leaves the rows alone; they follow when the change is notified.
void TLTransformToolController::setMode(int mode)
{
    if (tool()) tool()->properties()->setIntegerForKey(mode, kTransformModeKey);
}

// Made afresh for each request, since the entries depend on the tool's state at that moment. The
// items keep only a weak pointer to the bar and do nothing once it is gone.
std::unique_ptr<QMenu> TLTransformToolController::transformMenu()
{
    auto menu = createContextualMenu();
    const auto transform = transformTool();
    const std::weak_ptr<TLTransformToolController> weakSelf = std::static_pointer_cast<TLTransformToolController>(shared_from_this());
    const auto onBar = [&menu, weakSelf](const QString& title, std::function<void(TLTransformToolController&)> run) {
        // The menu is the context of the connection, so the connection ends with the menu. The
        // command is copied into the item because the local helpers are gone by the time it is
        // chosen.
        menu->addAction(title, menu.get(), [weakSelf, run] {
            if (const auto bar = weakSelf.lock()) run(*bar);
        });
    };
    const auto modeItem = [&onBar](const char* title, int mode) {
        onBar(QString::fromLatin1(title), [mode](TLTransformToolController& bar) { bar.setMode(mode); });
    };
    modeItem("Scale", TavFreeTransformTool::kScale);
    modeItem("Rotate", TavFreeTransformTool::kRotate);
    modeItem("Move", TavFreeTransformTool::kMove);
    modeItem("Skew", TavFreeTransformTool::kSkew);
    // Without a transform tool these three modes are left out, while the four above are offered
    // regardless.
    if (transform && transform->perspectiveTransformAllowed()) {
        modeItem("Perspective", TavFreeTransformTool::kPerspective);
        modeItem("Free", TavFreeTransformTool::kFree);
        modeItem("Warp", TavFreeTransformTool::kWarp);
    }
    menu->addSeparator();
    const auto onActiveTool = [&onBar](const char* title, void (TavFreeTransformTool::*command)()) {
        onBar(QString::fromLatin1(title), [command](TLTransformToolController&) {
            // The tool is looked up when the item is chosen, not when the menu is built.
            if (const auto active = activeTransformTool()) ((*active).*command)();
        });
    };
    onActiveTool("Flip Vertical", &TavFreeTransformTool::flipVertical);
    onActiveTool("Flip Horizontal", &TavFreeTransformTool::flipHorizontal);
    menu->addSeparator();
    const auto onTool = [&onBar](const char* title, void (TavFreeTransformTool::*command)()) {
        onBar(QString::fromLatin1(title), [command](TLTransformToolController& bar) {
            if (const auto shown = bar.transformTool()) ((*shown).*command)();
        });
    };
    // One of the two is offered, by whether the pivot is enabled; with no transform tool it is
    // "Show Pivot Point", which then has no effect.
    if (transform && transform->isShowPivotEnabled())
        onTool("Hide Pivot Point", &TavFreeTransformTool::hidePivotPoint);
    else
        onTool("Show Pivot Point", &TavFreeTransformTool::showPivotPoint);
    onTool("Reset Pivot Point", &TavFreeTransformTool::resetPivotPoint);
    if (transform && transform->isSnappingToPixelsEnabled()) onTool("Disable Snapping To Pixels", &TavFreeTransformTool::disableSnappingToPixels);
    return menu;
}

void TLTransformToolController::showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant&)
{
    // The menu belongs to this call and is destroyed when the method returns.
    const auto menu = transformMenu();
    popUpContextMenuForEvent(*menu, event);
}
