#include "engine/image/TavImage3.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

namespace {
// The floors below see the active document's image through interfaces of their own; only here is
// the image class known, so the views are installed when this floor is loaded.
const bool viewsInstalled = [] {
    TavProcessingImage::setActiveImageView(
        [] { return std::dynamic_pointer_cast<TavProcessingImage>(TavDocumentControllerInterface::currentActiveImage()); });
    TavPropertiesImage::setActiveImageView(
        [] { return std::shared_ptr<TavPropertiesImage>(TavDocumentControllerInterface::currentActiveImage()); });
    return true;
}();
}  // namespace

std::shared_ptr<TavImage3> TavImage3::createWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, false);
    return image;
}

std::shared_ptr<TavImage3> TavImage3::createForBrushPreviewWithSize(const TavSize& size)
{
    std::shared_ptr<TavImage3> image(new TavImage3);
    image->commonInitWithSize(size, true);
    return image;
}

TavImage3::~TavImage3() = default;

void TavImage3::commonInitWithSize(const TavSize& size, bool preview)
{
    m_size = size;
    m_preview = preview;
    if (!preview) m_undoManager = TavUndoManager::create();
    m_properties = TavProperties::properties();
    m_properties->setImage(weak_from_this());
}

QVariantMap TavImage3::undoDetails() const
{
    return {{QStringLiteral("selected"), selectedLayersIdentifiers()}, {QStringLiteral("expanded"), expandedGroupsIdentifiers()}};
}

QStringList TavImage3::selectedLayersIdentifiers() const
{
    return {};
}

QStringList TavImage3::expandedGroupsIdentifiers() const
{
    return {};
}

void TavImage3::prepareToUndo()
{
    details::prepareToUndo(*m_undoManager);
}

void TavImage3::finalizeUndoWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, title, shared_from_this(), auxData);
}

std::optional<QVariantMap> TavImage3::undoAuxData() const
{
    return details::undoAuxData(*m_undoManager);
}

bool TavImage3::isRemovingUndo() const
{
    return details::isRemovingUndo();
}

void TavImage3::startRemovingUndo()
{
    details::startRemovingUndo(*m_undoManager);
}

void TavImage3::finishRemovingUndo()
{
    details::finishRemovingUndo(*m_undoManager);
}
