/*
 * Paints the title strip's background and draws its icons in code, with no image files. The plain
 * view fills itself and adds the bottom line; the windowed view inherits that painting and adds
 * the double click. iconNamed() picks one of two drawing helpers by name, the arrow helper serving
 * both directions.
 */
#include "app/shell/TLTitlebarViews.h"

#include "util/TavColorAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
QColor qColorOf(const TavColor& color) { return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), float(color.a)); }
// The theme's darkest grey, white 0.1.
const QColor kDarkestGray = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
const QColor kIconColor = QColor::fromRgbF(0.8f, 0.8f, 0.8f);
constexpr int kIconSize = 44;

// A hooked arrow turning back to the left (undo) or, mirrored, to the right (redo).
QPixmap arrowPixmap(bool mirrored)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps x to 44 - x, so the arrow tip drawn at x 4 lands at x 40 and the same coordinates serve
    // both icons.
    if (mirrored) painter.setTransform(QTransform(-1, 0, 0, 1, kIconSize, 0));
    painter.setPen(QPen(kIconColor, 3.5, Qt::SolidLine, Qt::RoundCap));
    QPainterPath hook;
    hook.moveTo(12, 18);
    hook.lineTo(26, 18);
    // With both control points at x 38 the bend reaches x 35 halfway, at y 26, which leaves room
    // for the pen's width.
    hook.cubicTo(38, 18, 38, 34, 26, 34);
    hook.lineTo(18, 34);
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kIconColor);
    // The head spans y 10 to 26, centred on the shaft at y 18. Its base at x 14 covers the shaft's
    // start at x 12, so no gap shows between them.
    painter.drawPolygon(QPolygonF({QPointF(4, 18), QPointF(14, 10), QPointF(14, 26)}));
    return pixmap;
}

QPixmap plusPixmap()
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kIconColor, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(22, 13), QPointF(22, 31));
    painter.drawLine(QPointF(13, 22), QPointF(31, 22));
    return pixmap;
}
}  // namespace

void TLTitlebarBackgroundViewFullScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), qColorOf(color::tavloraDarkerGrayColor()));
    // Painted after the fill, which would otherwise cover this last row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), kDarkestGray);
}

void TLTitlebarBackgroundView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    QWidget* frame = window();
    if (frame->isMaximized()) frame->showNormal();
    else frame->showMaximized();
}

QIcon titlebar_icons::iconNamed(const QString& name)
{
    if (name == QLatin1String("UndoIcon")) return QIcon(arrowPixmap(false));
    if (name == QLatin1String("RedoIcon")) return QIcon(arrowPixmap(true));
    if (name == QLatin1String("CreateDocumentIcon")) return QIcon(plusPixmap());
    // Names are matched exactly, case included; others get a null icon.
    return {};
}
