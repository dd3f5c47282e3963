/*
 * Creates, recolours, scales and composes bitmaps, each paired with a scale in pixels per point.
 * Drawing functions go through drawnImage, which hands the caller's code a painter working in
 * points, while pixel lists and patterns are written straight into RGBA rows. A colour profile
 * then takes one of two paths: CMYK profiles convert the pixels to a printed proof through
 * transforms cached per thread, other valid profiles are only attached to the bitmap. Many
 * functions answer unusable input with a default-constructed image, so callers need to test for
 * null.
 */
#include "util/TavImageAdditions.h"

#include "util/TavColorAdditions.h"
#include "util/TavColorManagementHandles.h"
#include "util/TavDataBase64.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextDocument>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace exif {

namespace {

QColor toQColor(const TavColor& c) { return QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha())); }

// Rounds before clamping, so 0.5 becomes 128, 1.2 becomes 255 and -0.1 becomes 0; converting an
// out-of-range double directly to uchar would be undefined.
uchar toByte(double component) { return uchar(std::clamp(std::round(component * 255), 0.0, 255.0)); }

using Profile = TavColorProfileHandle;
using Transform = TavColorTransformHandle;

Profile openCMYKProfile(const QByteArray& data)
{
    if (data.isEmpty()) return nullptr;
    Profile profile(cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size())));
    // A readable profile of another colour space, such as RGB, is refused too. The null result is
    // how callers tell CMYK profiles from the rest.
    if (!profile || cmsGetColorSpace(profile.get()) != cmsSigCmykData) return nullptr;
    return profile;
}

// The sRGB to CMYK and back transforms of a proof. Making them costs tens of milliseconds for a
// table-based profile, and the interface proofs the same profile again and again (every swatch,
// preview and slider strip of a CMYK document), so each thread keeps the pair of the last CMYK
// profile it proofed through; a transform is never shared between threads.
struct ProofTransforms {
    // The profile bytes the two transforms were built from, used as the cache key.
    QByteArray profile;
    Transform toCMYK;
    Transform toRGB;
};

// Null for data that is not a usable CMYK profile.
const ProofTransforms* proofTransformsFor(const QByteArray& cmykProfile)
{
    // The returned pointer refers to this object, so a later call on the same thread with another
    // usable profile replaces the transforms behind it. Use it at once and do not hand it to
    // another thread.
    thread_local ProofTransforms cached;
    // Testing toCMYK first keeps a cache that was never filled from matching. Shared storage is a
    // quick pointer comparison; only separate copies need the bytes compared.
    if (cached.toCMYK && (cached.profile.isSharedWith(cmykProfile) || cached.profile == cmykProfile)) return &cached;
    const Profile cmyk = openCMYKProfile(cmykProfile);
    const Profile srgb(cmsCreate_sRGBProfile());
    if (!cmyk || !srgb) return nullptr;
    // The 8-bit formats must match the buffers used later: three bytes per RGB pixel without
    // alpha, four per CMYK pixel.
    Transform toCMYK(cmsCreateTransform(srgb.get(), TYPE_RGB_8, cmyk.get(), TYPE_CMYK_8, INTENT_PERCEPTUAL, 0));
    Transform toRGB(cmsCreateTransform(cmyk.get(), TYPE_CMYK_8, srgb.get(), TYPE_RGB_8, INTENT_PERCEPTUAL, 0));
    if (!toCMYK || !toRGB) return nullptr;
    // Reached only when both directions exist, so a failed profile leaves the previous pair in
    // place and is tried afresh on the next call.
    cached = {cmykProfile, std::move(toCMYK), std::move(toRGB)};
    return &cached;
}

QImage assignedColorSpace(QImage bitmap, const QByteArray& colorSpace)
{
    const QColorSpace space = QColorSpace::fromIccProfile(colorSpace);
    // Setting the colour space labels the pixels without converting them. An unreadable profile
    // leaves the bitmap as it was.
    if (space.isValid()) bitmap.setColorSpace(space);
    return bitmap;
}

