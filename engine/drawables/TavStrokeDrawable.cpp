/*
 * Takes dabs from the brush tool, stores them until they are to be displayed, and draws them in
 * batches into the drawable's tiles. A batch rewires the finalize pass if needed, sets the
 * operations' parameters, restores tiles changed by predicted dabs, prepares and mirrors the dabs,
 * draws them and marks what must be refreshed. Main and second brush dabs are stored apart and
 * drawn one after the other. blit flushes the stores before asking for the commit, and doBlit
 * carries it out and makes the next dab start a new stroke.
 */
#include "engine/drawables/TavStrokeDrawable.h"

#include "engine/brushes/TavActiveBrushTool.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/dabs/TavCurve.h"
#include "engine/dabs/TavDrawFinalizeDoubleBrushOperation.h"
#include "engine/dabs/TavDrawFinalizeOperation.h"
#include "engine/drawables/TavDrawableDabModes.h"
#include "engine/gpu/TavCopyOperation.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavRenderIsolation.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavParallel.h"
#include "util/TavValueAdditions.h"

#include <QDebug>

#include <atomic>
#include <cmath>
#include <utility>

namespace {

using namespace TavDrawableDabModes;

// Shared by all stroke drawables of the process and atomic, so that one exchange decides who draws
// the warm-up dab.
std::atomic<bool> s_warmUpDabDrawn{false};
constexpr float kDitherStrength = 32768.0f;
// A dab whose drawCircleDiameter is above this is drawn as a circle, not from its tip raster.
constexpr float kNoCircle = -0.5f;

TavPoint mapPoint(const QTransform& t, TavPoint p)
{
    // For a mirror about x = 100 (m11 = -1, dx = 200) the point (30, 40) becomes (170, 40).
    return {t.m11() * p.x + t.m21() * p.y + t.dx(), t.m12() * p.x + t.m22() * p.y + t.dy()};
}

// An angle measured from "up" (sin θ, −cos θ), mirrored by the linear part of the transform.
float mapAngle(const QTransform& t, float angle)
{
    // Only the linear part is used, as a direction has no position. A left-right mirror turns an
    // angle of 0.3 into -0.3.
    const double vx = std::sin(angle);
    const double vy = -std::cos(angle);
    const double wx = t.m11() * vx + t.m21() * vy;
    const double wy = t.m12() * vx + t.m22() * vy;
    return static_cast<float>(std::atan2(wx, -wy));
}

TavRect boundingRectOfPoints(std::initializer_list<TavPoint> points)
{
    // The starting values are infinite so that the first point replaces them; an empty list would
    // leave an infinite rectangle, so callers pass at least one point.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const TavPoint p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

TavRect mapRect(const QTransform& t, const TavRect& r)
{
    // All four corners are mapped and bounded anew, because a mirror swaps left and right and a
    // rotation tilts the sides. Mirrored about x = 100, a span of 10 to 30 becomes 170 to 190,
    // still with a positive width.
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    return boundingRectOfPoints({mapPoint(t, {x0, y0}), mapPoint(t, {x1, y0}), mapPoint(t, {x1, y1}), mapPoint(t, {x0, y1})});
}
}  // namespace

void TavStrokeDrawable::updateSecondTipOfDrawOperation()
{
    using namespace TavDrawableDabModes;
    // The mode is written in both cases, since the operation keeps the value of the batch before.
    // If both flags are set, the per-stamp mode wins over the texture mode.
    if (!paintDualBrushEachStamp() && !paintDualBrushTexture()) {
        m_drawOperation->setAuxMode(kAuxModeNone);
        return;
    }
    m_drawOperation->setAuxFlow(m_auxStampFlow);
    m_drawOperation->setAuxBlending(m_auxStampBlending);
    m_drawOperation->setAuxJitterCount(m_auxJitterCount);
    m_drawOperation->setAuxMode(paintDualBrushEachStamp() ? kAuxModeStamp : kAuxModeTexture);
}

// ---- Life cycle ---------------------------------------------------------------------------------

void TavStrokeDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    TavDrawable3::initWithImageMergerFormat(image, merger, format);
    setMergerContentStoragesToBlit({});
    m_firstStroke = true;
    m_paintOpacity = 1.0f;
    m_paintHardEdges = false;
    m_storedStrokes.clear();
    m_storedSecondStrokes.clear();
}

TavStrokeDrawable::~TavStrokeDrawable()
{
    // In a destructor this call reaches this class's cleanup and no subclass override, so a
    // subclass must release its own resources itself.
    cleanup();
}

void TavStrokeDrawable::cleanup()
{
    // Guards only this class's resources; the base class's cleanup runs on every call. The
    // explicit call and the one from the destructor may therefore both happen.
    if (!m_strokeCleanedUp) {
        m_strokeCleanedUp = true;
        for (auto* storage : {&m_drawInputStorageCopy, &m_drawOutputStorage}) {
            if (*storage) (*storage)->cleanup();
            storage->reset();
        }
        if (m_finalizeNode) m_finalizeNode->cleanup();
        m_finalizeNode.reset();
        // A second reference to the finalize node cleaned up above, so it is only dropped.
        m_drawStrokeFinalizeNode.reset();
        if (m_predictedDabs) m_predictedDabs->cleanup();
    }
    TavDrawable3::cleanup();
}

