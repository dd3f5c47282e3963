/*
 * Keeps a cached thumbnail of the gradient in the bound slot and refreshes it from three sides:
 * preset notifications, the editor's delegate calls and the end of a modal edit. Most refreshes
 * read the slot again, so the picture follows what the properties hold. A click either hands the
 * gradient to the shared editor and returns, or runs a modal editor and writes its outcome back to
 * the slot.
 */
#include "ui/controls/TLGradientButton.h"

#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLViewRegistry.h"
#include "util/TavColorAdditions.h"

#include <QPainter>

namespace {
const bool kTLGradientButtonRegistered = TLViewRegistry::registerClass<TLGradientButton>(QStringLiteral("TLGradientButton"));
}  // namespace

TLGradientButton::TLGradientButton(QWidget* parent) : TLModalEditorButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { buttonClicked(); });
    setToolTip(QStringLiteral("Click to open Gradients Editor"));
}

std::shared_ptr<TavGradientPresetItem> TLGradientButton::gradientItem() const
{
    return properties() ? std::dynamic_pointer_cast<TavGradientPresetItem>(properties()->objectNamed(slotObjectName())) : nullptr;
}

void TLGradientButton::updateGradient() { updateGradientFromGradientItem(gradientItem()); }

void TLGradientButton::updateGradientFromGradientItem(const std::shared_ptr<TavGradientPresetItem>& gradient)
{
    if (gradient) {
        gradient->setThumbnailSize(TavSize(width(), height()));
        m_image = gradient->thumbnail();
    } else {
        m_image = {};
    }
    update();
}

void TLGradientButton::presetItemChanged(const TavNotification& notification)
{
    // A notification without this entry, or with another type in it, yields a null pointer and is
    // ignored.
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (!item) return;
    if (std::dynamic_pointer_cast<TavGradientPresetItem>(item) || std::dynamic_pointer_cast<TavPresetTool>(item)) {
        updateGradient();
        return;
    }
    const std::shared_ptr<TavGradientPresetItem> gradient = gradientItem();
    // A colour matters only if a stop of this gradient holds it; other colours leave the cached
    // picture alone.
    if (!gradient || !std::dynamic_pointer_cast<TavColorPresetItem>(item) || !gradient->hasColorStopForColorItem(item.get())) return;
    // The gradient drops its table on the same notification, but it may hear of it after this
    // button (it may have been made later): the picture must not be built from the old colour.
    gradient->childObjectOrPropertyChanged();
    updateGradient();
}

void TLGradientButton::buttonClicked()
{
    if (!properties()) return;
    const std::shared_ptr<TavGradientPresetItem> current = gradientItem();
    if (!modalEditor()) {
        // The current gradient may be null here; the modal path below stops on an empty slot
        // instead.
        if (const auto& show = TLGradientEditors::sharedEditor()) show(this, current);
        return;
    }
    const auto& run = TLGradientEditors::modalEditor();
    if (!run || !current) return;
    // The button's frame in global coordinates, or an empty rectangle when the button is itself a
    // window.
    const TavRect sourceFrame = !isWindow() ? TavRect::fromQRectF(QRectF(QRect(mapToGlobal(QPoint(0, 0)), size()))) : TavRect();
    // Copied before the editor runs, since live edits change the current gradient itself and would
    // otherwise leave nothing to restore.
    const auto kept = std::static_pointer_cast<TavGradientPresetItem>(current->copy());
    const TLGradientEditors::ModalResult result = run(*this, current, sourceFrame);
    // Code 1 with an edited gradient stores that gradient; code 1 without one, or any other code,
    // stores the copy.
    const std::shared_ptr<TavGradientPresetItem> stored = result.code == 1 && result.edited ? result.edited : kept;
    properties()->setObjectWithName(stored, slotObjectName());
    updateGradient();
}

void TLGradientButton::gradientObjectChanged(const std::shared_ptr<TavGradientPresetItem>& gradient)
{
    // A null gradient never clears the slot; the picture is still refreshed.
    if (properties() && gradient) properties()->setObjectWithName(gradient, slotObjectName());
    updateGradient();
}

void TLGradientButton::gradientPropertyChanged(const std::shared_ptr<TavGradientPresetItem>&) { updateGradient(); }

void TLGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.fillRect(rect(), color::tavloraLightCheckersPattern());
        painter.drawImage(QRectF(rect()), m_image.bitmap());
        if (isDown()) painter.fillRect(rect(), QColor(0, 0, 0, 60));
    }
    painter.setPen(QPen(color::qColor(isEnabled() ? color::tavloraLightGrayColor() : color::tavloraDarkGrayColor()), 1));
    // Half a pixel inward centres the one-pixel pen on the border pixels: at width 60 the line
    // runs from 0.5 to 59.5 and is not clipped.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
