#pragma once

#include "util/TavBitmapImage.h"

class QWidget;

namespace exif {

// The view's current contents at its size in points, at the screen's scale.
TavBitmapImage imageWithView(QWidget& view);

}  // namespace exif