bool TavStrokeDrawable::warmUpDabDrawn()
{
    return s_warmUpDabDrawn;
}

void TavStrokeDrawable::setWarmUpDabDrawn(bool drawn)
{
    s_warmUpDabDrawn = drawn;
}

void TavStrokeDrawable::prepare()
{
    TavDrawable3::prepare();
    const auto tool = TavActiveBrushTool::activeTool();
    const auto properties = tool ? tool->properties() : nullptr;
    const QString key = QStringLiteral("everPrepared2");
    // The warm-up is meant for tools that have the property and have not set it yet; a tool
    // without the key is left alone.
    if (!properties || !properties->hasPropertyForKey(key) || properties->boolForKey(key)) return;
    // The tool is marked before the process-wide check, so it counts as prepared even when another
    // tool has already drawn the warm-up dab.
    properties->setBoolForKey(true, key);
    if (s_warmUpDabDrawn.exchange(true)) return;
    // The flag must be set for the whole call: it gives the dab zero alpha, and blit copies it for
    // the commit.
    m_fakeDot = true;
    tool->drawFakeDot();
    m_fakeDot = false;
}

void TavStrokeDrawable::clear()
{
    // State saved for predicted dabs describes the content from before the clear, so it is dropped
    // with it.
    TavLoadContentMerger::clear();
    cleanPredictive();
}

void TavStrokeDrawable::clearOtherData()
{
    cleanPredictive();
    TavDrawable3::clearOtherData();
}

// ---- Predicted dabs -----------------------------------------------------------------------------

TavPredictedDabs& TavStrokeDrawable::predictedDabs()
{
    // Built at first use, from the tile size, format and creation colour the content has at that
    // moment; later calls return the same object without reading them again.
    if (!m_predictedDabs) {
        const auto buffer = contentNode() ? contentNode()->mipmapBuffer() : nullptr;
        const auto tiles = levelOneTiles();
        m_predictedDabs = std::make_unique<TavPredictedDabs>(tiles ? tiles->tileSize() : TavStorage2::kTileSize, buffer ? buffer->format() : 5,
                                                             buffer ? std::optional<TavColor>(buffer->colorForCreatedStorages()) : std::nullopt,
                                                             copyOperation());
    }
    return *m_predictedDabs;
}

void TavStrokeDrawable::cleanPredictive()
{
    // Does not go through predictedDabs(), which would create the object only to empty it.
    if (m_predictedDabs) m_predictedDabs->cleanPredictive();
    cleanSymmetryPredictive();
}

void TavStrokeDrawable::restorePredictedBeforeBatch(const Strokes& strokes, bool predicted, bool display)
{
    // Needs at least one dab, as it reads the first one. Restoring comes before startBatch, so
    // that a new prediction starts from the real dabs' state and not from that of the last
    // prediction.
    auto& prediction = predictedDabs();
    if (prediction.restoreBeforeBatch(predicted, m_strokeNumber)) restorePredictiveForStroke(*strokes.front());
    m_startsPrediction = prediction.startBatch(predicted, display, canSavePredictedForStroke(*strokes.front()), m_strokeNumber);
}

void TavStrokeDrawable::savePredictedStateAfterPreparation(const Strokes& prepared)
{
    // Runs after preparation because only then do the mirrored copies exist, whose state is saved
    // separately.
    if (!m_startsPrediction || prepared.empty()) return;
    savePredictiveForStroke(*prepared.front());
    // The last dab is the last mirrored copy when the batch has mirrored copies.
    if (prepared.back()->symmetrical() == prepared.front()->symmetrical()) cleanSymmetryPredictive();
    else savePredictiveForStroke(*prepared.back());
}

// ---- Parameters ---------------------------------------------------------------------------------

void TavStrokeDrawable::setPaintDualBrush(bool value)
{
    // The dual brush changes the class of the finalize operation and its inputs, so the node graph
    // has to be rebuilt; an unchanged value must not cause that.
    if (value == m_paintDualBrush) return;
    m_paintDualBrush = value;
    if (const auto owner = image()) owner->invalidateGraph();
}

void TavStrokeDrawable::setPaintOpacity(float value)
{
    // Opacity is applied at the merge to everything drawn so far, so a change in mid-stroke alters
    // pixels outside the next batch's rectangle. Both contents are marked, and
    // markDrawnContentDirty uses the flags up.
    if (value != m_paintOpacity && !m_firstStroke) {
        m_dirtyWholeDrawable = true;
        m_dirtyWholeAuxDrawable = true;
    }
    m_paintOpacity = value;
}

void TavStrokeDrawable::updateDrawOperationWithSecondBrush(bool)
{
    // There is no default draw operation: a subclass that draws dabs has to override this.
    throw TavUnimplemented("updateDrawOperationWithSecondBrush: in " + className());
}

