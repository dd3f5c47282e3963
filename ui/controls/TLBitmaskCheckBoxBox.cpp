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

constexpr int kCaptionWidth = 85;
constexpr int kFirstX = 92;
// The end of the row is left to a button its owner may put there.
constexpr int kRightMargin = 20;
constexpr int kLineHeight = 20;
constexpr int kSingleLineHeight = 30;
constexpr int kCheckBoxHeight = 18;
// The square of a small check box ends here; its name starts a little after.
constexpr int kNameX = 20;
constexpr int kSpacing = 8;

struct Placed {
    int line = 0;
    int x = 0;
    int width = 0;
};

// Where each option goes in a row of the width, one line after another.
QList<Placed> flow(const QList<TLBitmaskCheckBoxBox::Option>& options, int width)
{
    const QFontMetricsF metrics(TLLabel(nullptr, TLControlSize::Small).textFont());
    const int right = width - kRightMargin;
    QList<Placed> placed;
    int line = 0;
    int x = kFirstX;
    for (const auto& option : options) {
        const int entry = kNameX + int(std::ceil(metrics.horizontalAdvance(option.name))) + 2;
        if (x > kFirstX && x + entry > right) {
            ++line;
            x = kFirstX;
        }
        placed.append({line, x, entry});
        x += entry + kSpacing;
    }
    return placed;
}

int heightOfLines(const QList<Placed>& placed) { return kSingleLineHeight + kLineHeight * (placed.isEmpty() ? 0 : placed.last().line); }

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
        if (item && !item->isSeparator() && item->intValue() != 0 && allowed.contains(item->intValue())) options.append({index, item->name()});
    }
    return options;
}

TLBitmaskCheckBoxBox::TLBitmaskCheckBoxBox(int width, const QList<Option>& options, QWidget* parent)
    : TLControlBox(QRect(0, 0, width, heightOfLines(flow(options, width))), heightOfLines(flow(options, width)), parent)
{
    // Frames count from the bottom: the first line is the top one.
    const int top = int(boxHeight()) - kSingleLineHeight;
    TLLabel* caption = addCaption<TLLabel>(kCaptionWidth);
    place(caption, {0, double(top + (kSingleLineHeight - 16) / 2), double(kCaptionWidth), 16});
    forwardEnabledTo(caption);
    const QList<Placed> placed = flow(options, width);
    for (qsizetype i = 0; i < options.size(); ++i) {
        auto* checkbox = new TLBitmaskCheckBox(this, TLControlSize::Small);
        checkbox->setIndex(options[i].index);
        const double y = top + (kSingleLineHeight - kCheckBoxHeight) / 2 - kLineHeight * placed[i].line;
        place(checkbox, {double(placed[i].x), y, double(placed[i].width), double(kCheckBoxHeight)});
        auto* name = new TLLabel(checkbox, TLControlSize::Small);
        name->setStringValue(options[i].name);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        name->setGeometry(kNameX, 1, placed[i].width - kNameX, 16);
        forwardPropertyNameTo(checkbox);
        forwardEnabledTo(name, checkbox);
        m_checkboxes.append(checkbox);
    }
}
