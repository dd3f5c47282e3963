/*
 * Mirrors the document controller's list as a row of thumbnail items, matched by position: item i
 * shows document i. Notifications drive it: a change of the active document or a close rebuilds
 * the row through reloadData, while undo activity refreshes a single item, at once or through a
 * polling timer when the document is busy. Clicks travel the other way, from an item's callback to
 * its current index and on to the document at that index. Since items and documents can differ in
 * number between reloads, indexes are checked before use.
 */
#include "app/shell/TLDocumentMenuViewController.h"

#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavClock.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "ui/controls/TLLabel.h"
#include "util/TavColorAdditions.h"

#include <QEnterEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The thumbnail sits inside the item with room for the selected frame 2 points outside it.
constexpr int kStripItemInset = 4;
// The gap between neighbouring items. With items 48 wide, the one at index 5 starts at 5 * (48 +
// 2) = 250.
constexpr int kStripItemSpacing = 2;
constexpr int kStripCloseButtonSide = 14;
constexpr int kStripPopoverMargin = 8;
const QColor kStripBorderColor = QColor::fromRgbF(0.15f, 0.15f, 0.15f);
const QColor kStripSelectedBorderColor = QColor::fromRgbF(0.7f, 0.7f, 0.7f);

// In item coordinates, (4, 4) with a size of 40 x 40; painting measures both frames from this
// rectangle.
QRect thumbnailFrame()
{
    return {kStripItemInset, kStripItemInset, TLDocumentMenuViewItem::kThumbnailSide, TLDocumentMenuViewItem::kThumbnailSide};
}

} // namespace

// --- TLDocumentMenuViewItem ---------------------------------------------------------------------------

TLDocumentMenuViewItem::TLDocumentMenuViewItem(QWidget* parent) : QWidget(parent), m_closeButton(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setAutoRaise(true);
    m_closeButton->setText(QStringLiteral("×"));
    m_closeButton->setGeometry(0, 0, kStripCloseButtonSide, kStripCloseButtonSide);
    m_closeButton->hide();
}

// 40 + 2 * 4 = 48 points a side. The constructor fixes the item at this size, so the row's layout
// cannot stretch or squeeze it.
QSize TLDocumentMenuViewItem::sizeHint() const { return {kThumbnailSide + 2 * kStripItemInset, kThumbnailSide + 2 * kStripItemInset}; }

void TLDocumentMenuViewItem::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TLDocumentMenuViewItem::setThumbnailImage(const QImage& image)
{
    m_thumbnail = image;
    update();
}

// Leaves the document and the click action alone: configureItem replaces the document right after,
// and the action finds its index at click time, so it stays valid for the item's whole life.
void TLDocumentMenuViewItem::prepareForReuse()
{
    setSelected(false);
    setToolTip(QString());
    setThumbnailImage(QImage());
    m_closeButton->hide();
}

void TLDocumentMenuViewItem::mousePressEvent(QMouseEvent* event)
{
    // Qt's default double-click handler calls mousePressEvent again with the double-click event.
    // The type check keeps that second call from running the action twice; the base class then
    // ignores the event and it moves on to the parent.
    if (event->button() != Qt::LeftButton || event->type() != QEvent::MouseButtonPress) return QWidget::mousePressEvent(event);
    event->accept();
    if (m_clickAction) m_clickAction();
}

void TLDocumentMenuViewItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_closeButton->show();
}

void TLDocumentMenuViewItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_closeButton->hide();
}

void TLDocumentMenuViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF thumbnail(thumbnailFrame());
    QPainterPath rounded;
    rounded.addRoundedRect(thumbnail, 3, 3);
    // The checkerboard is painted first so that it shows through transparent parts of the picture
    // and beside one that is not square.
    painter.fillPath(rounded, color::tavloraLightCheckersPattern());
    if (!m_thumbnail.isNull()) {
        // Scaled proportionally into the square, centred.
        const QSizeF fitted = QSizeF(m_thumbnail.size()).scaled(thumbnail.size(), Qt::KeepAspectRatio);
        // A 200 x 100 picture is fitted to 40 x 20; the square's centre is (24, 24), so it is
        // drawn from (4, 14).
        const QRectF target(thumbnail.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.save();
        // Clipped to the rounded square, or the picture's corners would stick out past the frame;
        // restore() lifts the clip before the frames are drawn.
        painter.setClipPath(rounded);
        painter.drawImage(target, m_thumbnail);
        painter.restore();
    }
    painter.setPen(QPen(kStripBorderColor, 1));
    // Moved in by half a point so that the 1 point pen covers 4 to 5 at the left edge instead of
    // straddling two pixels.
    painter.drawRoundedRect(thumbnail.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (m_selected) {
        // Centred 1 point outside the thumbnail, the 2 point pen covers 2 to 4 at the left edge,
        // which fits within the inset of 4.
        painter.setPen(QPen(kStripSelectedBorderColor, 2));
        painter.drawRoundedRect(thumbnail.adjusted(-1, -1, 1, 1), 5, 5);
    }
}

// --- TLDocumentMenuCollectionView ---------------------------------------------------------------------

TLDocumentMenuCollectionView::TLDocumentMenuCollectionView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TLDocumentMenuCollectionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // A double click on an item also arrives here, because the item ignores it; childAt finds that
    // item and the window keeps its size.
    if (childAt(event->position().toPoint())) return;
    // Zoom: maximised, or back to the size it had.
    QWidget* top = window();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

// --- TLDocumentMenuViewPopoverController --------------------------------------------------------------

TLDocumentMenuViewPopoverController::TLDocumentMenuViewPopoverController(QWidget* parent)
    : QWidget(parent), m_textField(new TLLabel(this, TLControlSize::Small))
{
    m_textField->setAlignment(Qt::AlignCenter);
}

// The text has to be set before the size hint is read, as the hint depends on it. A text of 100 x
// 16 gives a content size of 116 x 32, with a margin of 8 on all sides.
void TLDocumentMenuViewPopoverController::setMessage(const QString& message)
{
    m_message = message;
    m_textField->setStringValue(message);
    const QSize text = m_textField->sizeHint();
    m_textField->setGeometry(kStripPopoverMargin, kStripPopoverMargin, text.width(), text.height());
    resize(text + QSize(2 * kStripPopoverMargin, 2 * kStripPopoverMargin));
}

// --- TLDocumentMenuViewController ---------------------------------------------------------------------

TLDocumentMenuViewController::TLDocumentMenuViewController(std::shared_ptr<TLDocumentController> documents, QWidget* parent)
    : QScrollArea(parent),
      m_documents(std::move(documents)),
      m_collectionView(new TLDocumentMenuCollectionView),
      m_scrollAnimation(new QPropertyAnimation(horizontalScrollBar(), "value", this))
{
    m_scrollAnimation->setDuration(kScrollAnimationMilliseconds);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // Hidden, the horizontal bar still holds the scroll position, which the animation changes
    // through its "value" property.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row is sized by fitCollectionView instead, which therefore has to run after changes to
    // the items or to the viewport.
    setWidgetResizable(false);
    auto* layout = new QHBoxLayout(m_collectionView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kStripItemSpacing);
    // The stretch stays last and takes the spare width, which keeps the items packed to the left;
    // reloadData inserts new items in front of it.
    layout->addStretch();
    setWidget(m_collectionView);
    // The title bar shows through: the scroll area would paint both in the window colour.
    viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns this property on for the widget it is given.
    m_collectionView->setAutoFillBackground(false);
    const auto center = TavNotificationCenter::defaultCenter();
    // Registered without a sender, so these arrive from undo managers in general;
    // undoManagerDidChange sorts out whether one belongs to a listed document.
    for (const QString& name : {TavUndoManager::DidUndoChangeNotification, TavUndoManager::DidRedoChangeNotification,
                                TavUndoManager::DidCloseUndoGroupNotification})
        center->addObserverSelectorNameObject(TavObjectRef(m_observerToken), [this](const TavNotification& n) { undoManagerDidChange(n); }, name);
    const TavObjectRef observer(m_observerToken);
    center->addObserverSelectorNameObject(observer, [this](const TavNotification&) { documentDidBecomeActive(); },
                                          TLDocumentController::TLDocumentDidBecomeActiveNotification);
    center->addObserverSelectorNameObject(observer, [this](const TavNotification&) { reloadData(); },
                                          TLDocumentController::TLDocumentWillResignActiveNotification);
    center->addObserverSelectorNameObject(observer, [this](const TavNotification& n) { documentDidClose(n); }, TLDocument::TLDocumentDidCloseNotification);
}

TLDocumentMenuViewController::~TLDocumentMenuViewController()
{
    // The registered callbacks capture this, so they must be gone before the strip is.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
}

QSize TLDocumentMenuViewController::sizeHint() const
{
    return {m_collectionView->sizeHint().width(), TLDocumentMenuViewItem::kThumbnailSide + 2 * kStripItemInset};
}

// Brings the number of items in line with the list at the tail end, then configures them all
// afresh, so a reordered list needs no moving of widgets. Going from 5 documents to 3 deletes the
// last two items, whichever documents were closed; pointers to items must therefore not be kept
// across a reload.
void TLDocumentMenuViewController::reloadData()
{
    const auto& documents = m_documents->documents();
    auto* layout = static_cast<QHBoxLayout*>(m_collectionView->layout());
    while (m_items.size() > documents.size()) delete m_items.takeLast();
    while (m_items.size() < documents.size()) {
        auto* item = new TLDocumentMenuViewItem(m_collectionView);
        // m_items.size() is the position just before the stretch: with 3 items present, the new
        // one goes in at 3 and the stretch moves to 4.
        layout->insertWidget(int(m_items.size()), item);
        // The callbacks capture the item, not its index, and look the index up when clicked.
        item->setClickAction([this, item] { didSelectItemAtIndex(int(m_items.indexOf(item))); });
        connect(item->closeButton(), &QToolButton::clicked, this, [this, item] { accessoryButtonClickedForItemAtIndex(int(m_items.indexOf(item))); });
        m_items.append(item);
    }
    // An index outside the list matches no item, so nothing is framed.
    const int active = m_documents->activeDocumentIndex();
    for (int index = 0; index < documents.size(); ++index) {
        m_items.at(index)->prepareForReuse();
        configureItem(*m_items.at(index), documents.at(index), index == active);
    }
    fitCollectionView();
}

void TLDocumentMenuViewController::documentDidBecomeActive()
{
    // Comes before scrolling, which needs an item at the active index and reads its geometry.
    reloadData();
    if (m_documents->activeDocument()) scrollToActiveItem();
}

void TLDocumentMenuViewController::documentDidClose(const TavNotification& notification)
{
    // The active one's successor reloads the strip when it becomes active.
    const auto closed = notification.object<TLDocument>();
    // A notification without a document reloads as well, since it cannot be matched to the active
    // one.
    if (!closed || closed != m_documents->activeDocument()) reloadData();
}

// Item geometry and the bar's value share the row's coordinates, so they compare directly. With
// 200 points visible from 0, an item at 250 that is 48 wide ends at 298 and the target becomes 98.
// An item already in full view leaves the position unchanged.
void TLDocumentMenuViewController::scrollToActiveItem()
{
    const int active = m_documents->activeDocumentIndex();
    if (active < 0 || active >= m_items.size()) return;
    const QRect item = m_items.at(active)->geometry();
    QScrollBar* bar = horizontalScrollBar();
    const int visibleLeft = bar->value();
    const int visibleWidth = viewport()->width();
    int target = visibleLeft;
    if (item.left() < visibleLeft)
        target = item.left();
    else if (item.right() + 1 > visibleLeft + visibleWidth)
        target = item.right() + 1 - visibleWidth;
    // Stopped even when no new scroll is needed, so that an earlier animation does not carry the
    // strip on to an outdated target.
    m_scrollAnimation->stop();
    if (target == visibleLeft) return;
    m_scrollAnimation->setStartValue(visibleLeft);
    // Clamped because the computed target may lie outside the range the bar allows.
    m_scrollAnimation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
    m_scrollAnimation->start();
}

void TLDocumentMenuViewController::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A new viewport width changes the minimum width of the row.
    fitCollectionView();
}