void TavStrokeDrawable::updateFromToolPropertiesWithSecondBrush(bool)
{
    updateLockAlpha();
    const auto merge = mergeNode()->operation();
    if (!merge) return;
    // The stroke's opacity goes in here, once for the whole stroke, while each dab's flow goes to
    // the draw operation.
    merge->setParameterForName(m_paintOpacity, QStringLiteral("inputAlpha"));
    merge->setParameterForName(m_dissolveSeed, QStringLiteral("dissolveSeed"));
    merge->setParameterForName(clearBehind(), QStringLiteral("clearBehind"));
    merge->setParameterForName(m_paintHardEdges, QStringLiteral("hardEdges"));
    // The dither goes to the last pass before the merge: the finalize pass when there is one.
    const float dither = ditheringAllowed() ? kDitherStrength : 0.0f;
    if (hasFinalizeNode()) {
        const auto finalize = finalizeNode()->operation();
        // Finalize runs at full alpha, or the opacity would count twice: 0.5 in both passes would
        // leave 0.25.
        finalize->setParameterForName(1.0, QStringLiteral("inputAlpha"));
        finalize->setDitherStrength(dither);
        // Set to zero explicitly, as the merge operation may still hold the strength from a time
        // without a finalize pass.
        merge->setDitherStrength(0);
    } else {
        merge->setDitherStrength(dither);
    }
}

void TavStrokeDrawable::updateFromStrokePropertiesFinalizeNodeSecondBrush(const TavPaintStroke& stroke,
                                                                          const std::shared_ptr<TavNode3>& finalizeNode, bool)
{
    const TavPixelDouble pixel = stroke.pixelDouble();
    // During a batch the answer fixed at its start is used, so that paintBlack() is not asked
    // again for every dab and all dabs agree.
    const bool black = m_drawStrokePaintsBlack ? *m_drawStrokePaintsBlack : paintBlack();
    const TavColor color = black ? TavColor::black() : TavColor(pixel.r, pixel.g, pixel.b, pixel.a);
    // Finalize and draw operation get the same colour, since either may be the one that applies
    // it.
    if (finalizeNode && finalizeNode->operation()) finalizeNode->operation()->setInputColorPixel(color);
    const auto& draw = m_drawOperation;
    draw->setInputColorPixel(color);
    draw->setInputStorage2(stroke.outputStorage());
    // The warm-up dab runs every step of a real dab but leaves the pixels as they are.
    draw->setInputAlpha(m_fakeDot ? 0.0f : stroke.flow());
    draw->setMaxAlpha(stroke.maxFlow());
    draw->setPatternOpacity(stroke.patternEachStrokeOpacity());
    draw->setGradation(stroke.gradation());
    draw->setGradationAngle(stroke.gradationAngle());
    draw->setGradationCenter(stroke.gradationCenter());
    draw->setGradationLength(stroke.gradationLength());
    draw->setBrightness(stroke.brightness());
    draw->setContrast(stroke.contrast());
    draw->setPatternOverrideStampBriCon(m_patternOverrideStampBriCon);
    draw->setHardEdges(m_paintHardEdges);
    // Only a hard-edged image tip reads it, and a stamp's scale is a property look-up by name.
    const bool hardImageTip = m_paintHardEdges && stroke.drawCircleDiameter() <= kNoCircle;
    draw->setStampScaledDown(hardImageTip && stroke.inputStamp() && stroke.inputStamp()->currentScale() < 1.0f);
    draw->setEmboss(m_emboss);
    draw->setPatternEmboss(m_patternEmboss);
    draw->setGlazing(m_glazing);
    if (m_paintDualBrushEachStamp || m_paintDualBrushTexture) transferSecondTip(stroke);
    else draw->setAuxStorage3(nullptr);
    // Above -0.5 the dab is a circle computed from its parameters. Otherwise the tip raster is
    // drawn.
    if (stroke.drawCircleDiameter() > kNoCircle) {
        draw->setDrawCircleDiameter(stroke.drawCircleDiameter());
        draw->setDrawCircleCenter(stroke.drawCircleCenter());
        draw->setDrawCircleHardness(stroke.drawCircleHardness());
        draw->setDrawCircleEdgeSoftness(stroke.drawCircleEdgeSoftness());
        draw->setDrawCircleAngle(stroke.drawCircleAngle());
        draw->setDrawCircleSqueeze(stroke.drawCircleSqueeze());
        draw->setDrawCircleTiltScale(stroke.drawCircleTiltScale());
        draw->setDrawCircleTiltAngle(stroke.drawCircleTiltAngle());
    } else {
        // A raster tip takes its angle from rectAngle. The diameter of -1 lies below the limit and
        // overwrites that of an earlier circle dab, which would otherwise remain in the operation.
        draw->setDrawCircleAngle(stroke.rectAngle());
        draw->setDrawCircleDiameter(-1.0f);
    }
    draw->setDrawCircleRandomSeed(stroke.drawCircleRandomSeed());
    if (const auto& tip = stroke.outputStorage()) draw->setStampSize(tip->size());
}

