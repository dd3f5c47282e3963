/*
 * Builds one or two GPU operations for a modify command and runs them over the mask's tiles. Each
 * command makes its operations with the pass helpers and hands them to processOperations, which
 * keeps them in fields and calls process. prepareToModify then finds the input and makes the
 * outputs, and finalizeModify applies the passes, copies the result back and clears the fields.
 * Those fields are the only link between the two halves, so the order is fixed.
 */
#include "engine/layers/TavSelectionModifyProcessor.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavDistanceOperation.h"
#include "engine/kernels/TavDistanceSmoothOperation.h"
#include "engine/kernels/TavGaussianBlurOperation.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

namespace {
// Beyond the mask nothing is selected.
constexpr int kModifyEdgeMode = 1;

// "position" of the distance threshold: measured from the selection (grow), from the unselected
// area (shrink, with the output inverted), or a band centred on the edge.
enum class DistancePosition { outside = 1, inside = 2, centred = 3 };

template <class Operation>
std::shared_ptr<TavOperation2> modifyPassWithParameters(std::initializer_list<std::pair<const char*, QVariant>> parameters)
{
    std::shared_ptr<TavOperation2> operation = TavOperation2::createOperation<Operation>();
    for (const auto& [name, value] : parameters) operation->setParameterForName(value, QLatin1String(name));
    return operation;
}

std::shared_ptr<TavOperation2> distanceThresholdPass(int radius, DistancePosition position)
{
    // Only inside inverts: growing the unselected area by the radius and inverting the result
    // leaves the selection smaller by that radius.
    return modifyPassWithParameters<TavDistanceOperation>(
        {{"radius", radius}, {"hardness", 1.0}, {"invertOutput", position == DistancePosition::inside ? 1 : 0}, {"position", int(position)}});
}

// Grey-level dilation, or erosion when eroding.
std::shared_ptr<TavOperation2> octagonalMorphologyPass(int radius, bool eroding)
{
    return modifyPassWithParameters<TavDistanceSmoothOperation>({{"radius", radius}, {"invert", eroding ? 1 : 0}});
}

std::shared_ptr<TavOperation2> growPass(int radius, bool keepSmoothness)
{
    // Must stay the exact counterpart of shrinkPass for the same arguments, as smoothing relies on
    // this pass to give large parts their size back.
    return keepSmoothness ? octagonalMorphologyPass(radius, false) : distanceThresholdPass(radius, DistancePosition::outside);
}

std::shared_ptr<TavOperation2> shrinkPass(int radius, bool keepSmoothness)
{
    return keepSmoothness ? octagonalMorphologyPass(radius, true) : distanceThresholdPass(radius, DistancePosition::inside);
}
}  // namespace

std::unique_ptr<TavSelectionModifyProcessor> TavSelectionModifyProcessor::createWithSelection(const std::shared_ptr<TavSelectable>& selection)
{
    // The constructor is private, so make_unique cannot reach it. The processor holds the
    // selection weakly and does not keep it alive.
    return std::unique_ptr<TavSelectionModifyProcessor>(new TavSelectionModifyProcessor(selection));
}

void TavSelectionModifyProcessor::expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    processOperations(growPass(radius, keepSmoothness));
}

void TavSelectionModifyProcessor::contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    processOperations(shrinkPass(radius, keepSmoothness));
}

void TavSelectionModifyProcessor::smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness)
{
    processOperations(shrinkPass(radius, keepSmoothness), growPass(radius, keepSmoothness));
}

void TavSelectionModifyProcessor::borderWithRadius(int radius) { processOperations(distanceThresholdPass(radius, DistancePosition::centred)); }

void TavSelectionModifyProcessor::blurWithRadius(int radius)
{
    processOperations(modifyPassWithParameters<TavGaussianBlurOperation>({{"radius", radius}, {"hardness", 1.0}, {"invertAlpha", 0}, {"position", 2}}));
}

void TavSelectionModifyProcessor::processOperations(std::shared_ptr<TavOperation2> first, std::shared_ptr<TavOperation2> second)
{
    // A null second operation marks a one-pass command; prepareToModify then makes no second
    // buffer.
    m_operation = std::move(first);
    m_operation2 = std::move(second);
    process();
}

void TavSelectionModifyProcessor::process()
{
    prepareToModify();
    finalizeModify();
}

std::shared_ptr<TavMipmapBuffer> TavSelectionModifyProcessor::createOutputBufferNamed(const TavMipmapBuffer& mask, const char* name) const
{
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setName(QString::fromLatin1(name));
    buffer->setFormat(mask.format());
    buffer->setColorForCreatedStorages(mask.colorForCreatedStorages());
    buffer->setRectInDocumentSpace(mask.rectInDocumentSpace());
    buffer->setOffsetToDocumentTopLeftCornerInDocumentSpace(mask.offsetToDocumentTopLeftCornerInDocumentSpace());
    // Only level 1 is prepared, the level finalizeModify asks for.
    buffer->prepareMipmapsFromLevelToLevel(1, 1);
    return buffer;
}

void TavSelectionModifyProcessor::prepareToModify()
{
    const auto mask = selection();
    const auto maskBuffer = mask ? mask->contentBuffer() : nullptr;
    m_inputBuffer = mask ? mask->getTiledBuffer() : nullptr;
    // With the mask or its buffers gone, no output is made. finalizeModify then skips the passes
    // and still clears the fields.
    if (!maskBuffer || !m_inputBuffer) return;
    m_outputMipmapBuffer = createOutputBufferNamed(*maskBuffer, "Select Change Buffer");
    if (m_operation2) m_outputMipmapBuffer2 = createOutputBufferNamed(*maskBuffer, "Select Change Buffer 2");
}

void TavSelectionModifyProcessor::finalizeModify()
{
    if (m_inputBuffer && m_outputMipmapBuffer && m_operation) {
        std::shared_ptr<TavTiledBuffer> result = m_outputMipmapBuffer->bufferInLevel(1);
        // The pass writes to a buffer of its own because each result depends on neighbours within
        // the radius, which must still have their old values.
        TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*m_operation, *m_inputBuffer, nullptr, *result, kModifyEdgeMode);
        if (m_operation2 && m_outputMipmapBuffer2) {
            const std::shared_ptr<TavTiledBuffer> second = m_outputMipmapBuffer2->bufferInLevel(1);
            TavTiledBuffer::applyOperationInput1Input2OutputEdgeMode(*m_operation2, *result, nullptr, *second, kModifyEdgeMode);
            result = second;
        }
        // The mask's tiles are first changed here, after the last pass.
        m_inputBuffer->copyTilesFromTiledBuffer(*result);
    }
    clearFields();
}

void TavSelectionModifyProcessor::clearFields()
{
    // The output buffers belong to this command and are cleaned up. The input is the mask's own
    // tiles, so only the reference to it is dropped.
    for (auto* buffer : {&m_outputMipmapBuffer, &m_outputMipmapBuffer2})
        if (*buffer) (*buffer)->cleanup();
    m_outputMipmapBuffer.reset();
    m_outputMipmapBuffer2.reset();
    m_operation.reset();
    m_operation2.reset();
    m_inputBuffer.reset();
}
