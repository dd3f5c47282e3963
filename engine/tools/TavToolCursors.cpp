// The tool's cursor: choosing it, building the standard and brush cursors, and keeping them
// while what they show holds.

#include "engine/tools/TavTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "util/TavCursorImages.h"
#include "util/TavImageAdditions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float kTriangleAngle = std::numbers::pi_v<float> / 4;
constexpr double kFullTurn = 2 * std::numbers::pi;

struct PlatformCursor {
    const char* name;
    Qt::CursorShape shape;
};

// These names are looked up before any picture, so a picture bearing one of them is not reached by
// specialCursor().
constexpr std::array<PlatformCursor, 3> kPlatformCursors{{
    {"IBeamCursor", Qt::IBeamCursor},
    {"resizeLeftRightCursor", Qt::SizeHorCursor},
    {"resizeUpDownCursor", Qt::SizeVerCursor},
}};

bool iconInCursor() { return TLSettings::boolForKey(TLSettingToolIconInCursorKey); }

// Shapes drawn at the tip's turn against the view.
bool turnsWithView(int shape) { return shape == toolcursor::kCircle || shape == toolcursor::kTipOutline; }

double reducedAngle(double angle)
{
    // fmod keeps the sign of its first operand, so a negative angle needs one more turn: -90
    // degrees becomes 270.
    const double reduced = std::fmod(angle, kFullTurn);
    return reduced < 0 ? reduced + kFullTurn : reduced;
}

// The angle between two rotations along the shorter arc, in degrees.
double rotationDifferenceInDegrees(float a, float b)
{
    // 350 and 10 degrees differ by 340 directly but by 20 across zero, and the smaller counts.
    // Both angles are reduced first, so whole extra turns make no difference.
    const double d = std::abs(reducedAngle(a) - reducedAngle(b));
    return std::min(d, kFullTurn - d) * 180 / std::numbers::pi;
}

// The colours library's current colour; black without one.
TavColor currentColor()
{
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
    const auto item = colors ? colors->currentColor() : nullptr;
    return item ? item->color() : TavColor::black();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Choosing the cursor

void TavTool::updateCursor()
{
    if (!m_specialCursorName.isEmpty()) {
        // A name without a picture keeps the cursor invalid: it is asked for again next time.
        auto special = specialCursor();
        if (!special) return;
        m_cursor = std::move(special);
    } else if (needsBrush() || forceBrushCursor()) {
        m_cursor = standardToolWithBrushCursor();
    } else if (iconName().isEmpty()) {
        m_cursor.reset();
    } else {
        m_cursor = m_toolCursorLabel.isEmpty() ? standardToolCursor() : standardToolCursorWithLabel(m_toolCursorLabel);
    }
    m_cursorValid = true;
}

void TavTool::resetCursor()
{
    // The names are cleared directly and not through their setters, which would each choose a
    // cursor again. updateCursor() runs once, when both are empty.
    dropBrushCursor();
    m_specialCursorName.clear();
    m_toolCursorLabel.clear();
    updateCursor();
}

void TavTool::invalidateCursor()
{
    m_cursorValid = false;
    // The dot is drawn in the current colour, which the brush cursor's cache does not compare, so
    // a kept picture could show an old colour. The other shapes do not use the colour and can
    // stay.
    if (cursorType() == toolcursor::kDot) dropBrushCursor();
}

void TavTool::setSpecialCursorName(const QString& name)
{
    // Setting the same name again must cost nothing, as updateCursor() may load and scan a
    // picture.
    if (name == m_specialCursorName) return;
    m_specialCursorName = name;
    updateCursor();
}

void TavTool::setToolCursorLabel(const QString& label)
{
    if (label == m_toolCursorLabel) return;
    m_toolCursorLabel = label;
    updateCursor();
}

std::optional<TavToolCursor> TavTool::specialCursor() const
{
    const auto* platform = std::ranges::find_if(kPlatformCursors, [this](const PlatformCursor& c) { return m_specialCursorName == QLatin1String(c.name); });
    if (platform != kPlatformCursors.end()) return TavToolCursor(platform->shape);
    const TavBitmapImage image = toolcursor::imageNamed(m_specialCursorName);
    if (image.isNull()) return std::nullopt;
    // A marked picture is replaced by the copy whose marks were turned grey. Without a mark the
    // hot spot is the top-left corner.
    if (auto marked = toolcursor::findHotspotInImage(image)) return TavToolCursor(std::move(marked->image), marked->hotspot);
    return TavToolCursor(image, TavPoint(0, 0));
}

// ---------------------------------------------------------------------------------------------
// Standard cursors

TavBitmapImage TavTool::cursorIcon(bool iconSetting) const
{
    // With the setting off the icon is a null picture, which the composing functions leave out of
    // both the drawing and the canvas size.
    return iconSetting ? toolcursor::cursorIconImage(toolcursor::imageNamed(iconName())) : TavBitmapImage();
}

TavToolCursor TavTool::standardToolCursor()
{
    const bool icon = iconInCursor();
    // The icon setting is stored with the cursor, so switching it rebuilds the cross on the next
    // request. Otherwise the same picture is returned, which lets isSameCursor() recognise it.
    if (!m_cachedStandardToolCursor || m_cachedStandardToolCursor->icon != icon)
        m_cachedStandardToolCursor = CrossCursorCache{toolcursor::standardCross(cursorIcon(icon)), QString(), icon};
    return m_cachedStandardToolCursor->cursor;
}

TavToolCursor TavTool::standardToolCursorWithLabel(const QString& label)
{
    const bool icon = iconInCursor();
    // Only the latest label is kept, so going back to an earlier one composes the cursor again.
    if (!m_cachedCursorWithLabel || m_cachedCursorWithLabel->icon != icon || m_cachedCursorWithLabel->label != label)
        m_cachedCursorWithLabel = CrossCursorCache{toolcursor::standardCrossWithLabel(cursorIcon(icon), label), label, icon};
    return m_cachedCursorWithLabel->cursor;
}

// ---------------------------------------------------------------------------------------------
// Brush cursor

std::shared_ptr<TavBrushPresetItem> TavTool::toolBrush() const { return std::dynamic_pointer_cast<TavBrushPresetItem>(brushItem()); }

float TavTool::brushTipAngle() const
{
    const auto brush = toolBrush();
    const auto& tip = brush ? brush->stamp() : nullptr;
    const QString key = QStringLiteral("angle");
    // A tool without a brush or tip, or a tip without an angle property, counts as unturned.
    return tip && tip->properties()->hasPropertyForKey(key) ? tip->properties()->floatForKey(key) : 0;
}

float TavTool::brushCursorViewRotation() const
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const auto event = TavEvent::currentEvent();
    const float canvasAngle = canvas ? canvas->canvasAngle() : 0;
    const float penRotation = event ? float(event->azimuthRotation()) : 0;
    // Starts from the last stroke's stamp angle and the canvas's turn, then takes off how far the
    // pen has turned since that stroke. With a stamp angle of 0, an unturned pen and a canvas at
    // 0.5 radians, the result is -0.5. The caller subtracts it from the tip's angle, so the
    // picture turns by +0.5.
    return (-lastStrokeStampAngle() - canvasAngle) - (penRotation - lastStrokeEventAngle());
}