void TavStrokeDrawable::transferSecondTip(const TavPaintStroke& stroke)
{
    // Fills the draw operation with all that the second tip needs for this dab. It is called only
    // when the tip is combined per stamp or as a texture; in other cases the caller detaches the
    // storage.
    const auto& draw = m_drawOperation;
    draw->setRotatingAngle(stroke.rotatingAngle());
    draw->setMovementVector(stroke.movementVector());
    draw->setStampLocation(stroke.drawCircleCenter());
    draw->setAuxStampAngle(stroke.rotatingStamp() ? stroke.rotatingStamp()->angle() : 0.0f);
    const auto& secondTip = stroke.rotatingStorage();
    const auto& tip = stroke.outputStorage();
    draw->setAuxSize(secondTip ? secondTip->size() : TavSize());
    draw->setAuxStorage3(secondTip);
    draw->setAuxFiltering3(kLinearFiltering);
    // The ratio divides by the second tip's size, so both sides must be above zero. A tip of 100
    // by 50 over a second tip of 50 by 50 gives (2, 1).
    if (secondTip && tip && secondTip->size().width > 0 && secondTip->size().height > 0) {
        draw->setAuxTextureRatio(TavPoint(tip->size().width / secondTip->size().width, tip->size().height / secondTip->size().height));
    }
    draw->setAuxOffset(stroke.auxOffset());
    draw->setAuxScale(stroke.auxScale());
    // Each copy becomes a pair of scatter and angle, in that order. The list is set even when it
    // is empty, so that copies of the dab before do not stay.
    QVariantList copies;
    for (const TavAuxTipCopy& copy : stroke.auxMoreData()) copies.append(QVariant(QVariantList{tavbezier::valueWithCGPoint(copy.scatter), copy.angle}));
    draw->setAuxArray(copies);
    draw->setAuxMode(m_paintDualBrushEachStamp ? kAuxModeStamp : kAuxModeTexture);
}

// ---- Scratch storages ---------------------------------------------------------------------------

std::shared_ptr<TavStorage2> TavStrokeDrawable::makeScratchStorage(const QString& name) const
{
    // The size comes from m_drawInputStorageCopySize, which must be set before the first request.
    // The format follows the drawable's tiles.
    const auto tiles = levelOneTiles();
    auto storage = TavStorage2::createWithSizeColorFormat(m_drawInputStorageCopySize, TavColor::clear(), tiles ? tiles->format() : 5);
    storage->setLevel(1);
    storage->setTextureCoords(TavRect(0, 0, 1, 1));
    storage->setName(name);
    return storage;
}

const std::shared_ptr<TavStorage2>& TavStrokeDrawable::drawInputStorageCopy()
{
    // Kept from batch to batch and replaced only when the wanted size changes. The old storage is
    // cleaned up then, so a reference to it must not be held across a size change.
    if (!m_drawInputStorageCopy || m_drawInputStorageCopy->size() != m_drawInputStorageCopySize) {
        if (m_drawInputStorageCopy) m_drawInputStorageCopy->cleanup();
        m_drawInputStorageCopy = makeScratchStorage(QStringLiteral("Draw Input Copy"));
    }
    return m_drawInputStorageCopy;
}

std::shared_ptr<TavStorage2> TavStrokeDrawable::drawOutputStorage()
{
    // Follows the same rule as the input copy but checks its own size, so each of the two is
    // replaced when it is next asked for.
    if (!m_drawOutputStorage || m_drawOutputStorage->size() != m_drawInputStorageCopySize) {
        if (m_drawOutputStorage) m_drawOutputStorage->cleanup();
        m_drawOutputStorage = makeScratchStorage(QStringLiteral("Draw Output"));
    }
    return m_drawOutputStorage;
}

const std::shared_ptr<TavOperation2>& TavStrokeDrawable::copyOperation()
{
    // One operation serves all users, the predicted dabs included, so its alpha of 1 must not be
    // changed for a single copy.
    if (!m_copyOperation) {
        m_copyOperation = TavOperation2::createOperation<TavCopyOperation>();
        m_copyOperation->setName(QStringLiteral("Copy Operation"));
        m_copyOperation->setInputAlpha(1.0f);
    }
    return m_copyOperation;
}

const std::shared_ptr<TavCurve>& TavStrokeDrawable::wetCurve()
{
    // The curve is rebuilt only when the strength changes. Comparing floats exactly is right here,
    // as the stored value is a plain copy of m_paintWet.
    if (m_wetCurve && m_wetCurveStrength == m_paintWet) return m_wetCurve;
    m_wetCurve = TavCurve::create();
    const double f = static_cast<double>(1.5f * m_paintWet);
    // For paintWet 0.5, f is 0.75 and the end point drops to 0.7375 * 0.94225, about 0.695; for
    // paintWet 0 it stays at 1.
    m_wetCurve->setPointAtIndex(TavPoint(1, (1 - 0.35 * f) * (1 - 0.077 * f)), 1);
    // Inner points go in only strictly between existing x values: none for paintWet 0.
    m_wetCurve->addPoint(TavPoint(1 - 0.63 * f, 1 - 0.38 * f));
    // At f = 0.75 the three inner points lie at x = 0.5275, 0.625 and 0.8125, so they go in from
    // left to right.
    m_wetCurve->addPoint(TavPoint(1 - 0.5 * f, 1 - 0.25 * f));
    m_wetCurve->addPoint(TavPoint(1 - 0.25 * f, 1 - 0.35 * f));
    m_wetCurveStrength = m_paintWet;
    return m_wetCurve;
}

// ---- Finalize pass ------------------------------------------------------------------------------

TavMerger::OperationFactory TavStrokeDrawable::finalizeNodeOperation()
{
    // The returned function also serves as the operation's identity: finalizeNode() compares it
    // with the current operation's factory.
    if (m_paintDualBrush) return &TavOperation2::createAsBase<TavDrawFinalizeDoubleBrushOperation>;
    return &TavOperation2::createAsBase<TavDrawFinalizeOperation>;
}

