/*
 * Paints with a brush that carries wet colour along the stroke. For a dab that processes wetness,
 * prepareStroke() samples the picture under it, mixes that into the wet texture of the dab's side,
 * blurs it and keeps a previous copy; the stroke-properties update then hands both textures and
 * the paint load to the draw operation. That order matters, because the preparation creates the
 * textures the update binds. Plain and mirrored dabs have sides of their own, so their paint does
 * not mix. A merge operation lays the finished stroke on the layer, and predicted dabs are undone
 * by restoring loads and wet textures.
 */
#include "engine/drawables/TavWetPaintDrawable.h"

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/dabs/TavCurve.h"
#include "engine/dabs/TavPaintDrawableSettings.h"
#include "engine/dabs/TavWetOperations.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavPixelTools.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace TavDrawableDabModes;

// The initialiser runs during static initialisation and registers the factory under the class
// name.
const bool tavWetPaintDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavWetPaintDrawable"), &TavWetPaintDrawable::newWetPaintDrawable);

constexpr int kSampleCurrentLayer = 1;
constexpr int kTransparencyFull = 3;
constexpr int kMergeReplace = 1;
constexpr int kMergePaint = 2;
constexpr int kMergeAdd = 3;
constexpr int kMergeSum = 4;
// Caps the square wet textures only. The cap takes effect for tips above 2666 pixels: 2667 would
// need a side of 4001.
constexpr int kLargestWetSide = 4000;
const TavRect kWholeTexture(0, 0, 1, 1);

// The square of side ceil(1.5 x the larger side), in single precision.
int wetSquareSide(double larger)
{
    // A factor of 1.5 exceeds the square root of 2, so the square holds the tip at any angle: a
    // 100 by 100 tip has a diagonal of about 141 and gets a side of 150. A larger side of 101
    // gives 151.5, rounded up to 152.
    return int(std::ceil(1.5f * float(larger)));
}

void setWholeRects(TavOperation2& operation, TavSize size)
{
    const TavRect whole(0, 0, size.width, size.height);
    operation.setInputRect(whole);
    operation.setOutputRect(whole);
}

}  // namespace

std::shared_ptr<TavDrawable3> TavWetPaintDrawable::newWetPaintDrawable()
{
    return std::shared_ptr<TavWetPaintDrawable>(new TavWetPaintDrawable());
}

void TavWetPaintDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    TavProcessingDrawable::initWithImageMergerFormat(image, merger, format);
    loadPaint();
}

// ---- Sample source and transparency ------------------------------------------------------------

int TavWetPaintDrawable::copyContentSampleSource() const
{
    // Without a tool, properties or a stored value, the current layer is sampled.
    const auto tool = TavActiveBrushTool::activeTool();
    const auto properties = tool ? tool->properties() : nullptr;
    if (!properties || !properties->hasPropertyForKey(QStringLiteral("sample"))) return kSampleCurrentLayer;
    return properties->integerForKey(QStringLiteral("sample"));
}

bool TavWetPaintDrawable::isCurrentLayerSampleAndFullTransparency() const
{
    if (copyContentSampleSource() != kSampleCurrentLayer) return false;
    const auto tool = TavActiveBrushTool::activeTool();
    if (!tool) return false;
    // The wet paint tool has a transparency mode of its own; the other tools use the brush's.
    const auto properties = tool->properties();
    const QString toolKey = QStringLiteral("wetTransparencyMode");
    // A value stored on the tool decides alone: when it is not full transparency, the brush's mode
    // is not consulted.
    if (properties && properties->hasPropertyForKey(toolKey)) return properties->integerForKey(toolKey) == kTransparencyFull;
    const auto brush = tool->brush();
    return brush && brush->properties()->integerForKey(TavBrushKeys::kBlendTransparencyMode) == kTransparencyFull;
}