TavSize TavTool::cursorScreenSize() const
{
    const auto brush = toolBrush();
    const TavPoint tip = brush && brush->stamp() ? brush->stamp()->scatterSize() : TavPoint(0, 0);
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    const double perPoint = (canvas ? canvas->canvasZoom() : 1) / exif::screenScale();
    // Taking off a half before rounding drops the fraction: 40.9 becomes 40, and 40 stays 40. The
    // minimum of 2 keeps the picture visible and the height above zero, which
    // limitedCursorSizeFromSize() divides by.
    const auto onScreen = [perPoint](double side) { return std::max(2.0, std::round(side * perPoint - 0.5)); };
    return limitedCursorSizeFromSize({onScreen(tip.x), onScreen(tip.y)});
}

TavSize TavTool::limitedCursorSizeFromSize(const TavSize& size) const
{
    const double limit = brushInfinityLimit();
    if (size.width <= limit && size.height <= limit) return size;
    // The longer side becomes the limit and the other follows in proportion: with a limit of 200,
    // 400 by 100 becomes 200 by 50, and 100 by 400 becomes 50 by 200.
    const double ratio = size.width / size.height;
    return size.width > size.height ? TavSize(limit, limit / ratio) : TavSize(ratio * limit, limit);
}

bool TavTool::isCursorSizeLimited() const
{
    const TavSize size = cursorScreenSize();
    // Exact comparison works because limiting stores the limit itself in the longer side. A tip
    // that measures just the limit counts as limited too.
    return size.width == brushInfinityLimit() || size.height == brushInfinityLimit();
}

