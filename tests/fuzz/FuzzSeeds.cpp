/*
 * Builds the picture that seeds of several file formats are written from: an opaque red layer over
 * the whole 24 x 16 canvas, then a smaller half-transparent blue one, each attached behind the
 * last.
 */
#include "tests/fuzz/FuzzSeeds.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"

namespace fuzz {

std::shared_ptr<TavImage3> seedPicture()
{
    const auto image = TavImage3::createWithSize({24, 16});
    const auto root = image->rootLayers();
    for (const auto& [rect, color] : {std::pair{TavRect(0, 0, 24, 16), TavColor(1, 0, 0, 1)}, std::pair{TavRect(8, 4, 10, 8), TavColor(0, 0, 1, 0.5)}})
        root->attachMergerAtIndex(TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, rect, color, 5), root->numberOfMergers());
    return image;
}

}  // namespace fuzz