std::shared_ptr<TavContentMerger> TavWetPaintDrawable::mergerToCopyContent()
{
    if (copyToAuxDrawable()) return auxDrawable();
    return std::static_pointer_cast<TavContentMerger>(self());
}

// The counterpart of mergerToCopyContent(): this drawable is named for clearing only when the
// content is copied to the auxiliary drawable. Otherwise this drawable is itself the copy target
// and the result is null.
std::shared_ptr<TavContentMerger> TavWetPaintDrawable::mergerToClear()
{
    if (!copyToAuxDrawable()) return nullptr;
    return std::static_pointer_cast<TavContentMerger>(self());
}

// A locked layer transparency rules the cut out, even when the sampling mode asks for it.
bool TavWetPaintDrawable::selectionCutsCurrentContent() const
{
    return isCurrentLayerSampleAndFullTransparency() && !layerTransparencyLocked();
}

bool TavWetPaintDrawable::useAuxMergeNodeForSelectedPart() const
{
    return imageHasSelection() && selectionCutsCurrentContent();
}

TavMerger::OperationFactory TavWetPaintDrawable::mergeNodeOperation()
{
    return &TavOperation2::createAsBase<TavWetMergeOperation>;
}

TavMerger::OperationFactory TavWetPaintDrawable::auxMergeNodeOperation()
{
    return &TavOperation2::createAsBase<TavWetMergeOperation>;
}

bool TavWetPaintDrawable::paintBlack() const
{
    const auto layer = merger();
    return m_paintBlendMode == kBlendModeClear && layer && layer->clearLaysBlack();
}

// Gives 1 for painting behind, 2 for clearing and 0 for the rest. Clearing on a layer where it
// lays black also gives 0, since black is then painted as a colour.
int TavWetPaintDrawable::clearBehind() const
{
    if (m_paintBlendMode == kBlendModeBehind) return 1;
    if (m_paintBlendMode == kBlendModeClear && !paintBlack()) return 2;
    return 0;
}

// The operation that receives the stroke's paint settings: the auxiliary node's when a selection
// cuts the content, the main node's otherwise. It is null while that node does not exist, so
// callers test it.
std::shared_ptr<TavOperation2> TavWetPaintDrawable::realMergeOperation()
{
    const auto node = useAuxMergeNodeForSelectedPart() ? auxMergeNode() : mergeNode();
    return node ? node->operation() : nullptr;
}

// ---- Operations ----------------------------------------------------------------------------------

void TavWetPaintDrawable::updatePatternDataInMergeNode()
{
    if (const auto merge = realMergeOperation()) pattern().applyToStrokeOperation(*merge, patternEmboss());
}

void TavWetPaintDrawable::updateOperationsParameters()
{
    const auto merge = mergeNode() ? mergeNode()->operation() : nullptr;
    if (merge) {
        // Without full transparency on the current layer the mode is paint. With it, the mode is
        // replace when nothing is selected. With a selection, an unlocked layer splits the work,
        // replace in the auxiliary node and sum in the main one, while a locked layer uses add in
        // the main node alone.
        const bool sampleAndFull = isCurrentLayerSampleAndFullTransparency();
        int mode = sampleAndFull ? kMergeReplace : kMergePaint;
        if (sampleAndFull && imageHasSelection()) {
            if (useAuxMergeNodeForSelectedPart()) {
                auxMergeNode()->operation()->setParameterForName(kMergeReplace, QStringLiteral("mode"));
                mode = kMergeSum;
            } else {
                mode = kMergeAdd;
            }
        }
        merge->setParameterForName(mode, QStringLiteral("mode"));
    }
    // Runs even without a main merge node, because the pattern may belong to the auxiliary one.
    updatePatternDataInMergeNode();
    TavProcessingDrawable::updateOperationsParameters();
}

