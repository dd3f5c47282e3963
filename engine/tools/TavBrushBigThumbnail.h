#pragma once
// The big thumbnail of a brush in the brushes panel: its sample stroke on a dark strip, its name
// below in grey, and the tinted icon of its preferred tool at the right of the name. Composed on a
// cache miss, at the screen scale, and kept in the brushes library's thumbnail files; installed
// into the brushes when the tools floor loads.
//
// Sizes outside 1..2000 points compose the default 250 × 50 view, and the stroke canvas is sized
// from the view, never from an absurd request. The stroke takes all but the 11 points of the name
// strip; a thumbnail less than 12 points high has no stroke. Main thread only.

#include "engine/brushes/TavBrushPresetItem.h"

#include <functional>

class TavPresetTool;

class TavBrushBigThumbnail : public TavBrushPresetItem::BigThumbnails {
public:
    static constexpr double kMaxSide = 2000;
    static constexpr TavSize kDefaultViewSize{250, 50};
    static constexpr double kNameStripHeight = 15;
    static constexpr double kStrokeBottom = 11;
    static constexpr double kIconWidth = 14;
    static constexpr double kIconMargin = 2;

    // The image of a tool's icon; by default the icon theme's image of the tool's icon name.
    using ToolIconProvider = std::function<TavBitmapImage(const TavPresetTool& tool)>;
    static void setToolIconProvider(ToolIconProvider provider);

    // The size of the composed view for a request.
    static TavSize viewSizeForRequest(TavSize size);

    TavBitmapImage bigThumbnailForBrush(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize size) override;
    void invalidateThumbnailForBrush(const TavBrushPresetItem& brush) override;
    // Composes the thumbnail without the cache.
    static TavBitmapImage composeBigThumbnail(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize size);
};
