#include "engine/image/TavImage3.h"

#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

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
