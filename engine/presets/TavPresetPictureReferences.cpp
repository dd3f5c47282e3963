/*
 * Gathers pictures from dictionaries in one pass and puts them back into others in a second.
 * `collect` adds to `m_pictures` and `resolved` only reads it, so collect from the whole source
 * before resolving a part of it. Both methods call themselves for nested maps and for maps held in
 * lists.
 */
#include "engine/presets/TavPresetPictureReferences.h"

#include <QVariantList>

namespace {

// The content key of an item dictionary, empty when it has none.
QString contentKeyOf(const QVariantMap& dictionary)
{
    const QVariant key = dictionary.value(TavPresetPictureReferences::kContentKey);
    // A number counts as no key; `toString` alone would turn 5 into the key "5".
    return key.typeId() == QMetaType::QString ? key.toString() : QString();
}

}  // namespace

void TavPresetPictureReferences::collect(const QVariantMap& dictionary)
{
    const QString key = contentKeyOf(dictionary);
    const QVariant picture = dictionary.value(kPictureKey);
    // The first picture found for a key stays, and an item's own picture is taken before those
    // nested in it. An `image` that is not a map is not remembered, though `resolved` still counts
    // it as present.
    if (!key.isEmpty() && picture.typeId() == QMetaType::QVariantMap && !m_pictures.contains(key)) m_pictures.insert(key, picture.toMap());
    for (const QVariant& value : dictionary) {
        if (value.typeId() == QMetaType::QVariantMap) {
            collect(value.toMap());
        } else if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : value.toList())
                if (element.typeId() == QMetaType::QVariantMap) collect(element.toMap());
        }
    }
}

QVariantMap TavPresetPictureReferences::resolved(const QVariantMap& dictionary) const
{
    // With nothing remembered the walk could change nothing, so it is skipped.
    if (m_pictures.isEmpty()) return dictionary;
    QVariantMap result = dictionary;
    const QString key = contentKeyOf(dictionary);
    // With "a" remembered, an item holding just `image_md5` "a" gains that picture. An item with
    // its own `image` keeps it, and a key that was never collected stays alone.
    if (!key.isEmpty() && !dictionary.contains(kPictureKey)) {
        const auto found = m_pictures.constFind(key);
        if (found != m_pictures.constEnd()) result.insert(kPictureKey, *found);
    }
    // Runs after the insert, so a picture just put in is walked too. The loop replaces values
    // under existing keys and adds none, which keeps the iterator valid.
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (it->typeId() == QMetaType::QVariantMap) {
            *it = resolved(it->toMap());
        } else if (it->typeId() == QMetaType::QVariantList) {
            // `toList` gives a separate list, so the changed elements reach the result only when
            // the list is written back to the entry.
            QVariantList list = it->toList();
            for (QVariant& element : list)
                if (element.typeId() == QMetaType::QVariantMap) element = resolved(element.toMap());
            *it = list;
        }
    }
    return result;
}