// A new ARGB bitmap of the point size at the scale, cleared, with a painter in points.
TavBitmapImage drawnImage(const QSizeF& pointSize, double scale, const std::function<void(QPainter&)>& draw)
{
    // Rounds up so that no partly covered pixel is lost: 10.2 points at scale 2 need 21 pixels.
    // The minimum of 1 avoids a null bitmap for an empty size.
    const QSize pixels(std::max(1, int(std::ceil(pointSize.width() * scale))), std::max(1, int(std::ceil(pointSize.height() * scale))));
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return {};
    bitmap.fill(Qt::transparent);
    // Must come before the painter is opened, which takes its point-to-pixel factor from the
    // bitmap.
    bitmap.setDevicePixelRatio(scale);
    {
        // The enclosing block ends the painter before the bitmap is moved into the result.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
    }
    return TavBitmapImage(std::move(bitmap), scale);
}

// The image drawn over a colour, then every alpha made opaque.
QImage flattenedOver(const QImage& bitmap, const QColor& background)
{
    // RGB888 has no alpha channel, so everything drawn on it is blended with the background at
    // once. Both callers rule out a null image before coming here.
    QImage flat(bitmap.size(), QImage::Format_RGB888);
    flat.fill(background);
    QPainter painter(&flat);
    painter.drawImage(QPoint(0, 0), bitmap);
    return flat;
}

QVariantList patternData(int width, int height, const TavColor& color1, const TavColor& color2,
                         const std::function<bool(int x, int y)>& isFirst)
{
    QVariantList data;
    // Four numbers per pixel, row by row, the layout imageWithColorDictionaryColorSpace reads.
    // Widening before the multiplication keeps large sizes from overflowing int.
    data.reserve(qsizetype(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const TavColor& c = isFirst(x, y) ? color1 : color2;
            data << c.red() << c.green() << c.blue() << c.alpha();
        }
    return data;
}

// Straight (not premultiplied) RGBA8888 pixels in the colour space: the bitmap keeps alpha
// separate, so partly transparent colours are not read as premultiplied (which would brighten
// them).
TavBitmapImage imageWithStraightBitmapColorSpace(QImage bitmap, const QByteArray& colorSpace, double scale)
{
    // The CMYK case has to be tested first, since its pixels are converted and not just labelled.
    // The proof is opaque, so this branch gives up the alpha. This call also fills the cache that
    // the conversion then uses.
    if (proofTransformsFor(colorSpace))
        bitmap = matchSRGBCGImageToCMYKProfileCgImage(colorSpace, bitmap);
    else if (!colorSpace.isEmpty())
        bitmap = assignedColorSpace(std::move(bitmap), colorSpace);
    return TavBitmapImage(std::move(bitmap), scale);
}

}  // namespace

double screenScale()
{
    // Without a QGuiApplication, as in a console program, there is no screen to ask and the scale
    // is 1.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->devicePixelRatio() : 1.0;
}

TavBitmapImage imageWithCGImage(const QImage& bitmap) { return TavBitmapImage(bitmap, 1); }

TavBitmapImage imageWithCGImageScaleOrientation(const QImage& bitmap, double scale, int) { return TavBitmapImage(bitmap, scale); }

const QImage& CGImage(const TavBitmapImage& image) { return image.bitmap(); }

TavBitmapImage imageWithData(const QByteArray& data)
{
    QImage bitmap;
    // No format is given, so Qt recognises it from the content. Data it cannot decode gives the
    // null image.
    if (data.isEmpty() || !bitmap.loadFromData(data)) return {};
    return TavBitmapImage(std::move(bitmap), 1);
}

TavBitmapImage imageWithString(const QString& base64) { return imageWithData(zip::dataFromBase64IgnoringUnknownCharacters(base64)); }

QString stringValue(const TavBitmapImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    // The scale is not written, so an image at scale 2 that passes through this text and
    // imageWithString comes back at scale 1.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.bitmap().save(&buffer, "PNG")) return {};
    return zip::base64EncodedLines(png);
}

