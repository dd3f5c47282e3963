// A drawable's transparency lock, its mirror of the image symmetry and the commit that writes
// what the tool drew into the layer as one undo step.

#include "engine/layers/TavDrawable3.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavIdentifier.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"

#include <QDebug>

#include <cmath>
#include <set>

namespace {
constexpr int kFilteringNearest = 0x2600;

void clearTiles(TavTiledBuffer& tiles)
{
    for (const auto& tile : tiles.allStorages()) tile->clear();
}
}  // namespace

// The value is written even when false, so a lock lifted since the last call, or a layer that has
// gone, clears the parameter too. The eraser setting can lift the lock but never impose it.
void TavDrawable3::updateLockAlpha()
{
    const auto layer = merger();
    bool lock = layer && layer->isTransparencyLockedInSelfOrParent();
    if (eraseBlendMode() && TLSettings::boolForKey(QStringLiteral("TLSettingEraserIgnoresTransparencyLockKey"))) lock = false;
    if (const auto operation = mergeNode()->operation()) operation->setParameterForName(lock, QStringLiteral("lockAlpha"));
}

// The matrix is built from the line's unit direction (fx, fy), and its translation is twice the
// foot, because a reflection carries the origin that far. For points (50, 0) and (50, 100) the
// direction is (0, -1) and the foot (50, 0), giving m11 = -1, m22 = 1, dx = 100, so x = 30 lands
// on 70.
QTransform TavDrawable3::symmetryTransform() const
{
    const auto owner = image();
    if (!owner || !owner->properties()) return {};
    const auto& properties = *owner->properties();
    const double p1x = properties.floatForKey(QStringLiteral("symmP1X"));
    const double p1y = properties.floatForKey(QStringLiteral("symmP1Y"));
    const double p2x = properties.floatForKey(QStringLiteral("symmP2X"));
    const double p2y = properties.floatForKey(QStringLiteral("symmP2Y"));
    // Coinciding points define no line and would make u zero in the divisions below.
    if (p1x == p2x && p1y == p2y) return {};
    const double dx = p1x - p2x;
    const double dy = p1y - p2y;
    const double u = dx * dx + dy * dy;
    const double fx = dx / std::sqrt(u);
    const double fy = dy / std::sqrt(u);
    // The foot of the perpendicular from the origin onto the line.
    const double t = (-p1x * (p2x - p1x) - p1y * (p2y - p1y)) / u;
    const double footX = p1x + t * (p2x - p1x);
    const double footY = p1y + t * (p2y - p1y);
    return QTransform(fx * fx - fy * fy, 2 * fx * fy, 2 * fx * fy, fy * fy - fx * fx, 2 * footX, 2 * footY);
}

void TavDrawable3::blit()
{
    // Without an active document there is no centre to post to, and the request is dropped.
    if (const auto center = TavDocumentControllerInterface::currentActiveCenter())
        center->postNotification(TavNotification(QStringLiteral("TavStrokeDidDraw"), QVariantMap{{QStringLiteral("blit"), true}}));
}

void TavDrawable3::doBlit()
{
    commitCountingStroke(true);
}

