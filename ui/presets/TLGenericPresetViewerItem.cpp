/*
 * Builds and runs one preset cell: a root widget with layers for background, picture, trash can
 * and selection frame. Setting a preset draws its thumbnail, converted to the active image's
 * colour profile through the collection view's picture cache, and then places picture and
 * background by the size that came out. The cell also listens for selection changes, colour
 * profile changes and the release of held pictures. A click on the root is looked up in the
 * collection view and reported to its data source, so the cell itself does not decide what a click
 * does.
 */
#include "ui/presets/TLGenericPresetViewerItem.h"

#include "engine/image/geometry/TavImageGeometry.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/image/TavImage3.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLBorderView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLFirstMouseView.h"
#include "ui/controls/TLDeferredPictures.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerDataSource.h"
#include "util/TavBitmapImage.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QColorSpace>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

namespace {
constexpr double kMaximumFitScale = 99999;

// The rectangle of a picture fitted into the size, aspect kept, centred.
QRectF fitted(const QSizeF& picture, const QSizeF& size)
{
    // With no picture size yet the whole area is used, which also avoids dividing by a zero
    // height.
    if (picture.isEmpty()) return QRectF(QPointF(0, 0), size);
    const bool relativelyWider = picture.width() / picture.height() > size.width() / size.height();
    // The tighter side sets the scale. A 200 x 100 picture in 60 x 60 has ratio 2 against 1, so
    // the width decides: scale 0.3, giving 60 x 30 at (0, 15).
    const double scale = std::min(relativelyWider ? size.width() / picture.width() : size.height() / picture.height(), kMaximumFitScale);
    const QSizeF scaled = picture * scale;
    return QRectF(QPointF((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
}

// The image whose colour profile the pictures are shown in; none without an active document.
std::shared_ptr<TavImage3> activeImage()
{
    const std::shared_ptr<TLDocumentController> controller = TLDocumentController::sharedDocumentController();
    return controller ? controller->activeImage() : nullptr;
}

QPixmap pixmapOf(const TavBitmapImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image.bitmap());
    // Makes the pixmap's logical size match the picture's points: 120 pixels at scale 2 count as
    // 60.
    pixmap.setDevicePixelRatio(image.scale());
    return pixmap;
}
}  // namespace

TLGenericPresetViewerItem::TLGenericPresetViewerItem(TLGenericPresetViewerCollectionView& collectionView) : m_collectionView(collectionView)
{
    // Creates the widgets at once, because the other methods use them without a null test.
    viewDidLoad();
}

TLGenericPresetViewerItem::~TLGenericPresetViewerItem()
{
    // The root is a child of the collection view and may already have been deleted with it.
    if (!m_view) return;
    // Keeps events sent during the widget's deletion from coming back into this half-destroyed
    // cell.
    m_view->removeEventFilter(this);
    delete m_view.data();
}

QWidget* TLGenericPresetViewerItem::view() const
{
    return m_view;
}

void TLGenericPresetViewerItem::viewDidLoad()
{
    m_view = new TLFirstMouseView(&m_collectionView);
    m_view->resize(m_itemSize.toSize());
    // The starting point for updateFrames, which compares each new frame with this one.
    m_oldFrame = m_view->geometry();
    const QSizeF size = m_view->size();
    // Later siblings are stacked above earlier ones, so the creation order puts the background at
    // the bottom and the selection frame on top.
    m_backgroundView = new TLBackgroundColorView(m_view);
    m_backgroundView->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    m_itemImageView = new TLFirstMouseImageView(m_view);
    // The pixmap is stretched over its widget, so its proportions are kept only by giving the
    // widget a fitted rectangle.
    m_itemImageView->setScaledContents(true);
    m_itemImageView->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    m_trashView = new QLabel(m_view);
    const QPixmap trash = QPixmap::fromImage(TavResources::imageNamed(kTrashImageName));
    m_trashView->setPixmap(trash);
    m_trashView->setScaledContents(true);
    m_trashView->hide();
    m_selectionView = new TLBorderView(m_view);
    m_selectionView->setBackgroundColor(color::qColor(color::tavloraYellowColor()));
    m_selectionView->hide();
    // The picture and its background never take the mouse: the root view sees every click.
    for (QWidget* part : {static_cast<QWidget*>(m_backgroundView), static_cast<QWidget*>(m_itemImageView), static_cast<QWidget*>(m_trashView)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs all four parts to exist, as it places each of them.
    placeSubviews(size);
    m_view->installEventFilter(this);

    const std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::defaultCenter();
    // The observer is the root widget while the handlers capture this cell; the widget never
    // outlives the cell, because the destructor deletes it.
    center->addObserverSelectorNameObject(TavObjectRef(m_view.data()), [this](const TavNotification& n) { presetGroupSelection(n); },
                                          TavPresetGroupSelectionNotification);
    center->addObserverSelectorNameObject(TavObjectRef(m_view.data()), [this](const TavNotification& n) { colorProfileChanged(n); },
                                          TLDocumentController::TavColorProfileChangedNotification);
    center->addObserverSelectorNameObject(TavObjectRef(m_view.data()), [this](const TavNotification&) { drawHeldPicture(); },
                                          TLDeferredPictures::kReleasedNotification);
}

std::optional<QColor> TLGenericPresetViewerItem::backgroundColor() const
{
    return m_backgroundView->backgroundColor();
}

void TLGenericPresetViewerItem::setBackgroundColor(const std::optional<QColor>& color)
{
    m_backgroundView->setBackgroundColor(color);
}

void TLGenericPresetViewerItem::setItemSize(const QSizeF& size)
{
    if (size == m_itemSize) return;
    m_itemSize = size;
    updateFrames();
}

void TLGenericPresetViewerItem::setItemSelected(bool selected)
{
    // Relies on the frame's visibility matching the flag, so show or hide the frame only through
    // this setter.
    if (selected == m_itemSelected) return;
    m_itemSelected = selected;
    m_selectionView->setVisible(selected);
}

QRectF TLGenericPresetViewerItem::fittedPictureRect(const QSizeF& size) const
{
    return fitted(m_pictureSize, size);
}

void TLGenericPresetViewerItem::placeSubviews(const QSizeF& size)
{
    const QRectF picture = m_fitSize ? fittedPictureRect(size) : QRectF(QPointF(0, 0), size);
    m_itemImageView->setGeometry(picture.toRect());
    m_backgroundView->setGeometry(picture.toRect());
    // The trash can keeps its natural size in the middle: 20 x 20 in a 60 x 60 cell lands at (20,
    // 20).
    const QSizeF trash = m_trashView->pixmap().deviceIndependentSize();
    m_trashView->setGeometry(QRectF(QPointF((size.width() - trash.width()) / 2, (size.height() - trash.height()) / 2), trash).toRect());
    m_selectionView->setGeometry(QRect(QPoint(0, 0), size.toSize()));
}

void TLGenericPresetViewerItem::updateFrames()
{
    const QRect current = m_view->geometry();
    // A full-width cell keeps the width it already has and takes only its height from the item
    // size. The position is kept too, and fractions are cut off: 60.7 becomes 60.
    const int width = m_fullWidth ? current.width() : int(m_itemSize.width());
    const QRect frame(current.topLeft(), QSize(width, int(m_itemSize.height())));
    if (frame == m_oldFrame) return;
    const bool sizeChanged = frame.size() != m_oldFrame.size();
    m_view->setGeometry(frame);
    m_oldFrame = frame;
    // The parts are placed relative to the root, so a mere move leaves them right.
    if (sizeChanged) placeSubviews(frame.size());
}

void TLGenericPresetViewerItem::updateThumbnail()
{
    if (!m_presetItem) return;
    if (TLDeferredPictures::held()) {
        // Empty rather than an earlier preset's picture: a reused cell may have shown another.
        m_pictureHeld = true;
        // An empty size makes the fitted rectangle the whole cell, so the background fills it
        // until the picture is drawn.
        m_pictureSize = QSizeF();
        m_itemImageView->setPixmap(QPixmap());
        return;
    }
    const QSize root = m_view->size();
    // A 300 x 100 cell gives 3 and takes the big thumbnail; 120 x 60 gives exactly 2 and does not.
    // The height test prevents a division by zero.
    const bool wide = root.height() > 0 && float(root.width()) / float(root.height()) > 2;
    const TavSize size(m_thumbnailSize.width(), m_thumbnailSize.height());
    TavBitmapImage picture;
    if (wide) {
        // The size is stored in the shared preset item, where another user may have left a
        // different one, so it is set before each request.
        m_presetItem->setBigThumbnailSize(size);
        picture = m_presetItem->bigThumbnail();
    } else {
        m_presetItem->setThumbnailSize(size);
        picture = m_presetItem->thumbnail();
    }
    const std::shared_ptr<TavImage3> image = activeImage();
    const std::shared_ptr<const QColorSpace> space = image ? image->geometry().colorSpace() : nullptr;
    // Without an active image or a colour space the preset's own picture is shown unconverted.
    if (space) picture = m_collectionView.pictureCache().pictureInProfile(*m_presetItem, picture, image->colorProfile(), *space);
    // Taken from the picture actually shown, not from the size asked for, so the fit follows its
    // real proportions.
    m_pictureSize = picture.sizeInPoints();
    m_itemImageView->setPixmap(pixmapOf(picture));
}

void TLGenericPresetViewerItem::updateViews()
{
    // Comes first because the fitted rectangle below depends on the picture size it stores.
    updateThumbnail();
    const QSizeF size = m_view->size();
    m_itemImageView->setGeometry(fittedPictureRect(size).toRect());
    m_backgroundView->setGeometry(m_fitSize ? m_itemImageView->geometry() : QRect(QPoint(0, 0), size.toSize()));
}

void TLGenericPresetViewerItem::drawHeldPicture()
{
    if (!m_pictureHeld) return;
    // Cleared before drawing, since updateThumbnail sets it again if pictures are held once more;
    // clearing it afterwards would lose that.
    m_pictureHeld = false;
    updateViews();
}

void TLGenericPresetViewerItem::setPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    m_presetItem = item;
    // Runs even for the same preset, so setting it again fetches its thumbnail anew.
    updateViews();
}

void TLGenericPresetViewerItem::presetGroupSelection(const TavNotification& notification)
{
    const std::shared_ptr<TavPresetGroup> group = notification.object<TavPresetGroup>();
    // The notification can come from another container's group; only the one this cell's container
    // currently shows counts.
    if (!group || !m_presetContainer || !m_presetItem || group != m_presetContainer->currentGroup()) return;
    setItemSelected(group->isItemSelected(*m_presetItem));
}

void TLGenericPresetViewerItem::handleClickGesture()
{
    // Looked up at click time because a reused cell can stand for another index; a cell no longer
    // shown has none and the click is dropped.
    const std::optional<TLIndexPath> indexPath = m_collectionView.indexPathForItem(*this);
    if (!indexPath) return;
    m_collectionView.selectItemsAtIndexPaths({*indexPath});
    if (TLGenericPresetViewerDataSource* controller = m_collectionView.dataSource())
        controller->collectionViewDidSelectItemsAtIndexPaths(m_collectionView, {*indexPath});
}

bool TLGenericPresetViewerItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view) return false;
    // A click is a press and a release of the primary button inside the cell; a press that turns
    // into a drag is taken by the window's recogniser and never released here.
    if (event->type() == QEvent::MouseButtonPress) {
        // Pressing another button meanwhile cancels the click. The second press of a double click
        // arrives as a different event type, so a double click is reported once.
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        // Qt sends the release to the pressed widget even when the pointer has left it, hence the
        // test.
        if (m_view->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) handleClickGesture();
    }
    // The event is never consumed, so the widget still receives each press and release.
    return false;
}
