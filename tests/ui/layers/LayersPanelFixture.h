#pragma once
// What the layers panel tests share: an active document whose image the test fills with named
// layers and groups, the panel shown in a window, a recording application controller, a counter
// of the list's rebuilds, and the rows as "name level".

#include "engine/image/layers/TavImageLayers.h"
#include "tests/model/documentmodel/DocumentTestSupport.h"
#include "tests/support/EventsUntil.h"

#include "engine/adjustments/TavParametricAdjustments.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavApplicationInputFilter.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/layers/TLLayerItem.h"
#include "ui/layers/TLLayersAppController.h"
#include "ui/layers/TLLayersBasicTreeViewCell.h"
#include "ui/layers/TLLayersPanelController.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "ui/layers/treeview/TLTreeView.h"
#include "util/TavColorAdditions.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace layerspanel {

class RecordingAppController : public TLLayersAppController {
public:
    void addAdjustmentLayer(const QString& className) override { calls.append(QStringLiteral("add ") + className); }
    void editAdjustmentLayer() override { calls.append(QStringLiteral("edit")); }
    void showProgressAlertWithTitleDescProgressCancel(const QString& title, const QString&, qint64 progressType, std::function<void()>) override
    {
        calls.append(QStringLiteral("alert %1 ").arg(progressType) + title);
    }
    QStringList calls;
};

// Sits between the tree view and the panel and counts the list's rebuilds: every rebuild asks
// once per shown row whether it is expanded.
class ReloadCounter : public TLTreeViewDelegate {
public:
    explicit ReloadCounter(TLLayersPanelController& panel) : m_panel(panel) { panel.layersTreeView()->setDelegate(this); }
    ~ReloadCounter() override { m_panel.layersTreeView()->setDelegate(&m_panel); }

    void treeViewDidReloaded(TLTreeView& v) override { m_panel.treeViewDidReloaded(v); }
    QMenu* treeViewMenuForItems(TLTreeView& v, const QList<TLTreeItemPtr>& items) override { return m_panel.treeViewMenuForItems(v, items); }
    bool treeViewShouldExpandRowForItem(TLTreeView& v, const TLTreeItemPtr& item) override
    {
        if (v.itemForIndex(0) == item) ++reloads;
        return m_panel.treeViewShouldExpandRowForItem(v, item);
    }
    void treeViewDidDoubleEvent(TLTreeView& v, const QMouseEvent& e) override { m_panel.treeViewDidDoubleEvent(v, e); }
    void treeViewDidSelectRowForItem(TLTreeView& v, const TLTreeItemPtr& item) override { m_panel.treeViewDidSelectRowForItem(v, item); }
    void treeViewDidDeselectRowForItem(TLTreeView& v, const TLTreeItemPtr& item) override { m_panel.treeViewDidDeselectRowForItem(v, item); }
    QWidget* treeViewCellForItem(TLTreeView& v, const TLTreeItemPtr& item) override { return m_panel.treeViewCellForItem(v, item); }
    QWidget* treeViewRowViewForItem(TLTreeView& v, const TLTreeItemPtr& item) override { return m_panel.treeViewRowViewForItem(v, item); }
    bool treeViewShouldExpandItem(TLTreeView& v, const TLTreeItemPtr& item) override { return m_panel.treeViewShouldExpandItem(v, item); }

    int reloads = 0;

private:
    TLLayersPanelController& m_panel;
};

