#pragma once
// What a kind of preset item answers as a class: its name, how a new item of it is made, whether
// it keeps a persistent stored identifier in files, and the two class look-ups a group uses to
// pick the class of an object read from a file ("type" name -> type number -> class). Each kind
// registers its descriptor by name when its file is initialised (TAV_PRESET_ITEM_CLASS); a
// group keeps the descriptor of the class its items are created as.

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class TavPresetItem;

class TavPresetItemClass {
public:
    using Factory = std::shared_ptr<TavPresetItem> (*)();
    // The class for a type number; null when the number names no class.
    using ClassFromType = const TavPresetItemClass* (*)(qint64 type);
    // The type number of a type name (a null name when the object has no "type").
    using TypeFromName = qint64 (*)(const QString& name);

    TavPresetItemClass(QString name, Factory factory, bool storeIdentifierInFile, ClassFromType classFromType = nullptr,
                       TypeFromName typeFromName = nullptr);

    const QString& name() const { return m_name; }
    bool storeIdentifierInFile() const { return m_storeIdentifierInFile; }
    // A new item with the creation defaults of the class.
    std::shared_ptr<TavPresetItem> create() const { return m_factory(); }
    // A new item read from an item dictionary; null when it describes no item.
    std::shared_ptr<TavPresetItem> createWithDictionary(const QVariantMap& dictionary) const;
    // The base rules: every type gives the class asked, every name gives 0.
    const TavPresetItemClass* classFromType(qint64 type) const;
    qint64 typeFromName(const QString& name) const;
    // The class an object of a group file is created as: classFromType of typeFromName of its
    // "type"; null when that names no class.
    const TavPresetItemClass* classForDictionary(const QVariantMap& dictionary) const;

    // The registry by name. Registering a name twice keeps the first.
    static bool registerClass(const TavPresetItemClass& itemClass);
    static const TavPresetItemClass* classNamed(const QString& name);

private:
    QString m_name;
    Factory m_factory;
    bool m_storeIdentifierInFile;
    ClassFromType m_classFromType;
    TypeFromName m_typeFromName;
};

// Inside the declaration of a preset item kind: the descriptor of the class and the item's way
// to it. The matching TAV_REGISTER_PRESET_ITEM_CLASS goes into the kind's source file.
#define TAV_PRESET_ITEM_CLASS()                                                                     \
    friend class TavPresetItem;                                                                     \
                                                                                                    \
public:                                                                                             \
    static const TavPresetItemClass& presetItemClass();                                             \
    const TavPresetItemClass& itemClass() const override { return presetItemClass(); }              \
                                                                                                    \
private:

// In the kind's source file: defines the descriptor (further arguments: the class look-ups) and
// registers it by the class's name at static initialisation.
#define TAV_REGISTER_PRESET_ITEM_CLASS(Class, storeIdentifierInFile, ...)                                         \
    const TavPresetItemClass& Class::presetItemClass()                                                            \
    {                                                                                                             \
        static const TavPresetItemClass descriptor(QStringLiteral(#Class), []() -> std::shared_ptr<TavPresetItem> { return TavPresetItem::create<Class>(); }, \
                                                   storeIdentifierInFile __VA_OPT__(, ) __VA_ARGS__);             \
        return descriptor;                                                                                        \
    }                                                                                                             \
    namespace {                                                                                                   \
    [[maybe_unused]] const bool Class##Registered = TavPresetItemClass::registerClass(Class::presetItemClass());  \
    }
