#pragma once
// The rows of the sub-tools list: the tools of one pack, each with its title and its icon tinted
// for the dark popover. The list asks the tool bar for the tools at every reload.

#include <QAbstractListModel>
#include <QImage>

#include <functional>
#include <memory>

class TavTool;

class TLSubtoolsListModel : public QAbstractListModel {
public:
    using Tools = QList<std::shared_ptr<TavTool>>;

    TLSubtoolsListModel(std::function<Tools()> subtools, QObject* parent);

    // The title of a row: a bracketed suffix after two spaces ("Marquee  [M]") moves to the tab stop.
    static QString titleForToolTipName(const QString& toolTipName);

    void reloadData();
    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the title; decoration: the icon (a QImage) tinted white 0.7.
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::function<Tools()> m_subtools;
    Tools m_tools;
    QList<QImage> m_icons;
};
