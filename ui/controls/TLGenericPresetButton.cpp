/*
 * Shows the item held by a named slot of the bound properties. The item's thumbnail is fetched
 * once per update and cached, and painting reads that cache alone. A click waits for the picker's
 * answer, stores the chosen item in the slot and rebuilds the picture from what the slot then
 * holds.
 */
#include "ui/controls/TLGenericPresetButton.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "ui/controls/TLPresetPickers.h"
#include "ui/controls/TLViewRegistry.h"

#include <QPainter>

namespace {
const bool kTLGenericPresetButtonRegistered = TLViewRegistry::registerClass<TLGenericPresetButton>(QStringLiteral("TLGenericPresetButton"));
}  // namespace

TLGenericPresetButton::TLGenericPresetButton(QWidget* parent) : TLPropertyObjectButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { buttonClicked(); });
    // Shows the title from the start, before any properties are bound.
    updateButtonFromItem(nullptr);
}

void TLGenericPresetButton::updateButton()
{
    // An object of another type fails the cast and gives the title, just like an empty slot.
    updateButtonFromItem(properties() ? std::dynamic_pointer_cast<TavPresetItem>(properties()->objectNamed(slotObjectName())) : nullptr);
}

void TLGenericPresetButton::updateButtonFromItem(const std::shared_ptr<TavPresetItem>& item)
{
    if (item) {
        // Set before the thumbnail is requested, from the size the button has at this moment.
        item->setThumbnailSize(TavSize(width(), height()));
        m_image = item->thumbnail();
        setText(QString());
    } else {
        m_image = {};
        setText(kPickTitle);
    }
    update();
}

void TLGenericPresetButton::buttonClicked()
{
    const auto& pick = TLPresetPickers::picker();
    if (!properties() || !pick) return;
    const std::shared_ptr<TavPresetContainer> container = TavProperties::presetContainerForObjectName(slotObjectName());
    if (!container) return;
    const TLPresetPickers::PickResult result = pick(container, container->preferredViewMode(), QColor(Qt::transparent));
    if (result.code != 1 || !result.selectedPresetItem) return;
    properties()->setObjectWithName(result.selectedPresetItem, slotObjectName());
    updateButton();
}

void TLGenericPresetButton::paintEvent(QPaintEvent* event)
{
    // With no picture the base class paints, which is what draws the title text.
    if (m_image.isNull()) return TLPropertyObjectButton::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(QRectF(rect()), m_image.bitmap());
    if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 60));
}
