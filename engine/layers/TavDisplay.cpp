/*
 * Keeps the image's composite in a mipmap buffer of its own, which hangs on the merge node and is
 * fed from the topmost connected non-masking layer of the root layers. The buffer is also the sole
 * record of the display's rectangle and size, so without it both fall back to defaults.
 * Transforming, offsetting and cropping ignore their geometry arguments and take over the image's
 * current size, so the image must have its new size before they are called.
 */
#include "engine/layers/TavDisplay.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "platform/TavUndoManager.h"

namespace {
constexpr int kDisplayFormat = 5;
constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 4;
}  // namespace

std::shared_ptr<TavDisplay> TavDisplay::createWithImageRootLayers(const ImagePtr& image, const std::shared_ptr<TavRootLayers>& rootLayers)
{
    auto display = createWithImage<TavDisplay>(image);
    display->m_rootLayers = rootLayers;
    display->setNameQuiet(QStringLiteral("Display"));
    const TavSize size = image ? image->size() : TavSize();
    display->setRectInDocumentSpace(TavRect(0, 0, size.width, size.height));
    return display;
}

TavMerger::Ptr TavDisplay::newEmpty()
{
    return Ptr(new TavDisplay);
}

TavDisplay::~TavDisplay()
{
    releaseBuffer();
}

TavRect TavDisplay::rectInDocumentSpace() const
{
    return m_displayBuffer ? m_displayBuffer->rectInDocumentSpace() : TavRect();
}

TavSize TavDisplay::size() const
{
    return rectInDocumentSpace().size;
}

// An equal rectangle keeps the present buffer. Any other one cleans it up and attaches a newly
// configured buffer to the merge node, so a pointer to the earlier buffer must not be kept across
// this call.
void TavDisplay::setRectInDocumentSpace(const TavRect& rect)
{
    if (m_displayBuffer && rect == m_displayBuffer->rectInDocumentSpace()) return;
    releaseBuffer();
    m_displayBuffer = TavMipmapBuffer::createMipmapBuffer();
    m_displayBuffer->setRectInDocumentSpace(rect);
    m_displayBuffer->setFormat(kDisplayFormat);
    m_displayBuffer->setCreateEmptyStorages(true);
    m_displayBuffer->setDontSwapHighestMipmap(true);
    m_displayBuffer->setName(QStringLiteral("Display Buffer"));
    m_displayBuffer->prepareMipmapsFromLevelToLevel(kFirstLevel, kLastLevel);
    mergeNode()->setMipmapBuffer(m_displayBuffer);
}

// Dropping the pointer makes a repeated call return at once, so the destructor can follow
// cleanup() without cleaning the buffer twice.
void TavDisplay::releaseBuffer()
{
    if (!m_displayBuffer) return;
    m_displayBuffer->cleanup();
    m_displayBuffer.reset();
}

// Looked up afresh on each call, so a changed top layer is picked up the next time the input is
// asked for; null without root layers or a connected layer.
std::shared_ptr<TavNode3> TavDisplay::mergeInputNode1()
{
    const auto root = rootLayers();
    const auto top = root ? root->topMostConnectedNotMaskingMerger() : nullptr;
    return top ? top->mergeNode() : nullptr;
}

void TavDisplay::updateOperationsParameters()
{
    mergeNode()->operation()->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
}

void TavDisplay::resizeToInterpolation(TavSize size, int interpolation)
{
    const auto owner = image();
    const int resolution = owner ? owner->properties()->integerForKey(QStringLiteral("resolution")) : 0;
    resizeToInterpolationResolution(size, interpolation, resolution);
}

void TavDisplay::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    const TavRect current = rectInDocumentSpace();
    // A display without a size yet has its origin at the image's corner.
    const TavRect resized = current.size.width > 0 && current.size.height > 0 ? resizedRectForRectNewSize(current, size)
                                                                                : TavRect(0, 0, size.width, size.height);
    // An unchanged rectangle ends here, before the base class is called.
    if (resized == current) return;
    if (!m_displayBuffer) {
        setRectInDocumentSpace(resized);
    } else {
        // Unlike setRectInDocumentSpace(), this keeps the buffer object the merge node already
        // holds, so its tiles have to be marked dirty to be rendered for the new rectangle.
        m_displayBuffer->setRectInDocumentSpace(resized);
        mergeNode()->dirtyAll();
    }
    TavProcessorMerger::resizeToInterpolationResolution(size, interpolation, resolution);
}

void TavDisplay::followImageSizeWithInterpolation(int interpolation)
{
    if (const auto owner = image()) resizeToInterpolation(owner->size(), interpolation);
}

void TavDisplay::transformInterpolation(const TavPerspectiveTransform&, int interpolation)
{
    followImageSizeWithInterpolation(interpolation);
}

void TavDisplay::offsetBy(TavPoint)
{
    followImageSizeWithInterpolation(1);
}

// For a 1000 x 800 image cropped to 400 x 300, the display becomes 400 x 300 only if the image
// already reports that size.
void TavDisplay::cropToRect(const TavRect&)
{
    followImageSizeWithInterpolation(1);
}

// Records the size alone, neither origin nor pixels, so it has to run before the resize it is
// meant to reverse.
void TavDisplay::addFullUndo()
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager) return;
    const TavSize current = size();
    undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavDisplay>(self()),
                                               [current](const std::shared_ptr<TavDisplay>& display) { display->undoResizeTo(current); });
    undoManager->setActionName(QStringLiteral("TavDisplay addFullUndo"));
}

// Registers its own inverse before resizing. Going back from 400 x 300 to 800 x 600 records 400 x
// 300, and running that step records 800 x 600 again. Without an undo manager the resize still
// happens.
void TavDisplay::undoResizeTo(TavSize size)
{
    const auto owner = image();
    if (const auto undoManager = owner ? owner->undoManager() : nullptr) {
        const TavSize current = this->size();
        undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavDisplay>(self()),
                                                   [current](const std::shared_ptr<TavDisplay>& display) { display->undoResizeTo(current); });
        undoManager->setActionName(QStringLiteral("TavDisplay resizeTo"));
    }
    resizeToInterpolation(size, 1);
}

void TavDisplay::cleanup()
{
    releaseBuffer();
    TavProcessorMerger::cleanup();
}