TavBitmapImage imageWithRawRGBA8DataSize(const QByteArray& bytes, const QSize& pixelSize, double scale)
{
    // Requires four bytes per pixel in rows without padding; surplus bytes at the end are ignored.
    if (pixelSize.isEmpty() || bytes.size() < qsizetype(pixelSize.width()) * pixelSize.height() * 4) return {};
    const QImage view(reinterpret_cast<const uchar*>(bytes.constData()), pixelSize.width(), pixelSize.height(), pixelSize.width() * 4,
                      QImage::Format_RGBA8888_Premultiplied);
    // The view only borrows the caller's bytes. The copy gives the result its own pixels, so it
    // may outlive the array.
    return TavBitmapImage(view.copy(), scale);
}

QVariantMap pixelDictionary(int width, int height, const QVariantList& data)
{
    return {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}, {QStringLiteral("data"), data}};
}

TavBitmapImage imageWithColorDictionary(const QVariantMap& dictionary, double scale)
{
    // An empty colour space matches neither branch of the later step, so the pixels stay
    // unconverted and unlabelled.
    return imageWithColorDictionaryColorSpace(dictionary, {}, scale);
}

TavBitmapImage imageWithColorDictionaryColorSpace(const QVariantMap& dictionary, const QByteArray& colorSpace, double scale)
{
    const int width = dictionary.value(QStringLiteral("width")).toInt();
    const int height = dictionary.value(QStringLiteral("height")).toInt();
    const QVariantList data = dictionary.value(QStringLiteral("data")).toList();
    // A 3 by 2 image needs 24 numbers. This check is what keeps k inside the list below, as
    // nothing else tests it.
    if (width <= 0 || height <= 0 || data.size() < qsizetype(width) * height * 4) return {};
    QImage bitmap(width, height, QImage::Format_RGBA8888);
    if (bitmap.isNull()) return {};
    qsizetype k = 0;
    for (int y = 0; y < height; ++y) {
        uchar* row = bitmap.scanLine(y);
        // k runs on from row to row because the list has no row padding. An entry that is not a
        // number reads as 0.
        for (int x = 0; x < width * 4; ++x) row[x] = toByte(data[k++].toDouble());
    }
    return imageWithStraightBitmapColorSpace(std::move(bitmap), colorSpace, scale);
}

TavBitmapImage imageWithColorsWidthHeightColorSpace(const QList<TavColor>& colors, int width, int height, const QByteArray& colorSpace, double scale)
{
    // Here one list entry is a whole pixel, so the count is width times height without the factor
    // 4.
    if (width <= 0 || height <= 0 || colors.size() < qsizetype(width) * height) return {};
    QImage bitmap(width, height, QImage::Format_RGBA8888);
    if (bitmap.isNull()) return {};
    // Advances once per pixel through all rows, relying on the size check above to stay within the
    // list.
    const TavColor* color = colors.constData();
    for (int y = 0; y < height; ++y) {
        uchar* pixel = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x, ++color, pixel += 4) {
            pixel[0] = toByte(color->r);
            pixel[1] = toByte(color->g);
            pixel[2] = toByte(color->b);
            pixel[3] = toByte(color->a);
        }
    }
    return imageWithStraightBitmapColorSpace(std::move(bitmap), colorSpace, scale);
}

QImage matchSRGBCGImageToCMYKProfileCgImage(const QByteArray& cmykProfile, const QImage& bitmap)
{
    // Tests the bitmap first, so a null one never causes a profile to be opened.
    const ProofTransforms* transforms = bitmap.isNull() ? nullptr : proofTransformsFor(cmykProfile);
    if (!transforms) return {};
    // CMYK values carry no alpha, so transparency has to be resolved first; over white, clear
    // areas are proofed as unprinted paper.
    QImage proof = flattenedOver(bitmap, Qt::white);
    // Holds one row of four inks per pixel, 400 bytes for a width of 100, and is reused for each
    // row.
    QByteArray inks(proof.width() * 4, Qt::Uninitialized);
    for (int y = 0; y < proof.height(); ++y) {
        uchar* row = proof.scanLine(y);
        cmsDoTransform(transforms->toCMYK.get(), row, inks.data(), cmsUInt32Number(proof.width()));
        // Writes back over the row just read. That works because the first transform has already
        // moved the whole row into inks.
        cmsDoTransform(transforms->toRGB.get(), inks.constData(), row, cmsUInt32Number(proof.width()));
    }
    return proof.convertToFormat(QImage::Format_RGBA8888);
}

