/*
 * Turns presses on two independent toggles into one integer property and shows that property back
 * on them. segmentAction writes the value as one control gesture, and updateSelectedSegments reads
 * it again, both after a press and after a notification about the same property. The toggles have
 * no action until the box is bound to a property set.
 */
#include "ui/dock/TLSuperscriptSegmentControlBox.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSegmentControl.h"
#include "ui/dock/TLTextSegmentImages.h"

namespace {
const bool kSuperscriptBoxRegistered = TLViewRegistry::registerClass<TLSuperscriptSegmentControlBox>(QStringLiteral("TLSuperscriptSegmentControlBox"));
}  // namespace

TLSuperscriptSegmentControlBox::TLSuperscriptSegmentControlBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent)
{
    commonInit();
}

// The registered callback captures this box, so the registration has to end before the box does.
TLSuperscriptSegmentControlBox::~TLSuperscriptSegmentControlBox() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLSuperscriptSegmentControlBox::commonInit()
{
    const int h = int(kBoxHeight);
    place(addCaption<TLLabel>(150), {0, double((h - 16) / 2), 150, 16});
    m_segment = new TLSegmentControl(this, TLControlSize::Small);
    place(m_segment, {168, double((h - 18) / 2 - 2), 90, 18}, Sizing::WidthSizable);
    forwardEnabledTo(label(), m_segment);
    configureSegmentControl();
}

// Both toggles stay enabled: nothing would enable them again.
void TLSuperscriptSegmentControlBox::configureSegmentControl()
{
    // SelectAny lets a lit toggle be pressed off again, which is how the value returns to 0. It
    // also lets both be lit for a moment, until the read-back clears the other one.
    m_segment->setTrackingMode(TLSegmentedControl::TrackingMode::SelectAny);
    m_segment->setSegmentCount(2);
    m_segment->setSelectedSegment(-1);
    m_segment->setImageForSegment(textsegments::superscriptImage(true), kSuperscript);
    m_segment->setImageForSegment(textsegments::superscriptImage(false), kSubscript);
    m_segment->updateSegmentWidths();
}

void TLSuperscriptSegmentControlBox::configureWithSuperscriptPropertyNameProperties(const QString& propertyName,
                                                                                   const std::shared_ptr<TavProperties>& properties)
{
    m_superscriptPropertyName = propertyName;
    m_properties = properties;
    m_segment->setAction([this] { segmentAction(); });
    const auto center = TavNotificationCenter::defaultCenter();
    const TavObjectRef self(this);
    // Dropping the earlier registration first keeps a second binding from leaving two callbacks on
    // one box.
    center->removeObserverNameObject(self, TavPropertyValueChangedNotification, {});
    center->addObserverSelectorNameObject(self, [this](const TavNotification& n) { propertyValueChanged(n); },
                                          TavPropertyValueChangedNotification);
    updateSelectedSegments();
}

void TLSuperscriptSegmentControlBox::segmentAction()
{
    const int segment = m_segment->lastClickedSegment();
    if (!m_properties || (segment != kSuperscript && segment != kSubscript)) return;
    const bool on = m_segment->isSelectedForSegment(segment);
    // With superscript on (1), pressing subscript writes -1 and the read-back turns superscript
    // off. Pressing subscript again writes 0, and both are off.
    const int value = on ? (segment == kSuperscript ? 1 : -1) : 0;
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    manager.controlGestureStartedOrContinued();
    m_properties->setIntegerForKey(value, m_superscriptPropertyName);
    manager.controlGestureEnded();
    updateSelectedSegments();
}

void TLSuperscriptSegmentControlBox::updateSelectedSegments()
{
    const int value = m_properties ? m_properties->integerForKey(m_superscriptPropertyName) : 0;
    m_segment->setSelectedForSegment(value == 1, kSuperscript);
    m_segment->setSelectedForSegment(value == -1, kSubscript);
}

void TLSuperscriptSegmentControlBox::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    // The observer is registered without naming a sender, so the changed property is compared with
    // the bound one and changes of others are ignored.
    if (m_properties && property && property == m_properties->propertyForKey(m_superscriptPropertyName)) updateSelectedSegments();
}
