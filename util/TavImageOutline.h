#pragma once
// A soft outline of a colour around the visible pixels of an image (part of the image additions):
// tool cursors stay visible on any canvas and small thumbnails stand out. The outline follows
// the alpha shape, found with a two-pass chamfer distance transform, and lies behind the image.

#include "platform/TavColor.h"
#include "util/TavBitmapImage.h"

namespace exif {

// The image grown by borderSize points on every side, with a border of the colour that is fully
// strong up to borderSize from the shape and fades out over the next pixel. The result keeps
// the image's scale; its bitmap has straight (not premultiplied) alpha. A null image gives null.
TavBitmapImage imageWithBorderColorBorderSize(const TavBitmapImage& image, const TavColor& borderColor, float borderSize);

}  // namespace exif
