// The generic preset viewer: its layout, its cells, clicks, and the drop positions it answers to the
// window's drag machine, in a test editor window with the viewer in a scroll view and a preview.

#include "tests/support/TemporarySettings.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLDeferredPictures.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"
#include "ui/presets/TLGenericPresetViewerItem.h"
#include "ui/presets/TLGenericPresetViewerPictureCache.h"
#include "util/TavColorAdditions.h"

#include <QApplication>
#include <QColorSpace>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString itemName(int i)
{
    return QStringLiteral("i%1").arg(i);
}

// A container whose current group holds the given number of items i0, i1, ...
std::shared_ptr<TavPresetContainer> containerWithItems(int count)
{
    // The container comes with items of its own list; they are removed by name, first one first,
    // until the group is empty, so positions and counts belong to the test alone.
    auto container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
    const std::shared_ptr<TavPresetGroup> group = container->currentGroup();
    while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
    // Key and name are the same text, so a drop test can read the order of the group from the
    // names.
    for (int i = 0; i < count; ++i) group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(itemName(i), itemName(i), i));
    group->setSupportsItemsSelection(true);
    return container;
}

class RecordingDelegate : public TLGenericPresetViewerDelegate {
public:
    // Keeps the very pointers it is handed, so a test can tell the group's own item from a copy.
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override { tapped.append(item); }
    QList<std::shared_ptr<TavPresetItem>> tapped;
};

// A viewer as its owners set one up.
struct Viewer {
    // The controller and the layout can be handed in, which is how the recent colours and the
    // palette layout get tested with the same set-up.
    Viewer(std::shared_ptr<TavPresetContainer> container, qint32 viewMode,
           std::unique_ptr<TLGenericPresetViewerController> made = std::make_unique<TLGenericPresetViewerController>(),
           std::unique_ptr<TLGenericPresetViewerLayout> layout = std::make_unique<TLGenericPresetViewerLayout>())
        : controller(std::move(made)), view(new TLGenericPresetViewerCollectionView)
    {
        controller->setPresetContainer(std::move(container));
        controller->setDelegate(&delegate);
        controller->setViewMode(viewMode);
        controller->setCellBackgroundColor(QColor(Qt::darkGray));
        // The mode is told to the controller and to the layout separately, and the two must agree.
        // It is set here, before the layout is moved into the view, because the local pointer is
        // empty afterwards.
        layout->setViewMode(viewMode);
        view->setCollectionViewLayout(std::move(layout));
        // Last, so that a view asking its data source for cells finds the container, the mode and
        // the background already set. The view gets a plain pointer, which the controller's owner
        // has to clear in time.
        view->setDataSource(controller.get());
    }
    // Owners leave the view before the controller goes.
    ~Viewer()
    {
        // A QPointer turns null when its widget is deleted, so this also covers a view that went
        // first, with its window or through StandaloneViewer.
        if (!view) return;
        view->cleanup();
        view->setDataSource(nullptr);
    }

    // Declared before the controller, which holds its address, and therefore destroyed after it.
    RecordingDelegate delegate;
    std::unique_ptr<TLGenericPresetViewerController> controller;
    // Owned by its parent once placed in a window; else by the test.
    QPointer<TLGenericPresetViewerCollectionView> view;
};

struct StandaloneViewer : Viewer {
    using Viewer::Viewer;
    // Runs before the destructor of Viewer, so the view is deleted while the controller is alive;
    // the QPointer is then null and the base has nothing left to do.
    ~StandaloneViewer() { delete view.data(); }
    // Qt holds back the resize event of a widget that isn't shown, so the cells are laid out by an
    // explicit reload. The height of 400 leaves room for several rows, and the return value allows
    // chaining.
    StandaloneViewer& atWidth(int width)
    {
        view->resize(width, 400);
        view->reloadData();
        return *this;
    }
    // The view owns the layout; the reference is good for as long as the view keeps it.
    TLGenericPresetViewerLayout& layout() const { return *view->collectionViewLayout(); }
};

class PresetViewerTest : public ::testing::Test {
protected:
    void SetUp() override { TLSettings::registerDefaults(); }
    TemporarySettings settings;
};

