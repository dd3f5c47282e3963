/*
 * Draws a brush's thumbnail in layers: background, sample stroke, name, then the tinted tool icon.
 * bigThumbnailForBrush first settles the view size, then asks the shared cache, and composes and
 * saves a picture only when none is found. Layout is in points, while the images are sized in
 * pixels by the screen scale. A static initialiser at the end hands an instance to
 * TavBrushPresetItem.
 */
#include "engine/tools/TavBrushBigThumbnail.h"

#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavBrushThumbnailCache.h"
#include "engine/values/TavPatternPresetItem.h"
#include "util/TavImageAdditions.h"

#include <QFont>
#include <QIcon>
#include <QPainter>

#include <cmath>

namespace {

constexpr TavColor kThumbnailBackground = TavColor::grey(0.1, 1);
constexpr TavColor kThumbnailText = TavColor::grey(0.6, 1);
constexpr double kNameFontSize = 10;

QColor qColorOf(const TavColor& color) { return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(color.a)); }

TavBitmapImage themeIconOfTool(const TavPresetTool& tool)
{
    const double scale = exif::screenScale();
    const QIcon icon = QIcon::fromTheme(tool.iconName());
    if (icon.isNull()) return {};
    const int side = int(std::ceil(TavBrushBigThumbnail::kIconWidth * scale));
    return TavBitmapImage(icon.pixmap(side, side).toImage(), scale);
}

TavBrushBigThumbnail::ToolIconProvider& toolIconProvider()
{
    // A static inside the function is built on first use, so the provider is ready even if another
    // static initialiser asks for it.
    static TavBrushBigThumbnail::ToolIconProvider provider = themeIconOfTool;
    return provider;
}

// NaN fails both comparisons and so counts as not fitting.
bool sideFits(double side) { return side >= 1 && side <= TavBrushBigThumbnail::kMaxSide; }

// The sample stroke at the screen scale, view.width × (view.height - 11) points.
TavBitmapImage sampleStrokeImage(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize view, double scale)
{
    const double strokeHeight = view.height - TavBrushBigThumbnail::kStrokeBottom;
    if (strokeHeight < 1) return {};
    // Rounded up to whole pixels: the 250 × 50 view at scale 2 leaves 39 points for the stroke and
    // gives 500 × 78 pixels.
    const TavSize pixels(std::ceil(scale * view.width), std::ceil(scale * strokeHeight));
    const auto preview = TavBrushThumbnailCache::sharedInstance().previewImageWithSize(pixels);
    preview->renders().paintBrushPreviewWithBrushAllowHardEdge(brush, false);
    const QImage stroke = preview->renders().exportOSImageWithScreenScale();
    if (brush->pattern()) brush->pattern()->cleanupScaledStorage();
    return TavBitmapImage(stroke, scale);
}

// The preferred tool's icon, tinted; null for a brush of any tool or without an icon.
TavBitmapImage preferredToolIcon(qint64 preferredTool)
{
    if (preferredTool == TavBrushesPresetContainer::kAnyTool) return {};
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    const auto tool = tools ? tools->toolByType(preferredTool) : nullptr;
    // A missing container, an unknown tool type or an empty provider function all end in a null
    // image, and the thumbnail is then drawn without an icon.
    const TavBitmapImage icon = tool && toolIconProvider() ? toolIconProvider()(*tool) : TavBitmapImage();
    return icon.isNull() ? icon : exif::zu_imageWithTintColor(icon, kThumbnailText);
}

}  // namespace

void TavBrushBigThumbnail::setToolIconProvider(ToolIconProvider provider) { toolIconProvider() = std::move(provider); }

TavSize TavBrushBigThumbnail::viewSizeForRequest(TavSize size)
{
    // One side out of range replaces both: a request of 300 × 0 becomes 250 × 50, not 300 × 50.
    return sideFits(size.width) && sideFits(size.height) ? size : kDefaultViewSize;
}

