#include "model/documentmodel/TLDocumentImagePackage.h"

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {
// A raster layer whose pixels are one file of the package.
class PixelLayer : public TLPackagePixelLayer {
public:
    PixelLayer(std::shared_ptr<TavLoadContentMerger> layer, bool keepsChangeMark) : m_layer(std::move(layer)), m_keepsChangeMark(keepsChangeMark) {}
    QString identifier() const override { return m_layer->identifier(); }
    bool changedSinceLastWrite() const override { return m_layer->changedSinceLastWrite(); }
    void setChangedSinceLastWrite(bool changed) override
    {
        if (!m_keepsChangeMark) m_layer->setChangedSinceLastWrite(changed);
    }
    QByteArray BMPData() override { return m_layer->BMPData(); }

private:
    std::shared_ptr<TavLoadContentMerger> m_layer;
    bool m_keepsChangeMark;
};
// The 8-bit working formats whose captured rows are an image as they lie.
std::optional<QImage::Format> imageFormatOfPixels(int64_t format)
{
    if (format == 5) return QImage::Format_RGBA8888;
    if (format == 1) return QImage::Format_Grayscale8;
    return std::nullopt;
}

// Scales the composite by `scale` into a picture of `canvas` pixels, centred, transparent around.
QImage placedComposite(const QImage& composite, double scale, QSize canvas)
{
    QImage placed(canvas, QImage::Format_ARGB32_Premultiplied);
    placed.fill(Qt::transparent);
    QPainter painter(&placed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF drawn(composite.width() * scale, composite.height() * scale);
    const QRectF target(QPointF((canvas.width() - drawn.width()) / 2, (canvas.height() - drawn.height()) / 2), drawn);
    if (scale >= 1) {
        painter.drawImage(target, composite);
        return placed;
    }
    // The painter samples a reduction bilinearly, so strokes thinner than it fall between the
    // samples; Qt's smooth scaling averages every pixel a thumbnail pixel covers.
    const QSize reduced(std::max(1, int(std::lround(drawn.width()))), std::max(1, int(std::lround(drawn.height()))));
    painter.drawImage(target, composite.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return placed;
}
}  // namespace

// The picture as the display composites it. The image's own flattened export will replace this;
// until then previews and thumbnails are rendered through the display node.
TLDocumentImagePackage::CapturedComposite TLDocumentImagePackage::captureComposite(TavImage3& image, TavTiledBuffer::SparePixels* spares)
{
    const auto& root = image.rootLayers();
    if (!root || !root->display()) return {};
    image.updateGraphIfNecessary();
    const auto node = root->display()->mergeNode();
    root->updateParametersIfNecessary();
    // Only what changed since the last render is processed again.
    TavProcessingManager::sharedInstance().graphProcessor()->processDirtyTilesInNodeInLevel(node, 1);
    const auto pyramid = root->display()->mipmapBuffer();
    const auto tiles = pyramid->bufferInLevel(1);
    const std::optional<QImage::Format> format = imageFormatOfPixels(tiles->format());
    // Other formats are converted to 8 bits on the way out.
    if (!format) return {tiles->getOSImage(), {}};
    // The tiles are read once, straight into the image's rows: a save stalls the main thread for
    // this copy of the picture.
    const TavRect whole = pyramid->rectInDocumentSpace();
    if (whole.isEmpty()) return {};
    CapturedComposite captured;
    captured.pixels = tiles->capturePixelsInRect(whole, spares);
    if (captured.pixels.isNull()) return {};
    // The image keeps its own reference to the pixels, dropped with its last copy.
    auto owner = std::make_unique<TavTiledBuffer::CapturedPixels>(captured.pixels);
    captured.image = QImage(
        owner->bytes.get(), owner->width, owner->height, qsizetype(owner->bytesPerRow), *format,
        [](void* pixels) { delete static_cast<TavTiledBuffer::CapturedPixels*>(pixels); }, owner.get());
    owner.release();
    if (*format == QImage::Format_RGBA8888) captured.image.setColorSpace(QColorSpace::SRgb);
    return captured;
}

TavSize TLDocumentImagePackage::size() const
{
    return m_image->size();
}

std::optional<QVariantMap> TLDocumentImagePackage::dictionaryValue()
{
    return m_image->storedForm().dictionaryValue();
}

QString TLDocumentImagePackage::rootIdentifier() const
{
    return m_image->rootLayers() ? m_image->rootLayers()->identifier() : QString();
}

QStringList TLDocumentImagePackage::allLayersIdentifiers() const
{
    QStringList identifiers;
    if (!m_image->rootLayers()) return identifiers;
    for (const auto& layer : m_image->rootLayers()->allDescendants()) identifiers.append(layer->identifier());
    return identifiers;
}

QList<std::shared_ptr<TLPackagePixelLayer>> TLDocumentImagePackage::pixelLayers() const
{
    QList<std::shared_ptr<TLPackagePixelLayer>> layers;
    if (!m_image->rootLayers()) return layers;
    for (const auto& layer : m_image->rootLayers()->allDescendants()) {
        if (auto raster = std::dynamic_pointer_cast<TavLoadContentMerger>(layer)) layers.append(std::make_shared<PixelLayer>(std::move(raster), m_keepsChangeMarks));
    }
    return layers;
}

std::shared_ptr<TLPackagePixelLayer> TLDocumentImagePackage::selectionLayer() const
{
    const auto& select = m_image->select();
    if (!select || !select->hasSelection()) return nullptr;
    return std::make_shared<PixelLayer>(m_image->selectable(), m_keepsChangeMarks);
}

std::optional<TavError> TLDocumentImagePackage::writeLayerFilesToURLOriginalContentsURL(const QString& package, const QString& base)
{
    return m_image->storedForm().writeToURLOriginalContentsURLError(package, base);
}

std::optional<TavError> TLDocumentImagePackage::writeLayerFilesToFileWrapper(TavFileWrapper& package)
{
    return m_image->storedForm().writeToFileWrapper(package);
}

std::optional<TavError> TLDocumentImagePackage::layerFilesWarning() const
{
    return m_image->storedForm().layerFilesWarning();
}

const QImage& TLDocumentImagePackage::composite()
{
    if (!m_composite) m_composite = captureComposite(*m_image, nullptr).image;
    return *m_composite;
}

QImage TLDocumentImagePackage::getOSImageWithMaxSizeMaxScale(const TavSize& maxSize, double maxScale)
{
    return fittedComposite(composite(), maxSize, maxScale);
}

QImage TLDocumentImagePackage::fittedComposite(const QImage& composite, const TavSize& maxSize, double maxScale)
{
    if (composite.isNull()) return {};
    const double scale = std::min({maxSize.width / composite.width(), maxSize.height / composite.height(), maxScale});
    const QSize size(std::max(1, int(composite.width() * scale + 0.5)), std::max(1, int(composite.height() * scale + 0.5)));
    // The full-size preview is the composite itself, shared rather than painted into a copy.
    if (size == composite.size()) return composite;
    return placedComposite(composite, scale, size);
}

std::optional<TavError> TLDocumentImagePackage::error() const
{
    return m_image->error();
}

QImage TLDocumentImagePackage::getOSImageWithExactSizeMaxScaleFill(const TavSize& pixelSize, double maxScale, bool fill)
{
    const QImage& composite = this->composite();
    if (composite.isNull()) return {};
    const double across = pixelSize.width / composite.width();
    const double down = pixelSize.height / composite.height();
    const double scale = std::min(fill ? std::max(across, down) : std::min(across, down), maxScale);
    return placedComposite(composite, scale, QSize(int(pixelSize.width), int(pixelSize.height)));
}
