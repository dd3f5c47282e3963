#pragma once
// The operation of a graph node that turns its only child's content into a mipmap pyramid.
//
// At level 1 it passes the child's full-size tiles through, or, when the child's buffer is
// offset against the document or uses another tile size, retiles them: the up to four child
// tiles overlapping an output tile (inputs 1-4) are copied into place. At every higher level it
// builds an output tile from the four tiles of the level below (inputs 1-4: top-left, top-right,
// bottom-left, bottom-right), each reduced to half size into its quadrant. The graph processor
// gathers the inputs and sets the output; the operation has no program of its own.

#include "engine/gpu/TavOperation2.h"

#include <array>

class TavFillOperation;
class TavPassthroughOperation;
class TavScaleHalfOperation;

class TavMipmapOperation : public TavOperation2 {
public:
    // 6 (mipmap) except at processing level 1, where an unmoved child buffer with 512-pixel
    // tiles (or no child buffer) passes input 1 through (2).
    int processingMode() const override;
    // Retiles when the output is a level-1 tile, else builds the mipmap tile.
    void process() override;

    // The copy pass of retiling, "Retile Operation", at full opacity.
    const std::shared_ptr<TavPassthroughOperation>& retileOperation();
    void processRetile();
    // Copies one child tile into its place within the output tile; the corner is not used.
    void retileTileCorner(const StorageRef& tile, int corner);
    // The reduction pass, "MipMap Norm Operation".
    const std::shared_ptr<TavScaleHalfOperation>& mipmapNormalOperation();
    // The pass that draws plain tiles, "MipMap Fill Operation".
    const std::shared_ptr<TavFillOperation>& mipmapFillOperation();
    void processMipmaps();
    // Draws one tile of the level below into quadrant `corner` (1-4) of the output. `full` says
    // that every quadrant is redrawn, so the output's previous pixels need not survive.
    void generateMipmapFromTileCornerFull(const StorageRef& tile, int corner, bool full);

protected:
    friend class TavOperation2;
    TavMipmapOperation() = default;

private:
    std::array<StorageRef, 4> inputs() const;
    // True when every present input is plain transparent (also when none is present); the
    // output is then cleared and marked clean.
    bool applyAllClearShortcut();
    // Runs a pass with one input into the output and empties its slots, so the pass pins no
    // storage between tiles.
    static void runPass(TavOperation2& pass, const StorageRef& input, const StorageRef& output,
                        const TavRect& inputRect, const TavRect& outputRect);

    std::shared_ptr<TavFillOperation> m_mipmapFillOperation;
    std::shared_ptr<TavScaleHalfOperation> m_mipmapNormalOperation;
    std::shared_ptr<TavPassthroughOperation> m_retileOperation;
};
