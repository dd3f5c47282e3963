/*
 * Refreshes pass through two paths that share one processing flag: the synchronous ones raise it
 * for the length of a call, the asynchronous one from its start until the graph processor's
 * completion handler reports back. Each path updates the image's graph first, raises the flag,
 * lets the image prepare, and then hands its display node to the graph processor. A request that
 * meets a running pass turns into a cancel plus a remembered restart, which the completion handler
 * queues on the event loop. The gesture, display and tool questions are plain combinations of that
 * flag and the gesture flags, so they stay right only while starts and ends are paired.
 */
#include "engine/gpu/TavProcessingManager.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavProcessingImage.h"
#include "platform/TavClock.h"
#include "platform/TavModifierFlags.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace {
constexpr int kHighestMipmapLevel = 4;

// Clears the processing flag however the refresh ends, so that a failed pass cannot block
// gestures, tool changes and displaying for the rest of the session.
class ProcessingScope {
public:
    explicit ProcessingScope(bool& processing) : m_processing(processing) { m_processing = true; }
    ~ProcessingScope() { m_processing = false; }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    // A reference to the manager's own flag, so the manager has to outlive the scope.
    bool& m_processing;
};
}  // namespace

TavProcessingManager& TavProcessingManager::sharedInstance()
{
    // Never released: its processor's programs and storages live until the process ends.
    static const auto* const instance = new std::shared_ptr<TavProcessingManager>(create());
    return **instance;
}

std::shared_ptr<TavProcessingManager> TavProcessingManager::create()
{
    // The constructor is protected, which rules out std::make_shared. The object must be held by a
    // shared_ptr all the same, because the asynchronous pass takes weak_from_this().
    std::shared_ptr<TavProcessingManager> manager(new TavProcessingManager());
    manager->init2();
    return manager;
}

TavProcessingManager::~TavProcessingManager() = default;

void TavProcessingManager::init2()
{
    m_graphProcessor = TavGraphProcessor::create();
    m_keysDown.clear();
}

double TavProcessingManager::systemUptime() const
{
    // The clock of input samples and timers, so that idle tests agree with them.
    return TavClock::now();
}

// ------------------------------------------------------------------------------------------
// Gestures and questions

void TavProcessingManager::toolGestureEnded()
{
    // Cleared before the hook runs, so code called from the hook already finds the tool gesture
    // over.
    m_toolGesture = false;
    if (m_toolGestureEndedHook) m_toolGestureEndedHook();
}

void TavProcessingManager::resetAllGestures()
{
    // The test matters here: ending a gesture that never started would still run the hook. The
    // displaying and processing flags are left alone, since they belong to work that ends by
    // itself.
    if (m_toolGesture) toolGestureEnded();
    if (m_controlGesture) controlGestureEnded();
    if (m_canvasMoving) canvasMovingEnded();
    if (m_animation) animationEnded();
}

bool TavProcessingManager::canStartNewGesture() const
{
    // A running animation or a stopped refresh does not keep a gesture from starting.
    return !(m_disabled || m_toolGesture || m_controlGesture || m_displaying || m_canvasMoving || m_processing);
}

// Gestures are not asked about, so the canvas can be drawn while a stroke or a canvas move goes
// on.
bool TavProcessingManager::canDisplay() const { return !(m_displaying || m_processing || m_refreshingBlocked); }

bool TavProcessingManager::canChangeTool() const { return !(m_toolGesture || m_controlGesture || m_processing); }

bool TavProcessingManager::canChangeToolUsingKeyShortcut() const
{
    const auto image = TavProcessingImage::activeImage();
    if (image && (image->isLayerAdjusting() || image->isQuickAdjusting() || image->isTransforming() ||
                  image->isFiltering() || image->isElastifying() || image->isFeaturing() || image->isTyping()))
        return false;
    return canChangeTool();
}

bool TavProcessingManager::hasTimeIntervalPassedSinceLastInputEvent(double seconds) const
{
    // With the last event at 10.0 and an interval of 0.5, the answer is still false at 10.5 and
    // turns true just after. Before any event the stored time is 0, so the interval counts from
    // the clock's zero.
    return systemUptime() - m_lastInputEventTime > seconds;
}

bool TavProcessingManager::isKeyDown(int keyCode) const
{
    return std::find(m_keysDown.begin(), m_keysDown.end(), keyCode) != m_keysDown.end();
}

// This and the next three questions read the current flags at the moment of the call, not the
// value stored by keyFlagsChanged().
bool TavProcessingManager::isShiftKeyDown() const
{
    return TavModifierFlags::currentFlags() & TavModifierFlags::kShift;
}

bool TavProcessingManager::isControlKeyDown() const
{
    return TavModifierFlags::currentFlags() & TavModifierFlags::kControl;
}

bool TavProcessingManager::isOptionKeyDown() const
{
    return TavModifierFlags::currentFlags() & TavModifierFlags::kOption;
}

bool TavProcessingManager::isCommandKeyDown() const
{
    return TavModifierFlags::currentFlags() & TavModifierFlags::kCommand;
}

