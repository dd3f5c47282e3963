/*
 * Lays out a layer's row and passes left presses on its thumbnail to a callback. A full update
 * sets the margin from the level, then the states, each before the image that shows it, and the
 * title last. layoutContent places the thumbnail and returns where the next content starts.
 */
#include "ui/layers/TLLayersTreeViewCell.h"

#include <QLabel>
#include <QMouseEvent>

TLLayersTreeViewCell::TLLayersTreeViewCell(QWidget* parent) : TLLayersBasicTreeViewCell(parent), m_previewImage(new QLabel(this))
{
    // The thumbnail keeps its proportions, centred in its frame: stretched to the square, the one
    // row of pixels of a wide, flat layer would fill the frame with vertical bars.
    m_previewImage->setAlignment(Qt::AlignCenter);
    m_previewImage->installEventFilter(this);
}

bool TLLayersTreeViewCell::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    // The type is tested before the cast, which is valid only for mouse events. Without an action
    // the press goes on to the base class.
    if (watched == m_previewImage && press && m_previewPressDownAction && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_previewPressDownAction(*static_cast<QMouseEvent*>(event));
        return true;
    }
    return TLLayersBasicTreeViewCell::eventFilter(watched, event);
}

void TLLayersTreeViewCell::updateLayoutWithTitleLevelVisibleEffectLock(const QString& title, qint64 level, bool visible, qint32 effect,
                                                                        qint64 lock)
{
    setLeftMarginConstraint(11.0 * double(level) + 9);
    updateStateAndTitle(title, visible, effect, lock);
}

void TLLayersTreeViewCell::updateStateAndTitle(const QString& title, bool visible, qint32 effect, qint64 lock)
{
    setIsLayerVisible(visible);
    setImageVisibleButton();
    setLockType(lock);
    updateLockImage();
    setEffect(effect);
    updateEffectImage();
    finishLayoutWithTitle(title);
}

int TLLayersTreeViewCell::layoutContent(int x)
{
    // At level 2 the margin is 11 * 2 + 9 = 31. With x 31 in a row 44 high, the thumbnail's top is
    // 6 and the result is 69.
    m_previewImage->setGeometry(x, (height() - kThumbnailSize) / 2, kThumbnailSize, kThumbnailSize);
    return x + kThumbnailSize + 6;
}

float TLLayersTreeViewCell::contentOffset() const { return float(m_previewImage->x()); }
