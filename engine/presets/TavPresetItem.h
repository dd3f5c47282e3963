#pragma once
// The base of every object the preset framework keeps in group files, lists and editors: tools,
// brushes, tips, effects, colours, gradients, images, patterns and option values.
//
// An item has a display name, three identities (an in-memory `identifier` from a process-wide
// counter that starts at 1000, a position id `uniqId` given by its group, and a persistent
// `storedIdentifier` written to files by kinds that store identifiers), a parameter set of which
// it is the delegate, one dictionary (JSON) form with a version, two change flags that tell its
// group it must be saved, the change notification "TavPresetItemDidChange", a small and a big
// thumbnail, and copying.
//
// Items are made by create<T>() (the object, then commonInit) or read by
// createWithDictionary<T>() (create, then readDictionary), so that the hooks a kind overrides run on
// the finished object. Each kind names its class with TAV_PRESET_ITEM_CLASS(); copy() makes a new
// item of that class. The destructor calls cleanup(); a kind that releases resources in cleanup()
// calls it from its own destructor too (cleanup is idempotent).
//
// Main thread only; the identifier counter is not synchronised.

#include "engine/presets/TavPresetItemClass.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "engine/properties/TavPropertyObject.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"
#include "util/TavBitmapImage.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class TavProperties;

inline const QString TavPresetItemDidChange = QStringLiteral("TavPresetItemDidChange");

class TavPresetItem : public TavPropertyObject, public TavPropertiesDelegate, public std::enable_shared_from_this<TavPresetItem> {
public:
    static constexpr qint64 kFirstIdentifier = 1000;
    static inline const QString kDefaultName = QStringLiteral("Item");
    static inline const QString kUntitledName = QStringLiteral("Untitled");
    static constexpr TavSize kThumbnailSize{50, 50};
    static constexpr TavSize kBigThumbnailSize{250, 50};

    // A new item with the creation defaults of its kind.
    template<class T = TavPresetItem, class... Arguments>
    static std::shared_ptr<T> create(Arguments&&... arguments)
    {
        std::shared_ptr<T> item(new T(std::forward<Arguments>(arguments)...));
        item->commonInit();
        return item;
    }
    // A new item read from an item dictionary; never fails on missing or mistyped keys. Null only
    // for kinds whose dictionary can describe no item at all (describesItem).
    template<class T = TavPresetItem>
    static std::shared_ptr<T> createWithDictionary(const QVariantMap& dictionary)
    {
        std::shared_ptr<T> item = create<T>();
        item->readDictionary(dictionary);
        return item->describesItem() ? item : nullptr;
    }
    ~TavPresetItem() override;
    TavPresetItem(const TavPresetItem&) = delete;
    TavPresetItem& operator=(const TavPresetItem&) = delete;

    // The class of the item and its name ("TavColorPresetItem").
    static const TavPresetItemClass& presetItemClass();
    virtual const TavPresetItemClass& itemClass() const { return presetItemClass(); }
    QString className() const;

    // Dictionary form.
    virtual QVariantMap dictionaryValue();
    // A new item of the same class: new identifier (and stored identifier for storing kinds), the
    // name, `enabled` and the parameter values. Kinds extend it with their own data.
    virtual std::shared_ptr<TavPresetItem> copy() const;
    std::shared_ptr<TavPropertyObject> copyObject() const override { return copy(); }
    // Whether the "properties" object of an item dictionary holds the key; the number stored there.
    static bool dictionaryContainsPropertyKey(const QVariantMap& dictionary, const QString& key);
    static std::optional<double> dictionaryNumberForKey(const QVariantMap& dictionary, const QString& key);
    // A display name cleaned of the artefacts of names imported from Adobe files.
    static QString fixPhotoshopName(const QString& name);

    // Identity.
    qint64 identifier() const { return m_identifier; }
    void setIdentifier(qint64 identifier) { m_identifier = identifier; }
    virtual qint32 uniqId() const { return m_uniqId; }
    virtual void setUniqId(qint32 uniqId) { m_uniqId = uniqId; }
    const QString& storedIdentifier() const { return m_storedIdentifier; }
    void setStoredIdentifier(const QString& identifier) { m_storedIdentifier = identifier; }
    bool storeIdentifierInFile() const { return itemClass().storeIdentifierInFile(); }
    // A new globally unique stored identifier (upper case, no braces).
    static QString newStoredIdentifier();
    // Kinds that have a type number answer it; the base throws TavUnimplemented.
    virtual qint64 type() const;
    // The name written under "type"; null for kinds without one.
    virtual QString typeName() const { return {}; }
    // The next item gets kFirstIdentifier again (tests).
    static void resetIdentifierCounterForTesting();

