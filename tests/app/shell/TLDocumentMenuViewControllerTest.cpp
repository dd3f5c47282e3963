// The open-document strip: items in the controller's order with the active one framed, switching
// and closing from the strip (refused while the active document refuses menu commands), the
// close button under the pointer, the deferred thumbnail refresh while a document is busy, the
// message popover and the double click on empty space.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "app/shell/TLDocumentMenuViewController.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"

#include "ui/controls/TLLabel.h"

#include <QEnterEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace doctest {
namespace {

// Three documents with the middle one active, in a strip wide enough to show all their items.
// Strip, documents and host share one document controller, and delayed work waits for the virtual
// clock.
class TLDocumentMenuViewControllerTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Installed before the documents are added, so that timers they or the strip start run on
        // this clock.
        TavTimerService::install(clock);
        for (int i = 0; i < 3; ++i) documents.append(addDocument());
        // The middle document is active, so a frame that merely sticks to the first or last item
        // is caught.
        controller()->setActiveDocument(documents.at(1));
        window.resize(400, 60);
        strip = new TLDocumentMenuViewController(controller(), &window);
        strip->resize(400, 48);
        // isVisible() is true only when every ancestor is shown as well, so the close button
        // checks need the window on screen.
        window.show();
        strip->reloadData();
    }
    void TearDown() override
    {
        // The strip goes before the documents and the controller it shows. It is also a child of
        // the window, but a deleted child leaves its parent's list, so the window does not delete
        // it again.
        delete strip;
        documents.clear();
        DocumentFixture::TearDown();
        // Uninstalled last, so the clock is still there for whatever the base's teardown does.
        TavTimerService::install(nullptr);
    }
    // One flag per item, in strip order, so a single comparison checks both which item is framed
    // and that no other is.
    QList<bool> framed() const
    {
        QList<bool> selected;
        for (const TLDocumentMenuViewItem* item : strip->items()) selected.append(item->isSelected());
        return selected;
    }
    // The events are delivered directly and at once, so the result does not depend on where the
    // real pointer is.
    static void send(QWidget* item, QEvent::Type type)
    {
        if (type == QEvent::Enter) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(item, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(item, &leave);
        }
    }

    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
    QList<std::shared_ptr<TLDocument>> documents;
    QWidget window;
    TLDocumentMenuViewController* strip = nullptr;
};

TEST_F(TLDocumentMenuViewControllerTest, ItemsFollowTheListTheActiveOneFramedAndClicksSwitchUnlessMenusAreRefused)
{
    ASSERT_EQ(strip->items().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->items().at(i)->document(), documents.at(i));
        EXPECT_EQ(strip->items().at(i)->toolTip(), documents.at(i)->displayName());
        // Bounding leaves a size alone only if neither side is above 40: 40 by 30 stays as it is
        // and passes, while 50 by 30 becomes 40 by 30 and fails.
        EXPECT_EQ(strip->items().at(i)->thumbnailImage().size().boundedTo(QSize(40, 40)), strip->items().at(i)->thumbnailImage().size());
    }
    EXPECT_EQ(framed(), (QList<bool>{false, true, false}));

    host->editing = true;  // a stroke in progress: the active document refuses menu commands
    // The refused click must leave both the active document and the frame untouched, so the two
    // are checked separately.
    QTest::mouseClick(strip->items().at(2), Qt::LeftButton);
    EXPECT_EQ(controller()->activeDocument(), documents.at(1));
    EXPECT_EQ(framed(), (QList<bool>{false, true, false}));

    host->editing = false;
    QTest::mouseClick(strip->items().at(2), Qt::LeftButton);
    EXPECT_EQ(controller()->activeDocument(), documents.at(2));
    EXPECT_EQ(framed(), (QList<bool>{false, false, true}));

    // Autosaving on interaction: the active document's unautosaved changes are written first.
    documents.at(2)->markForAutosaving();
    QTest::mouseClick(strip->items().at(0), Qt::LeftButton);
    clock->advance(0.25);
    // The total since the start of the test, so it also shows that the earlier switch, from a
    // document without changes, wrote nothing.
    EXPECT_EQ(storage->writes.size(), 1);
    EXPECT_FALSE(documents.at(2)->hasUnautosavedChanges());
    EXPECT_EQ(controller()->activeDocument(), documents.at(0));
    EXPECT_EQ(framed(), (QList<bool>{true, false, false}));
}

