/*
 * Runs the animation window: the active image's root layers become frames of a strip, and
 * clicking, scrolling or playing makes one of them the active layer and sets the animation opacity
 * of the others. updateDataSource rebuilds m_rootMergers and m_frameViewModels together. A strip
 * index is a frame index plus m_numberOfPaddingFrames, so reloadData must follow when the frames
 * or the padding change. Activating a layer and scrolling can both call back into this class,
 * hence the guards and the copied pointers. Playback is a timer whose ticks step m_playback, and
 * the destructor puts the root layers' opacity back to 1.
 */
#include "app/animation/TLAnimationWindowController.h"

#include "app/animation/TLAnimationFrameCollectionViewItem.h"
#include "app/animation/TLAnimationOptionsViewController.h"
#include "app/animation/TLFrameOptionsViewController.h"
#include "engine/canvas/TavCanvas.h"
#include "engine/features/TavAnimationEditorOptions.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/controls/TLNumberBadgeView.h"
#include "engine/canvasview/TLRoundMarker.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPopoverWindowFrame.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {
using Options = TavAnimationEditorOptions;

constexpr int kAnimationStripHeight = 66;
constexpr int kAnimationItemWidth = 60;
constexpr int kAnimationButtonRowHeight = 30;
constexpr int kAnimationWindowWidth = 640;

std::shared_ptr<TLDocumentController> documents() { return TLDocumentController::sharedDocumentController(); }

bool isAlwaysVisible(const TavMerger& merger) { return merger.properties()->boolForKey(TavMerger::kAnimationAlwaysVisibleKey); }

void setAnimationOpacity(TavMerger& merger, float opacity)
{
    merger.properties()->setFloatForKey(opacity, TavMerger::kAnimationOpacityKey);
}

// How many more ticks a frame stays once shown.
unsigned ticksAfterTheFirst(const std::shared_ptr<TavMerger>& merger) { return std::max(1u, TLAnimationFrameViewModel(merger).frameDuration()) - 1; }

// Every layer inside the group, at any depth.
void forEachDescendant(const TavGroupMerger& group, const std::function<void(TavMerger&)>& fn)
{
    for (const auto& child : group.mergersArray()) {
        fn(*child);
        if (const auto* inner = dynamic_cast<const TavGroupMerger*>(child.get())) forEachDescendant(*inner, fn);
    }
}

// The strip's frame: a thin orange line over the middle of the strip marks the current frame.
class TLAnimationCentreMarker : public QWidget {
public:
    // Clicks fall through to the widgets beneath.
    explicit TLAnimationCentreMarker(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At a width of 640 the line covers 319 and 320, so it straddles the middle.
        painter.fillRect(QRect(width() / 2 - 1, 0, 2, 4), color::qColor(color::tavloraOrangeColor()));
    }
};
}  // namespace

