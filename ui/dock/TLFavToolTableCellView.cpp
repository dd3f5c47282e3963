/*
 * Fills a favourites row from a tool and lays it out between a fixed icon on the left and a
 * painted swatch on the right. configureWithItem chooses between brush preview and name and stores
 * the thumbnail size and swatch colour, which layoutViews and paintEvent then use. beginRename
 * opens the name field for editing; the end of editing gives the mouse back to the list.
 */
#include "ui/dock/TLFavToolTableCellView.h"

#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "ui/controls/TLShownColor.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QPainter>

#include <algorithm>

namespace {
const QString kFavouriteKeepsColorKey = QStringLiteral("storeFavoritePresetColor");
constexpr double kMaxScale = 99999;
}  // namespace

TLFavToolTableCellView::TLFavToolTableCellView(QWidget* parent)
    : QWidget(parent), m_toolImageView(new QLabel(this)), m_brushImageView(new QLabel(this)), m_detailsLabel(new TLLayersTextField(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toolImageView->setAlignment(Qt::AlignCenter);
    m_brushImageView->setScaledContents(true);
    connect(m_detailsLabel, &QLineEdit::editingFinished, this, [this] { setAttribute(Qt::WA_TransparentForMouseEvents); });
}

// The tighter side sets the scale. In a 183 by 40 frame a 366 by 40 thumbnail is the wider shape,
// so the scale is 183 / 366 = 0.5 and the result 183 by 20; a 100 by 80 one is limited by height,
// 40 / 80 = 0.5, and becomes 50 by 40.
QRect TLFavToolTableCellView::fittedFrame(QSizeF thumbnail, QSizeF frame, int x)
{
    // An empty size would lead to a division by zero below.
    if (thumbnail.isEmpty() || frame.isEmpty()) return QRect(x, 0, 0, 0);
    const bool wider = thumbnail.width() / thumbnail.height() > frame.width() / frame.height();
    const double scale = std::min(wider ? frame.width() / thumbnail.width() : frame.height() / thumbnail.height(), kMaxScale);
    return QRect(x, 0, int(thumbnail.width() * scale), int(thumbnail.height() * scale));
}

QRect TLFavToolTableCellView::colorViewFrame() const
{
    // In a cell 200 wide and 46 high the swatch starts at x 200 - 6 - 14 = 180 and y (46 - 14) / 2
    // = 16.
    return QRect(width() - kColorViewRightMargin - kColorViewSize, (height() - kColorViewSize) / 2, kColorViewSize, kColorViewSize);
}

void TLFavToolTableCellView::configureWithItem(TavTool& item, TLLayersTextFieldDelegate* textDelegate)
{
    TavBitmapImage thumbnail;
    if (const auto brush = item.needsBrush() ? item.brushItem() : nullptr) {
        // The size is set before the thumbnail is asked for, so that the preview is made for this
        // cell.
        brush->setBigThumbnailSize(TavSize(kBrushThumbnailSize.width(), kBrushThumbnailSize.height()));
        thumbnail = brush->bigThumbnail();
    }
    const TavBitmapImage icon = exif::zu_imageWithTintColor(item.icon(), color::tavloraLightGrayColor());
    m_toolImageView->setPixmap(QPixmap::fromImage(icon.bitmap()));

    const auto colorItem = std::dynamic_pointer_cast<TavColorPresetItem>(item.colorItem());
    // A colour shows if the favourite is marked as keeping one and has a colour item; otherwise
    // the swatch is transparent and paintEvent skips it.
    m_swatchColor = item.properties()->boolForKey(kFavouriteKeepsColorKey) && colorItem ? color::qColor(shown::colorOfItem(*colorItem))
                                                                                              : QColor(Qt::transparent);
    const bool hasThumbnail = !thumbnail.isNull();
    // A tool that needs a brush but has none, or whose thumbnail is null, falls back to its name.
    m_detailsLabel->setHidden(hasThumbnail);
    m_brushImageView->setVisible(hasThumbnail);
    m_brushImageView->setPixmap(hasThumbnail ? QPixmap::fromImage(thumbnail.bitmap()) : QPixmap());
    m_thumbnailSize = hasThumbnail ? thumbnail.sizeInPoints() : QSizeF();
    m_detailsLabel->setText(item.name());
    m_detailsLabel->setTextDelegate(textDelegate);
    layoutViews();
    update();
}

void TLFavToolTableCellView::beginRename(int row)
{
    // While the cell is transparent to the mouse its children get no clicks either, so the field
    // could not be used with it.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_brushImageView->hide();
    m_detailsLabel->show();
    m_detailsLabel->setReadOnly(false);
    // The controller's textDidEndEditing reads this to learn which favourite was renamed.
    m_detailsLabel->setProperty("row", row);
    m_detailsLabel->setFocusPolicy(Qt::StrongFocus);
    m_detailsLabel->setFocus(Qt::OtherFocusReason);
    m_detailsLabel->end(false);
    m_detailsLabel->selectAll();
}

void TLFavToolTableCellView::layoutViews()
{
    m_toolImageView->setGeometry(kToolImageFrame);
    // QRect's right() is the last column inside the rectangle, hence the 1: 27 + 1 + 3 = 30.
    const int x = kToolImageFrame.right() + 1 + kBrushGap;
    // A cell too narrow for both margins gets width 0 instead of a negative one. At width 200 the
    // space is 180 - 3 - 30 = 147.
    const QRect available(x, 0, std::max(0, colorViewFrame().left() - kBrushGap - x), height());
    // Leaves a field 22 high in the middle: in a 46 high cell 12 come off the top and 12 off the
    // bottom.
    m_detailsLabel->setGeometry(available.adjusted(0, (height() - 22) / 2, 0, -(height() - 22) / 2));
    const QSizeF frame(std::min<double>(available.width(), kBrushThumbnailSize.width()), std::min<double>(height(), kBrushThumbnailSize.height()));
    QRect fitted = fittedFrame(m_thumbnailSize, frame, x);
    fitted.moveTop((height() - fitted.height()) / 2);
    m_brushImageView->setGeometry(fitted);
}

void TLFavToolTableCellView::resizeEvent(QResizeEvent*) { layoutViews(); }

void TLFavToolTableCellView::paintEvent(QPaintEvent*)
{
    if (m_swatchColor.alpha() == 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_swatchColor);
    painter.drawRoundedRect(colorViewFrame(), kColorViewCornerRadius, kColorViewCornerRadius);
}
