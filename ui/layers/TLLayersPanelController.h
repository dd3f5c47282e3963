#pragma once
// The dockable "Layers" panel: the active image's layer tree as a list, topmost layer first, with
// groups opened as their "expanded" property says, a settings bar for the blend mode and opacity
// of the topmost selected layer, six buttons and the layer commands of three menus. The panel is
// the tree view's data source and delegate and keeps no copy of the tree: every row is read from
// the model when its cell is configured, every change the user makes is one call into the image or
// a layer, and the list is rebuilt whenever the image reports a change (tree changes coalesced to
// one reload per event-loop turn). The list's selection always follows the layers' own.
//
// Clicks, buttons and menu commands do nothing while the active document cannot show menus.
// Main thread only; the panel lives as long as the main window's dock tree.

#include "ui/dock/TLPanelController.h"
#include "ui/layers/TLLayerCellDelegate.h"
#include "ui/layers/TLLayerCommands.h"
#include "ui/layers/TLLayerItem.h"
#include "ui/controls/TLLayersTextFieldDelegate.h"
#include "ui/layers/TLLayersTreeViewGroupCellDelegate.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeView.h"
#include "ui/layers/treeview/TLTreeViewDataSource.h"
#include "ui/layers/treeview/TLTreeViewDelegate.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QMenu;
class QPushButton;
class TavGroupMerger;
class TavMerger;
class TavNotification;
class TavObserver;
class TavRootLayers;
class TLBoundNumberField;
class TLBoundPopUp;
class TLBoundSlider;
class TLTextField;