TavBitmapImage imageWithCGBlockSize(const DrawingBlock& block, const QSizeF& size, double scale)
{
    return imageWithCGBlockSizeScale(block, size, scale);
}

TavBitmapImage imageWithCGBlockSizeScale(const DrawingBlock& block, const QSizeF& size, double scale)
{
    // One side below 1 replaces the whole size, not just that side: 0.5 by 40 becomes 1 by 1. The
    // block is told the replaced size, so it draws to what really exists.
    const QSizeF pointSize = size.width() < 1 || size.height() < 1 ? QSizeF(1, 1) : size;
    return drawnImage(pointSize, scale, [&](QPainter& painter) {
        if (block) block(painter, pointSize.width(), pointSize.height());
    });
}

TavBitmapImage imageWithColor(const TavColor& color, double scale)
{
    // One pixel whatever the scale, so at scale 2 the image measures half a point.
    QImage bitmap(1, 1, QImage::Format_RGBA8888);
    bitmap.fill(toQColor(color));
    return TavBitmapImage(std::move(bitmap), scale);
}

TavBitmapImage emptyImageWithSize(const QSize& pixelSize, double scale)
{
    // The size is in pixels, unlike that of the drawing functions: 200 by 100 at scale 2 measures
    // 100 by 50 points.
    if (pixelSize.width() <= 0 || pixelSize.height() <= 0) return {};
    QImage bitmap(pixelSize, QImage::Format_RGBA8888);
    if (bitmap.isNull()) return {};
    bitmap.fill(Qt::transparent);
    return TavBitmapImage(std::move(bitmap), scale);
}

TavBitmapImage imageWithStringFontNameFontSizeColor(const QString& text, const QString& fontName, double fontSize, const TavColor& color,
                                                    double scale)
{
    QFont font(fontName);
    // QFont does not accept a point size of 0 or less, hence the fallback.
    font.setPointSizeF(fontSize > 0 ? fontSize : 12);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(std::ceil(metrics.horizontalAdvance(text)), std::ceil(metrics.height()));
    // Leaves 3 points at the left, right and top and 2 below, given the text origin (3, 3) used
    // when drawing. Text measuring 40.3 by 14.2 is rounded up to 41 by 15 and gets a badge of 47
    // by 20.
    const QSizeF badge(textSize.width() + 6, textSize.height() + 5);
    return drawnImage(badge, scale, [&](QPainter& painter) {
        QPainterPath background;
        background.addRoundedRect(QRectF(QPointF(0, 0), badge), 4, 4);
        painter.fillPath(background, toQColor(color::tavloraDarkerGrayColor()));
        painter.setFont(font);
        painter.setPen(toQColor(color));
        painter.drawText(QRectF(QPointF(3, 3), textSize), Qt::AlignLeft | Qt::AlignTop, text);
    });
}

TavBitmapImage imageWithAttributedStringMarginTMarginLMarginBMarginR(const QTextDocument& text, double top, double left,
                                                                     double bottom, double right, double scale)
{
    // Setting the text width changes the document's layout, so it is done on a clone and the
    // caller's document stays as it was.
    std::unique_ptr<QTextDocument> layout(text.clone());
    layout->setTextWidth(layout->idealWidth());
    const QSizeF textSize(std::ceil(layout->size().width()), std::ceil(layout->size().height()));
    const QSizeF imageSize(textSize.width() + left + right, textSize.height() + top + bottom);
    // Negative margins can use up the whole text size; there is nothing to draw then.
    if (imageSize.width() <= 0 || imageSize.height() <= 0) return {};
    return drawnImage(imageSize, scale, [&](QPainter& painter) {
        // The extra height lies above the text, which sits on the image's bottom edge.
        painter.translate(0, top + bottom);
        layout->drawContents(&painter);
    });
}

