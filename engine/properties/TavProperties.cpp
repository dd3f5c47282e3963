#include "engine/properties/TavProperties.h"

#include "engine/properties/TavPropertiesAction.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavHook.h"
#include "platform/TavTypeName.h"
#include "platform/TavUndoManager.h"
#include "util/TavTruncation.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <charconv>
#include <cmath>
#include <typeinfo>
#include <variant>

namespace {
const QString kObjectNameKey = QStringLiteral("objectName");
const QString kDefaultObjectNameKey = QStringLiteral("defaultObjectName");
const QString kNilAllowedKey = QStringLiteral("nilAllowed");
const QString kUndoPropertyDetailsKey = QStringLiteral("undoPropertyDetails");
const QString kResolutionKey = QStringLiteral("resolution");

// The value memory: one map for the whole process, in memory only, main thread only.
using Remembered = std::variant<float, std::shared_ptr<TavPropertyObject>>;
QHash<QString, Remembered>& valueMemory()
{
    static QHash<QString, Remembered> memory;
    return memory;
}

// A float as a number for dictionaries: the double with the shortest decimal form of the float.
// Both directions go through <charconv>, which ignores the process locale: Qt sets that from the
// environment, and a comma-decimal locale would read "0.5" back as 0.
QVariant floatNumber(float value)
{
    if (!std::isfinite(value)) return QVariant(double(value));
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, written.ptr, shortest);
    return QVariant(shortest);
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// A one-byte flag made from the value truncated to an integer: true when its low byte is not
// zero, as documents that stored such flags read them.
bool lowByteBool(float value)
{
    if (std::isnan(value)) return false;
    const double t = std::trunc(double(value));
    if (std::fabs(t) >= 9.2e18) return false;
    return (static_cast<qint64>(t) & 0xFF) != 0;
}
}  // namespace

std::shared_ptr<TavProperties> TavProperties::properties()
{
    return std::shared_ptr<TavProperties>(new TavProperties);
}

TavProperties::TavProperties() : m_identifier(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()) {}

TavProperties::~TavProperties() = default;

// ---- Building ----------------------------------------------------------------------------------

void TavProperties::addPropertyWithKey(const std::shared_ptr<TavProperty>& property, const QString& key)
{
    if (!property) return;
    property->setProperties(weak_from_this());
    property->setPropertiesKey(key);
    if (!m_properties.contains(key)) m_keys.append(key);
    m_properties.insert(key, property);
    recallValueForKey(key);
}

std::shared_ptr<TavProperty> TavProperties::addRangedPropertyWithKey(const QString& key, const QString& title, float minimum,
                                                                     float maximum, float defaultValue, float conversionFactor)
{
    auto property = TavProperty::property();
    property->setTitle(title);
    property->setMinimumValue(minimum);
    property->setMaximumValue(maximum);
    property->setConversionFactor(conversionFactor);
    property->setDefaultValue(defaultValue);
    addPropertyWithKey(property, key);
    return property;
}

void TavProperties::addObjectNamedDefaultObjectNameNilAllowed(const QString& name, const QString& defaultObjectName, bool nilAllowed)
{
    QVariantMap slot{{kObjectNameKey, name}, {kNilAllowedKey, nilAllowed}};
    if (!defaultObjectName.isNull()) slot.insert(kDefaultObjectNameKey, defaultObjectName);
    m_objects.append(slot);
}

void TavProperties::addObjectNamedNilAllowed(const QString& name, bool nilAllowed)
{
    addObjectNamedDefaultObjectNameNilAllowed(name, QString(), nilAllowed);
}

void TavProperties::addActionTarget(const QString& actionName, const TavObjectRef& target,
                                    std::function<void(const std::shared_ptr<void>&)> invocation)
{
    m_actions.append(TavPropertiesAction::createWithActionNameAndTarget(actionName, target, std::move(invocation)));
}

// ---- Queries -----------------------------------------------------------------------------------

std::shared_ptr<TavProperty> TavProperties::propertyForKey(const QString& key) const
{
    return m_properties.value(key);
}

const TavProperty* TavProperties::findProperty(const QString& key) const
{
    const auto found = m_properties.constFind(key);
    return found == m_properties.cend() ? nullptr : found->get();
}

bool TavProperties::hasPropertyForKey(const QString& key) const
{
    return m_properties.contains(key);
}

