/*
 * Lays out a group's row and handles its arrow. The expanded state is kept here and changes
 * through a full update, the setter or a click. The arrow's icon does not follow by itself, so
 * setImageExpandedButton has to run after a change.
 */
#include "ui/layers/TLLayersTreeViewGroupCell.h"

#include "ui/layers/TLLayersTreeViewGroupCellDelegate.h"

#include <QPushButton>

namespace {
constexpr int kArrowSize = 16;
}  // namespace

TLLayersTreeViewGroupCell::TLLayersTreeViewGroupCell(QWidget* parent) : TLLayersBasicTreeViewCell(parent), m_expandButton(new QPushButton(this))
{
    m_expandButton->setFlat(true);
    m_expandButton->setFocusPolicy(Qt::NoFocus);
    m_expandButton->setIconSize(QSize(kIconSize, kIconSize));
    connect(m_expandButton, &QPushButton::clicked, this, [this] { expandButtonAction(); });
    setImageExpandedButton();
}

void TLLayersTreeViewGroupCell::setGroupDelegate(TLLayersTreeViewGroupCellDelegate* delegate)
{
    m_groupDelegate = delegate;
    // The base class keeps its own delegate pointer, so both are set together.
    setDelegate(delegate);
}

void TLLayersTreeViewGroupCell::updateLayoutWithTitleLevelVisibleEffectExpandedLock(const QString& title, qint64 level, bool visible,
                                                                                    qint32 effect, bool expanded, qint64 lock)
{
    setLeftMarginConstraint(11.0 * double(level) + 3);
    setIsLayerVisible(visible);
    setImageVisibleButton();
    setLockType(lock);
    updateLockImage();
    m_isExpanded = expanded;
    setImageExpandedButton();
    setEffect(effect);
    updateEffectImage();
    finishLayoutWithTitle(title);
}

void TLLayersTreeViewGroupCell::expandButtonAction()
{
    // The state flips before the delegate is told, so isExpanded() already gives the new state
    // there.
    m_isExpanded = !m_isExpanded;
    setImageExpandedButton();
    if (m_groupDelegate) m_groupDelegate->expandGroupCellButtonTapped(this);
}

void TLLayersTreeViewGroupCell::setImageExpandedButton()
{
    m_expandButton->setIcon(cellPixmap(m_isExpanded ? QStringLiteral("LayerFolderArrowMac") : QStringLiteral("LayerFolderArrowLeftMac")));
}

int TLLayersTreeViewGroupCell::layoutContent(int x)
{
    // At x 14 in a row 44 high, the button is 20 x 20 with its top at 12, and the next content
    // starts at 38.
    m_expandButton->setGeometry(x, (height() - kArrowSize - 4) / 2, kArrowSize + 4, kArrowSize + 4);
    return x + kArrowSize + 8;
}

float TLLayersTreeViewGroupCell::contentOffset() const { return float(m_expandButton->x() - 4); }