void TLDocumentMenuViewController::fitCollectionView()
{
    // In a viewport 600 wide, a row that needs 150 becomes 600 wide; one that needs 900 keeps 900
    // and scrolls. The height is 48 in both cases.
    m_collectionView->resize(std::max(m_collectionView->sizeHint().width(), viewport()->width()), TLDocumentMenuViewItem::kThumbnailSide + 2 * kStripItemInset);
}

void TLDocumentMenuViewController::configureItem(TLDocumentMenuViewItem& item, const std::shared_ptr<TLDocument>& document, bool active)
{
    item.setSelected(active);
    // The item holds the document weakly, so a thumbnail does not keep a closed document alive.
    item.setDocument(document);
    item.setToolTip(document->displayName());
    item.setThumbnailImage(document->thumbnailOfSize(TavSize(TLDocumentMenuViewItem::kThumbnailSide, TLDocumentMenuViewItem::kThumbnailSide)));
    item.show();
}

void TLDocumentMenuViewController::reloadItemAtIndex(int index)
{
    const auto& documents = m_documents->documents();
    // Also catches the -1 that indexOfDocument gives for a document not in the list, and a
    // document added since the last reload that has no item yet.
    if (index < 0 || index >= documents.size() || index >= m_items.size()) return;
    configureItem(*m_items.at(index), documents.at(index), index == m_documents->activeDocumentIndex());
}

