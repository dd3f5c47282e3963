/*
 * Lays out and updates the parts that the rows of a layers list share, and passes presses of the
 * eye on to a delegate. Setters such as setLockType only store a value; updateLockImage,
 * updateEffectImage and setImageVisibleButton bring it to the screen. layoutSubviews places the
 * parts and asks the virtual layoutContent where the title starts; it runs on a resize, from
 * finishLayoutWithTitle and when the title offset or the effect badge is updated. Since
 * updateEffectImage reads the lock type, that has to be set before it is called.
 */
#include "ui/layers/TLLayersBasicTreeViewCell.h"

#include "platform/TavException.h"
#include "ui/layers/TLLayerCellDelegate.h"
#include "ui/controls/TLLayersTextField.h"
#include "ui/layers/treeview/TLTreeTableView.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

constexpr int kEyeX = 4;
constexpr int kEyeSize = 22;
constexpr int kTitleHeight = 20;
constexpr int kInfoHeight = 14;
constexpr int kFxWidth = 20;
constexpr int kRightMargin = 10;

// The lock badges of lock types 2 to 6.
constexpr std::array<const char*, 5> kLockImageNames{"LayerLockAll", "LayerLockPosition", "LayerLockTransparency", "LayerLockPixels", "LayerLock"};

QPixmap tinted(const QPixmap& pixmap, const TavColor& tint)
{
    return QPixmap::fromImage(exif::zu_imageWithTintColor(TavBitmapImage(pixmap.toImage()), tint).bitmap());
}

}  // namespace

TLLayersBasicTreeViewCell::TLLayersBasicTreeViewCell(QWidget* parent)
    : QWidget(parent),
      m_lockView(new QLabel(this)),
      m_infoLabel(new QLabel(this)),
      m_titleCell(new TLLayersTextField(this)),
      m_visibleButton(new QPushButton(this)),
      m_fxView(new QLabel(this))
{
    m_lockView->setScaledContents(true);
    m_lockView->hide();
    m_fxView->setScaledContents(true);
    // The badge's picture is loaded just once, here; updateEffectImage recolours whatever picture
    // the label holds at the time.
    m_fxView->setPixmap(cellPixmap(QStringLiteral("LayerEffectsMac")));
    m_fxView->hide();
    QPalette infoPalette = m_infoLabel->palette();
    infoPalette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    m_infoLabel->setPalette(infoPalette);
    QFont small = m_infoLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_infoLabel->setFont(small);
    m_visibleButton->setFlat(true);
    m_visibleButton->setFocusPolicy(Qt::NoFocus);
    m_visibleButton->setIconSize(QSize(kIconSize, kIconSize));
    // The clicked signal carries no modifiers, so the filter notes them from the mouse events and
    // the slot below reads them.
    m_visibleButton->installEventFilter(this);
    connect(m_visibleButton, &QPushButton::clicked, this, [this] { visibleButtonAction(m_pressModifiers); });
    setImageVisibleButton();
}