void TavWetPaintDrawable::updateDrawOperationWithSecondBrush(bool)
{
    if (drawOperation()) drawOperation()->setFiltering2(kNearestFiltering);
    const bool fetch = TavGPUContext::deviceSupportsFramebufferReads();
    const auto& current = drawOperation();
    // The operation is kept only if its kind suits the device. The second cast is needed because
    // an unrelated operation also fails the first one, which on a device without framebuffer reads
    // would look like a match.
    if (current && bool(std::dynamic_pointer_cast<TavDrawWetColorFetchOperation>(current)) == fetch &&
        std::dynamic_pointer_cast<TavDrawWetColorOperation>(current))
        return;
    auto made = fetch ? TavOperation2::createAsBase<TavDrawWetColorFetchOperation>()
                      : TavOperation2::createAsBase<TavDrawWetColorOperation>();
    made->setFiltering(kLinearFiltering);
    made->setFiltering1(kNearestFiltering);
    made->setAuxFiltering4(kNearestFiltering);
    setDrawOperation(made);
}

void TavWetPaintDrawable::updateFromToolPropertiesWithSecondBrush(bool secondBrush)
{
    // The draw operation is used without a test, so it must have been set before this runs.
    const auto& draw = drawOperation();
    if (const auto merge = realMergeOperation()) {
        const bool wet = paintWet() > 0;
        merge->setParameterForName(wet, QStringLiteral("wet"));
        // The curve texture is detached when the paint is not wet, so none stays bound from
        // earlier settings.
        merge->setAuxStorage2(wet ? wetCurve()->storage() : nullptr);
        merge->setParameterForName(int(m_paintBlendMode), QStringLiteral("blendMode"));
        merge->setParameterForName(clearBehind(), QStringLiteral("clearBehind"));
    }
    updateSecondTipOfDrawOperation();
    // The pattern is offered to the draw operation here and to the merge on the next line;
    // whichever does not lay it is cleared, which also covers a switch between the two during use.
    pattern().applyToDrawOperation(*draw);
    updatePatternDataInMergeNode();
    draw->setParameterForName(m_blendTransparencyMode, QStringLiteral("blendTransparencyMode"));
    draw->setParameterForName(isFlatBlending() ? 1 : 0, QStringLiteral("flatBlending"));
    draw->setBlendMode(int(m_paintBlendMode));
    draw->setBlendEachStamp(m_blendEachStamp);
    TavProcessingDrawable::updateFromToolPropertiesWithSecondBrush(secondBrush);
}

void TavWetPaintDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                             const std::shared_ptr<TavNode3>& finalizeNode, bool secondBrush)
{
    TavProcessingDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(stroke, finalizeNode, secondBrush);
    const auto& draw = drawOperation();
    if (pattern().enabled) {
        // Only a per-stroke offset moves the pattern of wet paint; blend modes do not.
        const bool perStroke = patternOffsetRandomness() == TavPaintDrawableSettings::kPatternOffsetStroke;
        // A zero offset is sent as well, so that an offset from earlier settings does not linger
        // in the operation.
        const TavPoint offset = perStroke ? stroke.patternOffset() : TavPoint(0, 0);
        pattern().applyOffset(offset, *draw, realMergeOperation().get(), secondBrush);
    }
    Side& side = sideOf(stroke);
    // Smudging alone sends -1 in place of a load, which keeps it distinct from 0, the amount of a
    // brush that has run out of paint.
    draw->setInputAlpha2(m_smudgeOnly ? -1.0f : stroke.paintLoadAmount());
    draw->setInputStorage2(side.wet);
    draw->setAuxStorage2(stroke.outputStorage());
    draw->setAuxStorage4(side.prevWet);
    draw->setParameterForName(stroke.wetnessPos(), QStringLiteral("wetPosition"));

    const TavSize out = stroke.outputStorage() ? stroke.outputStorage()->size() : TavSize(1, 1);
    // The scale is first taken against the tip's texture: a dab 50 wide from a tip 100 wide gives
    // 0.5.
    double sx = stroke.rectSize().width / out.width;
    double sy = stroke.rectSize().height / out.height;
    // Each mirroring flips the sign, so a mirrored dab that is also flipped in x ends up with a
    // positive scale again.
    if (stroke.symmetrical()) sx = -sx;
    if (stroke.dynamicFlipX()) sx = -sx;
    if (stroke.dynamicFlipY()) sy = -sy;
    // This repeats the test by which neededWetContentSizeForStroke() chooses the square. The scale
    // must then refer to the wet texture: with a side of 150, 0.5 x 100 / 150 gives 0.333, which
    // is 50 / 150. Changing one test without the other would draw the wet colour at the wrong
    // size.
    if (side.wet && (stroke.rotationPossible() || !m_brushAutoclean)) {
        sx *= out.width / side.wet->width();
        sy *= out.height / side.wet->height();
    }
    draw->setParameterForName(float(sx), QStringLiteral("wetScaleX"));
    draw->setParameterForName(float(sy), QStringLiteral("wetScaleY"));
    draw->setParameterForName(stroke.rectAngle(), QStringLiteral("wetAngle"));
}