TEST_F(TLDocumentMenuViewControllerTest, CloseButtonShowsUnderThePointerAndClosesTheDocument)
{
    // The pointer is kept across reloadData below, so the test relies on items being reused, not
    // built anew.
    TLDocumentMenuViewItem* item = strip->items().at(0);
    EXPECT_FALSE(item->closeButton()->isVisible());
    send(item, QEvent::Enter);
    EXPECT_TRUE(item->closeButton()->isVisible());
    send(item, QEvent::Leave);
    EXPECT_FALSE(item->closeButton()->isVisible());
    // The pointer enters again so that the button is showing when the reload starts; otherwise the
    // hidden state afterwards would prove nothing.
    send(item, QEvent::Enter);
    strip->reloadData();
    EXPECT_FALSE(item->closeButton()->isVisible()) << "a reused item starts with the button hidden";

    // The unsaved change makes closing ask its question, which the host answers with the value set
    // next.
    documents.at(0)->markForAutosaving();
    host->closeAnswer = TLDocumentHost::CloseAnswer::Cancel;
    // The button is hidden after the reload, but click() works on any enabled button, visible or
    // not.
    item->closeButton()->click();
    EXPECT_EQ(host->questionCount, 1);
    EXPECT_EQ(strip->items().size(), 3) << "cancelled: the strip is as it was";

    host->closeAnswer = TLDocumentHost::CloseAnswer::DontSave;
    item->closeButton()->click();
    clock->advance(0.25);
    EXPECT_EQ(controller()->documents().size(), 2);
    EXPECT_EQ(strip->items().size(), 2);
    // The test's own list still holds all three documents, so index 1 there is the document that
    // has moved to the front of the strip.
    EXPECT_EQ(strip->items().at(0)->document(), documents.at(1));
}

TEST_F(TLDocumentMenuViewControllerTest, ChangeInABusyDocumentRefreshesItsThumbnailOnceItIsIdle)
{
    // QImage's cache key changes when the image is replaced, so a renewed thumbnail is noticed
    // even if its pixels are the same as before.
    const qint64 before = strip->items().at(0)->thumbnailImage().cacheKey();
    host->modal = true;  // the autosave is writing: the document is not idle
    // Posted by hand with the undo manager as the object, which is what leads the strip to the
    // document concerned.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidCloseUndoGroupNotification, documents.at(0)->undoManager());
    ASSERT_TRUE(strip->isRefreshingThumbnailTimerArmed());
    // The timer carries the indexes of the items still waiting, here only the first.
    EXPECT_EQ(strip->refreshingThumbnailTimerUserInfo().value(TLDocumentMenuViewController::kRefreshingThumbnailTimerKeyIndexPaths).toList(),
              QVariantList{0});
    clock->advance(0.5);
    EXPECT_TRUE(strip->isRefreshingThumbnailTimerArmed()) << "still busy: polled again";
    EXPECT_EQ(strip->items().at(0)->thumbnailImage().cacheKey(), before);
    host->modal = false;
    clock->advance(0.5);
    EXPECT_FALSE(strip->isRefreshingThumbnailTimerArmed());
    EXPECT_NE(strip->items().at(0)->thumbnailImage().cacheKey(), before);

    // An idle document's item is renewed at once; a document that is gone stops the timer.
    const qint64 idleBefore = strip->items().at(1)->thumbnailImage().cacheKey();
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidUndoChangeNotification, documents.at(1)->undoManager());
    EXPECT_NE(strip->items().at(1)->thumbnailImage().cacheKey(), idleBefore);
    host->modal = true;
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavUndoManager::DidRedoChangeNotification, documents.at(2)->undoManager());
    ASSERT_TRUE(strip->isRefreshingThumbnailTimerArmed());
    // The host is still modal when the time advances, so the timer can only have stopped because
    // the document left, not because it became idle.
    controller()->removeDocument(documents.at(2));
    clock->advance(0.5);
    EXPECT_FALSE(strip->isRefreshingThumbnailTimerArmed());
}

