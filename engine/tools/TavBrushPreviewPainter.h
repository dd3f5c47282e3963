#pragma once
// Paints a brush's sample stroke into a brush-preview image: one full sine wave across the image
// with the pressure rising over the first 40 % and falling over the last, always with the same
// random seeds, so that a brush always gives the same preview. The tips are shrunk to the
// preview's tip size and the brush comes out unchanged. Installed as the document's brush-preview
// painter when the program starts. Main thread only.

#include "engine/brushes/TavPaintNode.h"
#include "platform/TavGeometry.h"

#include <memory>
#include <vector>

class TavBrushPresetItem;
class TavBrushPreviewTool;
class TavImage3;

class TavBrushPreviewPainter {
public:
    // Where the sample stroke lies in a preview of the size (pixels).
    struct Layout {
        int tipSize = 0;
        int margin = 0;
        int right = 0;
        float yTop = 0;
        float yBottom = 0;
        float fullLength = 0;
    };
    static constexpr uint32_t kSeed = 1234;
    static constexpr uint32_t kSeed2 = 5678;

    static Layout layoutForSize(TavSize size);
    // The stroke's nodes, each one's out point at the next anchor.
    static std::vector<std::shared_ptr<TavPaintNode>> sampleStrokeNodes(const Layout& layout);
    static void paintBrushPreviewOnImage(TavImage3& image, const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge);
    // The tools library's brush-preview tool, else one of the painter's own.
    static std::shared_ptr<TavBrushPreviewTool> previewTool();
    // The preview's brush colour when the brush shows no coloured preview: white 0.8.
    static TavColor brushPreviewBrushColor() { return TavColor::grey(0.8, 1); }
};
