#pragma once
// Factories kept by name: the table behind each registry of classes that register themselves
// under their name when their file is loaded and are made by that name later. A later
// registration of a name replaces the earlier one. Main thread only.

#include <QHash>
#include <QString>

#include <utility>

template <class Factory>
class TavFactoriesByName {
public:
    void insert(const QString& name, Factory factory) { m_factories.insert(name, std::move(factory)); }
    void remove(const QString& name) { m_factories.remove(name); }
    // The factory of the name; null for an unknown name or an empty factory.
    const Factory* find(const QString& name) const
    {
        const auto found = m_factories.constFind(name);
        return found == m_factories.cend() || !*found ? nullptr : &*found;
    }

private:
    QHash<QString, Factory> m_factories;
};