class TLLayersPanelController : public TLPanelController,
                                public TLTreeViewDataSource,
                                public TLTreeViewDelegate,
                                public TLLayersTextFieldDelegate,
                                public TLLayersTreeViewGroupCellDelegate,
                                public std::enable_shared_from_this<TLLayersPanelController> {
public:
    // Lock types of a row (its badge).
    enum LockType : qint64 { kUnlocked = 1, kLockAll = 2, kLockPosition = 3, kLockTransparency = 4, kLockPixels = 5, kLock = 6 };
    static constexpr double kThumbnailSize = 24;
    static constexpr int kRowHeight = 40;

    // A loaded panel (viewDidLoad has run), bound to the active document when there is one.
    static std::shared_ptr<TLLayersPanelController> create();
    ~TLLayersPanelController() override;
    QString name() const override { return QStringLiteral("Layers"); }

    // ---- Outlets -------------------------------------------------------------------------------
    TLTreeTableView* treeTableView() const { return m_treeTableView; }
    TLTreeView* layersTreeView() const { return m_layersTreeView; }
    // The settings bar; plain bound controls stand where the themed pop-up, stepper and drag label
    // of the controls library will.
    TLBoundPopUp* blendingPopUpButton() const { return m_blendingPopUpButton; }
    TLBoundNumberField* opacityStepper() const { return m_opacityStepper; }
    TLTextField* opacityTextField() const { return m_opacityTextField; }
    TLBoundSlider* opacityLabel() const { return m_opacityLabel; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QMenu* addGroupMenu() const { return m_addGroupMenu; }
    QMenu* addAdjustmentMenu() const { return m_addAdjustmentMenu; }
    QPushButton* addMergerButton() const { return m_addMergerButton; }
    QPushButton* mergeButton() const { return m_mergeButton; }
    QPushButton* effectsButton() const { return m_effectsButton; }
    QPushButton* adjustmentButton() const { return m_adjustmentButton; }
    QPushButton* groupButton() const { return m_groupButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    const std::shared_ptr<TavRootLayers>& rootLayers() const { return m_rootLayers; }
    // Set while rows are dragged: groups then do not open.
    bool isDragging() const { return m_isDragging; }
    void setIsDragging(bool dragging) { m_isDragging = dragging; }

    // ---- Tree view data source and delegate ----------------------------------------------------
    bool treeViewIsExpandableItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    qint64 treeViewNumberOfChildrenOfItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    // At the top level a position at or past the end gives the bottom layer (none when empty).
    TLTreeItemPtr treeViewChildOfItem(TLTreeView& treeView, qint64 index, const TLTreeItemPtr& item) override;
    // ---- Dragging rows (the panel is the drag's source and its target) --------------------------
    // A plain drag of a row that is not the last selected layer first selects it alone.
    void treeeViewDraggingSessionWillBeginAtPointForItems(TLTreeView& treeView, const TLTreeDragging& session, const QPointF& point,
                                                         const QList<TLTreeItemPtr>& items) override;
    void treeeViewDraggingSessionEndedAtPointOperation(TLTreeView& treeView, const TLTreeDragging& session, const QPointF& point,
                                                      Qt::DropAction operation) override;
    // The layer's name as "objects.text".
    std::unique_ptr<QMimeData> treeViewPasteBoardWriterForIndexOfItem(TLTreeView& treeView, qint64 index, const TLTreeItemPtr& item) override;
    // A move the image allows, with the picture inside the list's band, shows its indicator and
    // answers a move; anything else hides the indicators and answers no operation.
    Qt::DropAction treeViewValidateDropProposedItemProposedChildIndex(TLTreeView& treeView, const TLTreeDragging& info, const TLTreeItemPtr& item,
                                                                      qint64 index) override;
    bool treeViewAcceptDropItemChildIndex(TLTreeView& treeView, const TLTreeDragging& info, const TLTreeItemPtr& item, qint64 index) override;

    // Where a drop lands in the model: a group (none for the top level) and an index in its
    // bottom-first children, counted before the move.
    struct DropDestination {
        std::shared_ptr<TavGroupMerger> group;
        qint64 index = 0;
    };
    // item and childIndex in the list's (top first) order; -1 is a drop on the item.
    DropDestination destinationDictOfDraggedItemChildIndex(const TLTreeItemPtr& item, qint64 childIndex);
    // The picture's location (the list's coordinates) lies in the band that accepts drops.
    bool locationForDraggedImage(const QPointF& point);
    // A (w + 5) x (h + 5) picture with a white plate at alpha 0.5 under where the row is drawn.
    static QImage createDraggedImageWithItem(const TLTreeDraggingItem& item);
    // Frames in the list's coordinates.
    void drawInsertLineWithFrame(const QRect& frame);
    void drawBorderViewWithFrame(const QRect& frame);
    QWidget* lineView() const { return m_lineView; }
    QWidget* borderView() const { return m_borderView; }
    const std::shared_ptr<TavMerger>& itemBeingDragged() const { return m_itemBeingDragged; }
    bool isDraggedBeetwenGroups() const { return m_isDraggedBeetwenGroups; }
    void setIsDraggedBeetwenGroups(bool between) { m_isDraggedBeetwenGroups = between; }

    bool treeViewShouldExpandItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    bool treeViewShouldExpandRowForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    QWidget* treeViewCellForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    QWidget* treeViewRowViewForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    void treeViewDidSelectRowForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    void treeViewDidDeselectRowForItem(TLTreeView& treeView, const TLTreeItemPtr& item) override;
    void treeViewDidDoubleEvent(TLTreeView& treeView, const QMouseEvent& event) override;
    // The four selection buttons follow whether the image has selected layers.
    void treeViewDidReloaded(TLTreeView& treeView) override;
    // The context menu, its top-level items shown for the image's selection and validated.
    QMenu* treeViewMenuForItems(TLTreeView& treeView, const QList<TLTreeItemPtr>& items) override;

    // ---- Cell callbacks ------------------------------------------------------------------------
    void visibilityButtonTappedWithSender(TLLayersBasicTreeViewCell* cell) override;
    void visibilityButtonTappedWithOptionKeyWithSender(TLLayersBasicTreeViewCell* cell) override;
    void expandGroupCellButtonTapped(TLLayersTreeViewGroupCell* cell) override;
    void textDidEndEditing(TLLayersTextField* textField) override;

    // ---- Own operations ------------------------------------------------------------------------
    static QList<std::shared_ptr<TavMerger>> sortedLayersArray(const QList<std::shared_ptr<TavMerger>>& list);
    qint64 childIndexForItem(const TLTreeItemPtr& item);
    static QImage thumbnailImageForLayer(const std::shared_ptr<TavMerger>& layer);
    static qint64 lockTypeWithLayer(const TavMerger& layer);
    void visibleLayer(const std::shared_ptr<TavMerger>& layer);
    // Ends editing in the opacity field and in the first selected row's name (committing it).
    void cancelEditingText();
    void configureSettingsToolbar();
    void setupTooltips();
    void enableButtons();
    void disableButtons();
    static bool isOptionKeyPressed();
    static bool isAlternateKeyPressed();
    bool isMultipleSelection() const;

    // ---- Notifications -------------------------------------------------------------------------
    void layersChanged(const TavNotification& notification);
    // One more pending reload: at once when a click is activating a layer, else queued.
    void layersChanged();
    // The last pending reload rebuilds the list.
    void layersChanged2();
    void canvasChanged(const TavNotification& notification);
    void documentDidBecomeActive(const TavNotification& notification);
    void documentWillResignActive(const TavNotification& notification);
    void documentDidLoadTavImage(const TavNotification& notification);
    void activeToolDidChange(const TavNotification& notification);
    void propertyValueChanged(const TavNotification& notification);
    // The thumbnails left empty while panel pictures were held (TLDeferredPictures), drawn now.
    void heldPicturesReleased(const TavNotification& notification);
    void imageDidBecomeActive();

    // ---- Button actions ------------------------------------------------------------------------
    void insertLayerAction();
    void removeLayerAction();
    void mergeLayersAction();
    void addLayersGroupAction(QWidget* sender);
    void addAdjustmentAction(QWidget* sender);
    void effectsAction();
    void editEffects();

    // ---- Menus ---------------------------------------------------------------------------------
    static const QStringList& selectorsForSingleLayer();
    static const QStringList& selectorsForSingleGroup();
    static const QStringList& selectorsForTwoOrMoreSelected();
    // Enables, hides, checks and titles the item by its action (the item's object name); false
    // while the active document cannot show menus.
    bool validateMenuItem(QAction* item);
    // Every item of the menu and of its submenus.
    void validateMenu(QMenu* menu);
    // Runs the command of the item's action.
    void performMenuItem(QAction* item);

private:
    TLLayersPanelController();
    void viewDidLoad();
    void buildInterface();
    void buildMenus();
    QPushButton* makeButton(const QString& title, void (TLLayersPanelController::*action)());
    QAction* addMenuItem(QMenu* menu, const QString& title, const QString& action);
    // The thumbnail press of the row's layer.
    // The item of the row showing the cell.
    TLTreeItemPtr itemOfCell(const QWidget* cell) const;
    void thumbnailPressedForItem(const TLTreeItemPtr& item, const QMouseEvent& event);
    void observeThumbnailRefreshOfActiveDocument();
    void dropThumbnailObserver();
    void stopObserving();
    QList<QPushButton*> buttons() const;
    static bool activeDocumentCanShowMenu();
    std::optional<TLLayerCommandContext> commandContext();
    // The indicator of an allowed drop: a line, or a frame around a group row.
    void showDropIndicator(TLTreeView& treeView, const TLTreeItemPtr& item, qint64 childIndex, double pictureY);
    void hideDropIndicators();
    // The image allows the dragged layers (the selection, or the dragged layer alone) there.
    bool canMoveDraggedLayersTo(const DropDestination& destination) const;

    QPointer<TLTreeTableView> m_treeTableView;
    QPointer<TLTreeView> m_layersTreeView;
    TLBoundPopUp* m_blendingPopUpButton = nullptr;
    TLBoundNumberField* m_opacityStepper = nullptr;
    TLTextField* m_opacityTextField = nullptr;
    TLBoundSlider* m_opacityLabel = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_addGroupMenu = nullptr;
    QMenu* m_addAdjustmentMenu = nullptr;
    QPushButton* m_addMergerButton = nullptr;
    QPushButton* m_mergeButton = nullptr;
    QPushButton* m_effectsButton = nullptr;
    QPushButton* m_adjustmentButton = nullptr;
    QPushButton* m_groupButton = nullptr;
    QPushButton* m_deleteButton = nullptr;

    std::shared_ptr<TavRootLayers> m_rootLayers;
    std::shared_ptr<TavObserver> m_layersChangesObserver;
    std::shared_ptr<TavObserver> m_canvasChangesObserver;
    std::shared_ptr<TavObserver> m_documentDidBecomeActiveObserver;
    std::shared_ptr<TavObserver> m_documentWillResignActiveObserver;
    std::shared_ptr<TavObserver> m_documentDidLoadTavImageObserver;
    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
    std::shared_ptr<TavObserver> m_propertyValueChangedObserver;
    std::shared_ptr<TavObserver> m_heldPicturesReleasedObserver;
    // Reloads asked for and not yet made; the last one reloads.
    int m_cancelRefreshCounter = 0;
    bool m_itemWillSelect = false;
    bool m_isDragging = false;
    std::shared_ptr<TavMerger> m_itemBeingDragged;
    bool m_isDraggedBeetwenGroups = false;
    QPointer<QWidget> m_lineView;
    QPointer<QWidget> m_borderView;
    TLLayerItems m_items;
    TLLayerCommands m_commands;
};
