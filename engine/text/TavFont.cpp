#include "engine/text/TavFont.h"

#include "engine/text/TavFontManager.h"

#include <QImage>

TavFont TavFont::fontWithNameSize(const QString& name, double size)
{
    return {name, size > 0 ? size : defaultPointSize};
}

TavFont TavFont::defaultFont() { return {TavFontManager::defaultTavFontName(), defaultPointSize}; }

const QPaintDevice* TavFont::referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGBA8888_Premultiplied);
        constexpr int dotsPerMeterAt72Dpi = 2835;  // 72 / 0.0254, rounded
        image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

QFont TavFont::qFont() const
{
    const TavFontManager& catalogue = TavFontManager::sharedInstance();
    const TavFontRecord* record = catalogue.recordForPostscriptName(postscriptName);
    if (!record) record = catalogue.recordForPostscriptName(TavFontManager::defaultTavFontName());
    QFont font;
    if (record) {
        font.setFamily(record->familyName);
        font.setStyleName(record->typefaceName);
    }
    font.setPointSizeF(pointSize > 0 ? pointSize : defaultPointSize);
    // Hinting moves advances with the device resolution; text measured here must draw alike at any zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    // At 72 dots per inch a 12-point font measures 12 pixels.
    return QFont(font, referenceDevice());
}