// The strip follows the document controller's notifications: a new active document is framed and
// scrolled into view, animated, at the nearer edge; a closed document leaves the strip.
TEST_F(TLDocumentMenuViewControllerTest, FollowsTheActiveDocumentAndScrollsItIntoView)
{
    // Narrow enough that the three items overflow, which the scroll bar's maximum confirms before
    // anything depends on it.
    strip->resize(70, 48);
    QScrollBar* bar = strip->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "three items do not fit";
    const auto* animation = strip->findChild<QPropertyAnimation*>();
    ASSERT_NE(animation, nullptr);
    // The animation runs on Qt's real time and not on the virtual clock, so the test has to let
    // the event loop run. The wait returns false if it times out.
    const auto settle = [&] { return QTest::qWaitFor([&] { return animation->state() == QAbstractAnimation::Stopped; }); };
    // Item geometry is in the coordinates of the whole row. With the bar at 50 and a viewport 70
    // wide, columns 50 to 119 show. QRect::right() is the last column inside, hence the strict
    // comparison.
    const auto visible = [&](int index) {
        const QRect item = strip->items().at(index)->geometry();
        return item.left() >= bar->value() && item.right() < bar->value() + strip->viewport()->width();
    };

    controller()->setActiveDocument(documents.at(2));
    EXPECT_EQ(framed(), (QList<bool>{false, false, true}));
    EXPECT_EQ(animation->state(), QAbstractAnimation::Running) << "the scroll is animated";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(visible(2));
    // The 1 turns the last column into a width: an item whose last column is 149, in a viewport 70
    // wide, needs the bar at 149 + 1 - 70 = 80.
    EXPECT_EQ(bar->value(), strip->items().at(2)->geometry().right() + 1 - strip->viewport()->width()) << "at the right edge";

    controller()->setActiveDocument(documents.at(0));
    ASSERT_TRUE(settle());
    EXPECT_EQ(bar->value(), strip->items().at(0)->geometry().left()) << "at the left edge";
    // At this width all the items fit again, so the next change of document has nothing to scroll.
    strip->resize(400, 48);
    controller()->setActiveDocument(documents.at(1));
    EXPECT_EQ(animation->state(), QAbstractAnimation::Stopped) << "in view already: no scroll";

    host->closeAnswer = TLDocumentHost::CloseAnswer::DontSave;
    // Closed through the document and not through the strip's button, so the strip can learn of it
    // only from the controller. No handler is needed, as the strip itself is checked.
    documents.at(0)->canCloseDocumentWithCompletionHandler(nullptr);
    clock->advance(0.25);
    ASSERT_EQ(strip->items().size(), 2);
    EXPECT_EQ(strip->items().at(0)->document(), documents.at(1));
    // The active document keeps its frame although its index went from 1 to 0.
    EXPECT_EQ(framed(), (QList<bool>{true, false}));
}

TEST_F(TLDocumentMenuViewControllerTest, OneMessageAtATimeAndDoubleClickOnEmptySpaceZooms)
{
    // An empty message presents nothing, so the popover stays null.
    strip->presentPopoverForDocument(documents.at(0), QString());
    EXPECT_EQ(strip->documentItemPopover(), nullptr);
    strip->presentPopoverForDocument(documents.at(0), QStringLiteral("Upload failed"));
    TLPlatformPopover* first = strip->documentItemPopover();
    ASSERT_NE(first, nullptr);
    const auto* content = dynamic_cast<TLDocumentMenuViewPopoverController*>(first->contentView());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->message(), QStringLiteral("Upload failed"));
    EXPECT_EQ(content->textField()->stringValue(), QStringLiteral("Upload failed"));
    strip->presentPopoverForDocument(documents.at(1), QStringLiteral("Second"));
    // While one popover is up a second request is dropped: the pointer is the same, and closing
    // the first brings up no other.
    EXPECT_EQ(strip->documentItemPopover(), first);
    first->performClose();
    EXPECT_EQ(strip->documentItemPopover(), nullptr);

    QTest::mouseDClick(strip->items().at(0), Qt::LeftButton);
    EXPECT_FALSE(window.isMaximized());
    TLDocumentMenuCollectionView* row = strip->documentCollectionView();
    // Two pixels in from the right end of the row, beyond the last item. The double click on an
    // item just before must not zoom.
    QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(row->width() - 2, 10));
    // The window system may apply the new state only later, so the event loop gets a moment.
    QTest::qWait(50);
    EXPECT_TRUE(window.isMaximized() || (window.windowState() & Qt::WindowMaximized));
}

}  // namespace
}  // namespace doctest
