#pragma once
// The parameter model of one editable object: a keyed set of TavProperty values, a
// list of named object slots (preset items the owner holds) and a list of named actions. The owner
// (the delegate) builds it, hears of changes through TavPropertiesDelegate and supplies the slot
// objects. The set converts units, rounds, clamps, tells the delegate before and after a change,
// lets each property post its notification, serialises its values as a flat key -> number map,
// restores and resets them, and remembers values for the next owner of the same class.
//
// Undo: the delegate decides which changes become undo steps (addUndoWithKey); consecutive
// edits of one key of one set merge into one step; modal editing snapshots the set and makes one
// step on apply and none on cancel. Undo lives in the undo manager of the set's image.
//
// Main thread only. Unknown keys read as 0 and are ignored by the setters.

#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/properties/TavPropertiesImage.h"
#include "engine/properties/TavPropertyObject.h"
#include "platform/TavObjectRef.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;
class TavPresetContainer;
class TavProperty;
class TavPropertiesAction;
class TLActionProtocol;
class TLControlProtocol;
class TLMultiActionProtocol;

// Slot name -> object.
using TavObjectsDictionary = QMap<QString, std::shared_ptr<TavPropertyObject>>;

class TavProperties : public std::enable_shared_from_this<TavProperties> {
public:
    static constexpr float kDefaultPixelPerInch = 72;

    // A new, empty set with a fresh identifier.
    static std::shared_ptr<TavProperties> properties();
    ~TavProperties();
    TavProperties(const TavProperties&) = delete;
    TavProperties& operator=(const TavProperties&) = delete;

    // Building.
    void addPropertyWithKey(const std::shared_ptr<TavProperty>& property, const QString& key);
    // Adds a new property under key with the given title, range, default and conversion factor;
    // everything else as a new property has it.
    std::shared_ptr<TavProperty> addRangedPropertyWithKey(const QString& key, const QString& title, float minimum, float maximum,
                                                          float defaultValue, float conversionFactor);
    void addObjectNamedDefaultObjectNameNilAllowed(const QString& name, const QString& defaultObjectName, bool nilAllowed);
    void addObjectNamedNilAllowed(const QString& name, bool nilAllowed);
    // The action named actionName calls invocation with the live target.
    void addActionTarget(const QString& actionName, const TavObjectRef& target, std::function<void(const std::shared_ptr<void>&)> invocation);
    template<class T>
    void addActionTarget(const QString& actionName, const std::shared_ptr<T>& target, void (T::*method)())
    {
        addActionTarget(actionName, TavObjectRef(target), [method](const std::shared_ptr<void>& t) { (static_cast<T*>(t.get())->*method)(); });
    }
    std::shared_ptr<TavPropertiesDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::weak_ptr<TavPropertiesDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<TavPropertiesImage> image() const { return m_image.lock(); }
    void setImage(const std::weak_ptr<TavPropertiesImage>& image) { m_image = image; }
    const QString& identifier() const { return m_identifier; }

    // Queries.
    std::shared_ptr<TavProperty> propertyForKey(const QString& key) const;
    bool hasPropertyForKey(const QString& key) const;
    bool containsProperty(const std::shared_ptr<TavProperty>& property) const;
    // Keys in the order the properties were added.
    QStringList allKeys() const { return m_keys; }
    bool hasObjectNamed(const QString& name) const;
    bool objectAllowsNil(const QString& name) const;
    // The slot description {"objectName", "defaultObjectName" (when declared), "nilAllowed"}, or empty.
    QVariantMap objectDictForObjectNamed(const QString& name) const;
    QList<QVariantMap> objects() const { return m_objects; }
    bool hasActionNamed(const QString& name) const;
    std::shared_ptr<TavPropertiesAction> propActionForActionName(const QString& name) const;
    QList<std::shared_ptr<TavPropertiesAction>> actions() const { return m_actions; }
    std::shared_ptr<TavPropertyObject> objectNamed(const QString& name) const;
    void setObjectWithName(const std::shared_ptr<TavPropertyObject>& object, const QString& name);
    // The preset container that supplies the objects of the slot; null for none. The preset floor
    // installs the look-up when it is loaded.
    static std::shared_ptr<TavPresetContainer> presetContainerForObjectName(const QString& name);
    using PresetContainerLookup = std::shared_ptr<TavPresetContainer> (*)(const QString& name);
    static void setPresetContainerLookup(PresetContainerLookup lookup);
    QString description() const;
    bool isEqual(const TavProperties& other) const;

    // Typed getters (a missing key reads as 0).
    float floatForKey(const QString& key) const;
    qint32 integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    float floatPixelsForKey(const QString& key) const;
    qint32 integerPixelsForKey(const QString& key) const;
    float floatPixelsWithoutLimitForKey(const QString& key) const;

    // Setters.
    bool setFloatForKey(float value, const QString& key);
    void setIntegerForKey(qint32 value, const QString& key);
    void setBoolForKey(bool value, const QString& key);
    void setTempValueForKey(float value, const QString& key);
    void incrementForKey(const QString& key);
    void decrementForKey(const QString& key);
    void setFloat1Float2Float3ForKey1ForKey2ForKey3(float float1, float float2, float float3, const QString& key1, const QString& key2,
                                                    const QString& key3);
    bool currentValueEqualsValueForKey(float value, const QString& key);
    void updateValueForKey(const QString& key);
    void setDisplayUnitForKey(qint64 unit, const QString& key);
    void setCurrentUnitForKey(qint64 unit, const QString& key);
    void setDefaultUnitForKey(qint64 unit, const QString& key);

