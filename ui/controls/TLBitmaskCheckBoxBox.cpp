/*
 * Lays out a row of bit check boxes in two stages: flow measures the names and gives each option a
 * line and an x, then the constructor turns these into frames once the line count has fixed the
 * height. offeredOptionsOfProperty picks the options and keeps their positions in the full list,
 * by which each check box finds its own item again.
 */
#include "ui/controls/TLBitmaskCheckBoxBox.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/properties/TavProperty.h"
#include "ui/controls/TLBitmaskCheckBox.h"
#include "ui/controls/TLLabel.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

constexpr int kMargin = 10;
constexpr int kLineHeight = 20;
constexpr int kBottomMargin = 6;
constexpr int kCheckBoxHeight = 18;
constexpr int kNameHeight = 16;
// The square of a small check box ends here; its name starts a little after.
constexpr int kNameX = 20;
constexpr int kSpacing = 8;

// One option's slot: line counts from 0 at the top, and width covers the square and the name
// together.
struct Placed {
    int line = 0;
    int x = 0;
    int width = 0;
};

// Where each option goes in a row of the width, one line after another.
QList<Placed> flow(const QList<TLBitmaskCheckBoxBox::Option>& options, int width)
{
    // Measured in the font of the small labels that will show the names; another font would make
    // the widths wrong.
    const QFontMetricsF metrics(TLLabel(nullptr, TLControlSize::Small).textFont());
    const int right = width - kMargin;
    QList<Placed> placed;
    int line = 0;
    int x = kMargin;
    for (const auto& option : options) {
        // A name 40.3 wide takes 20 + 41 + 2 = 63.
        const int entry = kNameX + int(std::ceil(metrics.horizontalAdvance(option.name))) + 2;
        // The first entry of a line never wraps, so an overlong name overhangs instead of leaving
        // an empty line. At width 200 the limit is 190: entries of 63 go at 10 and 81, and the
        // third, at 152, would end at 215 and moves down.
        if (x > kMargin && x + entry > right) {
            ++line;
            x = kMargin;
        }
        placed.append({line, x, entry});
        x += entry + kSpacing;
    }
    return placed;
}

int heightOfLines(const QList<Placed>& placed)
{
    // Lines never decrease along the list, so the last entry has the highest. Two lines give 24 +
    // 40 + 6 = 70, no options 30.
    const int lines = placed.isEmpty() ? 0 : placed.last().line + 1;
    return TLBitmaskCheckBoxBox::kCaptionLineHeight + kLineHeight * lines + kBottomMargin;
}

}  // namespace

QList<TLBitmaskCheckBoxBox::Option> TLBitmaskCheckBoxBox::offeredOptionsOfProperty(const TavProperty& property)
{
    QList<Option> options;
    const auto list = property.dataObj();
    const auto group = list ? list->currentGroup() : nullptr;
    if (!group) return options;
    const QList<double> allowed = property.availableValues();
    const auto items = group->items();
    for (qint32 index = 0; index < items.size(); ++index) {
        const auto item = std::dynamic_pointer_cast<TavPresetKeyNumberItem>(items[index]);
        // A zero option is skipped because it has no bit to test. The index stored is that of the
        // full list, not of the filtered one.
        if (item && !item->isSeparator() && item->intValue() != 0 && allowed.contains(item->intValue())) options.append({index, item->name()});
    }
    return options;
}

TLBitmaskCheckBoxBox::TLBitmaskCheckBoxBox(int width, const QList<Option>& options, QWidget* parent)
    : TLControlBox(QRect(0, 0, width, heightOfLines(flow(options, width))), heightOfLines(flow(options, width)), parent)
{
    // Frames count from the bottom: the caption's line is the top one.
    const int height = int(boxHeight());
    TLLabel* caption = addCaption<TLLabel>(width - kMargin - kCaptionLineEnd);
    caption->setAlignment(Qt::AlignLeft);
    place(caption, {double(kMargin), double(height - kCaptionLineHeight + (kCaptionLineHeight - kNameHeight) / 2),
                    double(width - kMargin - kCaptionLineEnd), double(kNameHeight)});
    forwardEnabledTo(caption);
    const QList<Placed> placed = flow(options, width);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* checkbox = new TLBitmaskCheckBox(this, TLControlSize::Small);
        checkbox->setIndex(options[i].index);
        const int top = kCaptionLineHeight + kLineHeight * placed[i].line;
        place(checkbox, {double(placed[i].x), double(height - top - kCheckBoxHeight), double(placed[i].width), double(kCheckBoxHeight)});
        auto* name = new TLLabel(checkbox, TLControlSize::Small);
        name->setStringValue(options[i].name);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The name is a child of the check box, so its x counts from the box's left edge.
        name->setGeometry(kNameX, 0, placed[i].width - kNameX, kCheckBoxHeight);
        forwardPropertyNameTo(checkbox);
        forwardEnabledTo(name, checkbox);
        m_checkboxes.append(checkbox);
    }
}
