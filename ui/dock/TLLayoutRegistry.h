#pragma once
// Interface layouts by name: each layout is a C++ builder, registered under its name when its file
// is loaded, that makes the top view of the layout for an owner and connects the owner's outlets
// to the controls it places. A controller loads the layout named after it. One registry per owner
// type, so a builder gets its owner with its own type. Main thread only.

#include <QHash>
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
        const auto found = layouts().constFind(name);
        return found == layouts().cend() || !*found ? nullptr : (*found)(owner);
    }

private:
    static QHash<QString, Builder>& layouts()
    {
        static QHash<QString, Builder> builders;
        return builders;
    }
};
