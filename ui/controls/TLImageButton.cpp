/*
 * Turns the slot's image item into a cached picture and hands that item to an editor on a click. A
 * refresh looks the item up in the bound properties, renders its thumbnail into the cache and asks
 * for a repaint; painting reads the cache alone. A modal run comes back within the click itself,
 * while the shared editor reports later through the delegate call. Both paths end in a refresh.
 */
#include "ui/controls/TLImageButton.h"

#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLViewRegistry.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QPainter>

namespace {
const bool kTLImageButtonRegistered = TLViewRegistry::registerClass<TLImageButton>(QStringLiteral("TLImageButton"));
}  // namespace

TLImageButton::TLImageButton(QWidget* parent) : TLModalEditorButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { buttonClicked(); });
    setToolTip(QStringLiteral("Click to open Images Editor"));
}

std::shared_ptr<TavImagePresetItem> TLImageButton::imageItem() const
{
    // An object of another type under the slot's name also yields null, and the slot then counts
    // as empty.
    return properties() ? std::dynamic_pointer_cast<TavImagePresetItem>(properties()->objectNamed(slotObjectName())) : nullptr;
}

void TLImageButton::updateImage() { updateImageFromImageItem(imageItem()); }

void TLImageButton::updateImageFromImageItem(const std::shared_ptr<TavImagePresetItem>& image)
{
    m_shownImage = {};
    if (image) {
        // The size is set on the item itself and has to precede the request for the thumbnail.
        image->setThumbnailSize(TavSize(width(), height()));
        const TavBitmapImage thumbnail = image->thumbnail();
        if (std::dynamic_pointer_cast<TavPatternPresetItem>(image))
            m_shownImage = exif::imageByAddingBackgroundColor(thumbnail, color::tavloraLightCheckersPattern());
        else
            m_shownImage = exif::zu_imageWithTintColor(thumbnail, color::brushPreviewBrushColor());
    }
    update();
}

void TLImageButton::presetItemChanged(const TavNotification& notification)
{
    // A notification without this entry gives a null item, so both casts fail and the base class
    // decides.
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (std::dynamic_pointer_cast<TavImagePresetItem>(item) || std::dynamic_pointer_cast<TavPresetTool>(item))
        updateImage();
    else
        // Any other owner that replaces the slot's item names the slot.
        TLModalEditorButton::presetItemChanged(notification);
}

void TLImageButton::buttonClicked()
{
    if (!properties()) return;
    const std::shared_ptr<TavImagePresetItem> current = imageItem();
    if (!modalEditor()) {
        // Nothing is written to the slot here; a pick arrives afterwards through
        // imageObjectChanged.
        if (const auto& show = TLImageEditors::sharedEditor()) show(this, current);
        return;
    }
    const auto& run = TLImageEditors::modalEditor();
    if (!run) return;
    TLImageEditors::ModalRequest request;
    request.pattern = opensPatternEditor();
    request.invert = m_invert;
    // A button that is itself a window leaves the source frame empty.
    if (!isWindow()) request.sourceFrame = TavRect::fromQRectF(QRectF(QRect(mapToGlobal(QPoint(0, 0)), size())));
    // Taken before the run, because the editor receives the slot's own item and may change it in
    // place.
    const auto kept = current ? std::static_pointer_cast<TavImagePresetItem>(current->copy()) : nullptr;
    const TLImageEditors::ModalResult result = run(*this, current, request);
    properties()->setObjectWithName(result.code == 1 ? result.edited : kept, slotObjectName());
    updateImage();
}

void TLImageButton::imageObjectChanged(const std::shared_ptr<TavImagePresetItem>& image)
{
    // While unbound there is no slot to write, and the refresh below clears the picture.
    if (properties()) properties()->setObjectWithName(image, slotObjectName());
    updateImage();
}

void TLImageButton::paintEvent(QPaintEvent*)
{
    if (m_shownImage.isNull()) return;
    // The thumbnail keeps its proportions: centred at its own size, which fits the button.
    const QSizeF size = m_shownImage.sizeInPoints();
    // A picture 40 wide in a button 60 wide starts at (60 - 40) / 2 = 10.
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainter painter(this);
    painter.drawImage(target, m_shownImage.bitmap());
    // A press darkens the picture by about a quarter (64 of 255), not the margins around it.
    if (isDown()) painter.fillRect(target, QColor(0, 0, 0, 64));
}
