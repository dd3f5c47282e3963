#pragma once
// A text held in a named object slot of a property set (a name, a label): what the string fields
// read with objectNamed and write with setObjectWithName.

#include "engine/properties/TavPropertyObject.h"

#include <QString>

#include <memory>

class TavStringObject final : public TavPropertyObject {
public:
    static std::shared_ptr<TavStringObject> create(QString string) { return std::make_shared<TavStringObject>(std::move(string)); }
    explicit TavStringObject(QString string) : m_string(std::move(string)) {}

    const QString& string() const { return m_string; }
    std::shared_ptr<TavPropertyObject> copyObject() const override { return create(m_string); }

private:
    QString m_string;
};
