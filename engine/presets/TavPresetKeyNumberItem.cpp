/*
 * Implements option values: building them, comparing them by number, and moving them to and from
 * dictionaries. The number is optional throughout; reading drops anything that is not numeric, and
 * writing, describing and comparing each handle its absence.
 */
#include "engine/presets/TavPresetKeyNumberItem.h"

#include <cmath>
#include <typeinfo>

TAV_REGISTER_PRESET_ITEM_CLASS(TavPresetKeyNumberItem, false)

namespace {
const QString kKeyKey = QStringLiteral("key");
const QString kItemNameKey = QStringLiteral("name");
const QString kNumberKey = QStringLiteral("number");

// Only a JSON number is a number; text, booleans and absence are none.
std::optional<qint64> numberIn(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Converting NaN, an infinity or an out-of-range double to qint64 is undefined, so these
        // count as no number. The limit lies just inside the qint64 range of about 9.22e18.
        if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18) return std::nullopt;
        // The cast drops the fraction: 2.7 gives 2 and -1.5 gives -1.
        return static_cast<qint64>(number);
    }
    default: return std::nullopt;
    }
}
}  // namespace

std::shared_ptr<TavPresetKeyNumberItem> TavPresetKeyNumberItem::createWithKeyNameNumber(const QString& key, const QString& name,
                                                                                        qint64 number)
{
    auto item = create<TavPresetKeyNumberItem>();
    item->m_key = key;
    item->setNameQuiet(name);
    item->m_number = number;
    return item;
}

std::shared_ptr<TavPresetKeyNumberItem> TavPresetKeyNumberItem::separator()
{
    return createWithKeyNameNumber(kSeparatorKey, kSeparatorKey, kSeparatorNumber);
}

bool TavPresetKeyNumberItem::isEqual(const TavPresetItem& other) const
{
    if (&other == this) return true;
    const auto* option = dynamic_cast<const TavPresetKeyNumberItem*>(&other);
    // Of the receiver's class or a subclass of it.
    const bool related = option && (typeid(*this) == typeid(TavPresetKeyNumberItem) || typeid(*this) == typeid(other));
    // A plain option accepts any subclass on the other side, while a subclass receiver accepts
    // only its exact class. Two empty optionals would compare equal, so m_number is tested first;
    // an option without a number equals only itself.
    return related && m_number && option->m_number == m_number;
}

QString TavPresetKeyNumberItem::description() const
{
    const QString number = m_number ? QString::number(*m_number) : QStringLiteral("(null)");
    return QStringLiteral("%1 key:%2 name:%3 number:%4").arg(className(), m_key, name(), number);
}

QVariantMap TavPresetKeyNumberItem::dictionaryValue()
{
    QVariantMap dictionary{{kKeyKey, m_key}, {kItemNameKey, name()}};
    if (m_number) dictionary.insert(kNumberKey, *m_number);
    return dictionary;
}

void TavPresetKeyNumberItem::readDictionary(const QVariantMap& dictionary)
{
    m_key = dictionary.value(kKeyKey).toString();
    setNameQuiet(dictionary.value(kItemNameKey).toString());
    // Overwrites the default of 0, so an item read without a usable number ends up with none
    // rather than with 0.
    m_number = numberIn(dictionary.value(kNumberKey));
}

std::shared_ptr<TavPresetItem> TavPresetKeyNumberItem::copy() const
{
    // The cast is unchecked: it relies on the base copy making an object of this item's own class.
    // The base knows nothing of the key and number, so they are added here.
    auto item = std::static_pointer_cast<TavPresetKeyNumberItem>(TavPresetItem::copy());
    item->m_key = m_key;
    item->m_number = m_number;
    return item;
}