TavBitmapImage TavTool::cursorImageForTypeAngleSize(int type, float angle, const TavSize& size) const
{
    // Only the circle and the tip outline use the angle and size; the dot, triangle and crosshair
    // have a fixed look. An unknown type gives a null picture, which compose() skips.
    switch (type) {
    case toolcursor::kDot: return exif::dotCursorImageWithColor(currentColor());
    case toolcursor::kCircle: return exif::circleCursorImageWithSizeAngle(QSizeF(size.width, size.height), angle);
    case toolcursor::kTriangle: return exif::triangleCursorImageWithAngle(kTriangleAngle);
    case toolcursor::kTipOutline: return tipOutlineImageWithAngleSize(angle, size);
    case toolcursor::kCrosshair: return exif::crosshairCursorImage();
    default: return {};
    }
}

TavBitmapImage TavTool::tipOutlineImageWithAngleSize(float angle, const TavSize& size) const
{
    const auto brush = toolBrush();
    if (!brush || !brush->stamp()) return {};
    const auto source = TavStorage2::createWithStorage(*brush->stamp()->storage());
    // The border must be added before the outline storage is made, as that storage and the
    // rectangle processed take their size from the source. It leaves room for an outline around a
    // tip that reaches its edge.
    source->addBorder(1);
    const auto outline = TavStorage2::createWithSizeColorFormat(source->size(), TavColor::clear(), 5);
    const auto operation = TavOperationRegistry::createRequiredOperationWithName(QStringLiteral("TavBrushOutlineOperation"));
    operation->setName(QStringLiteral("Outline filter"));
    operation->setFiltering1(GL_LINEAR);
    const TavRect whole(0, 0, source->width(), source->height());
    operation->setInputStorage1(source);
    operation->setOutputStorage(outline);
    operation->setInputRect(whole);
    operation->setOutputRect(whole);
    operation->process();
    const double scale = exif::screenScale();
    // The picture has to be read out before the storages are cleaned up below.
    TavBitmapImage image(TavStorageImages::getOSImageWithScreenScale(*outline), scale);
    source->cleanup();
    outline->cleanup();

    const QSizeF points = image.sizeInPoints();
    // The larger ratio is used, so the outline covers the wanted size both ways: 50 by 25 points
    // for a size of 100 by 40 gives max(2, 1.6) = 2, hence 100 by 50. The magnification cap can
    // leave it smaller.
    const double factor = std::min(std::max(size.width / points.width(), size.height / points.height()), double(kMaxOutlineMagnification));
    const QSize pixels(int(std::lround(image.sizeInPixels().width() * factor)), int(std::lround(image.sizeInPixels().height() * factor)));
    image = TavBitmapImage(exif::imageScaledToPixelSize(image, pixels).bitmap(), scale);
    // Rotation comes after scaling, so the factor is worked out from the unturned picture, whose
    // sides match those of the size.
    return angle != 0 ? exif::imageRotated(image, -angle) : image;
}

TavToolCursor TavTool::standardToolWithBrushCursor()
{
    const TavSize size = cursorScreenSize();
    const float tipAngle = brushTipAngle();
    const int shape = cursorType();
    // Other shapes get a rotation of 0, so turning the canvas or pen does not rebuild their
    // cursor.
    const float rotation = turnsWithView(shape) ? brushCursorViewRotation() : 0;
    const bool icon = iconInCursor();
    // The rotation is compared with the one the picture was drawn at, and a hit does not update
    // it. Many small turns therefore add up until the tolerance is reached and the cursor is
    // redrawn.
    if (m_cachedCursor && m_cachedCursor->size == size && m_cachedCursor->tipAngle == tipAngle && m_cachedCursor->icon == icon &&
        rotationDifferenceInDegrees(rotation, m_cachedCursor->viewRotation) < kCursorRotationTolerance)
        return m_cachedCursor->cursor;

    const float imageAngle = turnsWithView(shape) ? tipAngle - rotation : tipAngle;
    // A tip too large to show is drawn as rings.
    const TavBitmapImage brushImage = isCursorSizeLimited() && turnsWithView(shape)
                                          ? exif::concentricCirclesCursorImageWithSizeAngle(QSizeF(size.width, size.height), imageAngle)
                                          : cursorImageForTypeAngleSize(shape, imageAngle, size);
    auto cursor = toolcursor::brushCursor(brushImage, toolcursor::centreMarkForShapeSize(shape, size), cursorIcon(icon));
    // The rotation kept is the view's alone; the tip's own angle is stored apart and must match
    // exactly.
    m_cachedCursor = BrushCursorCache{cursor, size, tipAngle, rotation, icon};
    return cursor;
}

TavBitmapImage TavTool::circleCursorImage() const
{
    const TavSize size = cursorScreenSize();
    // The circle takes the tip's angle without the view's rotation, and its size has already been
    // limited.
    return exif::circleCursorImageWithSizeAngle(QSizeF(size.width, size.height), brushTipAngle());
}
