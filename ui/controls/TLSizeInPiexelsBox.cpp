/*
 * Shows a width and a height in pixels as text and keeps it current through property
 * notifications. configureFromProperties stores the set, registers this box as an observer and
 * fills the label; after that each value change is filtered down to those that affect the size.
 * The box shares ownership of the set.
 */
#include "ui/controls/TLSizeInPiexelsBox.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLLabel.h"

#include <algorithm>
#include <array>

namespace {
const bool kTLSizeInPiexelsBoxRegistered = TLViewRegistry::registerClass<TLSizeInPiexelsBox>(QStringLiteral("TLSizeInPiexelsBox"));
}  // namespace

TLSizeInPiexelsBox::TLSizeInPiexelsBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

// The registered closure captures this, so it must not outlive the box.
TLSizeInPiexelsBox::~TLSizeInPiexelsBox() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLSizeInPiexelsBox::commonInit()
{
    addCaption<TLLabel>(100);
    m_pixelLabel = new TLLabel(this, TLControlSize::Small);
    // The width is capped at 100: a box 200 wide gives min(70, 100) = 70, one 300 wide gives 100.
    place(m_pixelLabel, {115, double(centred(16)), double(std::min(boxWidth() - 130, 100)), 16}, Sizing::WidthSizable);
}

void TLSizeInPiexelsBox::configureFromProperties(const std::shared_ptr<TavProperties>& properties)
{
    m_properties = properties;
    // Registering the same target and name again replaces the earlier registration.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
    // Notifications report later changes only, so the first text is set here.
    updateDetailLabel();
}

void TLSizeInPiexelsBox::propertyValueChanged(const TavNotification& notification)
{
    if (!m_properties) return;
    const auto changed = notification.object<TavProperty>();
    if (!changed) return;
    static const std::array<QString, 3> kSizeKeys{QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("resolution")};
    // The registration names no sender, so changes in other sets arrive too; comparing the
    // property objects rather than key names lets only this set's through.
    const bool sizeChanged = std::any_of(kSizeKeys.begin(), kSizeKeys.end(), [&](const QString& key) { return m_properties->propertyForKey(key) == changed; });
    if (sizeChanged) updateDetailLabel();
}

void TLSizeInPiexelsBox::updateDetailLabel()
{
    if (!m_properties) return;
    const qint32 width = m_properties->integerPixelsForKey(QStringLiteral("width"));
    const qint32 height = m_properties->integerPixelsForKey(QStringLiteral("height"));
    m_pixelLabel->setStringValue(QStringLiteral("%1 x %2").arg(width).arg(height));
}
