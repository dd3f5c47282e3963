#pragma once
// A small scripted hierarchy for the tree tests: named items, equal when their names are, each
// holding its children in order; the top level is the model's own list.

#include "ui/layers/treeview/TLTreeItem.h"

#include <QList>
#include <QString>

#include <memory>

namespace treetest {

class NamedItem : public TLTreeItem {
public:
    explicit NamedItem(QString name) : name(std::move(name)) {}
    bool isEqual(const TLTreeItem& other) const override
    {
        const auto* named = dynamic_cast<const NamedItem*>(&other);
        return named && named->name == name;
    }
    std::shared_ptr<NamedItem> add(const QString& childName)
    {
        children.append(std::make_shared<NamedItem>(childName));
        return children.last();
    }

    QString name;
    QList<std::shared_ptr<NamedItem>> children;
};

class TreeModel {
public:
    std::shared_ptr<NamedItem> add(const QString& name)
    {
        top.append(std::make_shared<NamedItem>(name));
        return top.last();
    }
    const QList<std::shared_ptr<NamedItem>>& childrenOf(const TLTreeItemPtr& item) const
    {
        return item ? std::static_pointer_cast<NamedItem>(item)->children : top;
    }
    qint64 count(const TLTreeItemPtr& item) const { return childrenOf(item).size(); }
    TLTreeItemPtr child(qint64 index, const TLTreeItemPtr& item) const
    {
        const auto& list = childrenOf(item);
        return index >= 0 && index < list.size() ? list[index] : nullptr;
    }

    QList<std::shared_ptr<NamedItem>> top;
};

inline QString nameOf(const TLTreeItemPtr& item)
{
    return item ? std::static_pointer_cast<NamedItem>(item)->name : QStringLiteral("-");
}

}  // namespace treetest
