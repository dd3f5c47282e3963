/*
 * Typed text is split into a number and unit letters, the number is divided by the property's
 * conversion factor, and the result is written to the property set under the property's key. A
 * changed value returns as a notification, which formats the text anew. The substitute words for
 * the ends of the range are laid over the number by setDisabledString, so that call has to follow
 * updateTitle, and it is left out while the field is edited.
 */
#include "ui/controls/TLTextField.h"

#include "model/documentmodel/TLDocumentController.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavInputMapping.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLControlBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

TLTextField::TLTextField(QWidget* parent, TLControlSize size) : TLSimpleTextField(parent, size) {}

// The observer callbacks hold a bare this, so the registrations have to end with the field.
TLTextField::~TLTextField() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(this)); }

void TLTextField::configureFromProperty(const TLControlConfiguration& configuration)
{
    const auto* property = std::get_if<std::shared_ptr<TavProperty>>(&configuration);
    // Another kind of configuration, or a null property, leaves an earlier binding in place.
    if (!property || !*property) return;
    m_property = *property;
    // A name given to the field beforehand wins over the property's title.
    if (TLSimpleTextField::propertyName().isEmpty()) setPropertyName(m_property->title());
    updateTitle();
    setDisabledString();
    setToolTip(TavModifierFlags::displayText(m_property->toolTipName()));
    const TavObjectRef self(this);
    // Registering the same target and name again replaces the earlier registration. The observers
    // of an earlier binding go first: ending one ends every registration of its target and name.
    m_documentDidBecomeActiveObserver.reset();
    m_documentWillResignActiveObserver.reset();
    m_activeToolDidChangeObserver.reset();
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        self, [this](const TavNotification& n) { propertyValueChanged(n); }, TavPropertyValueChangedNotification);
    m_documentDidBecomeActiveObserver = TavObserver::observeNotificationTargetSelector(
        TLDocumentController::TLDocumentDidBecomeActiveNotification, self, [this](const TavNotification& n) { documentDidBecomeActive(n); });
    m_documentWillResignActiveObserver = TavObserver::observeNotificationTargetSelector(
        TLDocumentController::TLDocumentWillResignActiveNotification, self,
        [this](const TavNotification& n) { documentWillResignActive(n); });
    m_activeToolDidChangeObserver =
        TavObserver::observeNotificationTargetSelector(TavActiveToolDidChange, self, [this](const TavNotification& n) { activeToolDidChange(n); });
    // The preferred width depends on the bound property, so this comes once the binding is
    // complete.
    TLControlBox::partContentChanged(this);
}

QSize TLTextField::sizeHint() const
{
    QStringList texts{text()};
    if (m_property) {
        texts << m_property->displayValue(m_property->minimumValue()) << m_property->displayValue(m_property->maximumValue())
              << m_property->disabledString() << m_property->maxString();
    }
    return {contentWidthForTexts(texts), TLSimpleTextField::sizeHint().height()};
}

void TLTextField::updateTitle() { setStringValue(m_property ? m_property->displayValue(m_property->value()) : QString()); }

// Puts a substitute word over the number at either end of the range. The comparison is exact, so a
// value just off the end keeps its number. Where minimum and maximum are equal and both words
// exist, the minimum's word wins.
void TLTextField::setDisabledString()
{
    if (!m_property) return;
    const float value = m_property->value();
    if (!m_property->disabledString().isEmpty() && value == m_property->minimumValue())
        setStringValue(m_property->disabledString());
    else if (!m_property->maxString().isEmpty() && value == m_property->maximumValue())
        setStringValue(m_property->maxString());
}

QString TLTextField::extractNumberFromText(const QString& text)
{
    QString number = text;
    // Every comma becomes a point, grouping commas too: "1,234.5" turns into "1.234.5", which
    // numberFromExtractedText reads as 1.234.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    number.removeIf([](QChar c) { return !c.isDigit() && c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('-'); });
    return number;
}

QString TLTextField::extractLetterFromText(const QString& text)
{
    QString letters;
    for (const QChar c : text)
        if (c.isLetter()) letters.append(c);
    return letters;
}

double TLTextField::numberFromExtractedText(const QString& text)
{
    // from_chars accepts no leading white space, hence the trim. It stops at the first character
    // that doesn't fit, so "12 50" gives 12.
    const std::string latin = text.trimmed().toStdString();
    double number = 0;
    const auto [end, error] = std::from_chars(latin.data(), latin.data() + latin.size(), number);
    (void)end;
    // The number is left unset in this case, so the first character's sign picks the infinity,
    // which updateValue then clamps. The text can't be empty here, as digits were matched.
    if (error == std::errc::result_out_of_range)
        return latin.front() == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return error == std::errc() ? number : 0;
}

qint64 TLTextField::unitFromString(const QString& letters) const { return m_property ? m_property->unitForAbbreviation(letters) : 0; }

