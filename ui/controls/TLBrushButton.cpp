/*
 * Keeps a button's icon in step with the brush in a property slot. Notifications, updateTitle and
 * the editor's delegate calls lead to updateBrush, which reads the slot, fills it if empty and
 * redraws the icon through updateBrushFromBrushItem. A click passes the button and the slot's
 * brush to the shared editor, whose pick comes back through brushObjectChanged.
 */
#include "ui/controls/TLBrushButton.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLViewRegistry.h"

#include <QPixmap>

namespace {
// The constant exists for its initialiser, which registers the class by name during static
// initialisation.
const bool kTLBrushButtonRegistered = TLViewRegistry::registerClass<TLBrushButton>(QStringLiteral("TLBrushButton"));
}  // namespace

TLBrushButton::TLBrushButton(QWidget* parent) : TLPropertyObjectButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { buttonClicked(); });
    setToolTip(QStringLiteral("Click to open Brushes Editor"));
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
}

std::shared_ptr<TavBrushPresetItem> TLBrushButton::brushItem() const
{
    // An object of another type also gives null here, so updateBrush replaces it with the default
    // brush.
    return properties() ? std::dynamic_pointer_cast<TavBrushPresetItem>(properties()->objectNamed(slotObjectName())) : nullptr;
}

void TLBrushButton::updateBrush()
{
    if (!properties()) return;
    std::shared_ptr<TavBrushPresetItem> brush = brushItem();
    if (!brush) {
        brush = TavBrushPresetItem::defaultBrush();
        properties()->setObjectWithName(brush, slotObjectName());
    }
    updateBrushFromBrushItem(*brush);
}

void TLBrushButton::updateBrushFromBrushItem(TavBrushPresetItem& brush)
{
    brush.setThumbnailSize(TavSize(width(), height()));
    // The tip's own cache, which the tip drops when it is edited; the brush's copy of it would
    // keep showing the tip as it was.
    m_thumbnail = brush.stamp() ? brush.stamp()->thumbnail() : brush.thumbnail();
    QPixmap picture = QPixmap::fromImage(m_thumbnail.bitmap());
    // Without the ratio, a 128-pixel bitmap at scale 2 would count as 128 points wide instead of
    // 64.
    picture.setDevicePixelRatio(m_thumbnail.scale());
    setIcon(QIcon(picture));
    setIconSize(size());
}

void TLBrushButton::presetItemChanged(const TavNotification& notification)
{
    // A missing entry yields a null pointer, which fails all three casts below and is ignored.
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    const TavPresetItem* changed = item.get();
    // The changed item is not compared with the slot's brush, so a change to any brush, tip or
    // tool refreshes this button.
    if (dynamic_cast<const TavBrushPresetItem*>(changed) || dynamic_cast<const TavStamp*>(changed) || dynamic_cast<const TavPresetTool*>(changed))
        updateBrush();
}

void TLBrushButton::buttonClicked()
{
    if (!properties()) return;
    // With no editor opener set, a click does nothing.
    if (const auto& show = TLBrushEditors::sharedEditor()) show(this, brushItem());
}

void TLBrushButton::brushObjectChanged(const std::shared_ptr<TavBrushPresetItem>& brush)
{
    // The slot is written first because updateBrush reads the brush back from it; a null brush
    // leaves the slot alone.
    if (properties() && brush) properties()->setObjectWithName(brush, slotObjectName());
    updateBrush();
}

void TLBrushButton::brushPropertyChanged(const std::shared_ptr<TavBrushPresetItem>&) { updateBrush(); }
