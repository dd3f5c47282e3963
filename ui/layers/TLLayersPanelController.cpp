/*
 * Runs a panel that lists the layers of the active image and edits them. It is both data source
 * and delegate of the tree view: the list asks it for children and cells, and presses on rows,
 * eyes and buttons end in calls on the image or its layers. Changes to the layer tree come back as
 * notifications, which layersChanged gathers into few reloads. m_rootLayers and the links to the
 * tree view are set when a document becomes active and cleared when it resigns. Panels are made
 * through create, since the observers need an object already owned by a shared pointer.
 */
#include "ui/layers/TLLayersPanelController.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLDeferredPictures.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLEffectsEditorController.h"
#include "ui/dock/TLDockRegistry.h"
#include "ui/layers/TLClippingMaskCell.h"
#include "ui/layers/TLLayersAppController.h"
#include "ui/controls/TLLayersTextField.h"
#include "ui/layers/TLLayersTreeViewCell.h"
#include "ui/layers/TLLayersTreeViewGroupCell.h"
#include "ui/layers/TLLayersTreeViewRow.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeView.h"
#include "util/TavImageOutline.h"

#include <QApplication>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const bool kTLLayersPanelControllerRegistered =
    TLDockRegistry::registerClassName(QStringLiteral("TLLayersPanelController"), [] { return TLLayersPanelController::create(); });

const QString kBlending = QStringLiteral("blending");
const QString kOpacity = QStringLiteral("opacity");

// The title field of a row's cell; null for another widget.
TLLayersTextField* titleOfCell(QWidget* cell)
{
    auto* layerCell = dynamic_cast<TLLayersBasicTreeViewCell*>(cell);
    return layerCell ? layerCell->titleCell() : nullptr;
}

// Nodes without an effect stack have no visibility of their own: they count as shown.
bool isShown(const TavMerger& merger) { return !merger.hasEffects() || merger.isEnabled(); }

// Effect state of a row: 0 no effect on (no badge, whatever the layer's switch), 1 an effect on,
// 2 effects on but switched off on the layer.
qint32 effectStateOf(const TavMerger& merger)
{
    if (!merger.hasAnyEffectEnabled()) return 0;
    return merger.areEffectsEnabled() ? 1 : 2;
}

// Mask kind of a row: 1 clipping mask, 3 mask over clipping masks, 2 mask, 0 none.
qint32 maskKindOf(const TavMerger& merger)
{
    if (merger.isClippingMask()) return 1;
    if (merger.isMaskOverClippingMask()) return 3;
    return merger.isMask() ? 2 : 0;
}