    // Name.
    virtual QString name() const { return m_name; }
    // Stores the name and reports the change (objectChanged "name") when it differs.
    void setName(const QString& name);
    void setNameQuiet(const QString& name);
    virtual QString shortName() const { return name(); }
    virtual QString description() const;
    // False after reading a dictionary that holds none of what the kind is made of (a picture item
    // without a picture); readers then make no item.
    virtual bool describesItem() const { return true; }
    // What reading the item had to replace to keep it usable (a damaged picture, a missing tip);
    // its group collects these.
    virtual const std::optional<TavError>& loadWarning() const;
    // Equality that groups look items up by: identity here; option values compare numbers.
    virtual bool isEqual(const TavPresetItem& other) const { return this == &other; }

    // State.
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    qint32 versionFromFile() const { return m_versionFromFile; }
    void setVersionFromFile(qint32 version) { m_versionFromFile = version; }
    virtual bool enabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    // The two change flags: a parameter changed; a sub-object or the name changed.
    bool isPropertyChanged() const { return m_propertyChanged; }
    void setPropertyChanged(bool changed) { m_propertyChanged = changed; }
    bool isObjectChanged() const { return m_objectChanged; }
    void setObjectChanged(bool changed) { m_objectChanged = changed; }
    virtual bool changedAfterLastLoadOrSave() const { return m_propertyChanged || m_objectChanged; }
    virtual void resetChangedAfterLastLoadOrSave();
    virtual qint32 currentVersion() const { return 1; }
    // Bytes the item counts for in caches; bytes it needs when loaded.
    virtual quint64 sizeInBytes() const { return 100; }
    virtual qint64 estimatedMemoryConsumption() const { return 1024; }
    // An item standing in for another object (a tool hosting an edit) answers that object's
    // parameters; its own are TavPresetItem::properties().
    virtual const std::shared_ptr<TavProperties>& properties() const { return m_properties; }

    // Thumbnails. Sizes are rounded to whole numbers (halves away from zero).
    TavSize thumbnailSize() const { return m_thumbnailSize; }
    virtual void setThumbnailSize(TavSize size);
    TavSize bigThumbnailSize() const { return m_bigThumbnailSize; }
    void setBigThumbnailSize(TavSize size);
    // The cached small thumbnail, rendered at thumbnailSize when none is cached (a null result is
    // not cached).
    virtual TavBitmapImage thumbnail();
    // Rendered at bigThumbnailSize on every call.
    TavBitmapImage bigThumbnail();
    // The renderers a kind provides; null in the base.
    virtual TavBitmapImage thumbnailWithSize(TavSize size);
    virtual TavBitmapImage bigThumbnailWithSize(TavSize size);
    void invalidateThumbnails();
    void invalidateThumbnail() { m_thumbnail = {}; }
    virtual void invalidateBigThumbnail() { m_bigThumbnail = {}; }
    bool hasCachedThumbnail() const { return !m_thumbnail.isNull(); }

    // Life cycle hooks.
    virtual void prepareForSave() {}
    virtual void cleanup() {}

    // Change reports: of a parameter (the parameter set calls it) and of a sub-object or the name.
    void propertyChanged(const QString& key) override;
    virtual void objectChanged(const QString& key);

protected:
    friend class TavPresetItemClass;
    TavPresetItem() = default;
    // Creation defaults; kinds that override call the base first.
    virtual void commonInit();
    // Declares the parameters; kinds that override call the base first.
    virtual void buildProperties();
    // Reads an item dictionary into a newly created item; kinds that override call the base, except
    // option values, whose form shares no key with it.
    virtual void readDictionary(const QVariantMap& dictionary);
    // Posts "TavPresetItemDidChange" (while the parameters send notifications) without marking
    // the item changed.
    void postDidChange(int change, const QString& key);

private:

    TavBitmapImage m_thumbnail;
    TavBitmapImage m_bigThumbnail;
    bool m_propertyChanged = false;
    bool m_objectChanged = false;
    bool m_modified = false;
    bool m_enabled = true;
    bool m_selected = false;
    qint32 m_uniqId = 0;
    qint32 m_versionFromFile = 1;
    qint64 m_identifier = 0;
    QString m_storedIdentifier;
    QString m_name;
    std::shared_ptr<TavProperties> m_properties;
    TavSize m_thumbnailSize;
    TavSize m_bigThumbnailSize;
};

Q_DECLARE_METATYPE(std::shared_ptr<TavPresetItem>)
