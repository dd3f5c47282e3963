#pragma once
// A preset container, as far as the property model needs it now: a
// named library of preset items; the property set answers the container that supplies the objects
// of a slot, and a property keeps one as its `dataObj` (the choices of a pop-up). The preset
// framework completes the class (groups, items, files).

#include <QString>

#include <memory>

class TavPresetContainer : public std::enable_shared_from_this<TavPresetContainer> {
public:
    static std::shared_ptr<TavPresetContainer> createWithName(const QString& name);
    virtual ~TavPresetContainer() = default;

    const QString& name() const { return m_name; }

protected:
    explicit TavPresetContainer(QString name) : m_name(std::move(name)) {}

private:
    QString m_name;
};