TEST_F(PresetViewerTest, LayoutColumnsFollowTheWidth)
{
    struct Case {
        int width;
        qint32 columns;
        // The sixth item's frame. With 3 columns it is in row 1, column 2, at 2 * 61 = 122 and 61;
        // with 2 columns in row 2, column 1, at 61 and 122.
        QRectF item5;
    };
    // Mode 1: 60-point thumbnails one point apart.
    const Case cases[] = {
        {200, 3, QRectF(122, 61, 60, 60)},
        {182, 3, QRectF(122, 61, 60, 60)},
        {181, 2, QRectF(61, 122, 60, 60)},
        {60, 1, QRectF(0, 305, 60, 60)},
        // Narrower than one thumbnail: every cell on row 0, one after another.
        {50, 0, QRectF(305, 0, 60, 60)},
    };
    // Columns repeat every 61 points but the last needs no gap, so n of them take 61n - 1: three
    // fit in 182, and in 181 just two.
    StandaloneViewer viewer(containerWithItems(7), 1);
    for (const Case& c : cases) {
        // The same viewer goes from width to width, so nothing of the previous layout may linger.
        viewer.atWidth(c.width);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(viewer.layout().columns(), c.columns);
        EXPECT_EQ(viewer.layout().singleColumn(), c.columns == 1);
        EXPECT_EQ(viewer.layout().layoutAttributesForItemAtIndexPath({0, 5}).frame, c.item5);
        // A rectangle of one point still yields all seven cells: the layout doesn't filter by it.
        // The growing z values let a later cell lie over an earlier one.
        const QList<TLCollectionViewLayoutAttributes> all = viewer.layout().layoutAttributesForElementsInRect(QRectF(0, 0, 1, 1));
        ASSERT_EQ(all.size(), 7);
        for (qsizetype i = 1; i < all.size(); ++i) EXPECT_GT(all[i].zIndex, all[i - 1].zIndex);
    }
    viewer.atWidth(60);
    EXPECT_EQ(viewer.view->itemAtIndexPath({0, 0})->view()->width(), 60) << "a single column's cells span the view";
    // Seven cells and six gaps: 7 * 61 - 1 = 426 points high.
    EXPECT_EQ(viewer.layout().collectionViewContentSize(), QSizeF(60, 7 * 61 - 1));

    StandaloneViewer empty(containerWithItems(0), 1);
    empty.atWidth(200);
    EXPECT_EQ(empty.layout().collectionViewContentSize(), QSizeF(200, 60)) << "an empty group still has one row";
}

TEST_F(PresetViewerTest, CellSizesByViewModeAndThePaletteLayout)
{
    // Modes 0 and 1 are grids of squares; 2 and 7 share the wide 183 x 40 cell.
    struct Case {
        qint32 mode;
        QSizeF cell;
    };
    for (const Case& c : {Case{0, QSizeF(20, 20)}, Case{1, QSizeF(60, 60)}, Case{2, QSizeF(183, 40)}, Case{7, QSizeF(183, 40)}}) {
        StandaloneViewer viewer(containerWithItems(3), c.mode);
        // Wide enough for two of the 183-point cells, so the width is not cut to a single column,
        // where the cells would span the view.
        viewer.atWidth(400);
        EXPECT_EQ(viewer.layout().itemSize(), c.cell) << c.mode;
    }
    // Mode 2 would mean 183 x 40 cells; the palette layout overrides that with its own 37-point
    // squares.
    StandaloneViewer palette(containerWithItems(3), 2, std::make_unique<TLGenericPresetViewerController>(),
                             std::make_unique<TLPaletteCollectionViewLayout>());
    // 37 is exactly one square and 400 is room for many, so neither a single column nor a wide
    // view changes the size.
    for (int width : {37, 400}) {
        palette.atWidth(width);
        EXPECT_EQ(palette.layout().itemSize(), QSizeF(37, 37)) << width;
    }
}

TEST_F(PresetViewerTest, CellsShowTheirPresetsThumbnailAtTheCellSize)
{
    StandaloneViewer wide(containerWithItems(2), 2);
    wide.atWidth(400);
    // The cell holds the group's own item, not a copy, so a size the cell asks for can be read
    // from the item itself.
    const std::shared_ptr<TavPresetItem> first = wide.view->itemAtIndexPath({0, 0})->presetItem();
    EXPECT_EQ(first, wide.controller->presetContainer()->currentGroup()->itemAtIndex(0));
    EXPECT_EQ(first->bigThumbnailSize(), TavSize(183, 40)) << "a 183 x 40 cell asks for the big thumbnail";

    StandaloneViewer square(containerWithItems(2), 1);
    square.atWidth(400);
    // The square cell sets the ordinary thumbnail size and leaves the big one alone, the reverse
    // of the wide cell above.
    EXPECT_EQ(square.view->itemAtIndexPath({0, 1})->presetItem()->thumbnailSize(), TavSize(60, 60));
    EXPECT_NE(square.view->itemAtIndexPath({0, 1})->presetItem()->bigThumbnailSize(), TavSize(60, 60));

    // The flag is read when the cells are made, so the reload follows it.
    square.controller->setItemsHidden(true);
    square.view->reloadData();
    EXPECT_TRUE(square.view->visibleItems().isEmpty()) << "hidden items show nothing although the group has some";
}