// ------------------------------------------------------------------------------------------
// Input bookkeeping

void TavProcessingManager::updateLastInputEvent() { m_lastInputEventTime = systemUptime(); }

void TavProcessingManager::keyDown(int keyCode)
{
    // Removing the key first keeps each code in the list once, even when key repeat reports it
    // again: with A and B held, another A gives B, A. One keyUp() is then enough to release it.
    keyUp(keyCode);
    m_keysDown.push_back(keyCode);
}

void TavProcessingManager::keyUp(int keyCode)
{
    // A code that is not in the list leaves it unchanged.
    m_keysDown.erase(std::remove(m_keysDown.begin(), m_keysDown.end(), keyCode), m_keysDown.end());
}

// ------------------------------------------------------------------------------------------
// Refresh

std::shared_ptr<TavProcessingImage> TavProcessingManager::activeProcessingImage()
{
    auto image = TavProcessingImage::activeImage();
    return image && image->displayNode() ? image : nullptr;
}

void TavProcessingManager::syncProcessDirtyVisible()
{
    if (m_processing) return;
    const std::shared_ptr<TavProcessingImage> image = activeProcessingImage();
    if (!image) return;
    // The update may rebuild the graph, so the display node is fetched only after it, below.
    image->updateGraphIfNecessary();
    const ProcessingScope scope(m_processing);
    image->prepareToProcess();
    m_graphProcessor->processDirtyVisibleTilesInNodeInLevel(image->displayNode(), image->mipmapLevel());
}

void TavProcessingManager::syncProcessDirtyInLevel(int level)
{
    const std::shared_ptr<TavProcessingImage> image = activeProcessingImage();
    if (!image) return;
    image->updateGraphIfNecessary();
    const ProcessingScope scope(m_processing);
    image->prepareToProcess();
    m_graphProcessor->processDirtyTilesInNodeInLevel(image->displayNode(), level);
}

void TavProcessingManager::asyncProcessDirtyVisible(PassFinishedHandler whenFinished)
{
    m_passFinishedHandler = std::move(whenFinished);
    startAsyncPass();
}

void TavProcessingManager::startAsyncPass()
{
    // The graph processor is asked rather than m_processing, because that flag stays set between a
    // cancelled pass and its queued successor. Testing the flag would make the successor take
    // itself for a running pass. Several requests during one pass set the same boolean and so lead
    // to a single restart.
    if (m_graphProcessor->isProcessing()) {
        m_graphProcessor->cancelProcessing();
        m_processAfterCancel = true;
        return;
    }
    // A queued restart arrives with the flag still set; clearing it here keeps it from staying set
    // when there is no longer an image to refresh.
    m_processing = false;
    const std::shared_ptr<TavProcessingImage> image = activeProcessingImage();
    if (!image) return;
    image->updateGraphIfNecessary();
    m_processing = true;
    image->prepareToProcess();
    // The completion handler can run after the manager is gone; the weak pointer turns it into a
    // no-op then.
    const std::weak_ptr<TavProcessingManager> weakSelf = weak_from_this();
    m_graphProcessor->processDirtyVisibleTilesInNodeInLevelWithCompletionHandler(
        image->displayNode(), image->mipmapLevel(), [weakSelf](bool cancelled) {
            if (const auto self = weakSelf.lock()) self->asyncPassEndedCancelled(cancelled);
        });
}

void TavProcessingManager::asyncPassEndedCancelled(bool cancelled)
{
    // Whatever became dirty while the pass ran is served by one fresh pass; processing stays
    // set until that one reports.
    if (m_processAfterCancel) {
        m_processAfterCancel = false;
        // The stored handler is left in place, so the new pass runs it when it completes.
        queueAsyncProcessDirtyVisible();
        return;
    }
    m_processing = false;
    // After a cancelled pass the request stays set and waits for a later pass that completes.
    if (!cancelled && m_processHighestMipmap) {
        doProcessHighestMipmap();
        m_processHighestMipmap = false;
    }
    // Taken out of the member before it is called, so a handler that requests another refresh can
    // store a new one without losing it. A cancelled pass with no restart drops its handler here.
    const PassFinishedHandler finished = std::exchange(m_passFinishedHandler, {});
    if (!cancelled && finished) finished();
}

void TavProcessingManager::queueAsyncProcessDirtyVisible()
{
    // Queued rather than called directly, so the new pass starts from the event loop after the old
    // pass's completion handler has returned.
    const std::weak_ptr<TavProcessingManager> weakSelf = weak_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weakSelf] {
            if (const auto self = weakSelf.lock()) self->startAsyncPass();
        },
        Qt::QueuedConnection);
}

void TavProcessingManager::processHighestMipmap()
{
    if (m_processing) m_processHighestMipmap = true;
    else doProcessHighestMipmap();
}

void TavProcessingManager::doProcessHighestMipmap() { syncProcessDirtyInLevel(kHighestMipmapLevel); }

void TavProcessingManager::cancelProcessing() { m_graphProcessor->cancelProcessing(); }