// ---- Storages ------------------------------------------------------------------------------------

TavSize TavWetPaintDrawable::neededWetContentSizeForStroke(const TavPaintStroke& stroke) const
{
    const TavSize tip = stroke.outputStorage() ? stroke.outputStorage()->size() : TavSize(1, 1);
    // The tip's own size is enough only if no dab can turn and the wet paint is not carried into
    // the next stroke.
    if (!stroke.rotationPossible() && m_brushAutoclean) return tip;
    const int side = std::min(kLargestWetSide, wetSquareSide(std::max(tip.width, tip.height)));
    return TavSize(side, side);
}

// Sizes the square from the brush alone, before there is a dab to measure. It applies the same
// factor and cap as the dab's version, but no exception for brushes that do not turn.
TavSize TavWetPaintDrawable::neededWetContentSizeForBrush(TavBrushPresetItem& brush) const
{
    const TavPoint scatter = brush.stamp()->scatterSize();
    const int side = std::min(kLargestWetSide, wetSquareSide(std::max(scatter.x, scatter.y)));
    return TavSize(side, side);
}

int TavWetPaintDrawable::contentFormat() const
{
    const auto node = contentNode();
    return node && node->mipmapBuffer() ? int(node->mipmapBuffer()->format()) : 7;
}

std::shared_ptr<TavStorage2> TavWetPaintDrawable::storageOfSize(std::shared_ptr<TavStorage2>& storage, TavSize size, const QString& name,
                                                                int format) const
{
    // A storage of the right size is returned with its pixels intact. The wet paint carried from
    // dab to dab depends on this.
    if (storage && storage->size() == size) return storage;
    // The old storage is released before room is made for the new one, so that the two need not
    // fit in memory together.
    if (storage) storage->cleanup();
    // A large tip's wet storages run to a hundred megabytes each: older storages make room first.
    TavStorageManager::sharedInstance().freeMemory(uint64_t(size.width) * uint64_t(size.height) *
                                                   uint64_t(TavPixelTools::bytesPerPixel(format)));
    storage = TavStorage2::createWithSizeColorFormat(size, std::nullopt, format);
    storage->setName(name);
    storage->setTextureCoords(kWholeTexture);
    return storage;
}