// While a window brings up its first frame the cells keep their pictures back, and draw them when
// they are let go; a window that closes first leaves later cells drawing at once.
TEST_F(PresetViewerTest, HeldPicturesAreDrawnWhenLetGo)
{
    // Holding is a state of the whole process. The destructor ends it even if an ASSERT leaves the
    // test early, so later tests draw normally. As the first local it is destroyed last, after the
    // viewers.
    struct StopHolding {
        ~StopHolding() { TLDeferredPictures::cancel(); }
    } stopHolding;
    // Both viewers below share this container with its two reds.
    std::shared_ptr<TavPresetContainer> container = containerWithItems(0);
    for (double red : {0.2, 0.8}) container->currentGroup()->addItem(TavColorPresetItem::createWithRedGreenBlue(red, 0, 0));
    // Counts the visible cells that have a picture; each comparison adds 0 or 1.
    const auto picturesDrawn = [](const StandaloneViewer& viewer) {
        int drawn = 0;
        for (TLGenericPresetViewerItem* cell : viewer.view->visibleItems()) drawn += !cell->itemImageView()->pixmap().isNull();
        return drawn;
    };

    // Before the viewer makes its cells, since the cells look at the hold when they come to draw.
    TLDeferredPictures::hold();
    StandaloneViewer held(container, 1);
    held.atWidth(200);
    // The cells themselves exist during the hold; it is their pictures that are missing.
    ASSERT_EQ(held.view->visibleItems().size(), 2);
    EXPECT_EQ(picturesDrawn(held), 0);
    TLDeferredPictures::release();
    EXPECT_EQ(picturesDrawn(held), 2);

    // A cell given another preset while pictures are held shows none, not the earlier preset's.
    TLDeferredPictures::hold();
    // The first cell already had its picture. It has to drop it on the change, leaving the second
    // cell's as the one still drawn.
    held.view->visibleItems().first()->setPresetItem(container->currentGroup()->itemAtIndex(1));
    EXPECT_EQ(picturesDrawn(held), 1);
    TLDeferredPictures::release();
    EXPECT_EQ(picturesDrawn(held), 2);

    // A hold that ends by cancel, with no cells waiting: the cells made afterwards must not go on
    // waiting for a release.
    TLDeferredPictures::hold();
    TLDeferredPictures::cancel();
    StandaloneViewer later(container, 1);
    later.atWidth(200);
    EXPECT_EQ(picturesDrawn(later), 2);
}

TEST_F(PresetViewerTest, ConvertedPicturesAreKeptPerProfileNameWhileTheThumbnailStays)
{
    TLGenericPresetViewerPictureCache cache;
    const std::shared_ptr<TavColorPresetItem> item = TavColorPresetItem::redColor();
    const QColorSpace p3(QColorSpace::DisplayP3);
    const QColorSpace linear(QColorSpace::SRgbLinear);
    // The name is what the cache tells the profiles apart by; the colour space is what the picture
    // is converted to.
    const TavBitmapImage inP3 = cache.pictureInProfile(*item, item->thumbnail(), QStringLiteral("P3"), p3);
    EXPECT_EQ(inP3.bitmap().colorSpace(), p3);
    // isSameImage tells a kept picture from a newly converted one, which would look the same.
    EXPECT_TRUE(cache.pictureInProfile(*item, item->thumbnail(), QStringLiteral("P3"), p3).isSameImage(inP3)) << "a redraw converts nothing";

    const TavBitmapImage inLinear = cache.pictureInProfile(*item, item->thumbnail(), QStringLiteral("Linear"), linear);
    EXPECT_EQ(inLinear.bitmap().colorSpace(), linear);
    // Asked for again after another profile was used: a cache that kept just the latest picture
    // would have to convert here.
    EXPECT_TRUE(cache.pictureInProfile(*item, item->thumbnail(), QStringLiteral("P3"), p3).isSameImage(inP3)) << "each profile keeps its own";

    // A new thumbnail size makes a new thumbnail, which is converted again.
    item->setThumbnailSize(TavSize(20, 20));
    // Item and profile name are as before, so it is the changed thumbnail alone that must make the
    // kept picture out of date.
    const TavBitmapImage resized = cache.pictureInProfile(*item, item->thumbnail(), QStringLiteral("P3"), p3);
    EXPECT_FALSE(resized.isSameImage(inP3));
    EXPECT_EQ(resized.sizeInPoints(), QSizeF(20, 20));
    EXPECT_EQ(resized.bitmap().colorSpace(), p3);
}

