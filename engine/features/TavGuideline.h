#pragma once
// One static guide of an image: a horizontal line (direction 1, its location a y) or a vertical
// one (direction 2, its location an x), in document pixels. It keeps the entry it was read from,
// so that a document's guides are written back as they were read unless one was moved.

#include <QVariantMap>

#include <memory>

class TavGuideline {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;

    static std::shared_ptr<TavGuideline> createWithDictionary(const QVariantMap& dictionary)
    {
        return std::make_shared<TavGuideline>(dictionary);
    }
    static std::shared_ptr<TavGuideline> createWithDirectionLocation(int direction, double location)
    {
        return createWithDictionary({{QStringLiteral("direction"), direction}, {QStringLiteral("location"), location}});
    }
    explicit TavGuideline(QVariantMap dictionary) : m_dictionary(std::move(dictionary)) {}

    int direction() const { return m_dictionary.value(QStringLiteral("direction")).toInt(); }
    bool isHorizontal() const { return direction() == kHorizontal; }
    double location() const { return m_dictionary.value(QStringLiteral("location")).toDouble(); }
    void setLocation(double location) { m_dictionary.insert(QStringLiteral("location"), location); }
    const QVariantMap& dictionaryValue() const { return m_dictionary; }

private:
    QVariantMap m_dictionary;
};
