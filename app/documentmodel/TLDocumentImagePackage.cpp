/*
 * Presents an image to the package code as a size, a dictionary, layer identifiers and pixel
 * layers. Most calls forward to the image; the layer lists are built afresh from its root layers
 * on each call. Raster layers are wrapped in adapters that share the real layer, so change marks
 * set through them reach the image unless the package was told to keep them.
 */
#include "app/documentmodel/TLDocumentImagePackage.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"

namespace {
// A raster layer whose pixels are one file of the package.
class PixelLayer : public TLPackagePixelLayer {
public:
    PixelLayer(std::shared_ptr<TavLoadContentMerger> layer, bool keepsChangeMark) : m_layer(std::move(layer)), m_keepsChangeMark(keepsChangeMark) {}
    QString identifier() const override { return m_layer->identifier(); }
    bool changedSinceLastWrite() const override { return m_layer->changedSinceLastWrite(); }
    void setChangedSinceLastWrite(bool changed) override
    {
        // When marks are kept, the write's attempt to clear one is ignored and the layer still
        // counts as changed for a later write.
        if (!m_keepsChangeMark) m_layer->setChangedSinceLastWrite(changed);
    }
    QByteArray BMPData() override { return m_layer->BMPData(); }

private:
    std::shared_ptr<TavLoadContentMerger> m_layer;
    bool m_keepsChangeMark;
};
}  // namespace

TavSize TLDocumentImagePackage::size() const
{
    return m_image->size();
}

std::optional<QVariantMap> TLDocumentImagePackage::dictionaryValue()
{
    return m_image->dictionaryValue();
}

QString TLDocumentImagePackage::rootIdentifier() const
{
    // An image without root layers yields a null string here and empty lists below.
    return m_image->rootLayers() ? m_image->rootLayers()->identifier() : QString();
}

QStringList TLDocumentImagePackage::allLayersIdentifiers() const
{
    QStringList identifiers;
    if (!m_image->rootLayers()) return identifiers;
    // Takes in descendants of every kind, so this list can be longer than the one from
    // pixelLayers.
    for (const auto& layer : m_image->rootLayers()->allDescendants()) identifiers.append(layer->identifier());
    return identifiers;
}

QList<std::shared_ptr<TLPackagePixelLayer>> TLDocumentImagePackage::pixelLayers() const
{
    QList<std::shared_ptr<TLPackagePixelLayer>> layers;
    if (!m_image->rootLayers()) return layers;
    for (const auto& layer : m_image->rootLayers()->allDescendants()) {
        // The cast filters out layers that are not raster ones, such as any without pixels of
        // their own; the rest keep the order of allDescendants.
        if (auto raster = std::dynamic_pointer_cast<TavLoadContentMerger>(layer)) layers.append(std::make_shared<PixelLayer>(std::move(raster), m_keepsChangeMarks));
    }
    return layers;
}

QImage TLDocumentImagePackage::getOSImageWithMaxSizeMaxScale(const TavSize&, double)
{
    return {};
}

std::optional<TavError> TLDocumentImagePackage::error() const
{
    return m_image->error();
}

QImage TLDocumentImagePackage::getOSImageWithExactSizeMaxScaleFill(const TavSize&, double, bool)
{
    return {};
}
