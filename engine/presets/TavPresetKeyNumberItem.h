#pragma once
// An option value: a key, a display name (the item's name) and a number, the value the engine
// stores in parameters. Its position id is its number, whatever its place in a group, and two
// option values are equal when their numbers are. The separator (key and name "Separator",
// number -1) divides a group into sections.
//
// Its dictionary form has exactly "key", "name" and "number"; none of the general item keys. A
// dictionary without a "key" or "name" gives an empty one. A dictionary without a number (or with
// something else than a number there) gives an option without a number: it equals no other option,
// no look-up by number finds it, controls leave it out, and it is written back without "number".
//
// The kinds of option (TAV_OPTION_PRESET_ITEM) add one accessor each, the name under which the
// engine reads the choice.

#include "engine/presets/TavPresetItem.h"

#include <optional>

class TavPresetKeyNumberItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static inline const QString kSeparatorKey = QStringLiteral("Separator");
    static constexpr qint64 kSeparatorNumber = -1;

    static std::shared_ptr<TavPresetKeyNumberItem> createWithKeyNameNumber(const QString& key, const QString& name, qint64 number);
    static std::shared_ptr<TavPresetKeyNumberItem> separator();

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    bool hasNumber() const { return m_number.has_value(); }
    // 0 for an option without a number.
    qint64 number() const { return m_number.value_or(0); }
    void setNumber(std::optional<qint64> number) { m_number = number; }
    qint32 intValue() const { return static_cast<qint32>(number()); }
    bool isSeparator() const { return m_key == kSeparatorKey && m_number == kSeparatorNumber; }

    qint32 uniqId() const override { return intValue(); }
    bool isEqual(const TavPresetItem& other) const override;
    QString description() const override;
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;

protected:
    TavPresetKeyNumberItem() = default;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    QString m_key;
    std::optional<qint64> m_number = 0;
};

// Declares a kind of option: a thin subclass whose accessor answers the number as Type. The
// matching TAV_REGISTER_OPTION_PRESET_ITEM goes into its source file.
#define TAV_OPTION_PRESET_ITEM(Class, accessor, Type)                    \
    class Class : public TavPresetKeyNumberItem {                        \
        TAV_PRESET_ITEM_CLASS()                                          \
                                                                         \
    public:                                                              \
        Type accessor() const { return static_cast<Type>(number()); }    \
                                                                         \
    protected:                                                           \
        Class() = default;                                               \
    };

#define TAV_REGISTER_OPTION_PRESET_ITEM(Class) TAV_REGISTER_PRESET_ITEM_CLASS(Class, false)