void TavWetPaintDrawable::prepareStoragesOfSide(const TavPaintStroke& stroke, Side& side)
{
    const bool symmetric = stroke.symmetrical();
    const QString suffix = symmetric ? QStringLiteral(" Symm") : QString();
    const TavSize needed = neededWetContentSizeForStroke(stroke);
    // Flat blending carries a single colour, so one pixel holds the wet content. The sampled
    // picture below keeps its full size, as the colour is worked out from it.
    const TavSize wetSize = isFlatBlending() ? TavSize(1, 1) : needed;
    const int format = contentFormat();
    // This test must come before the storages are replaced, after which the sizes agree. A new wet
    // texture holds no paint yet, and dropping the flag makes pickUp() load it afresh.
    if (!side.wet || side.wet->size() != wetSize) side.layerBelowPrepared = false;
    storageOfSize(side.wet, wetSize, QStringLiteral("Wet Content") + suffix, format);
    storageOfSize(side.prevWet, wetSize, QStringLiteral("Prev Wet Content") + suffix, format);
    storageOfSize(side.layerBelow, needed, QStringLiteral("Layer Below") + suffix, format);
    // The second picture takes the auxiliary drawable's own pixel format, which may differ from
    // the one used for the other storages.
    if (auxDrawable() && auxDrawable()->contentNode() && auxDrawable()->contentNode()->mipmapBuffer())
        storageOfSize(side.layer2Below, needed, QStringLiteral("Layer Below") + suffix,
                      int(auxDrawable()->contentNode()->mipmapBuffer()->format()));
}

void TavWetPaintDrawable::resetLayerBelowStampStorage()
{
    // The textures stay allocated; only the flag falls, so the next pick-up on either side starts
    // from the picture instead of the carried paint.
    for (Side& side : m_sides) side.layerBelowPrepared = false;
}

// ---- Preparing a dab -----------------------------------------------------------------------------

void TavWetPaintDrawable::prepareStroke(TavPaintStroke& stroke)
{
    // Each side tracks its own first dab, so the first mirrored dab is also treated as the start
    // of a stroke.
    Side& side = sideOf(stroke);
    const bool first = !side.firstStrokePrepared;
    if (first) {
        side.firstStrokePrepared = true;
        // If no tiles can be read for the first dab, the load then finds an empty texture instead
        // of the previous stroke's picture.
        if (side.layerBelow) side.layerBelow->clear();
    }
    // The previous copy comes last so that, after a fresh load, it holds the blurred content. For
    // later dabs pickUp() has already made the copy before mixing, and the last call finds the
    // flag down.
    if (stroke.processWetness()) {
        pickUp(stroke, side);
        blur(side);
        copyToPrevWetIfNecessary(side);
    }
    if (!first) {
        // The dab gets the load from before the decay, and the paint amount is the floor it cannot
        // fall under.
        stroke.setPaintLoadAmount(stroke.paintAmountMultiplier() * std::max(m_paintAmount, side.load));
        // A duration of 0.5 keeps 1 - 0.5^4 = 0.9375 of the load, so 1 becomes 0.9375 and then
        // about 0.879. A duration of 1 never runs down, and 0 empties the brush after one dab.
        side.load = float(double(side.load) * (1.0 - std::pow(1.0 - double(m_paintDuration), 4.0)));
    } else if (m_paintAutoload || m_forcePaintLoad) {
        const float load = m_paintDuration == 0 ? 0.0f : m_paintLoadAmount;
        stroke.setPaintLoadAmount(m_paintDuration == 0 ? 0.0f : m_paintLoadAmount * stroke.paintAmountMultiplier());
        // All sides are filled together because a forced load is used up by a single dab. The
        // backup is filled too, so that undoing a prediction does not bring back the load from
        // before.
        for (Side& each : m_sides) {
            each.load = load;
            each.loadBackup = load;
        }
        m_forcePaintLoad = false;
    }
    TavProcessingDrawable::prepareStroke(stroke);
}