TEST_F(PresetViewerTest, AColourProfileChangeDrawsTheCellsAgainInTheNewProfile)
{
    // The active document, which the cells' pictures follow.
    struct ActiveDocument {
        // The members are ready before this body runs: the image goes into the document first, and
        // the document becomes active once it is complete.
        ActiveDocument()
        {
            document->setImage(image);
            documents->addDocument(document);
            documents->setActiveDocument(document);
        }
        // The controller is shared by the process, so the document must not stay active for the
        // next test. The viewer, declared later, is gone by then.
        ~ActiveDocument()
        {
            documents->removeDocument(document);
            documents->setActiveDocument(nullptr);
        }
        std::shared_ptr<TLDocumentController> documents = TLDocumentController::sharedDocumentController();
        std::shared_ptr<TavImage3> image = TavImage3::createWithSize(TavSize(8, 8));
        std::shared_ptr<TLDocument> document = TLDocument::create();
    } active;

    std::shared_ptr<TavPresetContainer> container = containerWithItems(0);
    for (double red : {0.2, 0.8}) container->currentGroup()->addItem(TavColorPresetItem::createWithRedGreenBlue(red, 0, 0));
    StandaloneViewer viewer(container, 1);
    viewer.atWidth(200);
    // Looks up the cell and its pixmap at each call, since a redraw replaces the pixmap and may
    // replace the cell.
    const auto shownSpace = [&viewer](int item) {
        return viewer.view->itemAtIndexPath({0, item})->itemImageView()->pixmap().toImage().colorSpace();
    };
    // A copy of the value: the geometry's own colour space is about to change.
    const QColorSpace before = *active.image->geometry().colorSpace();
    EXPECT_EQ(shownSpace(0), before);

    // No reload follows; the cells have to hear of the change themselves.
    active.image->geometry().setColorProfile(QStringLiteral("Linear sRGB"));
    const QColorSpace after = *active.image->geometry().colorSpace();
    // If both profiles gave the same space, the checks below would pass without any redraw.
    ASSERT_NE(after, before);
    for (int item : {0, 1}) EXPECT_EQ(shownSpace(item), after) << item;
}

TEST_F(PresetViewerTest, TheSelectedPresetIsFramedInYellowAndTheFrameFollowsTheGroupsSelection)
{
    StandaloneViewer viewer(containerWithItems(4), 1);
    const std::shared_ptr<TavPresetGroup> group = viewer.controller->presetContainer()->currentGroup();
    // Selected before the cells exist, so the frame has to be there from the first load and not
    // just after a change.
    group->selectItem(group->itemAtIndex(1));
    // Four cells take 4 * 61 - 1 = 243 points, so they stand in one row.
    viewer.atWidth(250);
    viewer.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.view.data()));
    auto selected = [&](int item) { return viewer.view->itemAtIndexPath({0, item})->isItemSelected(); };
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));

    // The frame is drawn (the 2-point line is centred on the bounds): yellow edges, a grey middle.
    const QImage grab = viewer.view->itemAtIndexPath({0, 1})->view()->grab().toImage();
    EXPECT_EQ(grab.pixelColor(0, 30), color::qColor(color::tavloraYellowColor()));
    EXPECT_EQ(grab.pixelColor(grab.width() - 1, 30), color::qColor(color::tavloraYellowColor()));
    EXPECT_EQ(grab.pixelColor(30, 30), QColor(Qt::darkGray));

    // Changes the group and not the view; both frames must follow without a reload.
    group->selectItem(group->itemAtIndex(2));
    EXPECT_FALSE(selected(1));
    EXPECT_TRUE(selected(2));
}