bool TavProperties::containsProperty(const std::shared_ptr<TavProperty>& property) const
{
    for (const auto& p : m_properties)
        if (p == property) return true;
    return false;
}

bool TavProperties::hasObjectNamed(const QString& name) const
{
    return !objectDictForObjectNamed(name).isEmpty();
}

bool TavProperties::objectAllowsNil(const QString& name) const
{
    return objectDictForObjectNamed(name).value(kNilAllowedKey).toBool();
}

QVariantMap TavProperties::objectDictForObjectNamed(const QString& name) const
{
    for (const QVariantMap& slot : m_objects)
        if (slot.value(kObjectNameKey).toString() == name) return slot;
    return {};
}

bool TavProperties::hasActionNamed(const QString& name) const
{
    return propActionForActionName(name) != nullptr;
}

std::shared_ptr<TavPropertiesAction> TavProperties::propActionForActionName(const QString& name) const
{
    for (const auto& action : m_actions)
        if (action->actionName() == name) return action;
    return nullptr;
}

std::shared_ptr<TavPropertyObject> TavProperties::objectNamed(const QString& name) const
{
    const auto owner = delegate();
    if (!owner) return nullptr;
    const auto getter = owner->objectGetterForName(name);
    return getter ? getter() : nullptr;
}

void TavProperties::setObjectWithName(const std::shared_ptr<TavPropertyObject>& object, const QString& name)
{
    const auto owner = delegate();
    if (!owner || name.isEmpty()) return;
    if (const auto setter = owner->objectSetterForName(name)) setter(object);
}

namespace {
constinit TavHook<std::shared_ptr<TavPresetContainer>, const QString&> presetContainerLookup;
}  // namespace

std::shared_ptr<TavPresetContainer> TavProperties::presetContainerForObjectName(const QString& name)
{
    return presetContainerLookup(name);
}

void TavProperties::setPresetContainerLookup(PresetContainerLookup lookup)
{
    presetContainerLookup.install(lookup);
}

QString TavProperties::description() const
{
    QStringList lines;
    for (const QString& key : m_keys) lines.append(QStringLiteral("    %1 = %2;").arg(key, m_properties.value(key)->description()));
    return QStringLiteral("{\n%1\n}").arg(lines.join(QLatin1Char('\n')));
}

bool TavProperties::isEqual(const TavProperties& other) const
{
    if (typeid(*this) != typeid(other)) return false;
    for (const QString& key : m_keys) {
        const auto mine = m_properties.value(key);
        const auto theirs = other.propertyForKey(key);
        if (!theirs || !mine->isEqual(*theirs)) return false;
    }
    return true;
}

// ---- Typed getters -----------------------------------------------------------------------------

float TavProperties::floatForKey(const QString& key) const
{
    const TavProperty* p = findProperty(key);
    return p ? p->value() : 0.0f;
}

qint32 TavProperties::integerForKey(const QString& key) const
{
    return truncatedInt(floatForKey(key));
}

bool TavProperties::boolForKey(const QString& key) const
{
    return lowByteBool(floatForKey(key));
}

float TavProperties::floatPixelsForKey(const QString& key) const
{
    const TavProperty* p = findProperty(key);
    return p ? p->convertToPixelUnit(p->value()) : 0.0f;
}

qint32 TavProperties::integerPixelsForKey(const QString& key) const
{
    return truncatedInt(floatPixelsForKey(key));
}

float TavProperties::floatPixelsWithoutLimitForKey(const QString& key) const
{
    const TavProperty* p = findProperty(key);
    return p ? p->convertValueToPixelUnitWithoutLimit(p->value()) : 0.0f;
}

// ---- Setters -----------------------------------------------------------------------------------

bool TavProperties::removingUndo() const
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    return undoManager && owner->isRemovingUndo();
}

float TavProperties::preparedValue(TavProperty& p, float x) const
{
    if (p.unitType() != 0 && p.currentUnit() != p.displayUnit()) x = p.valueAfterConversionUnits(x);
    p.setCurrentUnit(p.displayUnit());
    const auto rounded = [&p](float value) {
        return p.valueBeforeConversionFactor(p.roundValueForUnit(p.valueAfterConversionFactor(value), p.displayUnit()));
    };
    const float y = rounded(x);
    if (!p.availableValues().isEmpty()) return y;
    // Beyond the range the value becomes the bound as rounding gives it back, where that lies in
    // the range: a bound between two shown values (the float nearest pi, in degrees) would
    // otherwise be stored, read back as its rounded neighbour and change at the next save.
    const auto roundedBound = [&](float bound) {
        const float r = rounded(bound);
        return r >= p.minimumValue() && r <= p.maximumValue() ? r : bound;
    };
    if (y > p.maximumValue()) return roundedBound(p.maximumValue());
    if (y < p.minimumValue()) return roundedBound(p.minimumValue());
    return y;
}

