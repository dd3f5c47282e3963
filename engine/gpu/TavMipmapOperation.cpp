/*
 * Builds one output tile per call by running small helper passes into it. processingMode() tells
 * whether input 1 can be handed on untouched; otherwise process() picks retiling or reduction by
 * the output's level. Both paths first try the all-clear shortcut, then draw the present inputs
 * one after another into the same output through runPass(). The helper operations are created on
 * first use and kept, so parameters that vary from tile to tile are set again before each pass.
 */
#include "engine/gpu/TavMipmapOperation.h"

#include "engine/gpu/TavFillOperation.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavScaleHalfOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"

#include <QVariant>

namespace {
const bool tavMipmapOperationRegistered =
    TavOperationRegistry::registerOperation<TavMipmapOperation>(QStringLiteral("TavMipmapOperation"));

// Child tiles of this size in an unmoved buffer coincide with the output tiles, which is what
// allows them to be passed through.
constexpr int kStandardTileSize = 512;

bool isPlainClear(const TavStorage2& storage)
{
    // A storage without a known plain colour does not count as clear, even if its pixels happen to
    // be transparent.
    return storage.plainColor() && *storage.plainColor() == TavColor::clear();
}
}  // namespace

int TavMipmapOperation::processingMode() const
{
    // Above level 1 there is always a reduction to do, so the child's buffer matters only at level
    // 1.
    if (processinglevel() != 1) return kModeMipmapFromLevelBelow;
    const std::shared_ptr<TavNode3> owner = node();
    const std::shared_ptr<TavNode3> child = owner ? owner->firstChild() : nullptr;
    const std::shared_ptr<TavMipmapBuffer> buffer = child ? child->mipmapBuffer() : nullptr;
    if (!buffer) return kModePassInput1;
    // The mipmap mode is also the answer for retiling at level 1; process() tells the two apart by
    // the output's level.
    if (buffer->tileSize() != kStandardTileSize) return kModeMipmapFromLevelBelow;
    return buffer->offsetToDocumentTopLeftCornerInDocumentSpace() == TavPoint::zero() ? kModePassInput1
                                                                                       : kModeMipmapFromLevelBelow;
}

void TavMipmapOperation::process()
{
    if (!outputStorage())
        throw TavException("No output storage",
                           (name() + QStringLiteral(": a mipmap pass needs an output")).toStdString());
    if (outputStorage()->level() == 1) processRetile();
    else processMipmaps();
}

std::array<TavOperation2::StorageRef, 4> TavMipmapOperation::inputs() const
{
    return {inputStorage1(), inputStorage2(), inputStorage3(), inputStorage4()};
}

bool TavMipmapOperation::applyAllClearShortcut()
{
    for (const StorageRef& input : inputs())
        if (input && !isPlainClear(*input)) return false;
    outputStorage()->clear();
    outputStorage()->setDirty(false);
    return true;
}

void TavMipmapOperation::runPass(TavOperation2& pass, const StorageRef& input, const StorageRef& output,
                                 const TavRect& inputRect, const TavRect& outputRect)
{
    pass.setInputStorage1(input);
    pass.setOutputStorage(output);
    pass.setInputRect(inputRect);
    pass.setOutputRect(outputRect);
    pass.process();
    pass.setInputStorage1(nullptr);
    pass.setOutputStorage(nullptr);
}

// ------------------------------------------------------------------------------------------
// Retiling (level 1)

const std::shared_ptr<TavPassthroughOperation>& TavMipmapOperation::retileOperation()
{
    if (!m_retileOperation) {
        m_retileOperation = createOperation<TavPassthroughOperation>();
        m_retileOperation->setName(QStringLiteral("Retile Operation"));
        // Full opacity is set once here, as retiling never changes it.
        m_retileOperation->setParameterForName(1, QStringLiteral("inputAlpha"));
    }
    return m_retileOperation;
}

void TavMipmapOperation::processRetile()
{
    if (applyAllClearShortcut()) return;
    const std::array<StorageRef, 4> tiles = inputs();
    outputStorage()->loadToVRAMForWriting();
    for (const StorageRef& tile : tiles)
        if (!tile) {
            // An absent tile leaves part of the output undrawn, so the output is cleared before
            // anything is copied. One clear covers all the gaps, hence the break.
            outputStorage()->clear();
            break;
        }
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i]) retileTileCorner(tiles[i], int(i) + 1);
}