QPixmap TLLayersBasicTreeViewCell::cellPixmap(const QString& imageName)
{
    // Every configured row asks for its icons again: they are read once per resources folder.
    const QString key = QStringLiteral("TLLayersCell:") + TavResources::root() + QLatin1Char('/') + imageName;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = QPixmap::fromImage(TavResources::imageNamed(imageName));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// ---- Layout operations ----------------------------------------------------------------------------

void TLLayersBasicTreeViewCell::updateLayoutWithTitleLevelVisibleEffectLock(const QString&, qint64, bool, qint32, qint64) {}

void TLLayersBasicTreeViewCell::updateLayoutWithTitleLevelVisibleEffectLockMask(const QString&, qint64, bool, qint32, qint64, qint32) {}

void TLLayersBasicTreeViewCell::updateLayoutWithTitleLevelVisibleEffectExpandedLock(const QString&, qint64, bool, qint32, bool, qint64) {}

// Takes effect at the next layoutSubviews, not at once.
void TLLayersBasicTreeViewCell::setLeftMarginConstraint(double margin) { m_leftMarginConstraint = margin; }

void TLLayersBasicTreeViewCell::setTitleVerticalOffset(int offset)
{
    m_titleVerticalOffset = offset;
    layoutSubviews();
}

void TLLayersBasicTreeViewCell::finishLayoutWithTitle(const QString& title)
{
    // A null title leaves the field as it is; an empty but not null one clears it.
    if (!title.isNull()) {
        m_titleCell->setText(title);
        // A long name shows its beginning: the field would scroll to its end, where the cursor is.
        m_titleCell->setCursorPosition(0);
    }
    layoutSubviews();
    // Read after the layout, because a cell may place its content in layoutContent and answer from
    // that position.
    m_leftOffset = contentOffset();
}

void TLLayersBasicTreeViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

int TLLayersBasicTreeViewCell::layoutContent(int x) { return x; }

void TLLayersBasicTreeViewCell::layoutSubviews()
{
    // In a 300 by 40 cell with no margin, the default badge offset of 10 and the base's
    // layoutContent, the eye sits at x 4, y 9, the lock's place starts at x 274 and the effect
    // badge runs from 270 to 290. The title then runs from 26 to 266, at y 10 without information
    // text, or at y 3 with the information line at y 23.
    const int h = height();
    m_visibleButton->setGeometry(kEyeX, (h - kEyeSize) / 2, kEyeSize, kEyeSize);
    const int titleX = layoutContent(kEyeX + kEyeSize + int(m_leftMarginConstraint));
    m_lockView->setGeometry(width() - kRightMargin - kBadgeSize, (h - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
    const int fxRight = width() - int(m_fxViewOriginX);
    m_fxView->setGeometry(fxRight - kFxWidth, (h - kBadgeSize) / 2, kFxWidth, kBadgeSize);
    const int titleRight = fxRight - kFxWidth - 4;
    const bool hasInfo = !m_infoLabel->text().isEmpty();
    const int titleY = (h - kTitleHeight - (hasInfo ? kInfoHeight : 0)) / 2 + m_titleVerticalOffset;
    m_titleCell->setGeometry(titleX, titleY, std::max(0, titleRight - titleX), kTitleHeight);
    m_infoLabel->setGeometry(titleX + 2, titleY + kTitleHeight, std::max(0, titleRight - titleX - 2), kInfoHeight);
}

// ---- Badges ----------------------------------------------------------------------------------------

void TLLayersBasicTreeViewCell::updateLockImage()
{
    // The range check also guards the array index: lock type 3 gives index 1, LayerLockPosition,
    // while 1 or 7 leaves the pixmap null and hides the badge.
    const bool known = m_lockType >= 2 && m_lockType <= 6;
    const QPixmap image = known ? cellPixmap(QString::fromLatin1(kLockImageNames[size_t(m_lockType - 2)])) : QPixmap();
    if (image.isNull()) {
        m_lockView->hide();
        return;
    }
    m_lockView->setPixmap(tinted(image, color::tavloraLightGrayColor()));
    m_lockView->show();
}

void TLLayersBasicTreeViewCell::updateEffectImage()
{
    switch (m_effect) {
    case 0:
        m_fxView->hide();
        break;
    case 1:
        m_fxView->setPixmap(tinted(m_fxView->pixmap(), TavColor::grey(0.7, 1)));
        m_fxView->show();
        break;
    case 2:
        m_fxView->setPixmap(tinted(m_fxView->pixmap(), TavColor::grey(0, 1)));
        m_fxView->show();
        break;
    default:
        break;
    }
    // Lock type 1 shows no lock, so the effect badge may use its place. Otherwise the offset is 16
    // + 10 = 26 once the lock view has been laid out, and in a 300 wide cell the badge ends at
    // 274, where the lock begins.
    m_fxViewOriginX = m_lockType == 1 ? 10 : m_lockView->width() + 10;
    layoutSubviews();
}

// ---- Eye button -------------------------------------------------------------------------------------

void TLLayersBasicTreeViewCell::setImageVisibleButton()
{
    m_visibleButton->setIcon(cellPixmap(m_isVisible ? QStringLiteral("LayerVisibleOnMac") : QStringLiteral("LayerVisibleOffMac")));
}

// The filter sees a mouse release before the button does, and clicked is emitted while the button
// handles that release, so the slot finds the modifiers already stored. The event is passed on, or
// the button would not react.
bool TLLayersBasicTreeViewCell::eventFilter(QObject* watched, QEvent* event)
{
    // The modifiers held when the eye is pressed decide which action its click runs.
    if (watched == m_visibleButton && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    return QWidget::eventFilter(watched, event);
}

void TLLayersBasicTreeViewCell::visibleButtonAction(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier) visibilityButtonTappedWithOptionKey();
    else visibilityButtonTapped();
}

void TLLayersBasicTreeViewCell::visibilityButtonTapped()
{
    throw TavUnimplemented("visibilityButtonTapped in TLLayersBasicTreeViewCell");
}

void TLLayersBasicTreeViewCell::visibilityButtonTappedWithOptionKey()
{
    throw TavUnimplemented("visibilityButtonTappedWithOptionKey in TLLayersBasicTreeViewCell");
}

void TLLayersBasicTreeViewCell::tapVisibilityButton()
{
    // Checked before the flip, so the eye does not show a change that the panel, which makes the
    // same check, would turn down.
    if (!TLTreeTableView::activeDocumentCanShowMenu()) return;
    m_isVisible = !m_isVisible;
    setImageVisibleButton();
    if (m_delegate) m_delegate->visibilityButtonTappedWithSender(this);
}

void TLLayersBasicTreeViewCell::tapVisibilityButtonWithOptionKey()
{
    if (m_delegate) m_delegate->visibilityButtonTappedWithOptionKeyWithSender(this);
}