bool TavProperties::setFloatForKey(float x, const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p) return false;
    if (removingUndo()) {
        // An undo step is being taken back without effect: only remember the value it restores.
        p->setOldValue(x);
        return false;
    }
    const float y = preparedValue(*p, x);
    if (p->clampValue(y) == p->value()) {
        p->updateAfterNoChange();
        return false;
    }
    notifyDelegateWill(key);
    if (m_blockNotifications || m_multiFloatChangeState == 1)
        p->setValueQuiet(y);
    else
        p->setValue(y);
    notifyDelegateDid(key);
    return true;
}

void TavProperties::setIntegerForKey(qint32 value, const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p) return;
    if (truncatedInt(p->clampValue(float(value))) == truncatedInt(p->value())) return;
    notifyDelegateWill(key);
    if (m_blockNotifications)
        p->setValueQuiet(float(value));
    else
        p->setValue(float(value));
    notifyDelegateDid(key);
}

void TavProperties::setBoolForKey(bool value, const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p) return;
    const float v = value ? 1.0f : 0.0f;
    if (lowByteBool(p->clampValue(v)) == lowByteBool(p->value())) return;
    notifyDelegateWill(key);
    if (m_blockNotifications)
        p->setValueQuiet(v);
    else
        p->setValue(v);
    notifyDelegateDid(key);
}

void TavProperties::setTempValueForKey(float x, const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p) return;
    const float y = preparedValue(*p, x);
    if (p->clampValue(y) == p->tempValue()) return;
    notifyDelegateWill(key);
    if (m_blockNotifications)
        p->setTempValueQuiet(y);
    else
        p->setTempValue(y);
    notifyDelegateDid(key);
}

void TavProperties::incrementForKey(const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p || p->valueAfterIncrement() == p->value()) return;
    notifyDelegateWill(key);
    p->increment();
    notifyDelegateDid(key);
}

void TavProperties::decrementForKey(const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p || p->valueAfterDecrement() == p->value()) return;
    notifyDelegateWill(key);
    p->decrement();
    notifyDelegateDid(key);
}

void TavProperties::setFloat1Float2Float3ForKey1ForKey2ForKey3(float float1, float float2, float float3, const QString& key1,
                                                               const QString& key2, const QString& key3)
{
    const bool c1 = currentValueEqualsValueForKey(float1, key1);
    const bool c2 = currentValueEqualsValueForKey(float2, key2);
    m_multiFloatChangeState = 1;
    float lastValue = 0;
    QString lastKey;
    if (c1) {
        setFloatForKey(float1, key1);
        if (c2) {
            setFloatForKey(float2, key2);
            lastValue = float3;
            lastKey = key3;
        } else {
            setFloatForKey(float3, key3);
            lastValue = float2;
            lastKey = key2;
        }
    } else {
        setFloatForKey(float2, key2);
        setFloatForKey(float3, key3);
        lastValue = float1;
        lastKey = key1;
    }
    m_multiFloatChangeState = 2;
    setFloatForKey(lastValue, lastKey);
    m_multiFloatChangeState = 0;
}

bool TavProperties::currentValueEqualsValueForKey(float x, const QString& key)
{
    const auto p = propertyForKey(key);
    if (!p) return true;
    return p->clampValue(preparedValue(*p, x)) == p->value();
}

void TavProperties::updateValueForKey(const QString& key)
{
    notifyDelegateWill(key);
    if (!m_blockNotifications)
        if (const auto p = propertyForKey(key)) p->updateValue();
    notifyDelegateDid(key);
}

void TavProperties::setDisplayUnitForKey(qint64 unit, const QString& key)
{
    if (const auto p = propertyForKey(key); p && p->displayUnit() != unit) p->setDisplayUnit(unit);
}