void setButtonAlpha(QPushButton* button, double alpha)
{
    // Cells are reused, so the button may already carry the effect from an earlier row; it is then
    // only given the new opacity. The button owns the effect once it is set.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(button);
        button->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

// Grouping by event stays off while a modal run edits one undo step.
class GroupsByEventOff {
public:
    // Holding the manager by shared pointer keeps it alive through the modal run, and the
    // destructor turns grouping on again on every way out of the scope, exceptions included. It
    // sets the value to true and does not bring back an earlier one, so an inner scope would turn
    // grouping on while an outer one still runs. A null manager makes the object do nothing.
    explicit GroupsByEventOff(std::shared_ptr<TavUndoManager> undoManager) : m_undoManager(std::move(undoManager))
    {
        if (m_undoManager) m_undoManager->setGroupsByEvent(false);
    }
    ~GroupsByEventOff()
    {
        if (m_undoManager) m_undoManager->setGroupsByEvent(true);
    }
    GroupsByEventOff(const GroupsByEventOff&) = delete;
    GroupsByEventOff& operator=(const GroupsByEventOff&) = delete;

private:
    std::shared_ptr<TavUndoManager> m_undoManager;
};

std::shared_ptr<TavImage3> activeImage() { return TLDocumentController::sharedDocumentController()->activeImage(); }

void dropObserver(std::shared_ptr<TavObserver>& observer)
{
    if (observer) observer->cleanup();
    observer.reset();
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------------

TLLayersPanelController::TLLayersPanelController() : TLPanelController(QStringLiteral("TLLayersPanel")) { buildInterface(); }

TLLayersPanelController::~TLLayersPanelController()
{
    // The tree view was given this object without ownership, so the links are cleared before the
    // object goes.
    if (m_layersTreeView) {
        m_layersTreeView->setDelegate(nullptr);
        m_layersTreeView->setDataSource(nullptr);
    }
}

std::shared_ptr<TLLayersPanelController> TLLayersPanelController::create()
{
    // Two steps, because viewDidLoad calls shared_from_this, which throws while no shared pointer
    // owns the object and so cannot be used from the constructor.
    std::shared_ptr<TLLayersPanelController> panel(new TLLayersPanelController);
    panel->viewDidLoad();
    // A panel made while a document is active shows it at once.
    if (TLDocumentController::sharedDocumentController()->activeDocument()) panel->imageDidBecomeActive();
    return panel;
}

void TLLayersPanelController::viewDidLoad()
{
    const auto self = shared_from_this();
    using Self = TLLayersPanelController;
    m_layersChangesObserver = TavObserver::observeNotificationTargetSelector(TavMerger::TavLayerTreeDidChange, self,
                                                                              static_cast<void (Self::*)(const TavNotification&)>(&Self::layersChanged));
    observeThumbnailRefreshOfActiveDocument();
    m_documentDidBecomeActiveObserver =
        TavObserver::observeNotificationTargetSelector(TLDocumentController::TLDocumentDidBecomeActiveNotification, self, &Self::documentDidBecomeActive);
    m_documentWillResignActiveObserver =
        TavObserver::observeNotificationTargetSelector(TLDocumentController::TLDocumentWillResignActiveNotification, self, &Self::documentWillResignActive);
    m_documentDidLoadTavImageObserver =
        TavObserver::observeNotificationTargetSelector(TLDocument::TLDocumentDidLoadTavImageNotification, self, &Self::documentDidLoadTavImage);
    m_activeToolDidChangeObserver = TavObserver::observeNotificationTargetSelector(TavActiveToolDidChange, self, &Self::activeToolDidChange);
    m_propertyValueChangedObserver =
        TavObserver::observeNotificationTargetSelector(TavPropertyValueChangedNotification, self, &Self::propertyValueChanged);
    m_heldPicturesReleasedObserver =
        TavObserver::observeNotificationTargetSelector(TLDeferredPictures::kReleasedNotification, self, &Self::heldPicturesReleased);
    setupTooltips();
    // The panel's widgets go with its view (a closed window takes them along) while the controller
    // may live on in the registry: from then on no notification may reach them.
    QObject::connect(view(), &QObject::destroyed, [weak = weak_from_this()] {
        // The lambda holds the controller weakly, so the connection does not prolong its life, and
        // a view destroyed during or after the controller's own destruction finds nothing to do.
        if (const auto panel = weak.lock()) panel->stopObserving();
    });
}

// Every observer the panel makes has to be in this list; one left out could still call into
// widgets that are gone. Running it again does no harm, since dropObserver empties each member and
// skips an empty one.
void TLLayersPanelController::stopObserving()
{
    for (std::shared_ptr<TavObserver>* observer :
         {&m_layersChangesObserver, &m_canvasChangesObserver, &m_documentDidBecomeActiveObserver, &m_documentWillResignActiveObserver,
          &m_documentDidLoadTavImageObserver, &m_activeToolDidChangeObserver, &m_propertyValueChangedObserver,
          &m_heldPicturesReleasedObserver})
        dropObserver(*observer);
}

// The panel's layout, made in code: the settings bar, the list and the button bar.
void TLLayersPanelController::buildInterface()
{
    QWidget* root = view();
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* settingsBar = new QWidget(root);
    auto* settingsLayout = new QHBoxLayout(settingsBar);
    settingsLayout->setContentsMargins(6, 4, 6, 4);
    m_blendingPopUpButton = new TLBoundPopUp(settingsBar);
    m_opacityLabel = new TLBoundSlider(settingsBar);
    m_opacityTextField = new TLTextField(settingsBar);
    // Wide enough for the whole of the largest value, which would otherwise scroll out of sight.
    m_opacityTextField->setFixedWidth(m_opacityTextField->fontMetrics().horizontalAdvance(QStringLiteral("100.00 %")) + 14);
    // Only the stepper's arrows show: the field beside it shows the value.
    m_opacityStepper = new TLBoundNumberField(settingsBar);
    m_opacityStepper->setFixedWidth(18);
    settingsLayout->addWidget(m_blendingPopUpButton, 1);
    settingsLayout->addWidget(m_opacityLabel);
    settingsLayout->addWidget(m_opacityTextField);
    settingsLayout->addWidget(m_opacityStepper);
    layout->addWidget(settingsBar);

    m_layersTreeView = new TLTreeView(root);
    m_treeTableView = new TLTreeTableView(m_layersTreeView);
    m_treeTableView->setRowHeight(kRowHeight);
    m_layersTreeView->layout()->addWidget(m_treeTableView);
    layout->addWidget(m_layersTreeView, 1);

    auto* buttonBar = new QWidget(root);
    auto* buttonLayout = new QHBoxLayout(buttonBar);
    buttonLayout->setContentsMargins(6, 4, 6, 4);
    buttonLayout->setSpacing(4);
    m_addMergerButton = makeButton(QStringLiteral("+"), &TLLayersPanelController::insertLayerAction);
    m_mergeButton = makeButton(QStringLiteral("Merge"), &TLLayersPanelController::mergeLayersAction);
    m_effectsButton = makeButton(QStringLiteral("fx"), &TLLayersPanelController::effectsAction);
    m_adjustmentButton = makeButton(QStringLiteral("Adj"), nullptr);
    // This action needs the button itself to place its menu, so makeButton gets no action and the
    // connection is made here. With the button as context object, the connection ends with the
    // button.
    QObject::connect(m_adjustmentButton, &QPushButton::clicked, m_adjustmentButton, [this] { addAdjustmentAction(m_adjustmentButton); });
    m_groupButton = makeButton(QStringLiteral("Group"), nullptr);
    QObject::connect(m_groupButton, &QPushButton::clicked, m_groupButton, [this] { addLayersGroupAction(m_groupButton); });
    m_deleteButton = makeButton(QStringLiteral("-"), &TLLayersPanelController::removeLayerAction);
    for (QPushButton* button : buttons()) buttonLayout->addWidget(button);
    layout->addWidget(buttonBar);

    buildMenus();
    // Comes last, as buttons() must find all six made. They stay off until imageDidBecomeActive
    // turns them on.
    disableButtons();
}

QPushButton* TLLayersPanelController::makeButton(const QString& title, void (TLLayersPanelController::*action)())
{
    auto* button = new QPushButton(title, view());
    // A click on the button takes no focus away from a rename or opacity field, so the button
    // actions call cancelEditingText themselves.
    button->setFocusPolicy(Qt::NoFocus);
    // As wide as its label needs: at the style's width for push buttons six of them do not fit the
    // panel, and the layout would clip their labels.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(title) + 2 * margin);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (action) QObject::connect(button, &QPushButton::clicked, button, [this, action] { (this->*action)(); });
    return button;
}

QList<QPushButton*> TLLayersPanelController::buttons() const
{
    return {m_addMergerButton, m_mergeButton, m_effectsButton, m_adjustmentButton, m_groupButton, m_deleteButton};
}

// ---- Data source ------------------------------------------------------------------------------------

QList<std::shared_ptr<TavMerger>> TLLayersPanelController::sortedLayersArray(const QList<std::shared_ptr<TavMerger>>& list)
{
    // Layers are stored bottom first and listed top first: stored Background, A, B becomes rows B,
    // A, Background. The indexes in treeViewChildOfItem and childIndexForItem count in the listed
    // order.
    QList<std::shared_ptr<TavMerger>> reversed(list.crbegin(), list.crend());
    return reversed;
}

namespace {

// The stored children of the top level (the root group) or of a group, bottom first; none for
// other layers.
QList<std::shared_ptr<TavMerger>> storedChildren(const std::shared_ptr<TavRootLayers>& rootLayers, const TLTreeItemPtr& item)
{
    // A null item stands for the top level and must be told apart first, because mergerOfItem also
    // answers null for an item whose layer has gone; that one gets no children.
    if (!item) return rootLayers ? rootLayers->mergersArray() : QList<std::shared_ptr<TavMerger>>{};
    const auto group = std::dynamic_pointer_cast<TavGroupMerger>(mergerOfItem(item));
    return group ? group->mergersArray() : QList<std::shared_ptr<TavMerger>>{};
}

}  // namespace

bool TLLayersPanelController::treeViewIsExpandableItem(TLTreeView&, const TLTreeItemPtr& item)
{
    const auto merger = mergerOfItem(item);
    return merger && merger->isGroupMergerType();
}

qint64 TLLayersPanelController::treeViewNumberOfChildrenOfItem(TLTreeView&, const TLTreeItemPtr& item)
{
    return storedChildren(m_rootLayers, item).size();
}

TLTreeItemPtr TLLayersPanelController::treeViewChildOfItem(TLTreeView&, qint64 index, const TLTreeItemPtr& item)
{
    const auto children = sortedLayersArray(storedChildren(m_rootLayers, item));
    if (children.isEmpty() || index < 0) return nullptr;
    // An index past the end is answered differently by level: with three top-level layers, index 3
    // gives the bottom layer, while in a group of three it gives null.
    if (index >= children.size()) return item ? nullptr : m_items.itemForMerger(children.last());
    return m_items.itemForMerger(children[index]);
}

qint64 TLLayersPanelController::childIndexForItem(const TLTreeItemPtr& item)
{
    // A null parent means the top level. The answer is the listed position, so the bottom one of
    // three layers has index 2, and -1 means the layer is not among its parent's children.
    const auto children = sortedLayersArray(storedChildren(m_rootLayers, m_layersTreeView->parentForItem(item)));
    return children.indexOf(mergerOfItem(item));
}

bool TLLayersPanelController::treeViewShouldExpandItem(TLTreeView&, const TLTreeItemPtr& item)
{
    const auto merger = mergerOfItem(item);
    return merger && merger->isGroupMergerType() && !m_isDragging;
}

bool TLLayersPanelController::treeViewShouldExpandRowForItem(TLTreeView&, const TLTreeItemPtr& item)
{
    // The open state is kept by the layer, not by the tree view, so a reload can open the groups
    // again as they were; a group of another class than TavLayersGroup is answered as closed.
    const auto group = std::dynamic_pointer_cast<TavLayersGroup>(mergerOfItem(item));
    return group && group->isExpanded();
}

// ---- Rows -------------------------------------------------------------------------------------------

qint64 TLLayersPanelController::lockTypeWithLayer(const TavMerger& layer)
{
    // The tests run from single locks to combinations. Transparency with pixels falls to the third
    // test and is kLockPixels, so the transparency lock does not show there; pixels with position
    // is kLockAll whether or not transparency is locked; transparency with position gets past the
    // first four and is kLock.
    const bool transparency = layer.isTransparencyLocked();
    const bool pixels = layer.isPixelsLocked();
    const bool position = layer.isPositionLocked();
    if (transparency && !pixels && !position) return kLockTransparency;
    if (position && !transparency && !pixels) return kLockPosition;
    if (pixels && !position) return kLockPixels;
    if (pixels && position) return kLockAll;
    // Neither moved nor painted outside its pixels: locked, though by no single lock's badge.
    if (transparency && position) return kLock;
    return kUnlocked;
}

// Answers an empty image while pictures are held back; heldPicturesReleased later reloads the
// list, which asks for the thumbnails again.
QImage TLLayersPanelController::thumbnailImageForLayer(const std::shared_ptr<TavMerger>& layer)
{
    // The first thumbnail builds the reduction programs: it waits for the canvas's first frame.
    if (TLDeferredPictures::held()) return {};
    const double scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    const QImage thumbnail = layer->thumbnailWithSizeScaleBgColor(TavSize(kThumbnailSize, kThumbnailSize), scale, TavColor::clear());
    const auto* content = dynamic_cast<const TavContentMerger*>(layer.get());
    if (!content || content->contentBoundsInDocumentSpace().isNull()) return thumbnail;
    return exif::imageWithBorderColorBorderSize(TavBitmapImage(thumbnail, scale), TavColor::grey(0.4, 1.0), 0.5f).bitmap();
}

// A dequeued cell still carries the state of its former row, so the texts, selection, tint, offset
// and eye opacity are set on each call, default values included. An item whose layer has gone gets
// no cell.
QWidget* TLLayersPanelController::treeViewCellForItem(TLTreeView& treeView, const TLTreeItemPtr& item)
{
    const auto merger = mergerOfItem(item);
    if (!merger) return nullptr;
    const bool group = merger->isGroupMergerType();
    const qint64 level = treeView.levelForCellForItem(item);
    const bool selected = merger->isSelected();
    const qint32 mask = maskKindOf(*merger);
    const qint64 lock = lockTypeWithLayer(*merger);
    const bool visible = isShown(*merger);
    const qint32 effect = effectStateOf(*merger);

    // The layer's own selected state is carried over to the list's row. The flag is raised just
    // for this call: treeViewDidSelectRowForItem reads it and activates a layer only when it is
    // down, so a reload is not taken for a click.
    if (selected) {
        treeView.setSelectedFromCode(true);
        treeView.selectRowForItemAnimated(item, false);
        treeView.setSelectedFromCode(false);
    }

    // The identifier and the class made below follow the same tests in the same order and have to
    // stay matched. The group test comes first, so a group that is also a mask still gets a group
    // cell.
    const QString identifier = group ? QStringLiteral("groupCell") : mask != 0 ? QStringLiteral("clippingMaskCell") : QStringLiteral("cell");
    QWidget* reused = treeView.dequeueReusableCellWithIdentifierOwner(identifier, nullptr);
    TLLayersBasicTreeViewCell* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(reused);
    if (!cell) {
        if (group) cell = new TLLayersTreeViewGroupCell;
        else if (mask != 0) cell = new TLClippingMaskCell;
        else cell = new TLLayersTreeViewCell;
        cell->setObjectName(identifier);
    }

    // Set before the layout calls, because the cell's layout makes room for the information line
    // only when this text is not empty.
    cell->infoLabel()->setText(merger->infoString());
    if (auto* groupCell = dynamic_cast<TLLayersTreeViewGroupCell*>(cell)) {
        groupCell->setGroupDelegate(this);
        groupCell->titleCell()->setIsSelected(selected);
        const auto layersGroup = std::dynamic_pointer_cast<TavLayersGroup>(merger);
        groupCell->updateLayoutWithTitleLevelVisibleEffectExpandedLock(merger->name(), level, visible, effect, layersGroup && layersGroup->isExpanded(),
                                                                        lock);
    } else if (auto* layerCell = dynamic_cast<TLLayersTreeViewCell*>(cell)) {
        layerCell->setDelegate(this);
        layerCell->titleCell()->setIsSelected(selected);
        layerCell->previewImage()->setPixmap(QPixmap::fromImage(thumbnailImageForLayer(merger)));
        if (mask != 0) layerCell->updateLayoutWithTitleLevelVisibleEffectLockMask(merger->name(), level, visible, effect, lock, mask);
        else layerCell->updateLayoutWithTitleLevelVisibleEffectLock(merger->name(), level, visible, effect, lock);
        // The cell keeps this callback, so it holds the panel weakly; the item may be held, since
        // it does not keep its layer alive. Setting it for each row also replaces the callback for
        // a reused cell's former item.
        const std::weak_ptr<TLLayersPanelController> weakSelf = weak_from_this();
        layerCell->setPreviewPressDownAction([weakSelf, item](const QMouseEvent& event) {
            if (const auto self = weakSelf.lock()) self->thumbnailPressedForItem(item, event);
        });
    }
    cell->titleCell()->setTextDelegate(this);
    cell->titleCell()->setIsYellow(merger->isReference());
    cell->setTitleVerticalOffset(cell->infoLabel()->text().isEmpty() ? 0 : -4);
    // The && binds more tightly than the conditional, so both have to hold for full opacity. The
    // eye's icon shows the layer's own switch, and the opacity adds what
    // isGroupMergerReallyVisible answers.
    setButtonAlpha(cell->visibleButton(), merger->isGroupMergerReallyVisible() && visible ? 1.0 : 0.5);
    return cell;
}

QWidget* TLLayersPanelController::treeViewRowViewForItem(TLTreeView& treeView, const TLTreeItemPtr&)
{
    const QString identifier = QStringLiteral("rowView");
    if (QWidget* reused = treeView.dequeueReusableCellWithIdentifierOwner(identifier, nullptr)) return reused;
    auto* row = new TLLayersTreeViewRow;
    row->setObjectName(identifier);
    return row;
}

void TLLayersPanelController::thumbnailPressedForItem(const TLTreeItemPtr& item, const QMouseEvent& event)
{
    const auto merger = mergerOfItem(item);
    const auto image = activeImage();
    if (!merger || !image || !m_layersTreeView) return;
    if (isOptionKeyPressed()) {
        image->select()->alphaToSelectionForMerger(merger);
        return;
    }
    const TavInputEvent mapped = TavInputMapping::shared().eventForMouseEvent(event);
    // Qt's double click event counts as at least 2, even when the mapped event says 1, so it
    // cannot activate the layer a second time. A count of 3 or more does nothing.
    const int clickCount = event.type() == QEvent::MouseButtonDblClick ? std::max(mapped.clickCount, 2) : mapped.clickCount;
    if (clickCount == 1) treeViewDidSelectRowForItem(*m_layersTreeView, item);
    else if (clickCount == 2) treeViewDidDoubleEvent(*m_layersTreeView, event);
}

// ---- Selection --------------------------------------------------------------------------------------

void TLLayersPanelController::treeViewDidSelectRowForItem(TLTreeView& treeView, const TLTreeItemPtr& item)
{
    // Focus goes first, while the old selection still holds: textDidEndEditing renames the last
    // selected layer, so an edit ended after the change of layer would put its text on the wrong
    // one.
    if (QWidget* focused = m_opacityTextField->window()->focusWidget()) focused->clearFocus();
    if (!activeDocumentCanShowMenu()) return;
    const auto merger = mergerOfItem(item);
    const auto image = activeImage();
    if (!merger || !image) return;
    const auto undoManager = image->undoManager();
    // A plain click activates the layer. During undo or redo, with Shift or Command held, or when
    // the selection is made from code, just this layer's selected state is flipped and the
    // activation is left out.
    const bool toggle = (undoManager && (undoManager->isUndoing() || undoManager->isRedoing())) || isAlternateKeyPressed() || treeView.selectedFromCode();
    if (!toggle) {
        // Raised before activateMerger so that a tree change announced during that call makes
        // layersChanged reload at once rather than through the event queue.
        m_itemWillSelect = true;
        image->layers().activateMerger(merger);
        image->layers().fadeAnimationMerger(merger);
        return;
    }
    const bool wasSelected = merger->isSelected();
    if (wasSelected) merger->deselect();
    else merger->select();
    image->layers().fadeAnimationMerger(merger);
    if (TLLayersTextField* title = titleOfCell(treeView.cellForItem(item))) title->setIsSelected(!wasSelected);
}

void TLLayersPanelController::treeViewDidDeselectRowForItem(TLTreeView& treeView, const TLTreeItemPtr& item)
{
    if (const auto merger = mergerOfItem(item)) merger->deselect();
    if (TLLayersTextField* title = titleOfCell(treeView.cellForItem(item))) title->setIsSelected(false);
}

bool TLLayersPanelController::isOptionKeyPressed() { return TavModifierFlags::currentFlags() & TavModifierFlags::kOption; }

// Caps Lock has no modifier of its own here.
bool TLLayersPanelController::isAlternateKeyPressed() { return TavModifierFlags::currentFlags() & (TavModifierFlags::kShift | TavModifierFlags::kCommand); }

bool TLLayersPanelController::isMultipleSelection() const { return m_treeTableView && m_treeTableView->selectedRowIndexes().size() > 1; }

bool TLLayersPanelController::activeDocumentCanShowMenu() { return TLTreeTableView::activeDocumentCanShowMenu(); }

// ---- Double click, visibility, expansion, renaming ----------------------------------------------------

void TLLayersPanelController::treeViewDidDoubleEvent(TLTreeView& treeView, const QMouseEvent& event)
{
    TLTreeTableView* table = treeView.treeTableView();
    const auto image = activeImage();
    if (!table || !image) return;
    // Through the screen: the press may have reached a view inside a row rather than the list.
    const QPoint onScreen = event.globalPosition().toPoint();
    const qint64 row = table->rowAtPoint(table->viewport()->mapFromGlobal(onScreen));
    auto* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(row < 0 ? nullptr : table->viewAtColumnRowMakeIfNecessary(0, row, false));
    if (!cell) return;
    const QPoint inCell = cell->mapFromGlobal(onScreen);
    const auto activeLayer = image->activeLayer();
    // Both outcomes act on the image's active layer, not on the row under the pointer. The effect
    // badge is tried first and ends the matter, even when no layer is active.
    if (cell->fxView()->geometry().contains(inCell)) {
        if (activeLayer) effectsAction();
        return;
    }
    auto* layerCell = dynamic_cast<TLLayersTreeViewCell*>(cell);
    if (layerCell && layerCell->previewImage()->geometry().contains(inCell) && activeLayer && activeLayer->isAdjustmentType()) {
        if (const auto app = TLLayersAppController::shared()) app->editAdjustmentLayer();
    }
}

TLTreeItemPtr TLLayersPanelController::itemOfCell(const QWidget* cell) const
{
    return m_layersTreeView ? m_layersTreeView->itemForIndex(m_layersTreeView->rowForView(cell)) : nullptr;
}

void TLLayersPanelController::visibleLayer(const std::shared_ptr<TavMerger>& layer)
{
    cancelEditingText();
    layer->properties()->setBoolForKey(!layer->isEnabled(), QStringLiteral("enabled"));
}

void TLLayersPanelController::visibilityButtonTappedWithSender(TLLayersBasicTreeViewCell* cell)
{
    if (!activeDocumentCanShowMenu() || !m_layersTreeView) return;
    if (const auto merger = mergerOfItem(itemOfCell(cell))) visibleLayer(merger);
}

void TLLayersPanelController::visibilityButtonTappedWithOptionKeyWithSender(TLLayersBasicTreeViewCell* cell)
{
    const auto image = activeImage();
    if (!image || !m_layersTreeView) return;
    if (const auto merger = mergerOfItem(itemOfCell(cell))) image->layers().toggleSingleLayerMode(merger);
}

void TLLayersPanelController::expandGroupCellButtonTapped(TLLayersTreeViewGroupCell* cell)
{
    if (!activeDocumentCanShowMenu() || !m_layersTreeView) return;
    const auto group = std::dynamic_pointer_cast<TavLayersGroup>(mergerOfItem(itemOfCell(cell)));
    if (!group) return;
    // Closing a group takes its rows out of the list, and the name being edited may be on one of
    // them, so the edit ends first. Opening removes no rows and leaves an edit alone.
    if (group->isExpanded()) {
        cancelEditingText();
        group->deexpand();
    } else {
        group->expand();
    }
}

void TLLayersPanelController::textDidEndEditing(TLLayersTextField* textField)
{
    const auto image = activeImage();
    if (!textField || !image) return;
    if (const auto layer = image->layers().lastSelectedLayer()) layer->renameTo(textField->text());
}

// Ends running edits by taking the focus away rather than by putting the old text back. In the
// list only the first selected row is looked at, and its title counts as being edited when it has
// focus and is not read-only.
void TLLayersPanelController::cancelEditingText()
{
    if (m_opacityTextField->isEditing()) m_opacityTextField->endEditing();
    if (!m_layersTreeView || !m_treeTableView || m_treeTableView->selectedRowIndexes().isEmpty()) return;
    const TLTreeItemPtr first = m_layersTreeView->itemForIndex(m_treeTableView->selectedRowIndexes().first());
    TLLayersTextField* title = first ? titleOfCell(m_layersTreeView->cellForItem(first)) : nullptr;
    if (title && title->hasFocus() && !title->isReadOnly()) title->clearFocus();
}

// ---- Reloads ----------------------------------------------------------------------------------------

void TLLayersPanelController::layersChanged(const TavNotification&) { layersChanged(); }

void TLLayersPanelController::layersChanged()
{
    // Counts the calls still owed, so a burst costs one reload. Three changes in a row raise it to
    // 3 and queue three calls; these count down to 2, 1 and 0, and only the last reloads.
    ++m_cancelRefreshCounter;
    if (m_itemWillSelect) {
        // With calls still queued, this one merely counts down and leaves the reload to the last
        // of them. The layout below is skipped while the list is in the middle of one, so that it
        // is not entered twice.
        layersChanged2();
        // The click that activated a layer shows its outcome before it returns.
        if (m_treeTableView && !m_treeTableView->isLayingOut()) m_treeTableView->layout();
    } else {
        // The queued call keeps the panel until it has run, and is dropped with the panel's view.
        QMetaObject::invokeMethod(view(), [self = shared_from_this()] { self->layersChanged2(); }, Qt::QueuedConnection);
    }
    m_itemWillSelect = false;
}

void TLLayersPanelController::layersChanged2()
{
    if (--m_cancelRefreshCounter > 0) return;
    // Edits end before the reload, because it may hand the edited cell to another row.
    cancelEditingText();
    if (m_layersTreeView) m_layersTreeView->reloadData();
    configureSettingsToolbar();
}

void TLLayersPanelController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    const auto properties = property ? property->properties() : nullptr;
    // Comparing objects tells which property changed: the one stored under the blending key of its
    // own container. Other changes, opacity among them, reload nothing here.
    if (properties && properties->propertyForKey(kBlending) == property && m_layersTreeView) m_layersTreeView->reloadData();
}

void TLLayersPanelController::heldPicturesReleased(const TavNotification&)
{
    if (m_layersTreeView) m_layersTreeView->reloadData();
}

void TLLayersPanelController::treeViewDidReloaded(TLTreeView&)
{
    const auto image = activeImage();
    const bool selection = image && image->hasSelectedLayers();
    for (QPushButton* button : {m_effectsButton, m_adjustmentButton, m_deleteButton, m_mergeButton}) button->setEnabled(selection);
    // The list has just been filled again, so entries left by deleted layers can go; without this
    // the table would keep them until the document resigns.
    m_items.dropItemsOfGoneLayers();
}

void TLLayersPanelController::canvasChanged(const TavNotification&)
{
    if (!m_layersTreeView || !m_treeTableView) return;
    // Pictures are replaced in place, without a reload, so a running rename is left alone. Only
    // selected rows are refreshed; a group's cell fails the cast and is passed over.
    for (const qint64 row : m_treeTableView->selectedRowIndexes()) {
        auto* cell = dynamic_cast<TLLayersTreeViewCell*>(m_layersTreeView->cellForRow(row));
        const auto merger = mergerOfItem(m_layersTreeView->itemForIndex(row));
        if (cell && merger) cell->previewImage()->setPixmap(QPixmap::fromImage(thumbnailImageForLayer(merger)));
    }
}

// ---- Documents --------------------------------------------------------------------------------------

void TLLayersPanelController::observeThumbnailRefreshOfActiveDocument()
{
    // imageDidBecomeActive drops this observer and makes it anew on each change of document, while
    // the others made in viewDidLoad last until stopObserving.
    m_canvasChangesObserver = TavObserver::observeNotificationForActiveDocTargetSelector(TavCanvasRequests::TavLayerThumbnailRefresh, shared_from_this(),
                                                                                          &TLLayersPanelController::canvasChanged);
}

void TLLayersPanelController::dropThumbnailObserver()
{
    dropObserver(m_canvasChangesObserver);
}

void TLLayersPanelController::documentDidBecomeActive(const TavNotification&) { imageDidBecomeActive(); }

void TLLayersPanelController::documentDidLoadTavImage(const TavNotification& notification)
{
    // A document may become active before its image has loaded, and then the first set-up finds no
    // layers. It is repeated here, but not for a document that loads while another is active.
    if (notification.object<TLDocument>() != TLDocumentController::sharedDocumentController()->activeDocument()) return;
    imageDidBecomeActive();
    layersChanged();
}

void TLLayersPanelController::imageDidBecomeActive()
{
    dropThumbnailObserver();
    observeThumbnailRefreshOfActiveDocument();
    const auto image = activeImage();
    // This and the two links have to be in place before reloadData, which asks this object for the
    // rows. Without an image the top level simply has no children.
    m_rootLayers = image ? image->rootLayers() : nullptr;
    m_layersTreeView->setDelegate(this);
    m_layersTreeView->setDataSource(this);
    // Comes before the reload, whose treeViewDidReloaded then turns off the buttons that need a
    // selected layer; the other way round this would turn them on again.
    enableButtons();
    m_layersTreeView->initWithTableViewWithMenu(m_treeTableView, m_contextMenu);
    m_layersTreeView->reloadData();
    configureSettingsToolbar();
}

// The notification comes before the controller switches documents: the settings bar still sees
// the resigning document's image.
void TLLayersPanelController::documentWillResignActive(const TavNotification&)
{
    dropThumbnailObserver();
    m_rootLayers.reset();
    // The list is cleaned while the links still stand, and then they are cut; the items are
    // dropped when the list can no longer ask for them.
    m_layersTreeView->clean(m_treeTableView);
    m_layersTreeView->setDelegate(nullptr);
    m_layersTreeView->setDataSource(nullptr);
    m_items.clear();
    configureSettingsToolbar();
    disableButtons();
}

void TLLayersPanelController::activeToolDidChange(const TavNotification&) { cancelEditingText(); }

// ---- Settings bar and buttons -------------------------------------------------------------------------

void TLLayersPanelController::configureSettingsToolbar()
{
    const auto image = activeImage();
    const auto layer = image ? image->layers().lastSelectedLayer() : nullptr;
    const QList<QWidget*> controls{m_blendingPopUpButton, m_opacityStepper, m_opacityTextField, m_opacityLabel};
    for (QWidget* control : controls) control->setEnabled(layer != nullptr);
    if (!layer) return;
    // Blending belongs to the layer's fill effect and opacity to the layer itself, hence the two
    // property containers. The slider, field and stepper all get the one opacity property.
    if (const auto effects = layer->effects()) m_blendingPopUpButton->configureFromProperty(effects->fillEffect()->properties()->propertyForKey(kBlending));
    const auto opacity = layer->properties()->propertyForKey(kOpacity);
    m_opacityStepper->configureFromProperty(opacity);
    m_opacityTextField->configureFromProperty(opacity);
    m_opacityLabel->configureFromProperty(opacity);
}

void TLLayersPanelController::setupTooltips()
{
    m_addMergerButton->setToolTip(QStringLiteral("Add Layer"));
    m_mergeButton->setToolTip(QStringLiteral("Merge Layers"));
    m_effectsButton->setToolTip(QStringLiteral("Layer Effects"));
    m_adjustmentButton->setToolTip(QStringLiteral("Adjustments"));
    m_groupButton->setToolTip(QStringLiteral("Group/Duplicate Layers"));
    m_deleteButton->setToolTip(QStringLiteral("Remove Layer"));
}

void TLLayersPanelController::enableButtons()
{
    for (QPushButton* button : buttons()) button->setEnabled(true);
}

void TLLayersPanelController::disableButtons()
{
    for (QPushButton* button : buttons()) button->setEnabled(false);
}

void TLLayersPanelController::insertLayerAction()
{
    // The edit ends even when the menu check then refuses the action. The other button actions
    // keep the same order, so a pending name reaches the selected layer before a command can
    // change the selection.
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    activeImage()->layers().addEmptyLayer();
}

void TLLayersPanelController::removeLayerAction()
{
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    activeImage()->layers().deleteSelectedLayers();
}

void TLLayersPanelController::mergeLayersAction()
{
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    activeImage()->layers().mergeAuto();
}

void TLLayersPanelController::addLayersGroupAction(QWidget* sender)
{
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    // The menu opens at the button's lower left corner: for one 24 high at screen point 100, 500
    // that is 100, 524. popup returns at once, so this method is over before a choice is made.
    m_addGroupMenu->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

void TLLayersPanelController::addAdjustmentAction(QWidget* sender)
{
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    m_addAdjustmentMenu->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

void TLLayersPanelController::effectsAction()
{
    cancelEditingText();
    if (!activeDocumentCanShowMenu()) return;
    // The session decides whether effects can be edited now. If not, kind 0 shows a plain message
    // without a cancel action, and nothing at all appears without an application controller.
    if (activeImage()->sessions().canEditEffects()) {
        editEffects();
        return;
    }
    if (const auto app = TLLayersAppController::shared())
        app->showProgressAlertWithTitleDescProgressCancel(QStringLiteral("Please select a single layer or group"), QString(), 0, nullptr);
}

void TLLayersPanelController::editEffects()
{
    // Holding the image here keeps the same one through the modal run, so the session is finished
    // on the image it was started on, even if another document has become active.
    const auto image = activeImage();
    TLEffectsEditorController editor;
    image->sessions().startEditingLayerEffects();
    editor.setMerger(image->activeLayer());
    int result = 0;
    {
        // The inner scope ends before the session is applied or cancelled, so grouping by event is
        // on again by then.
        const GroupsByEventOff grouping(image->undoManager());
        result = TLModalRunner::shared().runModal(*editor.dialog());
    }
    // The value 1 is QDialog::Accepted; any other result cancels. One of the two calls has to
    // follow each start of a session.
    if (result == 1) image->sessions().applyAndFinishEditingLayerEffects();
    else image->sessions().cancelEditingLayerEffects();
}