std::shared_ptr<TavNode3> TavStrokeDrawable::finalizeNode()
{
    // Callers check hasFinalizeNode() first; asking without a finalize pass is a programming error
    // and throws.
    if (!hasFinalizeNode()) throw TavException("This merger does not have finalizeNode: ", description().toStdString());
    const OperationFactory factory = finalizeNodeOperation();
    if (!m_finalizeNode) {
        m_finalizeNode = TavNode3::createNode();
        m_finalizeNode->setName(QStringLiteral("Drawable Finalize"));
    }
    const auto current = m_finalizeNode->operation();
    // The getter also keeps the operation current: when the dual brush is switched, it puts in one
    // of the other class. That one has none of the parameters set before, so they are invalidated.
    if (!current || current->factory() != factory) {
        m_finalizeNode->setOperation(factory());
        invalidateParameters();
    }
    return m_finalizeNode;
}

std::shared_ptr<TavNode3> TavStrokeDrawable::processedMipmapNode()
{
    // In mode 1 the auxiliary finalize drawable already holds the finished coverage, so its mipmap
    // node is taken in place of this drawable's own.
    if (hasFinalizeNode() && useDoubleInputFinalizeNode() == 1 && auxFinalizeDrawable()) return auxFinalizeDrawable()->firstMipmapNode();
    return TavDrawable3::processedMipmapNode();
}

std::shared_ptr<TavNode3> TavStrokeDrawable::mergeInputNode2()
{
    // In the other modes the merge reads the finalize node; mode 1 leaves the choice to the base
    // class.
    if (hasFinalizeNode() && useDoubleInputFinalizeNode() != 1) return finalizeNode();
    return TavDrawable3::mergeInputNode2();
}

void TavStrokeDrawable::connectNodes()
{
    if (nodesConnected()) return;
    if (hasFinalizeNode()) {
        const auto node = finalizeNode();
        switch (useDoubleInputFinalizeNode()) {
        // The base version is named explicitly: the override in this class answers the finalize
        // node, which would be connected to itself.
        case 0: TavDrawable3::mergeInputNode2()->connectToParentNode(node); break;
        case 1:
            // The auxiliary finalize drawable runs the pass over both coverages at full size; the
            // finalize node itself stays unconnected.
            if (const auto finalizeTarget = auxFinalizeDrawable()) {
                const auto targetNode = finalizeTarget->contentNode();
                contentNode()->connectToParentNode(targetNode);
                if (auxDrawable()) auxDrawable()->contentNode()->connectToParentNode(targetNode);
                // Target and finalize node share one operation, so parameters set through
                // finalizeNode() reach the pass that really runs.
                targetNode->setOperation(node->operation());
            }
            break;
        default:
            if (auxDrawable()) auxDrawable()->firstMipmapNode()->connectToParentNode(node);
            TavDrawable3::mergeInputNode2()->connectToParentNode(node);
            break;
        }
    }
    TavDrawable3::connectNodes();
}

void TavStrokeDrawable::disconnectNodes()
{
    // The member is used and not finalizeNode(), which could create a node or throw.
    if (m_finalizeNode) m_finalizeNode->disconnect();
    TavDrawable3::disconnectNodes();
}

void TavStrokeDrawable::updateFinalizeNodeWiring()
{
    const auto owner = image();
    if (!owner) return;
    // Compares what the settings want with what exists, and asks for a new graph in three cases:
    // the node is no longer needed, it exists without a parent, or it is needed and missing.
    const bool needed = hasFinalizeNode();
    if (m_finalizeNode && !needed) {
        m_finalizeNode->cleanup();
        m_finalizeNode.reset();
        // The node is released first, so that the graph is rebuilt without it.
        owner->updateGraph();
    } else if (m_finalizeNode && useDoubleInputFinalizeNode() != 1 && !m_finalizeNode->hasParent()) {
        owner->updateGraph();
    } else if (!m_finalizeNode && needed) {
        owner->updateGraph();
    }
}

// ---- Receiving dabs -----------------------------------------------------------------------------

void TavStrokeDrawable::drawStrokeArraySecondBrushDisplayPredicted(Strokes strokes, bool secondBrush, bool display, bool predicted)
{
    // A batch must be all real or all predicted. When the kind changes, the stored dabs are drawn
    // first, under the kind they were stored with; the new ones are added only after that.
    if (predicted != m_prevPredicted || m_firstStroke) drawStoredStrokeArrayWithDisplayPredicted(display, m_prevPredicted);
    auto& store = secondBrush ? m_storedSecondStrokes : m_storedStrokes;
    if (store.empty()) store = std::move(strokes);
    else store.insert(store.end(), std::make_move_iterator(strokes.begin()), std::make_move_iterator(strokes.end()));
    // Without display the dabs only wait in the store, to be drawn by a later displayed call, a
    // change of kind or blit.
    if (display) drawStoredStrokeArrayWithDisplayPredicted(true, predicted);
    m_prevPredicted = predicted;
}

void TavStrokeDrawable::drawStoredStrokeArrayWithDisplayPredicted(bool display, bool predicted)
{
    // The stores are emptied before anything is drawn, so a call that arrives during drawing
    // cannot draw the same dabs again.
    Strokes main = std::move(m_storedStrokes);
    Strokes second = std::move(m_storedSecondStrokes);
    m_storedStrokes.clear();
    m_storedSecondStrokes.clear();
    const bool secondDrawn = !second.empty();
    // Display is passed to the last batch only, so that the notification is posted once, after
    // both brushes are drawn. The main batch is handed on even when empty, as that may release a
    // notification still owed.
    drawStrokeArray2SecondBrushDisplayPredicted(std::move(main), false, display && !secondDrawn, predicted);
    if (secondDrawn) drawStrokeArray2SecondBrushDisplayPredicted(std::move(second), true, display, predicted);
}