void TavProperties::setCurrentUnitForKey(qint64 unit, const QString& key)
{
    if (const auto p = propertyForKey(key); p && p->currentUnit() != unit) p->setCurrentUnit(unit);
}

void TavProperties::setDefaultUnitForKey(qint64 unit, const QString& key)
{
    if (const auto p = propertyForKey(key); p && p->defaultUnit() != unit) p->setDefaultUnit(unit);
}

// ---- Gating ------------------------------------------------------------------------------------

void TavProperties::setMultiChange(bool multiChange)
{
    m_multiChange = multiChange;
    notifyDelegateWill(QString());
    notifyDelegateDid(QString());
}

void TavProperties::notifyDelegateWill(const QString& key)
{
    if (m_multiChange || m_blockDelegate || m_multiFloatChangeState == 1) return;
    if (const auto owner = delegate()) owner->propertyWillChange(key);
}

void TavProperties::notifyDelegateDid(const QString& key)
{
    if (m_multiChange || m_blockDelegate || m_multiFloatChangeState == 1) return;
    if (const auto owner = delegate()) owner->propertyChanged(key);
}

void TavProperties::withQuiet(bool quiet, const std::function<void()>& fn)
{
    if (!quiet) {
        fn();
        return;
    }
    const bool notifications = m_blockNotifications;
    const bool delegateBlocked = m_blockDelegate;
    m_blockNotifications = true;
    m_blockDelegate = true;
    struct Restore {
        TavProperties* set;
        bool n, d;
        ~Restore()
        {
            set->m_blockNotifications = n;
            set->m_blockDelegate = d;
        }
    } restore{this, notifications, delegateBlocked};
    fn();
}

// ---- Whole-set values --------------------------------------------------------------------------

QVariantMap TavProperties::dictionaryValue() const
{
    QVariantMap dict;
    for (const QString& key : m_keys) {
        const auto& p = m_properties.value(key);
        if (p->save()) dict.insert(key, floatNumber(p->value()));
    }
    return dict;
}

QVariantMap TavProperties::dictionaryValueForKeys(const QStringList& keys) const
{
    QVariantMap dict;
    for (const QString& key : keys) dict.insert(key, floatNumber(floatForKey(key)));
    return dict;
}

TavObjectsDictionary TavProperties::objectsDictionaryValue() const
{
    TavObjectsDictionary dict;
    for (const QVariantMap& slot : m_objects) {
        const QString name = slot.value(kObjectNameKey).toString();
        if (const auto object = objectNamed(name)) dict.insert(name, object->copyObject());
    }
    return dict;
}

void TavProperties::updateValuesFromDictionaryAddUndoUndoTitleQuiet(const QVariantMap& dictionary, bool addUndo, const QString& undoTitle,
                                                                    bool quiet)
{
    withQuiet(quiet, [&] {
        if (addUndo) {
            const auto owner = image();
            if (const auto undoManager = owner ? owner->undoManager() : nullptr) {
                TavUndoStepGuard step(owner);
                const QVariantMap before = dictionaryValue();
                undoManager->registerUndoWithTargetHandler(shared_from_this(), [before, undoTitle, quiet](const std::shared_ptr<TavProperties>& set) {
                    set->updateValuesFromDictionaryAddUndoUndoTitleQuiet(before, true, undoTitle, quiet);
                });
                step.finalizeWithTitleAuxData(undoTitle);
            }
        }
        const QStringList keys = m_keys;
        for (const QString& key : keys) {
            const auto p = propertyForKey(key);
            if (!p || !p->save()) continue;
            const auto it = dictionary.constFind(key);
            if (it == dictionary.constEnd() || !isNumber(*it)) continue;
            setFloatForKey(it->toFloat(), key);
            p->setMaximumValue(p->maximumValue());
        }
    });
}

void TavProperties::updateObjectsFromDictionaryAddUndoUndoTitleQuiet(const TavObjectsDictionary& dictionary, bool addUndo,
                                                                     const QString& undoTitle, bool quiet)
{
    withQuiet(quiet, [&] {
        if (addUndo) {
            const auto owner = image();
            if (const auto undoManager = owner ? owner->undoManager() : nullptr) {
                TavUndoStepGuard step(owner);
                const TavObjectsDictionary before = objectsDictionaryValue();
                undoManager->registerUndoWithTargetHandler(shared_from_this(), [before, undoTitle, quiet](const std::shared_ptr<TavProperties>& set) {
                    set->updateObjectsFromDictionaryAddUndoUndoTitleQuiet(before, true, undoTitle, quiet);
                });
                step.finalizeWithTitleAuxData(undoTitle);
            }
        }
        const QList<QVariantMap> slotList = m_objects;
        for (const QVariantMap& slot : slotList) {
            const QString name = slot.value(kObjectNameKey).toString();
            setObjectWithName(dictionary.value(name), name);
        }
    });
}