// Painting a widget with a graphics effect makes Qt send every pending resize in the window with
// each widget's updates off for the while. A viewer in a hidden page that was made wider meanwhile
// makes its new cells then, and they must still paint once the page is shown (a panel in a
// background tab showed stale pixels where those cells were).
TEST_F(PresetViewerTest, CellsMadeWhileQtRendersAnEffectElsewhereInTheWindowStillPaint)
{
    // The members of the scene: a label with an effect, whose painting sets things off, and beside
    // it a page holding the viewer.
    QWidget window;
    window.resize(300, 300);
    auto* faded = new QLabel(QStringLiteral("faded"), &window);
    faded->setGraphicsEffect(new QGraphicsOpacityEffect(faded));
    auto* page = new QScrollArea(&window);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A plain Viewer, because the page takes over the view. Declared after the window, it is
    // destroyed first and detaches the view from its controller before the window deletes it.
    Viewer viewer(containerWithItems(4), 1);
    page->setWidget(viewer.view.data());
    // 62 points hold one column, and 58 are less than the 61 at which the second row starts:
    // exactly one cell is in sight.
    page->resize(62, 58);
    page->hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    viewer.view->reloadData();
    ASSERT_EQ(viewer.view->visibleItems().size(), 1) << "one cell fits the narrow page";

    // The page is hidden, so its resize stays pending. At 250 points all four cells fit in a row,
    // three of them still to be made.
    page->resize(250, 250);
    // repaint() paints at once, and with the effect on the label this is when Qt delivers the
    // pending resizes.
    faded->repaint();
    page->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(viewer.view->visibleItems().size(), 4);
    // A child created under a parent with updates off starts with them off too; left that way, the
    // cell would stay blank although it exists and is placed correctly.
    for (int item = 0; item < 4; ++item) EXPECT_TRUE(viewer.view->itemAtIndexPath({0, item})->view()->updatesEnabled()) << item;
}

TEST_F(PresetViewerTest, AClickHandsTheGroupsItemToTheDelegateAndLeavesNoSelection)
{
    StandaloneViewer viewer(containerWithItems(7), 1);
    viewer.atWidth(200);
    viewer.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.view.data()));
    // Three columns fit in 200 points, so item 4 is the middle cell of the second row; the point
    // is the centre of the 60-point cell.
    QTest::mouseClick(viewer.view->itemAtIndexPath({0, 4})->view(), Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(viewer.delegate.tapped.size(), 1);
    EXPECT_EQ(viewer.delegate.tapped.first(), viewer.controller->presetContainer()->currentGroup()->itemAtIndex(4));
    // The collection view's own selection is a separate thing from the selected item of the group,
    // which draws the yellow frame.
    EXPECT_TRUE(viewer.view->selectionIndexPaths().isEmpty());
}

