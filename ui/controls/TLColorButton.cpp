/*
 * Binds a button to one colour slot of a property set. Each path that changes the slot ends in
 * updateColor, which reads the slot again, turns its item into the cached m_shownColor and
 * schedules a repaint, so painting never touches the properties. A click takes one of two routes:
 * the modal run returns a result that is written to the slot here, while the shared editor reports
 * back later through the two delegate methods.
 */
#include "ui/controls/TLColorButton.h"

#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLShownColor.h"
#include "ui/controls/TLViewRegistry.h"
#include "util/TavColorAdditions.h"

#include <QPainter>

namespace {
// Runs during static initialisation; the boxes create the button by this string, so the two
// spellings must stay equal.
const bool kTLColorButtonRegistered = TLViewRegistry::registerClass<TLColorButton>(QStringLiteral("TLColorButton"));

const QStringList kExactColorKeys = {QStringLiteral("color"), QStringLiteral("color2")};
const QStringList kColorKeyParts = {QStringLiteral("colorItem"),  QStringLiteral("ColorItem"),  QStringLiteral("gridColor1"),
                                    QStringLiteral("gridColor2"), QStringLiteral("persColor1"), QStringLiteral("persColor2"),
                                    QStringLiteral("persColor3"), QStringLiteral("guidelinesColor")};
}  // namespace

TLColorButton::TLColorButton(QWidget* parent) : TLModalEditorButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { buttonClicked(); });
    setToolTip(QStringLiteral("Color"));
}

std::shared_ptr<TavColorPresetItem> TLColorButton::colorItem() const
{
    return properties() ? std::dynamic_pointer_cast<TavColorPresetItem>(properties()->objectNamed(slotObjectName())) : nullptr;
}

void TLColorButton::updateColor()
{
    if (!properties()) return;
    std::shared_ptr<TavColorPresetItem> color = colorItem();
    // An empty slot, or one holding an object of another type, gets a stored black item, so a
    // later click has a colour to edit.
    if (!color) {
        color = TavColorPresetItem::blackColor();
        properties()->setObjectWithName(color, slotObjectName());
    }
    updateColorFromColorItem(*color);
}

void TLColorButton::updateColorFromColorItem(const TavColorPresetItem& color)
{
    m_shownColor = color::qColor(shown::colorOfItem(color));
    update();
}

bool TLColorButton::isColorObjectKey(const QString& key)
{
    // Matching is case-sensitive: "backgroundColorItem" passes through "ColorItem", but "color3"
    // matches neither list.
    return kExactColorKeys.contains(key) || std::any_of(kColorKeyParts.begin(), kColorKeyParts.end(), [&](const QString& part) { return key.contains(part); });
}

void TLColorButton::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    switch (change.value(QStringLiteral("change")).toInt()) {
    case 0: {
        const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
        const std::shared_ptr<TavColorPresetItem> bound = colorItem();
        // Compares identity, not value: an equal colour held by another slot does not refresh this
        // button. A null item cannot match, as bound is non-null here.
        if (bound && item.get() == bound.get()) updateColor();
        break;
    }
    case 1:
        if (isColorObjectKey(change.value(QStringLiteral("key")).toString())) updateColor();
        break;
    default: break;
    }
}

void TLColorButton::buttonClicked()
{
    if (!properties()) return;
    const std::shared_ptr<TavColorPresetItem> current = colorItem();
    if (!modalEditor()) {
        if (const auto& show = TLColorEditors::sharedEditor()) show(this, current);
        return;
    }
    const auto& run = TLColorEditors::modalEditor();
    if (!run || !current) return;
    const TavRect sourceFrame = !isWindow() ? TavRect::fromQRectF(QRectF(QRect(mapToGlobal(QPoint(0, 0)), size()))) : TavRect();
    // Copied before the run, because the editor changes current itself; a copy taken afterwards
    // would already hold the edits.
    const auto kept = std::static_pointer_cast<TavColorPresetItem>(current->copy());
    const TLColorEditors::ModalResult result = run(*this, current, sourceFrame);
    const std::shared_ptr<TavColorPresetItem> stored = result.code == 1 && result.edited ? result.edited : kept;
    properties()->setObjectWithName(stored, slotObjectName());
    updateColor();
}

void TLColorButton::colorObjectChanged(const std::shared_ptr<TavColorPresetItem>& color)
{
    if (properties() && color) properties()->setObjectWithName(color, slotObjectName());
    updateColor();
}

void TLColorButton::colorPropertyChanged(const std::shared_ptr<TavColorPresetItem>&) { updateColor(); }

void TLColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF swatch(QPointF((width() - kSwatchSize) / 2.0, (height() - kSwatchSize) / 2.0), QSizeF(kSwatchSize, kSwatchSize));
    if (m_shownColor.isValid()) painter.fillRect(swatch, isDown() ? m_shownColor.darker(130) : m_shownColor);
    // On a 30 point button the swatch spans 5 to 25 and the one point pen is centred on 4.5, so
    // the rule lies just outside the colour.
    painter.setPen(QPen(color::qColor(isEnabled() ? color::tavloraLightGrayColor() : color::tavloraDarkGrayColor()), 1));
    painter.drawRect(swatch.adjusted(-0.5, -0.5, 0.5, 0.5));
}
