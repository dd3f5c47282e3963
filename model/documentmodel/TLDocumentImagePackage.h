#pragma once
// The image document as the native package sees it (TLPackageImage) and as the thumbnail cache
// renders it (TLThumbnailSource). Previews and thumbnails are the display's composite, scaled;
// one object serves one save or one request, so the composite is read back from the GPU once,
// on first use, and every later picture of the same object is scaled from it.

#include "model/documents/TLDocumentThumbnailCache.h"
#include "model/documents/TLPackageImage.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QImage>

#include <memory>
#include <optional>

class TavImage3;

class TLDocumentImagePackage : public TLPackageImage, public TLThumbnailSource {
public:
    // A copy leaves the layers' change marks alone.
    explicit TLDocumentImagePackage(std::shared_ptr<TavImage3> image, bool keepsChangeMarks = false)
        : m_image(std::move(image)), m_keepsChangeMarks(keepsChangeMarks)
    {
    }
    const std::shared_ptr<TavImage3>& image() const { return m_image; }

    TavSize size() const override;
    std::optional<QVariantMap> dictionaryValue() override;
    QString rootIdentifier() const override;
    QStringList allLayersIdentifiers() const override;
    QList<std::shared_ptr<TLPackagePixelLayer>> pixelLayers() const override;
    std::shared_ptr<TLPackagePixelLayer> selectionLayer() const override;
    QImage getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale) override;
    std::optional<TavError> error() const override;
    // The image writes its own layer files; their change marks are cleared only when the
    // document reports the package committed (TavImageStoredForm::layerFilesCommitted).
    std::optional<TavError> writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString& base) override;
    std::optional<TavError> writeLayerFilesToFileWrapper(TavFileWrapper& package) override;
    std::optional<TavError> layerFilesWarning() const override;

    QImage getOSImageWithExactSizeMaxScaleFill(const TavSize& pixelSize, double maxScale, bool fill) override;

    // The display's composite at full size, read back on the first call; null without a display.
    const QImage& composite();
    // The display's composite at full size read back now, with the pixels the image lies over
    // (null for a display whose format is converted on the way out). They may take the memory
    // of one of the spares, and can serve a later capture once the image is gone.
    struct CapturedComposite {
        QImage image;
        TavTiledBuffer::CapturedPixels pixels;
    };
    static CapturedComposite captureComposite(TavImage3& image, TavTiledBuffer::SparePixels* spares);
    // The composite scaled to fit maxSize, at most by maxScale (the composite itself at full
    // size); a null image for a null composite. Touches no engine object: any thread may run it.
    static QImage fittedComposite(const QImage& composite, const TavSize& maxSize, double maxScale);

private:

    std::shared_ptr<TavImage3> m_image;
    bool m_keepsChangeMarks = false;
    std::optional<QImage> m_composite;
};
