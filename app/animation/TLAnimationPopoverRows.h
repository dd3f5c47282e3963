#pragma once
// The rows of the animation window's two popovers: boxes of one width stacked from the top, each
// bound by its property name, on the popovers' dark ground.

#include <QRect>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

namespace animation_popover {

inline constexpr int kRowWidth = 290;
inline constexpr int kRowMargin = 8;
inline constexpr int kCaptionWidth = 150;

// A stack of rows in the view; the view takes the size of what it holds.
inline QVBoxLayout* makeRows(QWidget& view)
{
    auto* layout = new QVBoxLayout(&view);
    layout->setContentsMargins(kRowMargin, kRowMargin, kRowMargin, kRowMargin);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

// A box of the class bound to the key, captioned, as a new row.
template <class Box>
Box* addRow(QVBoxLayout& rows, const QString& key, const QString& caption)
{
    auto* box = new Box(QRect(0, 0, kRowWidth, int(Box::kBoxHeight)), rows.parentWidget());
    box->setPropertyName(key);
    box->setLabelString(caption);
    box->setLabelWidth(kCaptionWidth);
    rows.addWidget(box);
    return box;
}

}  // namespace animation_popover