TavBitmapImage TavBrushBigThumbnail::bigThumbnailForBrush(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize size)
{
    auto& cache = TavBrushThumbnailCache::sharedInstance();
    // Looked up at the size the picture is drawn (and so saved) at: a request out of range is
    // drawn at the default size and must find that file again.
    const TavSize view = viewSizeForRequest(size);
    if (TavBitmapImage cached = cache.cachedThumbnailForBrushWithSize(*brush, view); !cached.isNull()) return cached;
    // The raw size may be passed on, because composing applies the same viewSizeForRequest and
    // arrives at the same view.
    TavBitmapImage image = composeBigThumbnail(brush, size);
    cache.cacheSaveThumbnailForBrushWithImage(*brush, image);
    return image;
}

void TavBrushBigThumbnail::invalidateThumbnailForBrush(const TavBrushPresetItem& brush)
{
    TavBrushThumbnailCache::sharedInstance().cacheInvalidateThumbnailForBrush(brush);
}

// Laid out with the origin at the bottom left, as the panel's views are, and drawn with y
// flipped once per frame.
TavBitmapImage TavBrushBigThumbnail::composeBigThumbnail(const std::shared_ptr<TavBrushPresetItem>& brush, TavSize size)
{
    const double scale = exif::screenScale();
    const TavSize view = viewSizeForRequest(size);
    const TavBitmapImage stroke = sampleStrokeImage(brush, view, scale);
    const qint64 preferredTool = brush->properties()->integerForKey(TavBrushKeys::kPreferredTool);
    const bool showsIcon = preferredTool != TavBrushesPresetContainer::kAnyTool;
    // Turns a box measured from the bottom into the painter's coordinates from the top. In a view
    // 50 high, the name strip at 0 with height 15 gets its top at 35, and the stroke at 11 with
    // height 39 starts at 0.
    const auto flipped = [&](double x, double y, double width, double height) { return QRectF(x, view.height - y - height, width, height); };

    QImage canvas(int(std::ceil(view.width * scale)), int(std::ceil(view.height * scale)), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that all drawing below is in points while the canvas holds
    // view size times scale in pixels.
    canvas.setDevicePixelRatio(scale);
    canvas.fill(qColorOf(kThumbnailBackground));
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stroke.isNull()) {
        const QSizeF strokeSize = stroke.sizeInPoints();
        painter.drawImage(flipped(0, kStrokeBottom, strokeSize.width(), strokeSize.height()), stroke.bitmap());
    }

    QFont font(QStringLiteral("Helvetica Neue"));
    font.setPixelSize(int(kNameFontSize));
    painter.setFont(font);
    painter.setPen(qColorOf(kThumbnailText));
    // Depends on the brush preferring a tool, not on an icon being found, so the name keeps its
    // place either way: 235 of 250 points. The strip overlaps the lowest 4 points of the stroke,
    // so the name is drawn after it.
    const double nameWidth = showsIcon ? view.width - kNameStripHeight : view.width;
    painter.drawText(flipped(0, 0, nameWidth, kNameStripHeight), Qt::AlignCenter, brush->name());

    if (const TavBitmapImage icon = showsIcon ? preferredToolIcon(preferredTool) : TavBitmapImage(); !icon.isNull()) {
        const QSizeF iconSize = icon.sizeInPoints();
        // Keeps the icon's proportions at the fixed width: a 28 × 20 icon is drawn 14 wide and 10
        // high.
        const double iconHeight = std::round(kIconWidth * iconSize.height() / iconSize.width());
        painter.drawImage(flipped(view.width - kIconWidth - kIconMargin, kIconMargin, kIconWidth, iconHeight), icon.bitmap());
    }
    // Ended before the canvas is handed on, since copying a QImage that is still being painted
    // forces a deep copy.
    painter.end();
    return TavBitmapImage(canvas, scale);
}

namespace {
// Runs during static initialisation. The comma expression makes the call and then yields true,
// which merely gives the constant a value.
[[maybe_unused]] const bool bigThumbnailsInstalled = (TavBrushPresetItem::setBigThumbnails(std::make_shared<TavBrushBigThumbnail>()), true);
}  // namespace