bool TLDocumentMenuViewController::activeDocumentAllowsMenu() const
{
    const auto active = m_documents->activeDocument();
    // Without an active document nothing can refuse, so clicks are let through.
    return !active || active->canShowMenu();
}

int TLDocumentMenuViewController::indexOfDocument(const std::shared_ptr<TLDocument>& document) const
{
    return int(m_documents->documents().indexOf(document));
}

void TLDocumentMenuViewController::didSelectItemAtIndex(int index)
{
    const auto& documents = m_documents->documents();
    // The index is -1 when the clicked item is no longer in m_items.
    if (!activeDocumentAllowsMenu() || index < 0 || index >= documents.size()) return;
    m_documents->selectAndShowDocumentAfterAutosave(documents.at(index));
    // The strip follows the active document, also when the switch did not happen.
    reloadData();
}

void TLDocumentMenuViewController::accessoryButtonClickedForItemAtIndex(int index)
{
    const auto& documents = m_documents->documents();
    if (!activeDocumentAllowsMenu() || index < 0 || index >= documents.size()) return;
    // The outcome arrives through the callback; a close that did not happen reports false and the
    // strip stays as it is.
    documents.at(index)->canCloseDocumentWithCompletionHandler([this](bool closed) {
        if (closed) reloadData();
    });
}

void TLDocumentMenuViewController::undoManagerDidChange(const TavNotification& notification)
{
    const auto document = m_documents->documentForUndoManager(notification.object<TavUndoManager>());
    if (!document) return;
    // Done before the idle check, so that a busy document too has its outdated thumbnails dropped
    // and a later reload asks for a new one.
    document->invalidateThumbnails();
    const int index = indexOfDocument(document);
    if (document->isIdle())
        reloadItemAtIndex(index);
    else
        setRefreshingThumbnailTimerForIndex(index);
}

