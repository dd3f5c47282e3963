// Assigning a colour profile (the name alone changes) and matching one (every content layer's
// pixels are converted through a look-up table from the current profile, then the name is
// assigned), each as one undo step; previews change the name without undo.

#include "engine/image/geometry/TavImageGeometry.h"

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

void TavImageGeometry::previewWithColorProfileWithName(const QString& name) { setColorProfile(name); }

void TavImageGeometry::applyColorProfileWithName(const QString& name)
{
    const QString old = m_image.colorProfile();
    m_image.runUndoStep(QStringLiteral("Assign Color Profile"), false, nullptr, [&] {
        m_image.registerUndo([old](TavImage3& image) { image.geometry().applyColorProfileWithName(old); });
    });
    setColorProfile(name);
}

std::shared_ptr<TavStorage2> TavImageGeometry::lookupTableForDestinationColorProfileWithName(const QString& name) const
{
    if (!ColorProfileUtils::hasProfileDataForProfileWithName(name)) return nullptr;
    // A document without a profile (or with one the catalogue does not know) is shown as sRGB,
    // and that is what its pixels are converted from.
    auto table = ColorProfileUtils::lookupTableFromTo(ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile()),
                                                      ColorProfileUtils::profileDataForProfileWithName(name));
    table->preventFromSwapping();
    return table;
}

bool TavImageGeometry::matchColorProfileWithName(const QString& name)
{
    const auto table = lookupTableForDestinationColorProfileWithName(name);
    if (!table) {
        TavShowAlert(QStringLiteral("Cannot match color profile"), QStringLiteral("The color profile \"%1\" is not available.").arg(name));
        return false;
    }
    const TavImage3::MergerList layers = m_image.layers().allContentMergers();
    m_image.runUndoStep(QStringLiteral("Match Color Profile"), true, "TavImageGeometry::matchColorProfileWithName", [&] {
        for (const auto& layer : layers) layer->addFullUndo();
        for (const auto& layer : layers)
            if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(layer)) content->applyMatchColorProfileWithNameTransformLut(name, *table);
        applyColorProfileWithName(name);
    });
    // The table is a megabyte that was never to be swapped out: it goes as soon as it is used.
    table->unpreventFromSwapping();
    table->cleanup();
    return true;
}

int TavImageGeometry::colorModeBasedOnColorProfile() const
{
    return ColorProfileUtils::isCMYKProfileData(ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile())) ? 4 : 3;
}

void TavImageGeometry::setColorProfile(const QString& name)
{
    if (!name.isEmpty() && name == m_image.colorProfile()) return;
    m_image.m_colorProfile = platformValidColorProfileForColorProfile(name);
    if (const auto delegate = m_image.colorProfileDelegate().lock()) delegate->colorProfileDidChangeInImage(m_image);
    TavNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("TavColorProfileChangedNotification"));
    // Thumbnails show the layers in the profile: all of them are made again.
    m_image.resetLayersThumbnails();
    m_image.resetAllAnimationThumbnails();
    TavCanvasRequests::updateLayerThumbnails();
    TavCanvasRequests::refresh();
}

void TavImageGeometry::fixColorProfileForOSImage(const QImage& image)
{
    if (image.isNull()) return;
    // Grey pixels carry no colour profile of their own.
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16) {
        setColorProfile(QString());
        return;
    }
    const QColorSpace space = image.colorSpace();
    if (!space.isValid()) return;
    const QString name = ColorProfileUtils::profileNameForProfileWithData(space.iccProfile());
    if (!name.isEmpty()) setColorProfile(name);
}

std::shared_ptr<const QColorSpace> TavImageGeometry::colorSpace()
{
    if (m_image.colorProfile().isEmpty()) {
        static const auto srgb = std::make_shared<const QColorSpace>(QColorSpace::SRgb);
        return srgb;
    }
    if (m_cachedColorSpace && m_cachedColorSpaceKey == m_image.colorProfile()) return m_cachedColorSpace;
    QColorSpace space = QColorSpace::fromIccProfile(ColorProfileUtils::profileDataForProfileWithName(m_image.colorProfile()));
    if (!space.isValid()) space = QColorSpace(QColorSpace::SRgb);
    m_cachedColorSpace = std::make_shared<const QColorSpace>(space);
    m_cachedColorSpaceKey = m_image.colorProfile();
    return m_cachedColorSpace;
}
