#include "engine/canvas/TavViewImage.h"

#include <QPixmap>
#include <QWidget>

namespace exif {

TavBitmapImage imageWithView(QWidget& view)
{
    // grab() renders the widget and its children off screen, so a hidden view is drawn too.
    const QPixmap pixels = view.grab();
    if (pixels.isNull()) return {};
    return TavBitmapImage(pixels.toImage(), pixels.devicePixelRatio());
}

}  // namespace exif