void TavProperties::updateValuesFromPropertiesQuiet(const TavProperties& other, bool quiet)
{
    withQuiet(quiet, [&] {
        for (const QString& key : m_keys) {
            const auto mine = m_properties.value(key);
            const auto theirs = other.propertyForKey(key);
            if (!theirs) continue;
            if (m_blockNotifications) {
                mine->setValueQuiet(theirs->value());
                mine->setMaximumValueQuiet(theirs->maximumValue());
            } else {
                mine->setValue(theirs->value());
                mine->setMaximumValue(theirs->maximumValue());
            }
        }
    });
}

void TavProperties::resetAllToDefaultWithQuiet(bool quiet)
{
    resetAllValuesToDefaultWithQuiet(quiet);
    resetAllObjectsToDefaultWithQuiet(quiet);
}

void TavProperties::resetAllValuesToDefaultWithQuiet(bool quiet)
{
    withQuiet(quiet, [&] {
        const QStringList keys = m_keys;
        for (const QString& key : keys)
            if (const auto p = propertyForKey(key)) setFloatForKey(p->defaultValue(), key);
    });
}

void TavProperties::resetValueToDefaultForKeyQuite(const QString& key, bool quiet)
{
    withQuiet(quiet, [&] {
        if (const auto p = propertyForKey(key)) setFloatForKey(p->defaultValue(), key);
    });
}

void TavProperties::resetAllObjectsToDefaultWithQuiet(bool quiet)
{
    withQuiet(quiet, [&] {
        const QList<QVariantMap> slotList = m_objects;
        for (const QVariantMap& slot : slotList) {
            if (!slot.contains(kDefaultObjectNameKey)) continue;
            const auto defaultObject = objectNamed(slot.value(kDefaultObjectNameKey).toString());
            if (defaultObject) setObjectWithName(defaultObject->copyObject(), slot.value(kObjectNameKey).toString());
        }
    });
}

float TavProperties::pixelPerInch() const
{
    if (const auto p = propertyForKey(kResolutionKey)) return p->value();
    if (const auto owner = image())
        if (const auto set = owner->properties(); set && set.get() != this && set->hasPropertyForKey(kResolutionKey))
            return set->floatForKey(kResolutionKey);
    if (const auto active = TavPropertiesImage::activeImage())
        if (const auto set = active->properties(); set && set->hasPropertyForKey(kResolutionKey)) return set->floatForKey(kResolutionKey);
    return kDefaultPixelPerInch;
}

// ---- Value memory ------------------------------------------------------------------------------

QString TavProperties::rememberKeyForPropertyKey(const QString& key) const
{
    const auto owner = delegate();
    const QString className = owner ? demangledTypeName(typeid(*owner)) : QString();
    return QStringLiteral("%1##%2").arg(className, key);
}

void TavProperties::rememberValueForKey(const QString& key)
{
    const auto p = propertyForKey(key);
    if (!delegate() || !p) return;
    valueMemory().insert(rememberKeyForPropertyKey(key), p->value());
}

void TavProperties::rememberAllValues()
{
    for (const QString& key : m_keys) rememberValueForKey(key);
}

void TavProperties::rememberObjectForName(const QString& name)
{
    if (!delegate() || !hasObjectNamed(name)) return;
    if (const auto object = objectNamed(name)) valueMemory().insert(rememberKeyForPropertyKey(name), object);
}

void TavProperties::recallValueForKey(const QString& key)
{
    const auto p = propertyForKey(key);
    if (!delegate() || !p) return;
    const auto it = valueMemory().constFind(rememberKeyForPropertyKey(key));
    if (it == valueMemory().constEnd()) return;
    if (const auto* value = std::get_if<float>(&*it)) p->setValueQuiet(*value);
}