void TavDrawable3::commitCountingStroke(bool countsStroke)
{
    const auto owner = image();
    // Counted before the checks below, so a commit that finds no layer or processor still raises
    // the number.
    if (owner && countsStroke) owner->setStrokesMade(owner->strokesMade() + 1);
    TavCanvasRequests::updateCanvasContentSynchronously();

    const auto layer = merger();
    const auto processor = TavProcessingManager::sharedInstance().graphProcessor();
    if (!layer || !processor) return;
    const auto layerTiles = layer->levelOneTiles();
    const auto ownTiles = levelOneTiles();
    const auto drawableTiles = ownTiles ? ownTiles : layerTiles;
    if (!layerTiles) return;

    QList<std::shared_ptr<TavStorage2>> toWrite = m_mergerContentStoragesToBlit;
    if (m_blitsAllLayerTiles) {
        for (const auto& tile : layerTiles->allStorages()) toWrite.append(tile);
    }
    auto retile = TavOperation2::createOperation<TavPassthroughOperation>();
    retile->setName(QStringLiteral("Retile Operation"));
    retile->setInputAlpha(1.0f);
    retile->setFiltering(kFilteringNearest);

    const TavPoint layerOffset = layer->offsetToDocumentTopLeftCornerInDocumentSpace();
    // At offset (0, 0) the rendered tiles go to the layer as they are. Any other offset, such as
    // (12, 0), puts layer tiles across the borders of rendered ones, so each is assembled in a
    // copy.
    const bool aligned = layerOffset.x == 0 && layerOffset.y == 0;
    const auto mergeResult = mergeNode();
    const auto readBuffer = firstMipmapNode() ? firstMipmapNode()->mipmapBuffer() : nullptr;

    TileSet result;
    std::vector<std::shared_ptr<TavStorage2>> scratch;
    // A set, because one drawable tile can lie under several layer tiles. Clearing waits until the
    // loop is over, as later renders of the merge node still read these pixels.
    std::set<std::shared_ptr<TavStorage2>> drawableTilesToClear;
    for (const auto& tile : toWrite) {
        const TavRect tileRect = tile->rectInDocumentSpace();
        const auto locations = readBuffer ? readBuffer->storageLocationsInRectLevel(tileRect, 1) : QList<TavPoint>{};
        std::shared_ptr<TavStorage2> copy;
        if (!aligned) {
            copy = TavStorage2::createWithStorage(*tile);
            scratch.push_back(copy);
            result.append(TavIdentifier::createWithIdentifierUndo(copy->identifier(), false));
        }
        for (const TavPoint location : locations) {
            const auto rendered = processor->getCleanStorageWithNodeAtLocationInLevel(mergeResult, location, 1);
            if (!rendered) continue;
            if (aligned) {
                scratch.push_back(rendered);
                result.append(TavIdentifier::createWithIdentifierUndo(rendered->identifier(), false));
                continue;
            }
            const TavRect target = copy->untrimmedRectInDocumentSpace();
            retile->setInputStorage1(rendered);
            retile->setOutputStorage(copy);
            // Moves the rendered tile into the copy's coordinates: with the copy's origin at (100,
            // 40), a rendered tile at (256, 0) is placed at (156, -40).
            retile->setInputRect(rendered->untrimmedRectInDocumentSpace().offsetBy(-target.origin.x, -target.origin.y));
            retile->setOutputRect(TavRect(0, 0, copy->size().width, copy->size().height));
            retile->process();
            // The one operation serves every pass, so it lets go of both storages before the
            // rendered one is returned to the processor.
            retile->setInputStorage1(nullptr);
            retile->setOutputStorage(nullptr);
            processor->auxUnlockOperationStorage(rendered);
        }
        if (drawableTiles) {
            for (const auto& own : drawableTiles->storagesInRect(tileRect)) drawableTilesToClear.insert(own);
        }
    }

    // Has to precede the loop below: the result names scratch storages by identifier, and that
    // loop unlocks or cleans them up.
    layer->blitStoragesRefresh(result, false);
    for (const auto& storage : scratch) {
        if (aligned) processor->auxUnlockOperationStorage(storage);
        else storage->cleanup();
    }

    if (cleanAfterBlit()) {
        // Only drawable tiles under the written layer tiles are emptied, whereas the auxiliary
        // drawables are cleared in full.
        for (const auto& tile : drawableTilesToClear) tile->clearByUpload();
        if (m_auxDrawable && cleanAuxAfterBlit()) {
            forEachAuxDrawable([](TavAuxDrawable& drawable) {
                if (const auto tiles = drawable.levelOneTiles()) clearTiles(*tiles);
            });
        }
    } else if (activeSelection() || layer->isTransparencyLockedInSelfOrParent()) {
        // The drawable keeps its pixels here, but a selection or a lock can make the committed
        // result differ from them, so the layer is asked to copy its content back.
        layer->copyContentToDrawableIfNecessary();
    }

    // m_blitsAllLayerTiles is left alone: once a list has been set, a further commit without a new
    // list writes no tiles.
    m_mergerContentStoragesToBlit.clear();
    TavCanvasRequests::updateLayerThumbnails();
    // The cast also gives null for an image that has gone, which skips the mipmap update.
    const auto* processing = dynamic_cast<const TavProcessingImage*>(owner.get());
    if (processing) mergeResult->fixGraphMipmapForLevelForce(processing->mipmapLevel(), true);
}
