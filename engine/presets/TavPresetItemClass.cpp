/*
 * Keeps one process-wide table from class name to item descriptor and answers the questions a
 * descriptor is asked. Descriptors register themselves, normally during static initialisation, and
 * are later found by name. To choose the class for a stored object, its "type" text goes through
 * typeFromName and the resulting number through classFromType.
 */
#include "engine/presets/TavPresetItemClass.h"

#include "engine/presets/TavPresetItem.h"

#include <QHash>

namespace {
// A function-local static is built on first use, so registrations from other source files work
// whatever order those files initialise in. The table holds bare pointers, so a registered
// descriptor must live as long as the process.
QHash<QString, const TavPresetItemClass*>& registry()
{
    static QHash<QString, const TavPresetItemClass*> classes;
    return classes;
}
}  // namespace

TavPresetItemClass::TavPresetItemClass(QString name, Factory factory, bool storeIdentifierInFile, ClassFromType classFromType,
                                       TypeFromName typeFromName)
    : m_name(std::move(name)), m_factory(factory), m_storeIdentifierInFile(storeIdentifierInFile), m_classFromType(classFromType),
      m_typeFromName(typeFromName)
{
}

std::shared_ptr<TavPresetItem> TavPresetItemClass::createWithDictionary(const QVariantMap& dictionary) const
{
    std::shared_ptr<TavPresetItem> item = create();
    item->readDictionary(dictionary);
    return item->describesItem() ? item : nullptr;
}

const TavPresetItemClass* TavPresetItemClass::classFromType(qint64 type) const
{
    return m_classFromType ? m_classFromType(type) : this;
}

qint64 TavPresetItemClass::typeFromName(const QString& name) const
{
    return m_typeFromName ? m_typeFromName(name) : 0;
}

const TavPresetItemClass* TavPresetItemClass::classForDictionary(const QVariantMap& dictionary) const
{
    const QVariant type = dictionary.value(QStringLiteral("type"));
    // A missing or non-text "type" becomes a null name, which still goes through both look-ups.
    return classFromType(typeFromName(type.typeId() == QMetaType::QString ? type.toString() : QString()));
}

bool TavPresetItemClass::registerClass(const TavPresetItemClass& itemClass)
{
    if (registry().contains(itemClass.name())) return false;
    registry().insert(itemClass.name(), &itemClass);
    return true;
}

const TavPresetItemClass* TavPresetItemClass::classNamed(const QString& name)
{
    return registry().value(name);
}