    // Gating.
    void disableNotifications() { m_blockNotifications = true; }
    void enableNotifications() { m_blockNotifications = false; }
    void disableDelegate() { m_blockDelegate = true; }
    void enableDelegate() { m_blockDelegate = false; }
    void disableDelegateAndNotifications() { m_blockDelegate = m_blockNotifications = true; }
    void enableDelegateAndNotifications() { m_blockDelegate = m_blockNotifications = false; }
    bool areNotificationsEnabled() const { return !m_blockNotifications; }
    bool isDelegateEnabled() const { return !m_blockDelegate; }
    bool blockNotifications() const { return m_blockNotifications; }
    bool blockDelegate() const { return m_blockDelegate; }
    bool multiChange() const { return m_multiChange; }
    void setMultiChange(bool multiChange);
    qint32 multiFloatChangeState() const { return m_multiFloatChangeState; }
    void notifyDelegateWill(const QString& key);
    void notifyDelegateDid(const QString& key);

    // Whole-set values. Numbers are doubles holding the shortest decimal form of the float value,
    // so that JSON shows 0.12 and reading it back as a float gives the same float.
    QVariantMap dictionaryValue() const;
    QVariantMap dictionaryValueForKeys(const QStringList& keys) const;
    TavObjectsDictionary objectsDictionaryValue() const;
    void updateValuesFromDictionaryAddUndoUndoTitleQuiet(const QVariantMap& dictionary, bool addUndo, const QString& undoTitle, bool quiet);
    void updateObjectsFromDictionaryAddUndoUndoTitleQuiet(const TavObjectsDictionary& dictionary, bool addUndo, const QString& undoTitle,
                                                          bool quiet);
    void updateValuesFromPropertiesQuiet(const TavProperties& other, bool quiet);
    void resetAllToDefaultWithQuiet(bool quiet);
    void resetAllValuesToDefaultWithQuiet(bool quiet);
    void resetValueToDefaultForKeyQuite(const QString& key, bool quiet);
    void resetAllObjectsToDefaultWithQuiet(bool quiet);
    // The set's own "resolution", else its image's, else the active image's, else 72.
    float pixelPerInch() const;

    // Value memory (process-wide, in memory only; a set without a delegate neither remembers nor recalls).
    QString rememberKeyForPropertyKey(const QString& key) const;
    void rememberValueForKey(const QString& key);
    void rememberAllValues();
    void rememberObjectForName(const QString& name);
    void recallValueForKey(const QString& key);
    void recallObjectForName(const QString& name);

    // Property undo and modal editing.
    void addUndoWithKey(const QString& key);
    QString undoActionStringForKey(const QString& key) const;
    void quietlyRestoreOldValueForKey(const QString& key);
    void prepareModalEditing();
    void applyModalEditingWithUndoTitle(const QString& title);
    void cancelModalEditing();
    void clearModalEditing();
    bool isModalEditing() const { return m_modelEditingOriginalValues.has_value(); }
    bool applyingModalEditing() const { return m_applyingModalEditing; }
    void setApplyingModalEditing(bool flag) { m_applyingModalEditing = flag; }

    // Control binding (TavPropertiesControlBinding.cpp). A view's subviews are its QObject children in
    // order (a widget's child widgets); every walk is depth first, stops descending at a view that
    // adopts the contract it binds, and ignores names the set does not know, so a control keeps
    // whatever binding it had.
    void configureView(const QObject* view);
    void configureWithViews(const QList<QObject*>& views);
    void configureControl(TLControlProtocol& control);
    void configureObjectView(const QObject* view);
    void configureObjectWithViews(const QList<QObject*>& views);
    void configureObjectControl(TLControlProtocol& control);
    void configureActionView(const QObject* view);
    void configureActionWithViews(const QList<QObject*>& views);
    void configureActionControl(TLActionProtocol& control);
    void configureMultiActionControl(TLMultiActionProtocol& control);
    static void unconfigureObjectWithViews(const QList<QObject*>& views);

private:
    TavProperties();
    // Saves both block flags, sets them for the duration of fn when quiet, restores them.
    void withQuiet(bool quiet, const std::function<void()>& fn);
    // x rounded to the shown decimals after the unit conversion of setFloatForKey (steps 2-4).
    float preparedValue(TavProperty& property, float value) const;
    bool removingUndo() const;
    // The property under key without taking a reference: the getters are read in every graph rebuild.
    const TavProperty* findProperty(const QString& key) const;

    QHash<QString, std::shared_ptr<TavProperty>> m_properties;
    QStringList m_keys;
    bool m_blockNotifications = false;
    bool m_blockDelegate = false;
    qint32 m_multiFloatChangeState = 0;
    QList<QVariantMap> m_objects;
    QList<std::shared_ptr<TavPropertiesAction>> m_actions;
    std::optional<QVariantMap> m_modelEditingOriginalValues;
    std::optional<TavObjectsDictionary> m_modelEditingOriginalObjects;
    bool m_multiChange = false;
    bool m_applyingModalEditing = false;
    std::weak_ptr<TavPropertiesDelegate> m_delegate;
    std::weak_ptr<TavPropertiesImage> m_image;
    QString m_identifier;
};