void TavWetPaintDrawable::pickUp(const TavPaintStroke& stroke, Side& side)
{
    // Must run first: it may drop the prepared flag read below, and it creates the textures used
    // from here on.
    prepareStoragesOfSide(stroke, side);
    const bool first = !side.firstStrokeWetted;
    const bool prepared = side.layerBelowPrepared;
    // With autoclean off, paint from the last stroke is carried on, unless the wet texture was
    // replaced or reset. With it on, the first wetted dab of a side starts clean.
    const bool loadsAfresh = !prepared || (m_brushAutoclean && first);
    if (!loadsAfresh) {
        // The copy is made before the mix below changes the wet texture, so the draw operation
        // sees the paint both before and after this dab. The flag is raised just for this call.
        m_copyToPrevWet = true;
        copyToPrevWetIfNecessary(side);
        m_copyToPrevWet = false;
    }
    const TavSize size = side.layerBelow->size();
    const TavRect dab = stroke.rect();
    // The sample is centred on the dab and rounded to whole pixels. A dab at 10 with a width of 5
    // and a sample width of 8 starts at 10 + 2.5 - 4 = 8.5, rounded to 9.
    const TavRect sample(std::round(dab.origin.x + dab.size.width / 2 - size.width / 2.0),
                         std::round(dab.origin.y + dab.size.height / 2 - size.height / 2.0), size.width, size.height);
    side.firstStrokeWetted = true;
    side.layerBelowPrepared = true;
    if (loadsAfresh) {
        // The flag stays raised on purpose: prepareStroke() makes the copy after the blur, so
        // previous and current content start out equal.
        m_copyToPrevWet = true;
        if (!isFlatBlending()) {
            loadPictureUnderDab(sample, side);
            return;
        }
        mixPictureUnderDab(stroke, sample, side, 1.0f);
        return;
    }
    // The wetter the brush, the less of the picture is taken up: a wetness of 0.8 with a dynamic
    // factor of 0.5 gives 0.6. At wetness 0 the rate is 1, the same as for a fresh load.
    mixPictureUnderDab(stroke, sample, side, 1.0f - m_wetness * stroke.dynamicWetness());
}

void TavWetPaintDrawable::loadPictureUnderDab(const TavRect& sample, Side& side)
{
    // A source set on the side replaces the picture altogether: it is stretched over the whole
    // sample area, and the dab's position plays no part.
    if (side.source) {
        side.source->resizeToSizeDestAreaModeInterpolationFixHalf(side.layerBelow->size(), *side.layerBelow, false, false, TavPoint());
    } else if (const auto source = mergerToCopyContent()) {
        if (const auto tiles = source->levelOneTiles())
            tiles->getVRAMStorageWithRectDestStorageEdgeMode(sample, side.layerBelow, kEdgeModeReplicate);
    }
    // Used only without flat blending, where both textures have the same size; a one-pixel wet
    // texture has to go through the mix instead.
    side.layerBelow->copyTo(*side.wet);
}