void TLDocumentMenuViewController::setRefreshingThumbnailTimerForIndex(int index)
{
    // The first armed refresh keeps its position; later busy documents only lose their cached thumbnails.
    if (m_retryRefreshingThumbnailTimer) return;
    // Kept beside the timer because its callback takes no arguments; the tick reads the position
    // back from here. The timer repeats until resetRefreshingThumbnailTimer ends it.
    m_retryRefreshingThumbnailUserInfo = {{kRefreshingThumbnailTimerKeyIndexPaths, QVariantList{index}}};
    m_retryRefreshingThumbnailTimer =
        TavTimerService::shared().scheduleTimer(kRefreshingThumbnailInterval, true, [this] { refreshingThumbnailTimerDidFire(); });
}

void TLDocumentMenuViewController::refreshingThumbnailTimerDidFire()
{
    const QVariantList indexes = m_retryRefreshingThumbnailUserInfo.value(kRefreshingThumbnailTimerKeyIndexPaths).toList();
    // A stored list of {2} gives 2; a missing or empty one gives -1, which ends the polling just
    // below.
    const int index = indexes.isEmpty() ? -1 : indexes.first().toInt();
    const auto& documents = m_documents->documents();
    // No document left at that position: nothing will ever be refreshed there.
    if (index < 0 || index >= documents.size()) {
        resetRefreshingThumbnailTimer();
        return;
    }
    // Still busy: the timer stays armed and asks again at the next tick. A document that becomes
    // idle 1.2 seconds after arming is refreshed at the tick at 1.5 seconds.
    if (!documents.at(index)->isIdle()) return;
    reloadItemAtIndex(index);
    resetRefreshingThumbnailTimer();
}

// The pointer must end up null, because a non-null one marks a refresh as armed and keeps
// setRefreshingThumbnailTimerForIndex from arming another.
void TLDocumentMenuViewController::resetRefreshingThumbnailTimer()
{
    if (m_retryRefreshingThumbnailTimer) m_retryRefreshingThumbnailTimer->invalidate();
    m_retryRefreshingThumbnailTimer.reset();
    m_retryRefreshingThumbnailUserInfo.clear();
}

void TLDocumentMenuViewController::presentPopoverForDocument(const std::shared_ptr<TLDocument>& document, const QString& message)
{
    if (message.isEmpty() || m_documentItemPopover) return;
    const int index = indexOfDocument(document);
    if (index < 0 || index >= m_items.size() || !m_items.at(index)->isVisible()) return;
    TLDocumentMenuViewItem* item = m_items.at(index);
    // Stored before it is shown, so that popoverDidClose recognises it; until it closes, the
    // pointer also turns further messages away.
    m_documentItemPopover = createDocumentPopover(message);
    m_documentItemPopover->showRelativeToRectOfViewPreferredEdge(item->rect(), item, TLPlatformPopover::Edge::Bottom);
}

// Does not record the popover. The caller has to store it in m_documentItemPopover, or
// popoverDidClose will pass over it and it stays a child of the strip until the strip is
// destroyed.
TLPlatformPopover* TLDocumentMenuViewController::createDocumentPopover(const QString& message)
{
    auto* popover = new TLPlatformPopover(this);
    auto* content = new TLDocumentMenuViewPopoverController;
    content->setMessage(message);
    popover->setContentView(content);
    popover->setBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    popover->setBehavior(TLPlatformPopover::Behavior::Transient);
    popover->setDelegate(this);
    return popover;
}

void TLDocumentMenuViewController::popoverDidClose(TLPlatformPopover* popover)
{
    // Any popover other than the recorded one is left alone, and the current message keeps its
    // place.
    if (popover != m_documentItemPopover) return;
    m_documentItemPopover = nullptr;
    // Deleted later, since the popover may still be running the code that made this call.
    popover->deleteLater();
}
