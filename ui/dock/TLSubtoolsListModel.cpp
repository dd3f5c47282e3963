/*
 * Serves a flat list of tools from a cached snapshot. reloadData asks the supplier function for
 * the tools and tints one icon per tool, and rowCount and data read these caches until the next
 * reload.
 */
#include "ui/dock/TLSubtoolsListModel.h"

#include "engine/tools/TavTool.h"
#include "platform/TavModifierFlags.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QImage>

TLSubtoolsListModel::TLSubtoolsListModel(std::function<Tools()> subtools, QObject* parent)
    : QAbstractListModel(parent), m_subtools(std::move(subtools))
{
}

QString TLSubtoolsListModel::titleForToolTipName(const QString& toolTipName)
{
    return TavModifierFlags::displayText(toolTipName).replace(QStringLiteral("  ["), QStringLiteral("\t["));
}

void TLSubtoolsListModel::reloadData()
{
    beginResetModel();
    // m_icons follows m_tools index by index, so one range check in data covers both. Both lists
    // change inside the model reset, which keeps views from reading a half-filled state.
    m_tools = m_subtools();
    m_icons.clear();
    for (const auto& tool : m_tools) m_icons.append(exif::zu_imageWithTintColor(tool->icon(), color::tavloraToolIconColor()).bitmap());
    endResetModel();
}

int TLSubtoolsListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_tools.size()); }

QVariant TLSubtoolsListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_tools.size()) return {};
    const auto& tool = m_tools[index.row()];
    if (role == Qt::DisplayRole) return titleForToolTipName(tool->toolTipName());
    if (role == Qt::DecorationRole) return m_icons[index.row()];
    return {};
}