void TavProperties::recallObjectForName(const QString& name)
{
    if (!delegate()) return;
    const auto it = valueMemory().constFind(rememberKeyForPropertyKey(name));
    if (it == valueMemory().constEnd()) return;
    if (const auto* object = std::get_if<std::shared_ptr<TavPropertyObject>>(&*it)) setObjectWithName(*object, name);
}

// ---- Property undo and modal editing --------------------------------------------------------

QString TavProperties::undoActionStringForKey(const QString& key) const
{
    // The set is named by its identifier, not by its address: a freed set whose address is
    // reused must not merge into a stale step.
    const QJsonObject identity{{QStringLiteral("properties"), m_identifier}, {QStringLiteral("key"), key}};
    return QString::fromUtf8(QJsonDocument(identity).toJson(QJsonDocument::Compact));
}

void TavProperties::addUndoWithKey(const QString& key)
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager || !undoManager->isUndoRegistrationEnabled() || m_modelEditingOriginalValues) return;
    const auto p = propertyForKey(key);
    if (!p) return;
    TavUndoManager& u = *undoManager;

    const QString signature = undoActionStringForKey(key);
    const auto aux = owner->undoAuxData();
    const QVariant previous = aux ? aux->value(kUndoPropertyDetailsKey) : QVariant();
    // Merging: the step on top continues with this edit. Its undo only records, through
    // setFloatForKey while the removing flag is set, the value from before the earlier edit.
    if (previous.typeId() == QMetaType::QString && previous.toString() == signature && !u.isUndoing() && !u.isRedoing() &&
        u.groupingLevel() <= 1) {
        owner->startRemovingUndo();
        struct Finish {
            TavPropertiesImage& image;
            ~Finish() { image.finishRemovingUndo(); }
        } finish{*owner};
        u.undo();
    }

    TavUndoStepGuard step(owner, "-[TavProperties addUndoWithKey:]");
    const float oldValue = p->oldValue();
    u.registerUndoWithTargetHandler(shared_from_this(), [oldValue, key](const std::shared_ptr<TavProperties>& set) {
        set->setFloatForKey(oldValue, key);
    });
    step.finalizeWithTitleAuxData(QStringLiteral("%1").arg(p->title()), QVariantMap{{kUndoPropertyDetailsKey, signature}});
}

void TavProperties::quietlyRestoreOldValueForKey(const QString& key)
{
    if (const auto p = propertyForKey(key)) p->setValueQuiet(p->oldValue());
}

void TavProperties::prepareModalEditing()
{
    m_modelEditingOriginalValues = dictionaryValue();
    m_modelEditingOriginalObjects = objectsDictionaryValue();
}

void TavProperties::applyModalEditingWithUndoTitle(const QString& title)
{
    if (!m_modelEditingOriginalValues) return;
    m_applyingModalEditing = true;
    const QVariantMap values = dictionaryValue();
    const TavObjectsDictionary objects = objectsDictionaryValue();
    const QVariantMap originalValues = *m_modelEditingOriginalValues;
    const TavObjectsDictionary originalObjects = m_modelEditingOriginalObjects.value_or(TavObjectsDictionary());
    updateValuesFromDictionaryAddUndoUndoTitleQuiet(originalValues, false, title, false);
    updateObjectsFromDictionaryAddUndoUndoTitleQuiet(originalObjects, false, title, false);
    updateValuesFromDictionaryAddUndoUndoTitleQuiet(values, true, title, false);
    updateObjectsFromDictionaryAddUndoUndoTitleQuiet(objects, true, title, false);
    m_modelEditingOriginalValues.reset();
    m_modelEditingOriginalObjects.reset();
    m_applyingModalEditing = false;
}

void TavProperties::cancelModalEditing()
{
    if (!m_modelEditingOriginalValues) return;
    const QVariantMap originalValues = *m_modelEditingOriginalValues;
    const TavObjectsDictionary originalObjects = m_modelEditingOriginalObjects.value_or(TavObjectsDictionary());
    updateValuesFromDictionaryAddUndoUndoTitleQuiet(originalValues, false, QString(), false);
    updateObjectsFromDictionaryAddUndoUndoTitleQuiet(originalObjects, false, QString(), false);
    m_modelEditingOriginalValues.reset();
    m_modelEditingOriginalObjects.reset();
}

void TavProperties::clearModalEditing()
{
    m_modelEditingOriginalValues.reset();
    m_modelEditingOriginalObjects.reset();
}
