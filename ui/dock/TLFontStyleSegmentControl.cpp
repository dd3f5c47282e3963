/*
 * Turns presses on three toggles into writes to a property set, and reads the set and the font
 * catalogue back into the toggles. Two refreshes are kept apart: enableDisableCorrectSegments
 * looks at the family alone, while updateSelectedItems looks at the family together with the
 * stored typeface and the underline value. Configuring and a catalogue reload run both, but a new
 * family runs only the first, so the marks change after it only when updateSelectedItems is called
 * too.
 */
#include "ui/dock/TLFontStyleSegmentControl.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavStringObject.h"
#include "engine/text/TavFontManager.h"
#include "platform/TavNotificationCenter.h"
#include "ui/dock/TLTextSegmentImages.h"

#include <QCoreApplication>

namespace {

TavFontManager& catalogue() { return TavFontManager::sharedInstance(); }

QString styleText(const char* text) { return QCoreApplication::translate("TLFontStyleSegmentControl", text); }

}  // namespace

TLFontStyleSegmentControl::TLFontStyleSegmentControl(QWidget* parent, TLControlSize size) : TLSegmentControl(parent, size)
{
    setSegmentCount(3);
    setImageForSegment(textsegments::styleImage(QStringLiteral("B"), textsegments::Style::Bold), kBold);
    setImageForSegment(textsegments::styleImage(QStringLiteral("I"), textsegments::Style::BoldItalic), kItalic);
    setImageForSegment(textsegments::styleImage(QStringLiteral("U"), textsegments::Style::BoldUnderlined), kUnderline);
    setTrackingMode(TrackingMode::SelectAny);
    // A new control has no toggle on and none enabled; enableDisableCorrectSegments opens them
    // later, once it is configured, given a family or told of a reload.
    setSelectedSegment(-1);
    disableAllSegments();
    setToolTip(styleText("Text Style"));
    setToolTipForSegment(styleText("Bold"), kBold);
    setToolTipForSegment(styleText("Italic"), kItalic);
    setToolTipForSegment(styleText("Underlined"), kUnderline);
    // The base's destructor ends every observation of this control.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(this), [this](const TavNotification& n) { fontListChanged(n); }, TavFontManager::fontListDidChangeNotification);
}

void TLFontStyleSegmentControl::configureWithUnderlinePropertyNameTypefaceObjectNameProperties(const QString& underlinePropertyName,
                                                                                              const QString& typefaceObjectName,
                                                                                              const std::shared_ptr<TavProperties>& properties)
{
    m_underlinePropertyName = underlinePropertyName;
    m_typefaceObjectName = typefaceObjectName;
    // The names and the set must be stored before the two refreshes below, which read them through
    // typeface() and updateSelectedItems.
    m_properties = properties;
    setAction([this] { segmentAction(); });
    enableDisableCorrectSegments();
    updateSelectedItems();
}

void TLFontStyleSegmentControl::updateFromFontFamily(const QString& family)
{
    // The null checks are needed because Qt compares a null string and an empty one as equal. With
    // them, a null on either side always passes on to the refresh, even null after null.
    if (!m_familyName.isNull() && !family.isNull() && m_familyName == family) return;
    m_familyName = family;
    enableDisableCorrectSegments();
}

QString TLFontStyleSegmentControl::typeface() const
{
    // The result is a null string when there is no set, or when the slot holds no string object.
    const auto object = m_properties ? std::dynamic_pointer_cast<TavStringObject>(m_properties->objectNamed(m_typefaceObjectName)) : nullptr;
    return object ? object->string() : QString();
}

void TLFontStyleSegmentControl::segmentAction()
{
    const int segment = lastClickedSegment();
    // Leaving here, before the gesture starts, keeps each start below paired with its end.
    if (!m_properties || segment < 0) return;
    // The toggle's own state is the request: selected asks for the trait, unselected asks for its
    // removal.
    const bool on = isSelectedForSegment(segment);
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    manager.controlGestureStartedOrContinued();
    if (segment == kBold || segment == kItalic) {
        const QString current = typeface();
        // The lookup starts from the current typeface, so the other trait can be taken into
        // account. With "Bold" in the slot and italic pressed on, the catalogue is asked for the
        // italic sibling of "Bold", not of the family's plain face.
        const QString sibling = segment == kBold ? catalogue().typefaceNameForFamilyNameAndTypefaceNameBold(m_familyName, current, on)
                                                 : catalogue().typefaceNameForFamilyNameAndTypefaceNameItalic(m_familyName, current, on);
        m_properties->setObjectWithName(TavStringObject::create(sibling), m_typefaceObjectName);
    } else if (segment == kUnderline) {
        m_properties->setIntegerForKey(on ? 1 : 0, m_underlinePropertyName);
    }
    manager.controlGestureEnded();
}

void TLFontStyleSegmentControl::disableAllSegments()
{
    setBoldEnabled(false);
    setItalicEnabled(false);
    setUnderlineEnabled(false);
}

void TLFontStyleSegmentControl::enableDisableCorrectSegments()
{
    // Without a family the catalogue is not asked at all, and bold and italic are disabled.
    const bool family = !m_familyName.isNull();
    setUnderlineEnabled(true);
    setBoldEnabled(family && catalogue().boldSupportedForFamilyName(m_familyName));
    setItalicEnabled(family && catalogue().italicSupportedForFamilyName(m_familyName));
}

void TLFontStyleSegmentControl::updateSelectedItems()
{
    const QString current = typeface();
    // A typeface that the family does not have, such as one left in the slot after the family
    // changed, shows bold and italic as off.
    const bool exists = catalogue().fontExistsForFamilyNameAndTypefaceName(m_familyName, current);
    setSelectedForSegment(exists && catalogue().boldForFamilyNameAndTypefaceName(m_familyName, current), kBold);
    setSelectedForSegment(exists && catalogue().italicForFamilyNameAndTypefaceName(m_familyName, current), kItalic);
    // Only the value 1 counts as underlined; 0, 2 or a missing set shows the toggle as off.
    setSelectedForSegment(m_properties && m_properties->integerForKey(m_underlinePropertyName) == 1, kUnderline);
}

void TLFontStyleSegmentControl::fontListChanged(const TavNotification&)
{
    // A reload can change both which siblings the family has and whether the current typeface
    // still exists, so both refreshes run.
    enableDisableCorrectSegments();
    updateSelectedItems();
}