void TavMipmapOperation::retileTileCorner(const StorageRef& tile, int /*corner*/)
{
    const StorageRef output = outputStorage();
    const std::shared_ptr<TavNode3> owner = node();
    const std::shared_ptr<TavMipmapBuffer> buffer = owner ? owner->mipmapBuffer() : nullptr;
    const TavRect target =
        buffer ? buffer->untrimmedTileRectAtLocationInLevel(output->location(), output->level()) : TavRect::zero();

    // Loaded for reading too: several child tiles can land in one output, and each copy has to
    // keep what the earlier ones drew.
    output->loadToVRAMForReadingAndWriting();
    output->markNotPlain();
    tile->loadToVRAMForReadingAndWriting();

    const TavRect source = tile->untrimmedRectInDocumentSpace();
    // The tile's place relative to the output's origin. A child tile at x = 412 drawn into an
    // output tile at x = 512 gets x = -100, so its first 100 columns fall outside the output.
    const TavRect inputRect(source.origin.x - target.origin.x, source.origin.y - target.origin.y, source.size.width,
                            source.size.height);
    runPass(*retileOperation(), tile, output, inputRect, TavRect(0, 0, target.size.width, target.size.height));
}

// ------------------------------------------------------------------------------------------
// Mipmaps (levels 2 and up)

const std::shared_ptr<TavScaleHalfOperation>& TavMipmapOperation::mipmapNormalOperation()
{
    if (!m_mipmapNormalOperation) {
        m_mipmapNormalOperation = createOperation<TavScaleHalfOperation>();
        m_mipmapNormalOperation->setName(QStringLiteral("MipMap Norm Operation"));
    }
    return m_mipmapNormalOperation;
}

const std::shared_ptr<TavFillOperation>& TavMipmapOperation::mipmapFillOperation()
{
    if (!m_mipmapFillOperation) {
        m_mipmapFillOperation = createOperation<TavFillOperation>();
        m_mipmapFillOperation->setName(QStringLiteral("MipMap Fill Operation"));
    }
    return m_mipmapFillOperation;
}

void TavMipmapOperation::processMipmaps()
{
    const std::array<StorageRef, 4> tiles = inputs();
    // The flags say that a tile's change has not reached the level above yet. They are cleared
    // only after the redraw loop, because needsRedraw() reads them.
    const auto consumeMipmapDirty = [&tiles] {
        for (const StorageRef& tile : tiles)
            if (tile) tile->setMipmapDirty(false);
    };
    if (applyAllClearShortcut()) {
        // The cleared output already reflects these tiles, so their flags are used up here as
        // well; left set, they would cause a needless redraw later.
        consumeMipmapDirty();
        return;
    }

    // A tile that changed (or a scratch result, which is always fresh) is redrawn; the others
    // keep their quadrant, so the output's previous pixels must then survive.
    const auto needsRedraw = [](const TavStorage2& tile) { return tile.isAux() || tile.mipmapDirty(); };
    // One present tile that is unchanged or not fully visible is enough to make the passes keep
    // the output's old pixels.
    bool full = true;
    for (const StorageRef& tile : tiles)
        if (tile && (!needsRedraw(*tile) || !tile->isFullyVisible())) full = false;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] && needsRedraw(*tiles[i])) generateMipmapFromTileCornerFull(tiles[i], int(i) + 1, full);
    consumeMipmapDirty();
}

void TavMipmapOperation::generateMipmapFromTileCornerFull(const StorageRef& tile, int corner, bool full)
{
    const StorageRef output = outputStorage();
    if (full) output->loadToVRAMForWriting();
    else output->loadToVRAMForReadingAndWriting();
    output->markNotPlain();

    // A plain tile needs no reduction: its colour fills the quadrant as it is.
    const std::optional<TavColor> plain = tile->plainColor();
    TavOperation2* pass = nullptr;
    StorageRef passInput;
    // The fill needs only a colour, so passInput stays null and the tile's pixels are not loaded
    // into VRAM.
    if (plain) {
        pass = mipmapFillOperation().get();
        pass->setParameterForName(plain->a, QStringLiteral("inputAlpha"));
        pass->setParameterForName(QVariant::fromValue(*plain), QStringLiteral("inputColor"));
    } else {
        tile->loadToVRAMForReadingAndWriting();
        pass = mipmapNormalOperation().get();
        pass->setParameterForName(tile->width(), QStringLiteral("textureSize"));
        passInput = tile;
    }

    // Tiles are square, so the output's width is also its height.
    const double side = output->width();
    // Corners count row by row: in a 512-pixel output, corner 2 starts at (256, 0), corner 3 at
    // (0, 256) and corner 4 at (256, 256).
    const double x = corner == 2 || corner == 4 ? side / 2 : 0;
    const double y = corner == 3 || corner == 4 ? side / 2 : 0;
    const TavRect content = output->textureCoords();
    // The texture extent is scaled to pixels: an extent of 0.5 on a 512-pixel side gives 256.
    pass->setParameterForName(content.size.width * side, QStringLiteral("destWidth"));
    pass->setParameterForName(content.size.height * side, QStringLiteral("destHeight"));
    // The target is half the tile's own size, not half the output's: a 300-pixel-wide tile covers
    // 150 pixels. Dividing by 2.0 keeps the half pixel of an odd size.
    runPass(*pass, passInput, output, TavRect(x, y, tile->width() / 2.0, tile->height() / 2.0),
            TavRect(0, 0, output->width(), output->height()));
}