void TavWetPaintDrawable::mixPictureUnderDab(const TavPaintStroke& stroke, const TavRect& sample, Side& side, float rate)
{
    const bool fetch = TavGPUContext::deviceSupportsFramebufferReads();
    if (!m_wetOperation) {
        m_wetOperation = fetch ? TavOperation2::createAsBase<TavWetFetchOperation>() : TavOperation2::createAsBase<TavWetOperation>();
        m_wetOperation->setFiltering(kNearestFiltering);
    }
    TavOperation2& op = *m_wetOperation;
    op.setParameterForName(rate, QStringLiteral("inputAlpha"));
    op.setInputAlpha(rate);
    op.setParameterForName(m_pigmentBlending ? 1 : 0, QStringLiteral("pigmentBlending"));
    op.setParameterForName(isFlatBlending() ? 1 : 0, QStringLiteral("flatBlending"));
    if (fetch) {
        op.setInputStorage1(side.wet);
    } else {
        // The pass writes to the wet texture, so without framebuffer reads it needs a separate
        // copy to read from. Both sides share this copy, which is refreshed before each mix.
        storageOfSize(m_wetContentCopy, side.wet->size(), QStringLiteral("Layer Below Copy"), contentFormat());
        side.wet->copyTo(*m_wetContentCopy);
        op.setInputStorage1(m_wetContentCopy);
    }
    const bool sampleAndFull = isCurrentLayerSampleAndFullTransparency();
    if (const auto own = levelOneTiles()) own->getVRAMStorageWithRectDestStorageEdgeMode(sample, side.layerBelow, kEdgeModeReplicate);
    const auto aux = auxDrawable() ? auxDrawable()->levelOneTiles() : nullptr;
    // The auxiliary picture is left out when only the current layer counts, or when there is no
    // storage to receive it.
    const bool withSource = !sampleAndFull && aux && side.layer2Below;
    if (withSource) aux->getVRAMStorageWithRectDestStorageEdgeMode(sample, side.layer2Below, kEdgeModeReplicate);
    if (isFlatBlending()) {
        const TavSize p = side.layerBelow->size();
        const auto stamp = stroke.inputStamp();
        const TavPoint scatter = stamp ? stamp->scatterSize() : TavPoint(1, 1);
        const auto tipStorage = stamp ? stamp->storage() : nullptr;
        const TavSize tip = tipStorage ? tipStorage->size() : TavSize(1, 1);
        // This setter carries the dab's share of the sampled area, not a position. A dab 50 wide
        // in a sample of 150, with equal scatter and tip sizes, gives 0.333; the share is capped
        // at 1. Without a stamp both sizes are 1 by 1, so their ratio drops out.
        op.setDrawCircleCenter(TavPoint(std::min(1.0, stroke.rectSize().width / p.width * (scatter.x / tip.width)),
                                        std::min(1.0, stroke.rectSize().height / p.height * (scatter.y / tip.height))));
        op.setDrawCircleAngle(stroke.rectAngle());
        op.setStampSize(p);
        op.setDrawCircleSqueeze(m_flatHotspot);
    }
    op.setInputStorage2(side.layerBelow);
    // The operation is reused between dabs, so null is set explicitly to unbind a picture left
    // from an earlier one.
    op.setAuxStorage(withSource ? side.layer2Below : nullptr);
    op.setOutputStorage(side.wet);
    // The rectangles follow the wet texture, not the sample: under flat blending the whole pass
    // writes one pixel.
    setWholeRects(op, side.wet->size());
    op.process();
}

void TavWetPaintDrawable::blur(Side& side)
{
    // A single flat colour has nothing to blur, and a radius of 0 would change nothing.
    if (m_wetBlurRadius == 0 || isFlatBlending() || !side.wet) return;
    if (!m_blurOperation) m_blurOperation = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavBoxBlurOperation"));
    TavOperation2& op = *m_blurOperation;
    const TavSize size = side.wet->size();
    // The intermediate texture matches the wet one in size, format and packing, since the second
    // pass reads it back into the wet texture.
    const auto temporary = TavStorage2::createWithSizeColorFormat(size, std::nullopt, side.wet->format());
    temporary->setTextureCoords(kWholeTexture);
    temporary->setHalfPacked(side.wet->halfPacked());
    op.setParameterForName(1, QStringLiteral("edgeMode"));
    op.setParameterForName(m_wetBlurRadius, QStringLiteral("radius"));
    op.setParameterForName(1.0f, QStringLiteral("step"));
    op.setParameterForName(float(size.width), QStringLiteral("textureWidth"));
    op.setParameterForName(float(size.height), QStringLiteral("textureHeight"));
    setWholeRects(op, size);
    // Phase 1 goes from wet to temporary and phase 2 back again, so no pass reads the texture it
    // writes and the result ends in the storage the side already holds.
    const std::pair<std::shared_ptr<TavStorage2>, std::shared_ptr<TavStorage2>> passes[] = {{side.wet, temporary}, {temporary, side.wet}};
    int phase = 1;
    for (const auto& [input, output] : passes) {
        op.setParameterForName(phase++, QStringLiteral("phase"));
        op.setInputStorage1(input);
        op.setOutputStorage(output);
        op.process();
    }
    temporary->cleanup();
}

void TavWetPaintDrawable::copyToPrevWetIfNecessary(Side& side)
{
    // Returning early leaves the flag raised; only a copy that was made lowers it. The previous
    // texture needs no test of its own, as it is created together with the wet one.
    if (!m_copyToPrevWet || eachStrokeWetness() || !side.wet) return;
    side.wet->copyTo(*side.prevWet);
    m_copyToPrevWet = false;
}

