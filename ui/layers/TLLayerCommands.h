#pragma once
// The layer commands of the layers panel's menus, one row per action name: what the action does
// and how its menu item is enabled, hidden, checked and titled for the active document's
// selection. Each row forwards to exactly one command of the active image, of the document
// controller's layer pasteboard or of the application controller; the rows are data, and one
// walk over them validates and performs every menu item. The actions check nothing themselves:
// validation decides, and each command refuses what it cannot do.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TavImage3;
class TavMerger;

// What a row reads and calls, taken when the item is validated or chosen.
struct TLLayerCommandContext {
    std::shared_ptr<TavImage3> image;
    // The number of selected layers and the topmost of them.
    qint64 selectedCount = 0;
    std::shared_ptr<TavMerger> lastSelectedLayer;
    // The panel's own effects editor run.
    std::function<void()> effectsAction;

    bool isSingleGroup() const;
    bool isSingleLayer() const;
};

struct TLLayerCommand {
    using Query = std::function<bool(const TLLayerCommandContext&)>;

    QString action;
    std::function<void(const TLLayerCommandContext&)> perform;
    // Missing: always enabled / never hidden / no check mark / the item keeps its title.
    Query enabled;
    Query hidden;
    Query checked;
    std::function<QString()> title;
};

class TLLayerCommands {
public:
    // The sixteen adjustment actions and the adjustment class each adds, in menu order.
    struct Adjustment {
        const char* action;
        const char* className;
        const char* title;
    };
    static const QList<Adjustment>& adjustments();

    // The context for the active document; nothing without an active image.
    static std::optional<TLLayerCommandContext> activeContext(std::function<void()> effectsAction);

    TLLayerCommands();
    const QList<TLLayerCommand>& rows() const { return m_rows; }
    // The row of the action; null for an action of no row.
    const TLLayerCommand* commandForAction(const QString& action) const;

private:
    QList<TLLayerCommand> m_rows;
};