TEST_F(PresetViewerTest, RecentColoursShowAtMostTwentyAndAClickPassesANewColour)
{
    auto colors = TavColorsPresetContainer::create();
    // Twenty-five different reds, 0 to 24 twenty-fifths, so a shade tells which colour it is.
    for (int i = 0; i < 25; ++i) colors->addRecentColor(*TavColorPresetItem::createWithRedGreenBlue(i / 25.0, 0, 0));
    // The container must hold more than twenty, or the limit checked below would not be the
    // viewer's doing.
    ASSERT_GE(colors->recentColors().size(), 21);
    StandaloneViewer viewer(colors, 0, std::make_unique<TLRecentColorsPresetViewerController>());
    viewer.atWidth(400);
    EXPECT_EQ(viewer.view->numberOfItemsInSection(0), 20);
    EXPECT_EQ(viewer.view->visibleItems().size(), 20);

    viewer.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.view.data()));
    // Item 3, counted from the newest: 24, 23, 22, 21, so a red of 21/25 = 0.84 is expected.
    QTest::mouseClick(viewer.view->itemAtIndexPath({0, 3})->view(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(viewer.delegate.tapped.size(), 1);
    const auto tapped = std::dynamic_pointer_cast<TavColorPresetItem>(viewer.delegate.tapped.first());
    ASSERT_NE(tapped, nullptr);
    // Newest first: the fourth newest colour.
    EXPECT_NEAR(color::qColor(tapped->color()).redF(), 21 / 25.0, 1 / 255.0);
}

// ---- Drag and drop with the window's machine ------------------------------------------------------

constexpr int kPreviewWidth = 100;
// The height of the dragged picture; the preview widget itself is made 100 high.
constexpr int kPreviewHeight = 40;

// An editor's preview of an edited item; the picture it drags is centred on the press point used below.
class ViewerPreview : public QWidget, public TLDraggable {
public:
    bool canDragAtPoint(const QPointF& point) override { return QRectF(rect()).contains(point); }
    // The picture has no parent; the caller receives ownership with the pointer.
    std::unique_ptr<QWidget> representationViewAtPoint(const QPointF&) override
    {
        auto picture = std::make_unique<QWidget>();
        picture->setGeometry(0, 0, kPreviewWidth, kPreviewHeight);
        return picture;
    }
    // The same item for any point, and not a copy: dropping it is what makes "new" appear among
    // the names.
    std::shared_ptr<TavPresetItem> dataItemAtPoint(const QPointF&) override { return edited; }
    void dragDataItem(const std::shared_ptr<TavPresetItem>&) override {}

    std::shared_ptr<TavPresetItem> edited = TavPresetKeyNumberItem::createWithKeyNameNumber(QStringLiteral("new"), QStringLiteral("new"), 100);
};

class ViewerWindow : public TLDragAndDropController {
public:
    // Stores what loadInterface needs. The window must not be asked for until this constructor is
    // done, since building it reads both the viewer and m_width.
    ViewerWindow(std::shared_ptr<TavPresetContainer> container, qint32 viewMode, int width)
        : TLDragAndDropController(QStringLiteral("ViewerWindow")), viewer(std::move(container), viewMode), m_width(width)
    {
    }

    QWidget* mainView() override { return window(); }
    // Presets can be dropped on the viewer alone but dragged from the viewer and the preview, so a
    // picture over the preview counts as outside.
    QList<QWidget*> droppableViewsArray() override { return {viewer.view.data()}; }
    QList<QWidget*> draggableViewsArray() override { return {viewer.view.data(), preview}; }
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override { return viewer.controller->presetContainer(); }
    QAbstractScrollArea* droppablePresetScrollView() override { return scrollView; }

    // A member of the derived class, so its clean-up runs before the base class is destroyed.
    Viewer viewer;
    QScrollArea* scrollView = nullptr;
    ViewerPreview* preview = nullptr;

protected:
    std::unique_ptr<QWidget> loadInterface() override
    {
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        scrollView = new QScrollArea;
        scrollView->setFrameShape(QFrame::NoFrame);
        scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The bar is always shown and its width is added below, so the viewport is exactly m_width
        // wide whether or not the cells need scrolling; the column counts depend on that.
        scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scrollView->setFixedSize(m_width + scrollView->verticalScrollBar()->sizeHint().width(), 200);
        // The scroll area becomes the view's owner here, which is why the window uses Viewer and
        // not StandaloneViewer.
        scrollView->setWidget(viewer.view.data());
        layout->addWidget(scrollView);
        preview = new ViewerPreview;
        // Higher than the picture it gives out, which leaves room to move the pointer below the
        // press point and stay on the widget.
        preview->setFixedSize(kPreviewWidth, 100);
        layout->addWidget(preview);
        return window;
    }

private:
    int m_width;
};

class PresetViewerDropTest : public PresetViewerTest {
protected:
    // May be called several times in a test: each call makes a new container and window, and the
    // old window goes when the new one is assigned. A failed ASSERT leaves this helper alone.
    void open(int items, qint32 viewMode, int width)
    {
        container = containerWithItems(items);
        group = container->currentGroup();
        editor = std::make_unique<ViewerWindow>(container, viewMode, width);
        editor->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->window()));
        view().reloadData();
        // The frames the tests expect are computed from this width.
        ASSERT_EQ(view().width(), width);
    }
    void TearDown() override
    {
        // The window goes before the fixture's settings and container, and what its closing queued
        // is run straight after.
        editor.reset();
        QCoreApplication::processEvents();
    }
    TLGenericPresetViewerCollectionView& view() const { return *editor->viewer.view; }
    // In the view's coordinates. The cell has to exist, so the item must be in sight.
    QRectF frame(int item) const { return QRectF(view().itemAtIndexPath({0, item})->view()->geometry()); }
    // A point at a fraction of a cell's width (grid) on its middle line.
    QPoint across(int item, double fraction) const
    {
        // At width 200, cell 1 covers x 61 to 121: fraction 0.1 is x 67, 0.5 is 91 and 0.9 is 115.
        const QRectF cell = frame(item);
        return QPointF(cell.left() + cell.width() * fraction, cell.center().y()).toPoint();
    }
    // The preview's picture is 100 x 40 from the preview's origin; picked up at its centre, the
    // picture's centre follows the pointer.
    void pickUpPreview()
    {
        const QPoint centre(kPreviewWidth / 2, kPreviewHeight / 2);
        QTest::mousePress(editor->preview, Qt::LeftButton, {}, centre);
        // One point beyond the distance at which Qt counts a press and move as a drag; less would
        // remain a click.
        QTest::mouseMove(editor->preview, centre + QPoint(0, QApplication::startDragDistance() + 1));
    }
    void pickUp(int item)
    {
        // Worked out before the press, while the cell is still at rest. The events go to the view,
        // not to the cell.
        const QPoint centre = frame(item).center().toPoint();
        QTest::mousePress(&view(), Qt::LeftButton, {}, centre);
        QTest::mouseMove(&view(), centre + QPoint(QApplication::startDragDistance() + 1, 0));
    }
    void hover(const QPoint& at) { QTest::mouseMove(&view(), at); }
    void release(const QPoint& at) { QTest::mouseRelease(&view(), Qt::LeftButton, {}, at); }
    // -1 when there is no dropped bundle at all, which is different from a bundle whose mode is
    // kNone.
    qint32 mode() const { return editor->droppedBundle() ? editor->droppedBundle()->mode : -1; }
    // The mark may not have been made yet, or may exist but be hidden; both count as not shown.
    bool insertMarkShown() const { return view().insertHelper() && view().insertHelper()->isVisible(); }
    bool replaceMarkShown() const { return view().replaceHelper() && view().replaceHelper()->isVisible(); }
    QStringList names() const
    {
        QStringList all;
        for (const auto& item : group->items()) all.append(item->name());
        return all;
    }

    std::shared_ptr<TavPresetContainer> container;
    std::shared_ptr<TavPresetGroup> group;
    std::unique_ptr<ViewerWindow> editor;
};

