#pragma once
// Making and transforming images: from bitmaps, encoded data, raw
// bytes, pixel dictionaries and drawing closures; text badges; checkerboard and stripe patterns;
// tinting, fading, flipping, rotating, rescaling and colour-space assignment.
//
// Drawing closures draw with QPainter in points on a top-left-origin bitmap. The screen scale is
// the primary screen's device pixel ratio (1 without a screen); operations that depend on it take
// it as a last argument that defaults to the current one.
//
// Colour spaces are ICC profile data; CMYK results are shown as their sRGB proof (sRGB -> CMYK ->
// sRGB through lcms2), since bitmaps here are RGB.

#include "platform/TavColor.h"
#include "util/TavBitmapImage.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QVariantMap>

class QBrush;
class QTextDocument;

#include <functional>
#include <optional>

class QPainter;

namespace exif {

double screenScale();

// Point size = pixel size / scale (the orientation is accepted and not applied).
TavBitmapImage imageWithCGImage(const QImage& bitmap);
TavBitmapImage imageWithCGImageScaleOrientation(const QImage& bitmap, double scale, int orientation);
const QImage& CGImage(const TavBitmapImage& image);
// Decoded with any reader Qt has; null when none can.
TavBitmapImage imageWithData(const QByteArray& data);
// Base64 text (characters outside the alphabet skipped), then imageWithData.
TavBitmapImage imageWithString(const QString& base64);
// The PNG of the image as Base64 text in lines of 64 characters separated by CR LF.
QString stringValue(const TavBitmapImage& image);

// Bytes of 4 per pixel, red, green, blue and alpha premultiplied, rows of width × 4 bytes;
// copied. Null when there are too few bytes for the size.
TavBitmapImage imageWithRawRGBA8DataSize(const QByteArray& bytes, const QSize& pixelSize, double scale = screenScale());

// A pixel dictionary: "width", "height" and "data", width × height × 4 numbers in 0..1 (red,
// green, blue, alpha of each pixel, straight alpha, rows from the top).
QVariantMap pixelDictionary(int width, int height, const QVariantList& data);
// The pixels of the dictionary with straight alpha; with a CMYK profile, their print proof; with
// another profile, assigned to it. Null for a dictionary without pixels.
TavBitmapImage imageWithColorDictionary(const QVariantMap& dictionary, double scale = screenScale());
TavBitmapImage imageWithColorDictionaryColorSpace(const QVariantMap& dictionary, const QByteArray& colorSpace, double scale = screenScale());
// The same picture of width × height colours row by row, without a number object per component.
TavBitmapImage imageWithColorsWidthHeightColorSpace(const QList<TavColor>& colors, int width, int height, const QByteArray& colorSpace,
                                                    double scale = screenScale());
// How an sRGB bitmap prints in the CMYK space, seen on screen: opaque, drawn over white.
QImage matchSRGBCGImageToCMYKProfileCgImage(const QByteArray& cmykProfile, const QImage& bitmap);

// A new image of the point size (1 × 1 when a side is below 1) drawn by the closure, which gets
// the painter and the width and height in points.
using DrawingBlock = std::function<void(QPainter& painter, double width, double height)>;
TavBitmapImage imageWithCGBlockSize(const DrawingBlock& block, const QSizeF& size, double scale = screenScale());
TavBitmapImage imageWithCGBlockSizeScale(const DrawingBlock& block, const QSizeF& size, double scale);
// One pixel of the colour.
TavBitmapImage imageWithColor(const TavColor& color, double scale = screenScale());
// Clear pixels of the pixel size; null when a side is 0.
TavBitmapImage emptyImageWithSize(const QSize& pixelSize, double scale = screenScale());

// A label badge: the text in the font and colour on a rounded rectangle (radius 4) of
// tavloraDarkerGrayColor, with 3 points of margin left and top, (w + 6) × (h + 5) points.
TavBitmapImage imageWithStringFontNameFontSizeColor(const QString& text, const QString& fontName, double fontSize,
                                                    const TavColor& color, double scale = screenScale());

// Rich text laid out at its natural size (w × h points) in an image of (w + left + right) ×
// (h + top + bottom) points, the text at the bottom left; negative margins crop the layout's own
// padding off the right and the top.
TavBitmapImage imageWithAttributedStringMarginTMarginLMarginBMarginR(const QTextDocument& text, double top, double left,
                                                                     double bottom, double right, double scale = screenScale());

// 2 × 2 cells of size × scale pixels (rounded): colour 1 top left and bottom right.
TavBitmapImage imageWithCheckersSizeColor1Color2(double size, const TavColor& color1, const TavColor& color2, double scale = screenScale());
// 1 pixel wide, 2 cells high: colour 1 above colour 2.
TavBitmapImage imageWithStripeSizeColor1Color2(double size, const TavColor& color1, const TavColor& color2, double scale = screenScale());

// Draws the whole image into the rect with source-over at the alpha, smoothly when asked.
void drawInRectAlphaContextInterpolation(const TavBitmapImage& image, const QRectF& rect, double alpha, QPainter& painter,
                                         bool highQuality);
// Every visible pixel takes the colour, alpha kept; without a colour, a copy.
TavBitmapImage zu_imageWithTintColor(const TavBitmapImage& image, const std::optional<TavColor>& color);
// Every pixel's alpha multiplied by the alpha.
TavBitmapImage imageByApplyingAlpha(const TavBitmapImage& image, double alpha);
TavBitmapImage imageByAddingBackgroundColor(const TavBitmapImage& image, const TavColor& color);
// The same over a pattern (a textured brush, tiled from the image's top left).
TavBitmapImage imageByAddingBackgroundColor(const TavBitmapImage& image, const QBrush& pattern);
// Grey without alpha (transparent pixels over black), scale 1.
TavBitmapImage imageDesaturated(const TavBitmapImage& image);
// Whether every pixel is fully transparent.
bool isEmpty(const TavBitmapImage& image);
// Exactly that many pixels, scale 1, drawn smoothly.
TavBitmapImage imageScaledToPixelSize(const TavBitmapImage& image, const QSize& pixelSize);
// Fits the image into the point size keeping its proportions; without upscaling an image smaller
// than the target in both directions is returned as it is. A side that rounds to 0 becomes 1.
TavBitmapImage imageScaledToFitToSizeAllowUpscaleInterpolation(const TavBitmapImage& image, const QSizeF& size, bool allowUpscale,
                                                               bool highQuality, double scale = screenScale());
TavBitmapImage imageScaledBy(const TavBitmapImage& image, float factor);
TavBitmapImage imageDimensionsScaledBy(const TavBitmapImage& image, double factor);
// A square of side max(width, height) + 20 points with the image centred and rotated by the
// angle (radians, counter-clockwise as seen).
TavBitmapImage imageRotated(const TavBitmapImage& image, double angle, double scale = screenScale());
TavBitmapImage imageFlippedVertically(const TavBitmapImage& image);
// No space: the image itself; a CMYK profile: the print proof; another profile: the same pixel
// values assigned to it.
TavBitmapImage imageByAssigningColorSpaceSrgbOutput(const TavBitmapImage& image, const QByteArray& colorSpace, bool srgbOutput,
                                                    double scale = screenScale());

}  // namespace exif
