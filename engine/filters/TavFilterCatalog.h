#pragma once
// The filters the system knows, each entered once from its own declaration (TavFilterKind.h): the
// Filter menu and the filter table are both read from here, so that a new filter touches its own
// files only.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// Where a filter sits in the Filter menu and the filter table.
struct TavFilterMenuPlace {
    // The submenu: a key of the "Menu" table; null for a filter the menu does not offer.
    const char* group = nullptr;
    // The position among the menu's items: smaller comes first.
    int order = 0;
    // The item's action name.
    const char* action = nullptr;
    // The item's key in the "Menu" table (the filter table's title, and the name of the last
    // filter); the English text stands in while the table has none.
    const char* key = nullptr;
    const char* title = nullptr;
    // The filter table's tag, grouped by hundreds; 0 for a filter the table does not list.
    int tag = 0;
};

// Where a filter's name (its title, and its apply's undo step) comes from.
enum class TavFilterNaming {
    // A key of the "Filters" table, followed by "..." when the filter has a window.
    Filters,
    // A key of the "Menu" table, as the menu item without its "...".
    Menu,
    // A fixed text.
    Fixed,
};

struct TavFilterIdentity {
    const char* className;
    const char* name;
    TavFilterNaming naming;
    // The class of its window; null for a filter applied at once.
    const char* controllerName;
    // The operation class of its node and the node's name; null for a filter that makes its
    // nodes itself.
    const char* operationClass;
    const char* nodeName;
    TavFilterMenuPlace menu = {};
};

class TavFilterCatalog {
public:
    // Enters the filter; answers true so that files can enter theirs statically.
    static bool add(const TavFilterIdentity& identity);
    // The filters the menu offers, in menu order.
    static std::vector<const TavFilterIdentity*> menuRows();
    // The filter table: the filters with a tag, in tag order, each row with "tag", "title" and
    // "uniqId" (the class name). A new copy each call.
    static QList<QVariantMap> tableRows();
    // The window classes the filters open, in catalog order.
    static QStringList controllerNames();

private:
    static std::vector<const TavFilterIdentity*>& entries();
};