class LayersPanelTest : public doctest::DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        TavApplicationInputFilter::installWithProximityHandler({});
        TLLayersAppController::setShared(app);
        document = addDocument();
        controller()->setActiveDocument(document);
        panel = TLLayersPanelController::create();
        window.resize(320, 480);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel->view());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override
    {
        // The panel's view goes with the window; queued reloads run before the document goes.
        QCoreApplication::processEvents();
        panel.reset();
        TLLayersAppController::setShared(nullptr);
        DocumentFixture::TearDown();
    }

    std::shared_ptr<TavImage3> image() const { return controller()->activeImage(); }
    TLTreeTableView* table() const { return panel->treeTableView(); }

    template<class T>
    std::shared_ptr<T> named(std::shared_ptr<T> merger, const QString& name, const std::shared_ptr<TavGroupMerger>& parent)
    {
        merger->setName(name);
        const auto into = parent ? parent : std::static_pointer_cast<TavGroupMerger>(image()->rootLayers());
        into->attachMergerAtIndex(merger, into->numberOfMergers());
        return merger;
    }
    // A new empty layer on top of the group (the root when none).
    std::shared_ptr<TavLayer3> layer(const QString& name, const std::shared_ptr<TavGroupMerger>& parent = nullptr)
    {
        return named(TavMerger::createWithImage<TavLayer3>(image()), name, parent);
    }
    // A layer of opaque pixels of the colour (red unless told) in the rectangle, on top.
    std::shared_ptr<TavLayer3> filledLayer(const QString& name, const TavRect& rect, const TavColor& color = TavColor(1, 0, 0, 1))
    {
        return named(TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image(), rect, color, 5), name, nullptr);
    }
    // A new expanded group on top of the group (the root when none).
    std::shared_ptr<TavLayersGroup> group(const QString& name, const std::shared_ptr<TavGroupMerger>& parent = nullptr)
    {
        const auto made = named(TavMerger::createWithImage<TavLayersGroup>(image()), name, parent);
        made->expand();
        return made;
    }
    std::shared_ptr<TavMerger> adjustmentLayer()
    {
        return image()->layers().addAdjustmentWithName(TavMerger::createWithImage<TavBriConAdjustment>(image()), QStringLiteral("Brightness"));
    }

    // Posts a tree change and waits until the list has been laid out again.
    void reload()
    {
        TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
        waitForLayout();
    }
    // Waits for a queued reload, then the layout it asks for.
    void waitForLayout()
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(testsupport::eventsUntil([this] { return !table()->reloadDataCompletionBlock(); }));
        QCoreApplication::processEvents();
    }
    // "name level" of every row, top first.
    QStringList rows() const
    {
        QStringList shown;
        TLTreeView& treeView = *panel->layersTreeView();
        for (qint64 row = 0; row < table()->numberOfRows(); ++row) {
            const TLTreeItemPtr item = treeView.itemForIndex(row);
            const auto merger = mergerOfItem(item);
            shown.append((merger ? merger->name() : QStringLiteral("?")) + QLatin1Char(' ') + QString::number(treeView.levelForCellForItem(item)));
        }
        return shown;
    }
    QWidget* cellOfRow(qint64 row) const { return table()->viewAtColumnRowMakeIfNecessary(0, row, false); }
    TLLayersTextField* titleOfRow(qint64 row) const
    {
        auto* cell = dynamic_cast<TLLayersBasicTreeViewCell*>(cellOfRow(row));
        return cell ? cell->titleCell() : nullptr;
    }
    // A point on the row's name.
    QPoint rowPoint(qint64 row) const
    {
        const QRect rect = table()->rectOfRow(row);
        return QPoint(rect.width() / 2, rect.center().y() - table()->verticalOffset());
    }
    // The rows the list draws with the selection's fill (seen left of the eye), top first.
    QList<qint64> rowsDrawnSelected() const
    {
        const QImage list = table()->viewport()->grab().toImage();
        const QRgb fill = color::qColor(color::tavloraDarkGrayColor()).rgb();
        QList<qint64> drawn;
        for (qint64 row = 0; row < table()->numberOfRows(); ++row)
            if (list.pixel(1, rowPoint(row).y()) == fill) drawn.append(row);
        return drawn;
    }
    void clickRow(qint64 row, Qt::KeyboardModifiers modifiers = {}) { QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, rowPoint(row)); }
    QList<QWidget*> settingsControls() const
    {
        return {panel->blendingPopUpButton(), panel->opacityStepper(), panel->opacityTextField(), panel->opacityLabel()};
    }
    QList<QPushButton*> buttons() const
    {
        return {panel->addMergerButton(), panel->mergeButton(), panel->effectsButton(),
                panel->adjustmentButton(), panel->groupButton(), panel->deleteButton()};
    }

    std::shared_ptr<RecordingAppController> app = std::make_shared<RecordingAppController>();
    std::shared_ptr<TLDocument> document;
    QWidget window;
    std::shared_ptr<TLLayersPanelController> panel;
};

}  // namespace layerspanel