void TavStrokeDrawable::blit()
{
    // Dabs still waiting must be drawn first, or the commit would miss them.
    drawStoredStrokeArrayWithDisplayPredicted(false, m_prevPredicted);
    // Remembered separately because prepare() resets m_fakeDot when the tool's call returns, and
    // the commit may come later.
    m_warmUpCommitPending = m_fakeDot;
    TavDrawable3::blit();
}

void TavStrokeDrawable::doBlit()
{
    // Read and reset in one step, so that the next commit counts as an ordinary one.
    const bool warmUp = std::exchange(m_warmUpCommitPending, false);
    {
        // The invisible warm-up dab is no stroke of the user's: it is neither counted nor undone.
        const auto owner = image();
        const render_isolation::UndoRegistrationOff noUndoStep(warmUp && owner ? owner->undoManager() : nullptr);
        commitCountingStroke(!warmUp);
    }
    // Whatever is drawn now went into the layer, predicted dabs included.
    if (m_predictedDabs) m_predictedDabs->forgetBackupsAfterCommit();
    // The next batch then takes a new dissolve seed and numbers its dabs from 0.
    m_firstStroke = true;
#ifndef NDEBUG
    qDebug() << "Available memory after commit:" << TavStorageManager::sharedInstance().totalMemory() - TavStorageManager::sharedInstance().usedRAMMemory();
#endif
}

void TavStrokeDrawable::setBlitReason(const QString& reason)
{
    // Like the two methods below, it passes the call on to the merger and does nothing when there
    // is none.
    if (const auto layer = merger()) layer->setBlitReason(reason);
}

void TavStrokeDrawable::clearDrawableAndRefresh()
{
    if (const auto layer = merger()) layer->clearDrawableAndRefresh();
}

void TavStrokeDrawable::prepareDrawableForAutoshapeUpdate()
{
    if (const auto layer = merger()) layer->prepareDrawableForAutoshapeUpdate();
}

// ---- One batch ----------------------------------------------------------------------------------

float TavStrokeDrawable::nextRandomSeed()
{
    // Gives values from 0 up to 0.999999 in steps of a millionth. They are never negative, which
    // leaves -1 free to mean that a dab has no noise.
    return static_cast<float>(m_random() % 1000000u) / 1000000.0f;
}

void TavStrokeDrawable::drawStrokeArray2SecondBrushDisplayPredicted(Strokes strokes, bool secondBrush, bool display, bool predicted)
{
    if (strokes.empty()) {
        // An empty batch draws nothing but can still be the one that displays: it posts the
        // notification owed by earlier batches drawn without display.
        if (m_displayStroke && display) {
            m_displayStroke = false;
            postStrokeDidDraw(false);
        }
        return;
    }
    // Comes before the parameters are set, so that they go to the finalize node this batch uses.
    updateFinalizeNodeWiring();
    if (const auto layer = merger()) layer->updateSizeIfNecessary();
    m_dirtyRect = TavRect::null();
    m_secondBrushDirtyRect = TavRect::null();
    // Held for the whole stroke, so that the dissolve pattern does not jump from batch to batch.
    if (m_firstStroke) m_dissolveSeed = nextRandomSeed();
    // The order matters: the first call picks the draw operation, the second writes the parameters
    // into it.
    updateDrawOperationWithSecondBrush(secondBrush);
    updateFromToolPropertiesWithSecondBrush(secondBrush);

    const auto target = secondBrush && auxDrawable() ? auxDrawable()->levelOneTiles() : levelOneTiles();
    if (!target) return;
    // Fetched once for the batch, which spares each dab the checks in finalizeNode().
    m_drawStrokeFinalizeNode = hasFinalizeNode() ? finalizeNode() : nullptr;
    m_drawInputStorageCopySize = TavSize(512, 512);
    restorePredictedBeforeBatch(strokes, predicted, display);
    // Preparation comes after old predictions are restored and before the new state is saved. The
    // dabs are moved out here, so only the prepared list may be used from now on.
    const Strokes prepared = prepareStrokesSecondBrush(std::move(strokes), secondBrush);
    savePredictedStateAfterPreparation(prepared);
    // After preparation, which may have grown the buffer.
    prepareCachedRectsForBuffer(*target, prepared);
    // Decided on the prepared dabs: only preparation gives a dab (and its mirrored copy) the
    // bounds that tell which tiles it reads.
    const bool sorted = useSortedDrawingWithStrokeOnBuffer(prepared, *target);
    // Fixed until all dabs are drawn; the reset further down makes calls outside a batch ask
    // paintBlack() again.
    m_drawStrokePaintsBlack = paintBlack();
    if (sorted) {
        size_t start = 0;
        size_t count = 0;
        // Cuts the batch into ranges that each begin with a dab processing wetness. With six dabs,
        // of which 0 and 3 process it, dabs 0 to 2 are drawn when i reaches 3, and dabs 3 to 5
        // after the loop.
        for (size_t i = 0; i < prepared.size(); ++i) {
            // A dab that processes wetness sees every earlier dab completed in every tile.
            if (prepared[i]->processWetness() && count > 0) {
                drawSortedStrokesInRangeOnBufferSecondBrush(prepared, start, count, secondBrush);
                start += count;
                count = 0;
            }
            ++count;
        }
        if (count > 0) drawSortedStrokesInRangeOnBufferSecondBrush(prepared, start, count, secondBrush);
    } else {
        drawStrokesOnBufferSecondBrush(prepared, *target, secondBrush);
    }
    m_drawStrokePaintsBlack.reset();
    freeCachedRects();

    // Each brush gathers its drawn area in its own rectangle; both were reset at the start of the
    // batch.
    const TavRect drawn = secondBrush ? m_secondBrushDirtyRect : m_dirtyRect;
    collectLayerTilesInRect(drawn);
    // With no layer tile collected so far there is nothing to refresh or announce.
    if (mergerContentStoragesToBlit().isEmpty()) return;
    // The refresh covers where earlier predicted dabs were restored too.
    markDrawnContentDirty(secondBrush, predictedDabs().finishBatch(predicted, drawn));
    const auto owner = image();
    // Drawing for a preview image does not announce strokes.
    if (owner && owner->preview()) return;
    if (display) {
        m_displayStroke = false;
        postStrokeDidDraw(false);
    } else {
        // Marks the notification as owed; the next displayed batch posts it, even if it is empty.
        m_displayStroke = true;
    }
}

