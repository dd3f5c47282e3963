// The tip's thumbnail: the tip rendering, tinted light grey, turned by the tip's angle and shrunk
// so that it stays within its unturned box, with the size printed under it.

#include "engine/brushes/TavStamp.h"

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "util/TavImageAdditions.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {
constexpr double kThumbnailInset = 13;
constexpr double kImageLift = 5;
constexpr double kLabelHeight = 14;
constexpr int kLabelFontSize = 10;
const TavColor kThumbnailGrey(0.8, 0.8, 0.8, 1);

// The tip rendering as an image at the scale: one-component renderings expanded to white.
QImage tipImage(TavStorage2& tip, const QString& name, double scale)
{
    if (tip.componentsPerPixel() != 1) return TavStorageImages::getOSImageWithScale(tip, scale);
    auto expanded = TavStorage2::createWithStorage(tip);
    expanded->setName(QStringLiteral("stamp storage copy"));
    expanded->convertMonoToRGBAWithColorUse8BitOnlyOpaque(TavColor(1, 1, 1, 1), true, false);
    expanded->setName(name);
    QImage image = TavStorageImages::getOSImageWithScale(*expanded, scale);
    expanded->cleanup();
    return image;
}
}  // namespace

TavBitmapImage TavStamp::thumbnailWithSize(TavSize size)
{
    const double scale = exif::screenScale();
    const int savedMaxSize = m_maxSize;
    setMaxSize(int((size.width - kThumbnailInset) * scale));
    const TavBitmapImage tip = exif::zu_imageWithTintColor(TavBitmapImage(tipImage(*storage(), name(), scale), scale), kThumbnailGrey);
    setMaxSize(savedMaxSize);

    const auto& set = *properties();
    const double theta = thumbnailShowsAngle() && set.hasPropertyForKey(QStringLiteral("angle")) ? set.floatForKey(QStringLiteral("angle")) : 0;
    const double squeeze = set.hasPropertyForKey(QStringLiteral("squeeze")) ? set.floatForKey(QStringLiteral("squeeze")) : 1;

    QImage canvas(qRound(size.width * scale), qRound(size.height * scale), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setDevicePixelRatio(scale);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);

    const QSizeF imageSize = tip.sizeInPoints();
    // Centred horizontally, lifted above the middle to leave room for the label.
    const QPointF centre(size.width / 2, size.height / 2 - kImageLift);
    painter.translate(centre);
    if (theta != 0) {
        // Turned clockwise on screen by the angle, shrunk so that the turned tip fits its box.
        const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
        const double k = 1 / std::max(squeeze * c + s, squeeze * s + c);
        painter.rotate(theta * 180 / M_PI);
        painter.scale(k, k);
    }
    painter.drawImage(QRectF(QPointF(-imageSize.width() / 2, -imageSize.height() / 2), imageSize), tip.bitmap());
    painter.resetTransform();

    QFont font(QStringLiteral("Helvetica Neue"));
    font.setPixelSize(kLabelFontSize);
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));
    painter.drawText(QRectF(0, size.height - kLabelHeight, size.width, kLabelHeight), Qt::AlignHCenter | Qt::AlignTop,
                     QString::number(infoSize()));
    painter.end();
    return TavBitmapImage(canvas, scale);
}