TEST_F(PresetViewerDropTest, APreviewInsertsBeforeReplacesOrInsertsAfterACellByQuarters)
{
    // The quarters of cell 1, x 61 to 121, end at 76 and 106; the three points 67, 91 and 115 lie
    // well within their parts.
    struct Case {
        const char* what;
        double fraction;
        QStringList names;
        bool replaceMark;
    };
    const Case cases[] = {
        {"left quarter", 0.1, {"i0", "new", "i1", "i2", "i3"}, false},
        {"middle half", 0.5, {"i0", "new", "i2", "i3"}, true},
        {"right quarter", 0.9, {"i0", "i1", "new", "i2", "i3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new group and window for each case, as the previous drop has changed the names.
        open(4, 1, 200);
        pickUpPreview();
        hover(across(1, c.fraction));
        EXPECT_EQ(replaceMarkShown(), c.replaceMark);
        // Exactly one of the two marks is up at a time.
        EXPECT_EQ(insertMarkShown(), !c.replaceMark);
        if (c.replaceMark) {
            EXPECT_EQ(view().replaceHelper()->geometry(), frame(1).toRect());
        }
        // Released where it hovered, so the drop does what the mark announced. A replace keeps
        // four items, an insert makes five.
        release(across(1, c.fraction));
        EXPECT_EQ(names(), c.names);
        // Null, not just hidden: the view gives the marks up and makes new ones for the next drag.
        EXPECT_EQ(view().insertHelper(), nullptr) << "the marks go when the drop is done";
        EXPECT_EQ(view().visibleItems().size(), c.names.size());
    }
}

TEST_F(PresetViewerDropTest, WithinItsOwnViewAPresetIsOnlyMovedAndNeverOntoItsOwnPlace)
{
    open(5, 1, 200);
    pickUp(1);
    EXPECT_EQ(view().draggedIndexPath(), (TLIndexPath{0, 1}));
    EXPECT_TRUE(view().itemAtIndexPath({0, 1})->itemImageView()->isHidden()) << "the dragged slot looks empty";

    struct Hover {
        const char* what;
        int item;
        double fraction;
    };
    // Inserting i1 before i2 or after i0 would leave the order as it is, so neither is offered.
    // The fractions 0.3 and 0.7 lie in what would be the replace zone for a preview; for a move
    // the cell is divided at its middle instead.
    for (const Hover& h : {Hover{"its own slot", 1, 0.5}, Hover{"left part of the next slot", 2, 0.3}, Hover{"right part of the previous slot", 0, 0.7}}) {
        hover(across(h.item, h.fraction));
        EXPECT_EQ(mode(), TLDroppedBundle::kNone) << h.what;
        EXPECT_FALSE(insertMarkShown()) << h.what;
    }
    // The middle of another cell offers a move, never a replace.
    hover(across(3, 0.5));
    EXPECT_EQ(mode(), TLDroppedBundle::kMove);
    EXPECT_FALSE(replaceMarkShown());
    // The 6-point bar is centred in the 1-point gap: the gap's middle is half a point past the
    // cell's right edge, and 0.5 - 3 = -2.5. On the left side it is -0.5 - 3 = -3.5.
    EXPECT_EQ(view().insertHelperFrame(), QRectF(frame(3).right() - 2.5, frame(3).top(), 6, 60)) << "after the cell";
    hover(across(3, 0.2));
    EXPECT_EQ(view().insertHelperFrame(), QRectF(frame(3).left() - 3.5, frame(3).top(), 6, 60)) << "before the cell";
    release(across(3, 0.2));
    // i1 leaves position 1 and goes in before i3; the items between close up, so it ends at
    // position 2.
    EXPECT_EQ(names(), (QStringList{"i0", "i2", "i1", "i3", "i4"}));
    EXPECT_EQ(view().draggedIndexPath(), std::nullopt);
    // Position 2 is where i1 now is: its cell shows the picture again.
    EXPECT_FALSE(view().itemAtIndexPath({0, 2})->itemImageView()->isHidden());
}

TEST_F(PresetViewerDropTest, TheSlotShowsATrashCanOnceThePictureHasLeftTheView)
{
    open(3, 1, 200);
    pickUp(0);
    // Picked up but still over the view: the slot is empty, without the can.
    EXPECT_TRUE(view().itemAtIndexPath({0, 0})->trashView()->isHidden());
    // A point on the preview, outside the only view that accepts drops.
    QTest::mouseMove(editor->preview, QPoint(50, 50));
    EXPECT_TRUE(view().draggedOut());
    EXPECT_EQ(mode(), TLDroppedBundle::kDelete);
    EXPECT_FALSE(view().itemAtIndexPath({0, 0})->trashView()->isHidden());
    EXPECT_TRUE(view().itemAtIndexPath({0, 0})->itemImageView()->isHidden());
    // Releasing there carries out the delete: i0 leaves the group.
    QTest::mouseRelease(editor->preview, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(names(), (QStringList{"i1", "i2"}));
}

TEST_F(PresetViewerDropTest, TheInsertBarRunsOverACellsTopInAListAndStandsAloneWithoutCells)
{
    // 183 points wide in mode 2: one column of full-width cells.
    open(3, 2, 183);
    pickUpPreview();
    // Five points below the top of cell 1, which starts at 41: near enough to the top to mean
    // "before".
    hover(QPoint(90, int(frame(1).top()) + 5));
    // In a list the bar lies flat, as wide as the cell, its 6 points centred on the cell's top
    // edge: 41 - 3 = 38.
    EXPECT_EQ(view().insertHelperFrame(), QRectF(0, frame(1).top() - 3, 183, 6));
    release(QPoint(90, int(frame(1).top()) + 5));
    EXPECT_EQ(names(), (QStringList{"i0", "new", "i1", "i2"}));

    open(0, 1, 200);
    pickUpPreview();
    hover(QPoint(30, 30));
    // With no cell to measure from, the bar has a fixed place and size, whatever the pointer's
    // position.
    EXPECT_EQ(view().insertHelperFrame(), QRectF(3, 0, 6, 50));
    EXPECT_EQ(mode(), TLDroppedBundle::kInsert);
    release(QPoint(30, 30));
    EXPECT_EQ(names(), QStringList{"new"});
}

TEST_F(PresetViewerDropTest, AGroupChangeReloadsAndCentresTheSelectedPreset)
{
    open(40, 2, 183);
    // Selected first; the notification then finds the item to scroll to.
    group->selectItem(group->itemAtIndex(20));
    // Posted by hand for the viewer's container. The middle of cell 20 is 840, and half the
    // viewport is 100, so the view should scroll to 740.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupChangedNotification, container);
    // Cell 20 spans 820 ... 860; the viewport is 200 high.
    EXPECT_EQ(editor->scrollView->verticalScrollBar()->value(), 740);
    ASSERT_NE(view().itemAtIndexPath({0, 20}), nullptr) << "the cells in sight are made as the view scrolls";
    // Cell 0 ends at 40, far above the visible 740 to 940, and a cell out of sight has no item
    // object.
    EXPECT_EQ(view().itemAtIndexPath({0, 0}), nullptr);
}

}  // namespace