void TavStrokeDrawable::collectLayerTilesInRect(const TavRect& rect)
{
    const auto layer = merger();
    const auto tiles = layer ? layer->levelOneTiles() : nullptr;
    // A null rectangle means that the batch drew nothing, so the list stays as it is.
    if (!tiles || rect.isNull()) return;
    auto collected = mergerContentStoragesToBlit();
    for (const auto& tile : tiles->storagesInRect(rect)) {
        // The list grows over several batches, and strokes cross the same tiles again and again,
        // so each tile is added only once.
        if (!collected.contains(tile)) collected.append(tile);
    }
    setMergerContentStoragesToBlit(collected);
}

void TavStrokeDrawable::markDrawnContentDirty(bool secondBrush, const TavRect& rect)
{
    TavContentMerger* drawn = secondBrush && auxDrawable() ? static_cast<TavContentMerger*>(auxDrawable().get()) : this;
    bool& whole = secondBrush ? m_dirtyWholeAuxDrawable : m_dirtyWholeDrawable;
    // After an opacity change the whole content is marked in place of the batch's rectangle. One
    // refresh uses up both flags.
    if (whole || (secondBrush ? m_dirtyWholeDrawable : m_dirtyWholeAuxDrawable)) {
        m_dirtyWholeDrawable = false;
        m_dirtyWholeAuxDrawable = false;
        drawn->contentNode()->dirtyRect(TavRect::infinite());
        return;
    }
    drawn->contentNode()->dirtyRect(rect);
}

void TavStrokeDrawable::postStrokeDidDraw(bool blit)
{
    // Without an active notification centre nobody is told and drawing goes on as usual.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter())
        center->postNotification(TavNotification(QStringLiteral("TavStrokeDidDraw"), QVariantMap{{QStringLiteral("blit"), blit}}));
}

// ---- Preparation --------------------------------------------------------------------------------

TavStrokeDrawable::Strokes TavStrokeDrawable::prepareStrokesSecondBrush(Strokes strokes, bool secondBrush)
{
    // Dab numbers restart with a stroke and otherwise run on from batch to batch.
    if (m_firstStroke) m_strokeNumber = 0;
    const int count = static_cast<int>(strokes.size());
    // Drawn here, in dab order, so that a dab's seed depends only on its index.
    m_batchNoiseSeeds.assign(strokes.size(), -1.0f);
    // Second brush dabs and strokes without noise keep the seed -1.
    if (!secondBrush && m_noise) {
        for (float& seed : m_batchNoiseSeeds) seed = nextRandomSeed();
    }
    if (!strokes.empty()) {
        strokes.front()->setHighQualityResize(highQualityResizeAllowed());
        // Done on the calling thread, before any share is handed out.
        strokes.front()->prepareStorages();
        // At least one share is needed, or no dab would be prepared.
        const int cores = std::max(1, TavStorageManager::sharedInstance().cpuCores());
        if (strokes.size() > TavPaintStroke::kSerialPreparationLimit) {
            TavParallel::apply(static_cast<size_t>(cores),
                               [&](size_t core) { processStrokesSecondBrushCoreCores(strokes, secondBrush, static_cast<int>(core), cores); });
        } else {
            // Handing out shares costs more than small batches save; the shares are the same.
            for (int core = 0; core < cores; ++core) processStrokesSecondBrushCoreCores(strokes, secondBrush, core, cores);
        }
    }
    // Raised only after the shares have run, since they number their dabs from the old value.
    // Second brush dabs do not count, so they leave the rhythm of the wetness alone.
    if (!secondBrush) m_strokeNumber += count;
    // Mirroring comes last, so the copies are made from prepared dabs and take no numbers of their
    // own.
    return strokesAfterApplyingSymmetryFromStrokes(std::move(strokes));
}