void TLTextField::updateValue(const QString& text)
{
    // Without a property or its set the typed text has nowhere to go and stays as it is.
    if (!m_property) return;
    const auto set = m_property->properties();
    if (!set) return;
    const QString key = m_property->propertiesKey();
    const double number = numberFromExtractedText(extractNumberFromText(text));
    // Kept to tell at the end whether the value moved.
    const float old = m_property->value();
    const bool hasUnits = m_property->unitType() != 0;
    // The unit goes in before the factor is read, so the number counts in the unit that was typed.
    if (hasUnits) set->setDisplayUnitForKey(unitFromString(extractLetterFromText(text)), key);
    // A factor of 0 would make every number infinite; an overlong number is the largest float,
    // which the property clamps to its range.
    const float factor = m_property->conversionFactor();
    // With a factor of 100, a typed 50 is stored as 0.5. The clamp runs in double, before the
    // narrowing, so an infinity never reaches the set.
    if (factor != 0) {
        constexpr double kLargest = std::numeric_limits<float>::max();
        const float value = float(std::clamp(number / double(factor), -kLargest, kLargest));
        set->setFloatForKey(value, key);
        if (hasUnits) {
            // A length returns to its default unit: typed in any unit, it shows in the default one.
            set->setDisplayUnitForKey(m_property->unitType() == 1 ? m_property->defaultUnit() : m_property->displayUnit(), key);
            set->setFloatForKey(value, key);
        }
    }
    // An unchanged value posts nothing: the formatted text comes back here.
    if (m_property->value() == old) updateTitle();
}

void TLTextField::textFieldAction(const QString& text)
{
    if (!m_property) {
        updateTitle();
        return;
    }
    updateValue(text);
    // The end of editing comes through here as well, hence the test before ending it.
    if (isEditing()) endEditing();
}

// Keeps the stored value and changes the unit it is shown in. Choosing the current unit again does
// nothing.
void TLTextField::changeUnit(qint64 unit)
{
    if (!m_property || unit == m_property->displayUnit()) return;
    if (const auto set = m_property->properties()) {
        set->setDisplayUnitForKey(unit, m_property->propertiesKey());
        m_property->setDisplayUnit(unit);
        // The same value is written back under the new unit. Since an unchanged value posts
        // nothing, the text is refreshed by hand below.
        set->setFloatForKey(m_property->value(), m_property->propertiesKey());
    }
    updateTitle();
}

void TLTextField::resetValue()
{
    if (!m_property) return;
    const auto set = m_property->properties();
    if (!set) return;
    const QString key = m_property->propertiesKey();
    if (m_property->unitType() != 0) {
        // The default is a value in the default unit, whatever unit the last entry was typed in.
        set->setDisplayUnitForKey(m_property->defaultUnit(), key);
        set->setCurrentUnitForKey(m_property->defaultUnit(), key);
    }
    // When this changes the value, the text follows through propertyValueChanged.
    set->setFloatForKey(m_property->defaultValue(), key);
}

// The tool and document observers come through here too, and they ignore what their notification
// carries.
void TLTextField::endEditingTextField() { endEditingInWindow(this); }

void TLTextField::becomeFirstResponder()
{
    // The number replaces a substitute word while the field is edited.
    updateTitle();
    // Editing has to start from the number: a word without digits, such as "Off", would be
    // committed as 0 on leaving the field.
    TLSimpleTextField::becomeFirstResponder();
}

void TLTextField::controlTextDidEndEditing()
{
    // The commit comes first because setDisabledString may replace the text with a word, which
    // would then be parsed in place of the number.
    textFieldAction(text());
    setDisabledString();
    TLSimpleTextField::controlTextDidEndEditing();
}

bool TLTextField::keyDownWithEvent(QKeyEvent* event)
{
    // The base class sees each key first; for the arrows its answer is dropped and the key counts
    // as used.
    const bool used = TLSimpleTextField::keyDownWithEvent(event);
    const int keyCode = TavInputMapping::keyCodeForKey(event->key());
    switch (keyCode) {
    case TavInputMapping::kKeyReturn:
    case TavInputMapping::kKeyKeypadEnter:
        // The base ended editing, which committed the text, and leaves the key to the window.
        if (isEditing()) textFieldAction(text());
        return used;
    case TavInputMapping::kKeyUpArrow:
    case TavInputMapping::kKeyDownArrow: {
        // An unbound field still swallows the arrows.
        if (!m_property) return true;
        // Typed text is committed once; a held arrow then steps from the selected, shown value.
        if (!hasSelectedText()) updateValue(text());
        if (const auto set = m_property->properties()) {
            if (keyCode == TavInputMapping::kKeyUpArrow)
                set->incrementForKey(m_property->propertiesKey());
            else
                set->decrementForKey(m_property->propertiesKey());
        }
        // With everything selected, the next arrow press skips the commit above and just steps.
        selectAll();
        return true;
    }
    default:
        return used;
    }
}

QMenu* TLTextField::textViewMenu(QMenu* menu)
{
    // The menu is the action's parent, so the two are deleted together.
    QAction* reset = new QAction(TavLocalization::tr("Controls", "Reset"), menu);
    connect(reset, &QAction::triggered, this, [this] { resetValue(); });
    const QList<QAction*> actions = menu->actions();
    // In an empty menu there is no first action, and inserting before null appends.
    QAction* first = actions.isEmpty() ? nullptr : actions.first();
    menu->insertAction(first, reset);
    menu->insertSeparator(first);
    return menu;
}

void TLTextField::propertyValueChanged(const TavNotification& notification)
{
    const auto changed = notification.object<TavProperty>();
    // Properties are matched by key, not by object, so another property object with the same key
    // updates this field too.
    if (!m_property || !changed || changed->propertiesKey() != m_property->propertiesKey()) return;
    updateTitle();
    // While the field is edited the number stays, even at an end of the range.
    if (!isEditing()) setDisabledString();
}

void TLTextField::activeToolDidChange(const TavNotification& notification)
{
    (void)notification;
    endEditingTextField();
}

void TLTextField::documentDidBecomeActive(const TavNotification& notification)
{
    (void)notification;
    endEditingTextField();
}

void TLTextField::documentWillResignActive(const TavNotification& notification)
{
    (void)notification;
    endEditingTextField();
}