TavBitmapImage imageWithCheckersSizeColor1Color2(double size, const TavColor& color1, const TavColor& color2, double scale)
{
    // The cell is measured in whole pixels so that its edges stay sharp. If it rounds to 0 the
    // pattern has no pixels, the divisions by cell never run and the result is the null image.
    const int cell = int(std::round(size * scale));
    return imageWithColorDictionary(
        pixelDictionary(2 * cell, 2 * cell, patternData(2 * cell, 2 * cell, color1, color2, [cell](int x, int y) { return x / cell == y / cell; })),
        scale);
}

TavBitmapImage imageWithStripeSizeColor1Color2(double size, const TavColor& color1, const TavColor& color2, double scale)
{
    const int cell = int(std::round(size * scale));
    // One pixel of width is enough because the stripes run horizontally. Size 3 at scale 2 gives a
    // 1 by 12 tile, its upper 6 pixels in color1.
    return imageWithColorDictionary(pixelDictionary(1, 2 * cell, patternData(1, 2 * cell, color1, color2, [cell](int, int y) { return y < cell; })),
                                    scale);
}

void drawInRectAlphaContextInterpolation(const TavBitmapImage& image, const QRectF& rect, double alpha, QPainter& painter, bool highQuality)
{
    // Saved and restored so that the opacity, composition mode and smoothing set here do not leak
    // into the caller's later drawing.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, highQuality);
    // The source rect is in pixels and covers the whole bitmap, so the image fills rect whatever
    // its scale is.
    painter.drawImage(rect, image.bitmap(), QRectF(QPointF(0, 0), QSizeF(image.sizeInPixels())));
    painter.restore();
}

TavBitmapImage zu_imageWithTintColor(const TavBitmapImage& image, const std::optional<TavColor>& color)
{
    // The composition below needs an alpha channel, which the source format may lack.
    QImage bitmap = image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (color && !bitmap.isNull()) {
        QPainter painter(&bitmap);
        // Source-atop paints only where the image already has coverage and keeps its alpha, so the
        // shape survives. An opaque tint replaces the colours entirely, a partly transparent one
        // mixes with them.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.fillRect(QRectF(QPointF(0, 0), image.sizeInPoints()), toQColor(*color));
    }
    return TavBitmapImage(std::move(bitmap), image.scale());
}

TavBitmapImage imageByApplyingAlpha(const TavBitmapImage& image, double alpha)
{
    QImage bitmap(image.sizeInPixels(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) return {};
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        // The opacity multiplies the alpha already present, so a pixel at half alpha drawn with
        // 0.5 ends at a quarter.
        painter.setOpacity(alpha);
        painter.drawImage(QPoint(0, 0), image.bitmap());
    }
    return TavBitmapImage(std::move(bitmap), image.scale());
}

TavBitmapImage imageByAddingBackgroundColor(const TavBitmapImage& image, const TavColor& color)
{
    return imageWithCGBlockSize(
        [&](QPainter& painter, double width, double height) {
            // The background has to be painted first, as the image is then blended over it.
            painter.fillRect(QRectF(0, 0, width, height), toQColor(color));
            drawInRectAlphaContextInterpolation(image, QRectF(0, 0, width, height), 1, painter, false);
        },
        image.sizeInPoints(), image.scale());
}

TavBitmapImage imageByAddingBackgroundColor(const TavBitmapImage& image, const QBrush& pattern)
{
    return imageWithCGBlockSize(
        [&](QPainter& painter, double width, double height) {
            painter.fillRect(QRectF(0, 0, width, height), pattern);
            drawInRectAlphaContextInterpolation(image, QRectF(0, 0, width, height), 1, painter, false);
        },
        image.sizeInPoints(), image.scale());
}

TavBitmapImage imageDesaturated(const TavBitmapImage& image)
{
    if (image.isNull()) return {};
    // Transparent areas turn black, and the grey format stores no alpha. The result has scale 1,
    // so its size in points equals its size in pixels.
    return TavBitmapImage(flattenedOver(image.bitmap(), Qt::black).convertToFormat(QImage::Format_Grayscale8), 1);
}

