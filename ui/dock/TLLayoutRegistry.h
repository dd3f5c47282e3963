#pragma once
// Interface layouts by name: each layout is a C++ builder, registered under its name when its file
// is loaded, that makes the top view of the layout for an owner and connects the owner's outlets
// to the controls it places. A controller loads the layout named after it. One registry per owner
// type, so a builder gets its owner with its own type. Main thread only.

#include "platform/TavFactoriesByName.h"

#include <QString>

#include <functional>

class QWidget;

template<class Owner>
class TLLayoutRegistry {
public:
    using Builder = std::function<QWidget*(Owner& owner)>;

    // Registers (or replaces) the layout of the name; answers true so that files can register while
    // they are loaded.
    static bool registerLayoutName(const QString& name, Builder builder)
    {
        layouts().insert(name, std::move(builder));
        return true;
    }
    static void unregisterLayoutName(const QString& name) { layouts().remove(name); }
    // The layout's new top view, without a parent; null for a name that names no layout.
    static QWidget* buildLayoutNamedForOwner(const QString& name, Owner& owner)
    {
        const Builder* builder = layouts().find(name);
        return builder ? (*builder)(owner) : nullptr;
    }

private:
    static TavFactoriesByName<Builder>& layouts()
    {
        static TavFactoriesByName<Builder> builders;
        return builders;
    }
};
