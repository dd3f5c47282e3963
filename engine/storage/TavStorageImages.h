#pragma once
// Storages to and from QImage: decoded files and clipboard images come in, exports, previews and
// thumbnails go out. Storages keep straight alpha, so every way in removes premultiplication and
// every way out declares straight alpha. Qt has no CMYK images: CMYK comes out as plain bytes.

#include "platform/TavError.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class TavStorage2;

// An exported CMYK picture: C, M, Y, K bytes (0 no ink), 4 × width bytes a row, no alpha.
struct TavCMYKImage {
    int width = 0;
    int height = 0;
    QByteArray bytes;
    QByteArray iccProfile;
};

using TavStorageImage = std::variant<std::monostate, QImage, TavCMYKImage>;

class TavStorageImages {
public:
    // Whether the image has one grey component (a palette only of greys counts).
    static bool isOneComponentCGImage(const QImage& image);
    // Replaces the pixels of a mono or RGBA 8-bit storage of the image's size; leaves them in RAM.
    static std::optional<TavError> loadCGImage(TavStorage2& storage, const QImage& image);

    // The storage's own copy as an image: RGBA storages in the given profile (sRGB when empty),
    // mono storages as grey whatever the profile. A CMYK profile gives, with transparency, an
    // RGBA image of how the colours print, else CMYK bytes over white. Half-float and 16-bit
    // storages export their 8-bit conversion and stay as they are. Nothing for other formats.
    static TavStorageImage getCGImageWithColorSpaceTransparency(TavStorage2& storage, const QByteArray& iccProfile,
                                                                bool transparency);
    // An image whose size in points is its pixel size divided by scale; CMYK profiles give the
    // printed look in RGB.
    static QImage getOSImageWithScaleColorSpaceTransparency(TavStorage2& storage, double scale,
                                                            const QByteArray& iccProfile, bool transparency);
    static QImage getOSImageWithScaleColorSpace(TavStorage2& storage, double scale, const QByteArray& iccProfile);
    // A profile name gives the catalogue's profile (ColorProfileUtils); an empty one sRGB.
    static QImage getOSImageWithScaleColorProfileName(TavStorage2& storage, double scale, const QString& profileName);
    static QImage getOSImageWithScale(TavStorage2& storage, double scale);
    static QImage getOSImage(TavStorage2& storage);
    static QImage getOSImageWithColorProfileName(TavStorage2& storage, const QString& profileName);
    // At the primary screen's device pixel ratio.
    static QImage getOSImageWithScreenScaleWithColorProfileName(TavStorage2& storage, const QString& profileName);
    static QImage getOSImageWithScreenScale(TavStorage2& storage);

    // New CMYK storages (format 11, or 12 with the source's alpha) of an RGBA 8-bit storage, with
    // ink-inverted bytes (255 no ink). Format 11 takes colours premultiplied by their alpha.
    static std::shared_ptr<TavStorage2> CMYKStorageForColorSpace(TavStorage2& storage, const QByteArray& cmykProfile);
    static std::shared_ptr<TavStorage2> CMYKAStorageForColorSpace(TavStorage2& storage, const QByteArray& cmykProfile);
};