void TavStrokeDrawable::processStrokesSecondBrushCoreCores(const Strokes& strokes, bool secondBrush, int core, int cores) const
{
    const int count = static_cast<int>(strokes.size());
    // Shares are interleaved: with 10 dabs and 4 cores, core 1 takes dabs 1, 5 and 9. No dab is in
    // two shares, so tasks write to different dabs and only read the drawable's members.
    for (int i = core; i < count; i += cores) {
        TavPaintStroke& stroke = *strokes[static_cast<size_t>(i)];
        if (secondBrush) {
            stroke.setProcessWetness(false);
            stroke.setDrawCircleRandomSeed(-1.0f);
        } else {
            const int n = m_strokeNumber + i;
            // A forced dab goes before both other rules and has its full wetness position at once.
            if (stroke.forceProcessWetness()) {
                stroke.setProcessWetness(true);
                stroke.setWetnessPos(1.0f);
            } else if (velocityBasedWetness()) {
                // Here the batch is the unit: only its first dab processes wetness, and the
                // position climbs to 1 at the last. Four dabs get 0.25, 0.5, 0.75 and 1.
                stroke.setProcessWetness(i == 0);
                stroke.setWetnessPos(static_cast<float>(i + 1) / static_cast<float>(count));
            } else if (m_mixRate < 1) {
                // A rate below 1 turns the processing off and also keeps a zero out of the
                // remainder below.
                stroke.setProcessWetness(false);
            } else {
                // Uses the dab's number in the stroke, so the rhythm goes on across batches. At
                // rate 3, dab 6 processes wetness with position 1/3, and dab 7 has phase 1, does
                // not process and gets 2/3.
                const int phase = n % m_mixRate;
                stroke.setProcessWetness(phase == 0);
                stroke.setWetnessPos(static_cast<float>(phase + 1) / static_cast<float>(m_mixRate));
            }
            stroke.setStrokeNumber(n);
            stroke.setDrawCircleRandomSeed(static_cast<size_t>(i) < m_batchNoiseSeeds.size() ? m_batchNoiseSeeds[static_cast<size_t>(i)] : -1.0f);
        }
        stroke.setHighQualityResize(highQualityResizeAllowed());
        stroke.setHardEdges(m_paintHardEdges);
        // Comes last, when the dab has all the settings made above.
        stroke.prepareOutput();
    }
}

// ---- Symmetry -----------------------------------------------------------------------------------

TavStrokeDrawable::Strokes TavStrokeDrawable::strokesAfterApplyingSymmetryFromStrokes(Strokes strokes) const
{
    const auto owner = image();
    const bool enabled = owner && owner->properties() && owner->properties()->boolForKey(QStringLiteral("symmEnabled"));
    // Both are needed, the drawable's own permission and the image's property; an image without
    // properties counts as not enabled.
    if (!m_symmetryAllowed || !enabled) return strokes;
    // The count is taken before copies are added, so that copies are not mirrored again. Dabs 0,
    // 1, 2 become 0, 1, 2 and then their mirrored copies in the same order;
    // savePredictedStateAfterPreparation relies on the originals coming first.
    const size_t count = strokes.size();
    strokes.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const Strokes mirrored = symmetryStrokesFromStroke(*strokes[i]);
        strokes.insert(strokes.end(), mirrored.begin(), mirrored.end());
    }
    return strokes;
}

TavStrokeDrawable::Strokes TavStrokeDrawable::symmetryStrokesFromStroke(const TavPaintStroke& stroke) const
{
    const QTransform t = symmetryTransform();
    // Works on a copy, as the original is drawn too and must keep its geometry.
    auto mirrored = stroke.copy();
    mirrored->setDrawCircleCenter(mapPoint(t, stroke.drawCircleCenter()));
    mirrored->setGradationCenter(mapPoint(t, stroke.gradationCenter()));
    mirrored->setMovementVector(mapPoint(t, stroke.movementVector()));
    // Angles go through mapAngle, since a mirror reverses their sense of rotation.
    mirrored->setDrawCircleAngle(mapAngle(t, stroke.drawCircleAngle()));
    mirrored->setDrawCircleTiltAngle(mapAngle(t, stroke.drawCircleTiltAngle()));
    mirrored->setGradationAngle(mapAngle(t, stroke.gradationAngle()));
    mirrored->setRectAngle(mapAngle(t, stroke.rectAngle()));
    const TavRect rect = mapRect(t, stroke.rect());
    mirrored->setRect(rect);
    // The bound tells which tiles a dab touches, so it has to move with the rectangle, or the copy
    // would be drawn against the original's tiles.
    mirrored->setBound(rect);
    // Lets savePredictedStateAfterPreparation tell a mirrored copy from an original.
    mirrored->setSymmetrical(true);
    if (stroke.aRectPointsUsed()) {
        const TavQuad& q = stroke.aRectPoints();
        const TavQuad m{mapPoint(t, q.p0), mapPoint(t, q.p1), mapPoint(t, q.p2), mapPoint(t, q.p3)};
        mirrored->setARectPoints(m);
        // A dab given by four points can be a slanted shape, so its bound is taken from the mapped
        // points and replaces the one set from the rectangle.
        mirrored->setBound(boundingRectOfPoints({m.p0, m.p1, m.p2, m.p3}));
    }
    return {mirrored};
}