// The order matters: widgets first, then the settings, the frames and the strip's first load, and
// only then the observers, so that no notification is handled before the members it needs are set.
TLAnimationWindowController::TLAnimationWindowController(QWidget* parent) : QWidget(parent, Qt::Window | Qt::Tool)
{
    setObjectName(kControllerName);
    setWindowTitle(TavLocalization::tr("Layers", "Animation"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window on the theme's dark ground, the strip on a darker one.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    setPalette(ground);
    setAutoFillBackground(true);
    m_container = new QWidget(this);
    // The strip's own scroll bar stays below the items.
    const int scrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the items, for the band of 4 above them that holds the centre marker, and for the
    // scroll bar.
    m_container->setFixedHeight(kAnimationStripHeight + 4 + scrollBarHeight);
    auto* containerLayout = new QVBoxLayout(m_container);
    containerLayout->setContentsMargins(0, 4, 0, 0);
    m_framesCollectionView = new TLAnimationFrameCollectionView(m_container);
    containerLayout->addWidget(m_framesCollectionView);
    auto* marker = new TLAnimationCentreMarker(m_container);
    marker->setGeometry(0, 0, kAnimationWindowWidth, 4);
    layout->addWidget(m_container);

    m_optionsView = new TLLightMoreGrayView(this);
    m_optionsView->setFixedHeight(kAnimationButtonRowHeight);
    auto* buttons = new QHBoxLayout(m_optionsView);
    buttons->setContentsMargins(8, 3, 8, 3);
    // Makes one button of the lower row and ties its click to a method of this window; the layout
    // order is the order of the calls.
    const auto button = [this, buttons](const QString& title, void (TLAnimationWindowController::*action)()) {
        auto* made = new TLButton(m_optionsView, TLControlSize::Small);
        made->setText(title);
        made->setBezelStyle(TLButton::BezelStyle::RegularSquare);
        // An empty title means the narrow play button, which gets its image or text from
        // setShowsPause.
        made->setFixedSize(title.isEmpty() ? 40 : 90, 22);
        connect(made, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(made);
        return made;
    };
    m_playPauseButton = button(QString(), &TLAnimationWindowController::togglePlayPause);
    buttons->addStretch();
    m_addFrameButton = button(TavLocalization::tr("Layers", "Add Frame"), &TLAnimationWindowController::didRequestAddingNewFrame);
    m_settingsButton = button(TavLocalization::tr("Layers", "Settings"), &TLAnimationWindowController::didRequestAnimationSettings);
    layout->addWidget(m_optionsView);
    resize(kAnimationWindowWidth, m_container->height() + kAnimationButtonRowHeight);
    m_framesCollectionView->resize(kAnimationWindowWidth, kAnimationStripHeight);

    // Stays true as long as the window object lives; the destructor sets it back.
    TavMerger::setAnimationWindowOpen(true);
    initializeSettings();
    configureCollectionView();
    // The number of padding items depends on the viewport's width, so eventFilter watches its
    // resizes.
    m_framesCollectionView->viewport()->installEventFilter(this);
    updateDataSource();
    initializeAnimationFrames();

    const auto center = TavNotificationCenter::defaultCenter();
    // One token stands for every observer added here, so the destructor needs one removal for each
    // notification center.
    const TavObjectRef token(m_observerToken);
    center->addObserverSelectorNameObject(token, [this](const TavNotification&) { layersChanged(); }, TavMerger::TavLayerTreeDidChange);
    center->addObserverSelectorNameObject(token, [this](const TavNotification&) { selectedLayerChanged(); }, TavMerger::TavSelectedLayerDidChange);
    center->addObserverSelectorNameObject(
        token,
        [this](const TavNotification& notification) {
            if (const auto property = notification.object<TavProperty>()) propertyValueChanged(*property);
        },
        TavPropertyValueChangedNotification);
    // Thumbnail refreshes are observed at the center of the document that is active now. The
    // center is held weakly, because the document may be gone before this window is.
    if (const auto document = documents()->activeDocument(); document && document->notificationCenter()) {
        m_canvasCenter = document->notificationCenter();
        m_canvasCenter.lock()->addObserverSelectorNameObject(
            token, [this](const TavNotification&) { canvasChanged(); }, TavCanvasRequests::TavLayerThumbnailRefresh);
    }

    m_playImage = TavResources::imageNamed(QStringLiteral("Play"));
    m_pauseImage = TavResources::imageNamed(QStringLiteral("Pause"));
    // Comes after the images are loaded, since setShowsPause falls back to a word when it finds a
    // null image.
    setShowsPause(false);
    updatePlayEnabled();
}

TLAnimationWindowController::~TLAnimationWindowController()
{
    // The observers go first: the steps below change layers and sessions, and their notifications
    // must not reach a window that is being taken down.
    TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_observerToken));
    if (const auto center = m_canvasCenter.lock()) center->removeObserver(TavObjectRef(m_observerToken));
    // The close handlers capture this, so a popover that lives longer must not keep one.
    for (auto* popover : {&m_frameOptionsPopover, &m_animationSettingsPopover})
        if (*popover) (*popover)->setDidCloseHandler({});
    // A settings popover still held here means that its feature session was not ended by
    // popoverDidClose.
    if (m_animationSettingsPopover) {
        if (const auto image = documents()->activeImage(); image && image->isFeaturing()) image->sessions().endFeature();
    }
    TavProcessingManager::sharedInstance().enable();
    // The timer goes before the opacities are restored, so no later tick can change them again.
    m_animationTimer.reset();
    restoreMergersState();
    TavMerger::setAnimationWindowOpen(false);
}

// ---- Window and data ------------------------------------------------------------------------------

void TLAnimationWindowController::initializeSettings()
{
    // At least 1, because the timer's interval is 1 divided by this number.
    m_framesPerSecond = unsigned(std::max(1, TLSettings::integerForKey(TLSettingsAnimationEditorFPS)));
    m_autoreverse = TLSettings::boolForKey(TLSettingsAnimationEditorAutoreverse);
    m_onionSkinEnabled = TLSettings::boolForKey(TLSettingsOnionSkinEnabled);
    m_onionSkinOpacity = TLSettings::floatForKey(TLSettingsAnimationSkinOnionFramesOpacity);
    // At least 1, because resetOnionSkinFrames divides by it when it fades the neighbours.
    m_numberOfOnionSkinFrames = unsigned(std::max(1, TLSettings::integerForKey(TLSettingsAnimationNumberOfOnionSkinFrames)));
}

void TLAnimationWindowController::configureCollectionView()
{
    // This controller plays all three roles for the strip, which keeps bare pointers to it.
    m_framesCollectionView->setItemSize({kAnimationItemWidth, kAnimationStripHeight});
    m_framesCollectionView->setDataSource(this);
    m_framesCollectionView->setDelegate(this);
    m_framesCollectionView->setTouchDelegate(this);
}

// Reads the frames afresh from the active image; no image gives none. The strip itself is not
// touched, so a caller must reload it before its item indexes are used again.
void TLAnimationWindowController::updateDataSource()
{
    const auto image = documents()->activeImage();
    m_rootMergers = image ? image->renders().animationRootMergers() : QList<MergerPtr>{};
    m_frameViewModels.clear();
    for (const auto& merger : m_rootMergers) m_frameViewModels.emplace_back(merger);
}

void TLAnimationWindowController::initializeAnimationFrames()
{
    // Whole items that fit into half the viewport: a width of 640 gives 320 / 60, which is 5.
    m_numberOfPaddingFrames = unsigned(m_framesCollectionView->viewport()->width() / 2 / kAnimationItemWidth);
    resetOnionSkinFrames();
    m_framesCollectionView->reloadData();
    // The reload cleared the selection, so the active frame is selected and centred again.
    updateSelectionAnimated(false);
    // The row has been laid out by now; resetOnionSkinFrames does nothing while the row's size is
    // empty.
    resetOnionSkinFrames();
}

void TLAnimationWindowController::fullRefresh()
{
    updateDataSource();
    m_framesCollectionView->reloadData();
    updatePlayEnabled();
    // Comes last, because the reload has cleared the selection.
    updateSelection();
}

// stepPlayback needs at least two frames to move between.
void TLAnimationWindowController::updatePlayEnabled() { m_playPauseButton->setEnabled(m_rootMergers.size() >= 2); }

bool TLAnimationWindowController::isPaddingIndexPath(int index) const
{
    const int padding = int(m_numberOfPaddingFrames);
    // With 5 padding items on each side and 3 frames, the items 5 to 7 are frames, while 0 to 4
    // and 8 to 12 are padding.
    return index < padding || index > int(m_rootMergers.size()) + padding - 1;
}

// The active layer may lie deep inside a group, while the strip shows only root layers, so the
// layer's root is what counts as the current frame. Null without an image or an active layer.
TLAnimationWindowController::MergerPtr TLAnimationWindowController::activeRootMerger() const
{
    const auto image = documents()->activeImage();
    const MergerPtr active = image ? image->activeLayer() : nullptr;
    return active ? active->rootMerger() : nullptr;
}

// Gives -1 both for null and for a layer that is not in the strip.
int TLAnimationWindowController::indexOfFrame(const MergerPtr& merger) const { return merger ? int(m_rootMergers.indexOf(merger)) : -1; }

bool TLAnimationWindowController::documentAllowsCommands() const
{
    const auto document = documents()->activeDocument();
    return document && document->canShowMenu();
}

// A timer that exists but is no longer valid counts as stopped.
bool TLAnimationWindowController::isPlaying() const { return m_animationTimer && m_animationTimer->isValid(); }

// ---- The strip ------------------------------------------------------------------------------------

int TLAnimationWindowController::collectionViewNumberOfItemsInSection(TLAnimationFrameCollectionView&)
{
    // Padding stands on both sides: 3 frames with 5 padding items each way make 13 items.
    return int(m_rootMergers.size()) + 2 * int(m_numberOfPaddingFrames);
}

QWidget* TLAnimationWindowController::collectionViewItemForRepresentedObjectAtIndexPath(TLAnimationFrameCollectionView&, int index)
{
    if (isPaddingIndexPath(index)) {
        auto* padding = new TLAnimationPaddingFrameCollectionViewItem;
        padding->setObjectName(kPaddingItemIdentifier);
        return padding;
    }
    // With 5 padding items, item 5 is view model 0. This holds only while the view models are the
    // ones the item count was taken from.
    const TLAnimationFrameViewModel& model = m_frameViewModels[size_t(index - int(m_numberOfPaddingFrames))];
    auto* item = new TLAnimationFrameCollectionViewItem;
    item->setObjectName(kFrameItemIdentifier);
    item->setImage(model.thumbnail());
    item->durationBadgeView()->setValue(model.frameDuration());
    item->alwaysVisibleMarker()->setHidden(!isAlwaysVisible(*model.merger()));
    return item;
}

QList<int> TLAnimationWindowController::collectionViewShouldSelectItemsAtIndexPaths(TLAnimationFrameCollectionView&, const QList<int>& indexes)
{
    QList<int> frames;
    // A click on padding comes back as an empty list, and the strip then keeps its selection and
    // reports nothing.
    for (int index : indexes)
        if (!isPaddingIndexPath(index)) frames.append(index);
    return frames;
}

void TLAnimationWindowController::collectionViewDidSelectItemsAtIndexPaths(TLAnimationFrameCollectionView& view, const QList<int>& indexes)
{
    if (!documentAllowsCommands() || indexes.isEmpty() || isPaddingIndexPath(indexes.first())) return;
    const int index = indexes.first();
    // Stopped before the layer changes, or the next tick would carry on from the playback's own
    // index and leave the clicked frame.
    stopAnimation();
    // The pointer is copied, because activating a layer can rebuild m_rootMergers while the call
    // still uses its argument.
    if (const auto image = documents()->activeImage())
        image->layers().activateMerger(MergerPtr(m_rootMergers[index - int(m_numberOfPaddingFrames)]));
    // The scrolling calls collectionViewDidScroll, which returns without activating anything if it
    // finds the active frame in the middle.
    view.scrollToItemCentredHorizontally(index);
}

// Makes the frame under the middle of the strip the active one, so scrolling by hand browses
// through the animation.
void TLAnimationWindowController::collectionViewDidScroll(TLAnimationFrameCollectionView& view)
{
    if (!documentAllowsCommands()) return;
    // Popovers are placed at an item or a button, and the items have just moved.
    closePopovers();
    // During playback animationTick does the scrolling and has already chosen the layer.
    if (isPlaying()) return;
    // Only the x of the container's centre is used; half the item height as y keeps the point
    // inside the row.
    const QPoint centre = view.convertPointFromView(m_container->rect().center(), m_container);
    const std::optional<int> index = view.indexPathForItemAtPoint(QPoint(centre.x(), view.itemSize().height() / 2));
    // Padding in the middle changes neither the selection nor the active layer.
    if (!index || isPaddingIndexPath(*index)) return;
    view.deselectAll();
    view.selectItemsAtIndexPaths({*index});
    const MergerPtr merger = m_rootMergers[*index - int(m_numberOfPaddingFrames)];
    // Stops here when the scroll only followed a layer that was active already, which ends the
    // circle of activating and scrolling.
    if (merger == activeRootMerger()) return;
    if (const auto image = documents()->activeImage()) image->layers().activateMerger(merger);
    resetOnionSkinFrames();
}

// ---- Following the document -----------------------------------------------------------------------

void TLAnimationWindowController::selectedLayerChanged()
{
    // animationTick activates layers itself and updates the strip and the opacities on its own.
    if (isPlaying()) return;
    // An active layer that is not in the strip, or none at all, leaves everything as it is.
    if (indexOfFrame(activeRootMerger()) < 0) return;
    updateSelection();
    resetOnionSkinFrames();
}

void TLAnimationWindowController::updateSelectionAnimated(bool)
{
    // The scroll below can activate a layer through collectionViewDidScroll; a call that comes
    // back here meanwhile returns at once.
    if (m_selectionUpdating) return;
    m_selectionUpdating = true;
    const int frame = indexOfFrame(activeRootMerger());
    if (frame >= 0 && frame < int(m_rootMergers.size())) {
        const int item = frame + int(m_numberOfPaddingFrames);
        // Scrolled before selecting, because collectionViewDidScroll selects whatever item is in
        // the middle; the active frame's item then has the last word.
        m_framesCollectionView->scrollToItemCentredHorizontally(item);
        m_framesCollectionView->selectItemsAtIndexPaths({item});
        updateSelectedFrameWithPath(item);
    }
    m_selectionUpdating = false;
}

// Moves from the current frame to the one at the item and changes only the opacities at the edges
// of the onion skin, where resetOnionSkinFrames would set every frame. An item that is padding or
// does not exist is ignored.
void TLAnimationWindowController::updateSelectedFrameWithPath(std::optional<int> index)
{
    if (!index || !m_framesCollectionView->itemAtIndexPath(*index) || m_rootMergers.isEmpty()) return;
    const int f = *index - int(m_numberOfPaddingFrames);
    if (f < 0 || f >= int(m_rootMergers.size())) return;
    const MergerPtr merger = m_rootMergers[f];
    // Read before the activation below, which changes the answer.
    const auto current = activeRootMerger();
    // Nothing to move to if the frame is active already, and a frame shown in every frame is not
    // activated from here.
    if (merger == current || isAlwaysVisible(*merger)) return;
    const int count = int(m_rootMergers.size());
    const int o = indexOfFrame(current);
    if (o >= 0) {
        const int n = int(m_numberOfOnionSkinFrames);
        const float onion = float(m_onionSkinOpacity);
        if (m_onionSkinEnabled) {
            // Here f is the new frame, o the old one and n the reach of the onion skin. From 3 to
            // 4 with n = 2, frame 3 is within 2 to 6 and becomes an onion skin.
            setAnimationOpacity(*current, f - n <= o && o <= f + n ? onion : 0.0f);
            // The frame at the far end behind the old one drops out: from 3 to 4 with n = 2 that
            // is frame 1.
            const int leaving = o > f ? o + n : o - n;
            if (leaving >= 0 && leaving < count) setAnimationOpacity(*m_rootMergers[leaving], 0.0f);
            // The frame at the far end ahead of the new one comes in: in the same example frame 6.
            // Either end may lie outside the strip and is then skipped.
            const int arriving = o <= f ? f + n : f - n;
            if (arriving >= 0 && arriving < count) setAnimationOpacity(*m_rootMergers[arriving], onion);
        } else {
            setAnimationOpacity(*current, 0.0f);
        }
    }
    if (const auto image = documents()->activeImage()) image->layers().activateMerger(merger);
    setAnimationOpacity(*merger, 1.0f);
    fullRefreshCanvas();
}

// ---- Playback and onion skin ----------------------------------------------------------------------

void TLAnimationWindowController::togglePlayPause()
{
    if (!documentAllowsCommands()) return;
    auto& processing = TavProcessingManager::sharedInstance();
    if (isPlaying()) {
        setShowsPause(false);
        processing.enable();
        m_animationTimer.reset();
    } else {
        setShowsPause(true);
        // Processing is off during playback, so each way out of it has to enable it again: the
        // branch above, stopAnimation, windowWillClose and the destructor.
        processing.disable();
        m_animationTimer = scheduledAnimationTimer();
    }
    // Runs after the timer has been set or dropped, because it asks isPlaying whether onion skins
    // are to be shown.
    resetOnionSkinFrames();
}

void TLAnimationWindowController::stopAnimation()
{
    // Does nothing when stopped, so callers need not ask first.
    if (!isPlaying()) return;
    setShowsPause(false);
    m_animationTimer.reset();
    TavProcessingManager::sharedInstance().enable();
    resetOnionSkinFrames();
}

std::unique_ptr<TavTimer> TLAnimationWindowController::scheduledAnimationTimer()
{
    const int current = indexOfFrame(activeRootMerger());
    // Playback starts at the current frame, or at the first one if the active layer is not in the
    // strip.
    m_playback.index = std::max(0, current);
    // The frame on show has used its first tick, so a duration of 3 leaves 2 more; durations of 0
    // and 1 both leave none.
    m_playback.remainingTicks = m_playback.index < int(m_rootMergers.size()) ? ticksAfterTheFirst(m_rootMergers[m_playback.index]) : 0;
    m_playback.forward = true;
    // A tick that arrives after the window is gone finds a null pointer and does nothing.
    QPointer<TLAnimationWindowController> weak(this);
    // At 12 frames per second a tick comes about every 0.083 seconds. The rate is fixed here, so a
    // changed setting takes effect at the next start.
    return TavTimerService::shared().scheduleTimer(1.0 / double(m_framesPerSecond), true, [weak] {
        if (weak) weak->animationTick();
    });
}

// Moves m_playback.index to the next frame that has a turn of its own, passing over those shown in
// every frame. False means there is nothing to play.
bool TLAnimationWindowController::stepPlayback()
{
    const int count = int(m_rootMergers.size());
    if (count < 2) return false;
    // Every frame is visited within two passes; a strip of frames all shown in every frame has none to show.
    for (int attempt = 0; attempt < 2 * count; ++attempt) {
        m_playback.index += m_playback.forward ? 1 : -1;
        if (m_playback.index >= count) {
            if (m_autoreverse) {
                // The last frame is not repeated at the turn: four frames run 0, 1, 2, 3, 2, 1, 0.
                // With at least two frames, count - 2 is never negative.
                m_playback.index = count - 2;
                m_playback.forward = false;
            } else {
                m_playback.index = 0;
            }
        }
        // A backward step from the first frame stays on it and turns forward.
        if (m_playback.index < 0) {
            m_playback.index = 0;
            m_playback.forward = true;
        }
        if (!isAlwaysVisible(*m_rootMergers[m_playback.index])) return true;
        // Turns even when the first frame is passed over, so the next step goes to 1 instead of
        // below 0.
        if (m_playback.index == 0) m_playback.forward = true;
    }
    return false;
}

void TLAnimationWindowController::animationTick()
{
    // A frame of duration 3 uses up two ticks here, and the third one moves on.
    if (m_playback.remainingTicks > 0) {
        --m_playback.remainingTicks;
        return;
    }
    // With nothing left to show the timer is stopped, or it would go on ticking without effect.
    if (!stepPlayback()) {
        stopAnimation();
        return;
    }
    // Copies: activating a layer rebuilds the frame list.
    const MergerPtr chosen = m_rootMergers[m_playback.index];
    const auto current = activeRootMerger();
    // If only one frame has a turn of its own, the step comes round to it again and nothing needs
    // drawing.
    if (chosen != current) {
        // A frame shown in every frame keeps its opacity when playback starts on it and moves
        // away.
        if (current && !isAlwaysVisible(*current)) setAnimationOpacity(*current, 0.0f);
        if (const auto image = documents()->activeImage()) image->layers().activateMerger(chosen);
        setAnimationOpacity(*chosen, 1.0f);
        m_playback.remainingTicks = ticksAfterTheFirst(chosen);
        refreshCanvasSynchronously();
    }
    const int item = m_playback.index + int(m_numberOfPaddingFrames);
    m_framesCollectionView->deselectAll();
    m_framesCollectionView->selectItemsAtIndexPaths({item});
    // collectionViewDidScroll sees that playback is running and does not activate a layer.
    m_framesCollectionView->scrollToItemCentredHorizontally(item);
    // Turned here, so the first frame is not shown twice at the end of the way back.
    if (m_playback.index == 0) m_playback.forward = true;
}

// Sets the opacity of every frame from its distance to the current one. It is the full counterpart
// of updateSelectedFrameWithPath and puts right whatever playback or earlier selections left
// behind.
void TLAnimationWindowController::resetOnionSkinFrames()
{
    if (m_framesCollectionView->widget()->size().isEmpty()) return;
    const int c = indexOfFrame(activeRootMerger());
    // Without a current frame there is no distance to measure, so the opacities stay as they are.
    if (c < 0) return;
    const int n = int(m_numberOfOnionSkinFrames);
    const bool showOnion = m_onionSkinEnabled && !isPlaying();
    for (int i = 0; i < int(m_rootMergers.size()); ++i) {
        TavMerger& merger = *m_rootMergers[i];
        // Only the root layer fades; the layers inside a group are set to 1, so their own
        // animation opacity does not add to it.
        if (const auto* group = dynamic_cast<const TavGroupMerger*>(&merger); group && merger.isGroupMergerType())
            forEachDescendant(*group, [](TavMerger& inner) { setAnimationOpacity(inner, 1.0f); });
        // The skin fades with distance: for an opacity of 0.6 and n = 3 the frames at distance 1,
        // 2 and 3 get 0.6, 0.4 and 0.2, and those further off get 0.
        const int distance = std::abs(c - i);
        float opacity = 0.0f;
        if (i == c || isAlwaysVisible(merger))
            opacity = 1.0f;
        else if (showOnion && distance <= n)
            opacity = float(m_onionSkinOpacity) * float(n - distance + 1) / float(n);
        setAnimationOpacity(merger, opacity);
        merger.updateOperationsParameters();
    }
    // One refresh after the loop serves all the changed frames.
    fullRefreshCanvas();
}

void TLAnimationWindowController::restoreMergersState()
{
    for (const auto& merger : m_rootMergers) {
        auto& properties = *merger->properties();
        // Notifications are off just for this write and must come on again for each layer, since
        // its other observers go on needing them.
        properties.disableNotifications();
        properties.setFloatForKey(1.0f, TavMerger::kAnimationOpacityKey);
        properties.enableNotifications();
    }
    refreshCanvasSynchronously();
}

void TLAnimationWindowController::fullRefreshCanvas()
{
    const auto canvas = documents()->activeCanvas();
    if (!canvas) return;
    if (TavProcessingManager::sharedInstance().isProcessing())
        canvas->fullRefresh();
    else
        canvas->fullRefreshSynchronously();
}

void TLAnimationWindowController::refreshCanvasSynchronously()
{
    if (const auto canvas = documents()->activeCanvas()) canvas->refreshSynchronously();
}

void TLAnimationWindowController::setShowsPause(bool pause)
{
    const QImage& image = pause ? m_pauseImage : m_playImage;
    m_playPauseButton->setImage(image);
    // Without an image the button shows the word instead.
    if (image.isNull()) m_playPauseButton->setText(pause ? TavLocalization::tr("Layers", "Pause") : TavLocalization::tr("Layers", "Play"));
}

// ---- Commands and popovers ------------------------------------------------------------------------

void TLAnimationWindowController::didRequestAddingNewFrame()
{
    if (documentAllowsCommands()) requestAddingNewLayer();
}

void TLAnimationWindowController::requestAddingNewLayer()
{
    // The new layer is not for playback to step away from, so the timer stops first. The strip is
    // left to layersChanged, which observes the layer tree.
    stopAnimation();
    if (const auto image = documents()->activeImage()) image->layers().addEmptyLayer();
}

void TLAnimationWindowController::didRequestAnimationSettings()
{
    if (!documentAllowsCommands()) return;
    stopAnimation();
    const auto image = documents()->activeImage();
    if (!image) return;
    image->sessions().startFeatureWithClass(Options::kClassName);
    const auto feature = std::dynamic_pointer_cast<TavFeaturable>(image->sessions().featurable());
    // If the feature did not start, the session is ended here and no popover opens. Otherwise
    // popoverDidClose or the destructor ends it.
    if (!image->isFeaturing() || !feature) {
        image->sessions().endFeature();
        return;
    }
    // Stored before it is shown, because popoverDidClose recognises a popover by comparing it with
    // this member.
    m_animationSettingsPopover = createAnimationSettingsPopoverWithProperties(feature->properties());
    m_animationSettingsPopover->displayPopoverInWindowAtPoint(m_settingsButton, QPoint(m_settingsButton->width() / 2, m_settingsButton->height()));
}

void TLAnimationWindowController::popoverDidClose(const TLPopover& popover)
{
    // The popover is still at work in the call that closed it: it goes on a later turn.
    const auto forget = [this](std::shared_ptr<TLPopover>& slot) {
        slot->setDidCloseHandler({});
        // The move empties the slot at once, so the popover counts as closed, while the queued
        // call keeps it alive until it has run.
        QMetaObject::invokeMethod(this, [gone = std::move(slot)] {}, Qt::QueuedConnection);
    };
    if (m_animationSettingsPopover.get() == &popover) {
        // Ends the session that didRequestAnimationSettings began; the frame options have none.
        if (const auto image = documents()->activeImage(); image && image->isFeaturing()) image->sessions().endFeature();
        forget(m_animationSettingsPopover);
    } else if (m_frameOptionsPopover.get() == &popover) {
        forget(m_frameOptionsPopover);
    }
}

void TLAnimationWindowController::closePopovers()
{
    // Closing one may forget it, so each is held while it closes.
    for (auto popover : {m_frameOptionsPopover, m_animationSettingsPopover})
        if (popover) popover->closePopover();
}

std::shared_ptr<TLPopover> TLAnimationWindowController::makePopover(QWidget* content)
{
    // The content takes the size of its rows before the popover is built around it.
    content->adjustSize();
    auto popover = TLPopover::createWithContentView(content);
    popover->setPosition(TLPopoverPositionTop);
    popover->setBackgroundColor(color::qColor(color::tavloraDarkestGrayColor()));
    TLPopover* raw = popover.get();
    // The handler holds a bare pointer, because a shared one would make the popover own itself and
    // never be freed. It also captures this, which is why the destructor clears it.
    popover->setDidCloseHandler([this, raw] { popoverDidClose(*raw); });
    return popover;
}

std::shared_ptr<TLPopover> TLAnimationWindowController::createAnimationSettingsPopoverWithProperties(const std::shared_ptr<TavProperties>& properties)
{
    auto* content = new TLAnimationOptionsViewController;
    content->configureWithProperties(properties);
    m_animationOptionsViewController = content;
    return makePopover(content);
}

std::shared_ptr<TLPopover> TLAnimationWindowController::createFrameSettingsPopoverWithMerger(const MergerPtr& merger)
{
    auto* content = new TLFrameOptionsViewController;
    content->configureWithMerger(merger);
    // The content may call this from within its own work: closing lets go of the popover only on a
    // later turn, so the content survives the call.
    content->setActionCompletionBlock([this] {
        fullRefresh();
        closePopovers();
    });
    m_frameOptionsViewController = content;
    return makePopover(content);
}

void TLAnimationWindowController::collectionViewRightMouseDownItemAtIndexPath(TLAnimationFrameCollectionView& view, std::optional<int> index)
{
    // Only frames have options; a click on padding or beside the items is ignored.
    if (!index || isPaddingIndexPath(*index)) return;
    stopAnimation();
    // An open popover is closed properly before its member is overwritten, so popoverDidClose can
    // still find it and end its session.
    closePopovers();
    m_frameOptionsPopover = createFrameSettingsPopoverWithMerger(m_rootMergers[*index - int(m_numberOfPaddingFrames)]);
    QWidget* item = view.itemAtIndexPath(*index);
    m_frameOptionsPopover->displayPopoverInWindowAtPoint(item, QPoint(item->width() / 2, item->height()));
}

// Takes changes of the settings feature's properties as well as of the layers' own, told apart by
// key alone. Settings are also stored, so the next window starts with them.
void TLAnimationWindowController::propertyValueChanged(const TavProperty& property)
{
    const QString key = property.propertiesKey();
    const float value = property.value();
    if (key == Options::kFramesPerSecondKey) {
        // A value of 0.5 truncates to 0 and is raised to 1, as in initializeSettings.
        m_framesPerSecond = unsigned(std::max(1, int(value)));
        TLSettings::setIntegerForKey(int(m_framesPerSecond), TLSettingsAnimationEditorFPS);
    } else if (key == Options::kAutoreverseKey) {
        m_autoreverse = value != 0;
        TLSettings::setBoolForKey(m_autoreverse, TLSettingsAnimationEditorAutoreverse);
    } else if (key == Options::kOnionSkinOpacityKey) {
        m_onionSkinOpacity = value;
        TLSettings::setFloatForKey(value, TLSettingsAnimationSkinOnionFramesOpacity);
        resetOnionSkinFrames();
    } else if (key == Options::kNumberOfOnionSkinFramesKey) {
        // Kept at 1 or more for the division in resetOnionSkinFrames, which runs right below.
        m_numberOfOnionSkinFrames = unsigned(std::max(1, int(value)));
        TLSettings::setIntegerForKey(int(m_numberOfOnionSkinFrames), TLSettingsAnimationNumberOfOnionSkinFrames);
        resetOnionSkinFrames();
    } else if (key == Options::kOnionSkinEnabledKey) {
        m_onionSkinEnabled = value != 0;
        TLSettings::setBoolForKey(m_onionSkinEnabled, TLSettingsOnionSkinEnabled);
    } else if (key == TavMerger::kAnimationFrameDurationKey) {
        // Badges get their value when the items are made, so a new duration needs new items.
        updateDataSource();
        m_framesCollectionView->reloadData();
    } else if (key == TavMerger::kAnimationAlwaysVisibleKey) {
        // A frame shown in every frame has no turn of its own in playback, so its duration is set
        // to 1. That write may come back here as a change of duration.
        if (const auto current = activeRootMerger(); current && isAlwaysVisible(*current))
            current->properties()->setFloatForKey(1, TavMerger::kAnimationFrameDurationKey);
        updateDataSource();
        m_framesCollectionView->reloadData();
    }
}

// ---- Closing --------------------------------------------------------------------------------------

void TLAnimationWindowController::closeEvent(QCloseEvent* event)
{
    windowWillClose();
    QWidget::closeEvent(event);
}

void TLAnimationWindowController::windowWillClose()
{
    // Closing is handled once, however often it is asked for; the flag is set before the delegate
    // is told, so a close from there returns at once.
    if (m_closed) return;
    m_closed = true;
    // Dropped without resetting the onion skin, since the destructor restores the opacities.
    m_animationTimer.reset();
    TavProcessingManager::sharedInstance().enable();
    // Closing the settings popover also ends its feature session, by way of popoverDidClose.
    closePopovers();
    if (m_delegate) m_delegate->animationWindowControllerWillClose(*this);
}

bool TLAnimationWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_framesCollectionView->viewport() && event->type() == QEvent::Resize) {
        // The padding keeps the first and the last frame able to reach the middle.
        const unsigned padding = unsigned(m_framesCollectionView->viewport()->width() / 2 / kAnimationItemWidth);
        // Most resizes leave the count alone: widths of 640 and 700 both give 5, and 720 gives 6.
        if (padding != m_numberOfPaddingFrames) {
            m_numberOfPaddingFrames = padding;
            // A new padding count shifts the index of every frame item, so the strip is filled
            // again and the active frame, whose selection the reload cleared, is selected anew.
            m_framesCollectionView->reloadData();
            updateSelectionAnimated(false);
        }
    }
    // The resize is only watched, so it goes on to the viewport.
    return QWidget::eventFilter(watched, event);
}