bool isEmpty(const TavBitmapImage& image)
{
    // A bitmap without an alpha channel is opaque everywhere and can only be empty by being null,
    // which saves the scan.
    if (!image.bitmap().hasAlphaChannel()) return image.isNull();
    // Converting to one known byte order puts alpha in the fourth byte of every pixel, whatever
    // the source format was.
    const QImage bitmap = image.bitmap().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x)
            if (row[x * 4 + 3] != 0) return false;
    }
    return true;
}

TavBitmapImage imageScaledToPixelSize(const TavBitmapImage& image, const QSize& pixelSize)
{
    if (image.isNull() || pixelSize.isEmpty()) return {};
    // The aspect ratio is not kept: 100 by 50 scaled to 40 by 40 is squeezed.
    return TavBitmapImage(image.bitmap().scaled(pixelSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBA8888),
                          1);
}

TavBitmapImage imageScaledToFitToSizeAllowUpscaleInterpolation(const TavBitmapImage& image, const QSizeF& size, bool allowUpscale,
                                                               bool highQuality, double scale)
{
    const QSizeF current = image.sizeInPoints();
    if (image.isNull() || current.isEmpty()) return image;
    // Both sides must be larger before this counts as upscaling. A 100 by 50 image fitted to 200
    // by 40 still has to shrink, by 0.8.
    if (!allowUpscale && size.width() > current.width() && size.height() > current.height()) return image;
    const double factor = std::min(size.width() / current.width(), size.height() / current.height());
    // The smaller factor keeps the aspect ratio inside the box: 100 by 50 into 60 by 60 gives 60
    // by 30. The minimum of 1 stops a very thin image from rounding to nothing.
    const QSizeF fitted(std::max(1.0, std::round(current.width() * factor)), std::max(1.0, std::round(current.height() * factor)));
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double width, double height) {
            drawInRectAlphaContextInterpolation(image, QRectF(0, 0, width, height), 1, painter, highQuality);
        },
        fitted, scale);
}

TavBitmapImage imageScaledBy(const TavBitmapImage& image, float factor) { return imageDimensionsScaledBy(image, double(factor)); }

TavBitmapImage imageDimensionsScaledBy(const TavBitmapImage& image, double factor)
{
    // Both sides are multiplied by the same factor, so the fit reproduces it, and upscaling is
    // allowed so that factors above 1 take effect.
    return imageScaledToFitToSizeAllowUpscaleInterpolation(image, image.sizeInPoints() * factor, true, true);
}

TavBitmapImage imageRotated(const TavBitmapImage& image, double angle, double scale)
{
    const QSizeF size = image.sizeInPoints();
    // The canvas is square, based on the longer side: a 100 by 40 image gets 120 by 120 points.
    const double side = std::max(size.width(), size.height()) + 20;
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Moving the origin to the centre before rotating makes the image turn about its own
            // middle, since it is then drawn centred on the origin.
            painter.translate(side / 2, side / 2);
            // QPainter takes degrees and turns clockwise for positive values, so the minus sign
            // makes a positive angle in radians turn anticlockwise: pi / 2 becomes -90.
            painter.rotate(-angle * 180 / std::numbers::pi);
            painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image.bitmap(),
                              QRectF(QPointF(0, 0), QSizeF(image.sizeInPixels())));
        },
        QSizeF(side, side), scale);
}

TavBitmapImage imageFlippedVertically(const TavBitmapImage& image)
{
    return TavBitmapImage(image.bitmap().mirrored(false, true), image.scale());
}

TavBitmapImage imageByAssigningColorSpaceSrgbOutput(const TavBitmapImage& image, const QByteArray& colorSpace, bool, double scale)
{
    if (colorSpace.isEmpty() || image.isNull()) return image;
    // Bitmaps here are RGB, so a CMYK result is always shown as its proof.
    if (proofTransformsFor(colorSpace)) return TavBitmapImage(matchSRGBCGImageToCMYKProfileCgImage(colorSpace, image.bitmap()), scale);
    // Only the label changes here, not the pixel values, whereas the CMYK branch above converts
    // them. In both cases the scale argument replaces the image's own scale.
    return TavBitmapImage(assignedColorSpace(image.bitmap(), colorSpace), scale);
}

}  // namespace exif
