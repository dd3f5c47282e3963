#pragma once
// An option value: a key, a display name (the item's name) and a number, the value the engine
// stores in parameters. Its position id is its number, whatever its place in a group, and two
// option values are equal when their numbers are. The separator (key and name "Separator",
// number -1) divides a group into sections.
//
// Its dictionary form has exactly "key", "name" and "number"; none of the general item keys.

#include "engine/presets/TavPresetItem.h"

class TavPresetKeyNumberItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static inline const QString kSeparatorKey = QStringLiteral("Separator");
    static constexpr qint64 kSeparatorNumber = -1;

    static std::shared_ptr<TavPresetKeyNumberItem> createWithKeyNameNumber(const QString& key, const QString& name, qint64 number);
    static std::shared_ptr<TavPresetKeyNumberItem> separator();

    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    qint64 number() const { return m_number; }
    void setNumber(qint64 number) { m_number = number; }
    qint32 intValue() const { return static_cast<qint32>(m_number); }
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
    qint64 m_number = 0;
};