// ---- Predicted dabs ------------------------------------------------------------------------------

bool TavWetPaintDrawable::canSavePredictedForStroke(const TavPaintStroke& stroke)
{
    // Until a dab of this stroke has picked up paint, the side has no wet content of the stroke to
    // save.
    return sideOf(stroke).firstStrokeWetted;
}

void TavWetPaintDrawable::savePredictiveForStroke(const TavPaintStroke& stroke)
{
    TavProcessingDrawable::savePredictiveForStroke(stroke);
    // The loads of all sides are backed up, while the textures below are saved only for the side
    // of this dab.
    for (Side& each : m_sides) each.loadBackup = each.load;
    Side& side = sideOf(stroke);
    if (!side.wet) return;
    const QString suffix = stroke.symmetrical() ? QStringLiteral(" Symm") : QString();
    side.wet->copyTo(*storageOfSize(side.predictedWet, side.wet->size(), QStringLiteral("Pred Wet Content") + suffix, side.wet->format()));
    side.prevWet->copyTo(
        *storageOfSize(side.predictedPrevWet, side.wet->size(), QStringLiteral("Pred Prev Wet Content") + suffix, side.wet->format()));
    // One size serves both sides: it is that of the latest save, and the restore compares against
    // it.
    m_currentPredictedSize = side.wet->size();
}

void TavWetPaintDrawable::restorePredictiveForStroke(const TavPaintStroke& stroke)
{
    TavProcessingDrawable::restorePredictiveForStroke(stroke);
    for (Side& each : m_sides) each.load = each.loadBackup;
    for (Side& side : m_sides) {
        // A side is restored only if its backup and its current texture both have the size of the
        // last save. If the texture was replaced at another size in between, its content is left
        // alone.
        if (!side.predictedWet || !side.wet || side.predictedWet->size() != m_currentPredictedSize) continue;
        if (side.wet->size() != m_currentPredictedSize) continue;
        side.predictedWet->copyTo(*side.wet);
        side.predictedPrevWet->copyTo(*side.prevWet);
    }
}

void TavWetPaintDrawable::cleanSymmetryPredictive()
{
    TavProcessingDrawable::cleanSymmetryPredictive();
    Side& side = m_sides[1];
    for (auto* storage : {&side.predictedWet, &side.predictedPrevWet}) {
        if (*storage) (*storage)->cleanup();
        // Dropping the pointer matters as much as the cleanup: restorePredictiveForStroke() skips
        // a side that has no predicted texture.
        storage->reset();
    }
}

// ---- Stroke life ---------------------------------------------------------------------------------

void TavWetPaintDrawable::doBlit()
{
    TavProcessingDrawable::doBlit();
    // Only the per-stroke flags fall. The textures, the loads and the prepared flag survive, which
    // lets a brush without autoclean carry its paint into the next stroke.
    for (Side& side : m_sides) side.firstStrokePrepared = side.firstStrokeWetted = false;
}

void TavWetPaintDrawable::clearOtherData()
{
    for (Side& side : m_sides) side.firstStrokePrepared = side.firstStrokeWetted = false;
    TavProcessingDrawable::clearOtherData();
}

void TavWetPaintDrawable::cleanup()
{
    // The loop works on the members' addresses, so the reset clears the sides' own pointers. A
    // later dab then finds no wet texture, allocates new ones and loads afresh.
    for (Side& side : m_sides)
        for (auto* storage : {&side.wet, &side.prevWet, &side.layerBelow, &side.layer2Below, &side.predictedWet, &side.predictedPrevWet}) {
            if (*storage) (*storage)->cleanup();
            storage->reset();
        }
    if (m_wetContentCopy) m_wetContentCopy->cleanup();
    m_wetContentCopy.reset();
    TavProcessingDrawable::cleanup();
}
