/*
 * Holds a colour in one parameter set and keeps its models in step in two stages:
 * updateABCDProperties copies the source space's components into the slots, and updateFromABCD
 * computes the components of the models from the slots. An edit reaches propertyChanged, which
 * finds the space from the key and runs both stages through updateFromSpace; the factories take
 * the same path. Loading starts with only the space and slots known, so it derives before it
 * copies. These internal writes go through the same set that reports edits, so QuietScope keeps
 * them from being handled as new edits.
 */
#include "engine/values/TavColorPresetItem.h"

#include "engine/layers/TavLayerFilters.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavColorSpaces.h"
#include "util/TavImageAdditions.h"

#include <cmath>
#include <typeinfo>

TAV_REGISTER_PRESET_ITEM_CLASS(TavColorPresetItem, false)

namespace {
// The filters' colour slots hold colour items.
const bool tavFilterColorItemsInstalled = [] {
    // The constant exists so that its initialiser runs: the hooks are installed when this code is
    // loaded, without a call from elsewhere.
    TavLayerFilters::setColorItems(
        [](const TavColor& color) -> std::shared_ptr<TavPropertyObject> { return TavColorPresetItem::colorWithColor(color); },
        [](const QVariant& item) { return std::dynamic_pointer_cast<TavColorPresetItem>(item.value<std::shared_ptr<TavPresetItem>>()) != nullptr; },
        [](const TavPropertyObject& item) -> std::optional<TavColor> {
            // An item of another class gives no colour at all, which the caller can tell apart
            // from black.
            const auto* color = dynamic_cast<const TavColorPresetItem*>(&item);
            return color ? std::optional<TavColor>(color->color()) : std::nullopt;
        });
    return true;
}();

const QString kSpace = QStringLiteral("space");
// The order matters: slot i takes component i of the source model, and index 3 is used only by
// black of CMYK. The list is built during static initialisation, so a colour created by another
// unit's static initialiser could find it not yet built.
const QStringList kSlots{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
const QString kRed = QStringLiteral("red"), kGreen = QStringLiteral("green"), kBlue = QStringLiteral("blue");
const QString kHue = QStringLiteral("hue"), kSaturation = QStringLiteral("saturation"), kValue = QStringLiteral("value");
const QString kCyan = QStringLiteral("cyan"), kMagenta = QStringLiteral("magenta"), kYellow = QStringLiteral("yellow"),
              kBlack = QStringLiteral("black");
const QString kLabL = QStringLiteral("labL"), kLabA = QStringLiteral("labA"), kLabB = QStringLiteral("labB");
// Decimal places of the slots' display value.
constexpr int kSlotDecimals = 5;

// Switches the set's delegate (and, when asked, its notifications) off for a scope and puts the
// previous state back, so that quiet work inside quiet work stays quiet.
class QuietScope {
public:
    // Both states are read in the initialiser list, before the body changes them. When
    // readDictionary holds a scope and updateABCDProperties opens a second one, the inner scope
    // finds both already blocked and leaves them blocked at its end; only the outer one switches
    // them on again.
    QuietScope(TavProperties& properties, bool notificationsToo)
        : m_properties(properties)
        , m_delegateWasBlocked(properties.blockDelegate())
        , m_notificationsWereBlocked(properties.blockNotifications())
    {
        properties.disableDelegate();
        if (notificationsToo) properties.disableNotifications();
    }
    ~QuietScope()
    {
        if (!m_delegateWasBlocked) m_properties.enableDelegate();
        if (!m_notificationsWereBlocked) m_properties.enableNotifications();
    }
    // A copy would restore the state a second time, possibly while another scope still needs
    // quiet.
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    // Held by reference, so the parameter set has to outlive the scope.
    TavProperties& m_properties;
    bool m_delegateWasBlocked;
    bool m_notificationsWereBlocked;
};

// Minimum, maximum and step are in stored units; factor turns a stored value into the shown one.
// In kHueRange a stored 0.5 shows as 180, and one step of 1/360 is one degree.
struct SlotRange {
    float minimum;
    float maximum;
    float factor;
    float step;
};
constexpr SlotRange kUnitRange{0, 1, 255, 1.0f / 255};
constexpr SlotRange kPercentRange{0, 1, 100, 0.01f};
constexpr SlotRange kHueRange{0, 1, 360, 1.0f / 360};
constexpr SlotRange kLightnessRange{0, 100, 1, 1};
constexpr SlotRange kLabRange{-128, 127, 1, 1};

void applyRange(TavProperty& property, const SlotRange& range)
{
    property.setMinimumValue(range.minimum);
    property.setMaximumValueQuiet(range.maximum);
    property.setConversionFactor(range.factor);
    property.setIncrementStep(range.step);
}

// The byte of a channel, halves away from zero.
uint8_t channelByte(double component) { return uint8_t(std::lround(std::clamp(component, 0.0, 1.0) * 255.0)); }
}  // namespace

// ---- Construction ----

void TavColorPresetItem::commonInit()
{
    setNameQuiet(kDefaultColorName);
    TavPresetItem::commonInit();
}

void TavColorPresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    TavProperties& set = *properties();
    const auto add = [&set](const QString& key, const QString& title, float minimum, float maximum, float factor, float step, bool saved) {
        auto property = set.addRangedPropertyWithKey(key, title, minimum, maximum, 0, factor);
        property->setIncrementStep(step);
        property->setSave(saved);
        return property;
    };
    // The space has to be saved with the slots, because the same three numbers mean different
    // colours in different spaces.
    add(kSpace, QStringLiteral("Space"), 0, 4, 1, 0.01f, true);
    // "d" is read whenever a file has it and written only for CMYK (updateABCDProperties).
    for (const QString& slot : kSlots) add(slot, slot.toUpper(), -1000, 1000, 1, 0.001f, true)->setPxUnitDecimalPlaces(kSlotDecimals);
    // The component parameters from here on are not saved; updateFromABCD rebuilds them from the
    // space and the slots after loading. Their ranges and factors match the slot ranges above, so
    // a value copied into a slot keeps its meaning.
    add(kRed, QStringLiteral("Red"), 0, 1, 255, 1.0f / 255, false);
    add(kGreen, QStringLiteral("Green"), 0, 1, 255, 1.0f / 255, false);
    add(kBlue, QStringLiteral("Blue"), 0, 1, 255, 1.0f / 255, false);
    add(kHue, QStringLiteral("Hue"), 0, 1, 360, 1.0f / 360, false);
    add(kSaturation, QStringLiteral("Saturation"), 0, 1, 100, 0.01f, false);
    add(kValue, QStringLiteral("Value"), 0, 1, 100, 0.01f, false);
    add(kCyan, QStringLiteral("Cyan"), 0, 1, 100, 0.01f, false);
    add(kMagenta, QStringLiteral("Magenta"), 0, 1, 100, 0.01f, false);
    add(kYellow, QStringLiteral("Yellow"), 0, 1, 100, 0.01f, false);
    add(kBlack, QStringLiteral("Black"), 0, 1, 100, 0.01f, false);
    add(kLabL, QStringLiteral("LabL"), 0, 100, 1, 1, false);
    add(kLabA, QStringLiteral("LabA"), -128, 127, 1, 1, false);
    add(kLabB, QStringLiteral("LabB"), -128, 127, 1, 1, false);
}

// The two lists run in parallel: values needs at least as many entries as keys, as nothing checks
// the lengths.
std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithComponents(Space space, const QStringList& keys,
                                                                             const QList<double>& values)
{
    auto item = create<TavColorPresetItem>();
    // Quiet before the first component is set: otherwise setting red alone would count as an edit
    // and derive a colour from a half-filled model. The scope is declared after the item and so
    // ends while the item is still alive.
    const QuietScope quiet(*item->properties(), true);
    for (qsizetype i = 0; i < keys.size(); ++i) item->setValue(keys[i], values[i]);
    item->updateFromSpace(space);
    return item;
}

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithRedGreenBlue(double red, double green, double blue)
{
    return createWithComponents(RGB, {kRed, kGreen, kBlue}, {red, green, blue});
}

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithHueSaturationValue(double hue, double saturation, double value)
{
    return createWithComponents(HSV, {kHue, kSaturation, kValue}, {hue, saturation, value});
}

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithCyanMagentaYellowBlack(double cyan, double magenta, double yellow,
                                                                                         double black)
{
    return createWithComponents(CMYK, {kCyan, kMagenta, kYellow, kBlack}, {cyan, magenta, yellow, black});
}

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithLightnessComponentAComponentB(double lightness, double a, double b)
{
    return createWithComponents(Lab, {kLabL, kLabA, kLabB}, {lightness, a, b});
}

std::shared_ptr<TavColorPresetItem> TavColorPresetItem::createWithColor(const TavColor& color)
{
    // Alpha is not carried over; color() reports 1 for every item.
    return createWithRedGreenBlue(color.red(), color.green(), color.blue());
}

void TavColorPresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    // The slots arrived in their built range; derive first, then narrow them to the space.
    const QuietScope quiet(*properties(), true);
    // The components are not in the file, so at this point they do not belong to the loaded
    // colour. Calling updateABCDProperties first would copy them over the loaded slots. With space
    // 1 and slots 0.5, 1, 1, this call gives red 0, green 1, blue 1, and the next one copies the
    // hue, saturation and value back unchanged.
    updateFromABCD();
    updateABCDProperties();
}

std::shared_ptr<TavPresetItem> TavColorPresetItem::copy() const
{
    // The cast is unchecked and relies on the base copy making an item of this class.
    auto item = std::static_pointer_cast<TavColorPresetItem>(TavPresetItem::copy());
    // The reverse of the order in readDictionary: the slots are refilled from the components, so
    // the base copy must already have left the source space's components filled in.
    item->updateABCDProperties();
    item->updateFromABCD();
    return item;
}

// ---- Values ----

float TavColorPresetItem::value(const QString& key) const { return properties()->floatForKey(key); }

// Values are stored as float. Outside a QuietScope a write here can count as an edit, so groups of
// components are written inside one.
void TavColorPresetItem::setValue(const QString& key, double value) { properties()->setFloatForKey(float(value), key); }

TavColorPresetItem::Space TavColorPresetItem::space() const { return Space(properties()->integerForKey(kSpace)); }

TavColor TavColorPresetItem::color() const { return TavColor(value(kRed), value(kGreen), value(kBlue), 1); }

QList<std::shared_ptr<TavProperty>> TavColorPresetItem::componentPropertiesArray() const
{
    QList<std::shared_ptr<TavProperty>> components;
    for (const QString& slot : kSlots) components.append(properties()->propertyForKey(slot));
    return components;
}

// ---- Spaces ----

void TavColorPresetItem::updateFromSpace(int space)
{
    // Not quiet, yet it starts no loop: propertyChanged has no branch for the space key and only
    // passes it on.
    setValue(kSpace, space);
    updateABCDProperties();
    updateFromABCD();
}

// The source space's components must be up to date before this runs, since they replace what the
// slots hold.
void TavColorPresetItem::updateABCDProperties()
{
    TavProperties& set = *properties();
    const QuietScope quiet(set, true);
    const int current = space();
    const auto slot = [&set](int i) { return set.propertyForKey(kSlots[i]); };
    // Cleared for every space and set again only in the CMYK case, so a colour that leaves CMYK
    // stops writing its fourth slot.
    slot(3)->setSave(false);
    if (current > Grey) return;
    // Ranges go in before values, so that the copied numbers are stored under the limits of the
    // new space. Going from RGB to Lab, slot "a" changes from 0..1 to 0..100 before a lightness
    // such as 53 is written to it.
    const SlotRange generic = current == RGB ? kUnitRange : current == Lab ? kLabRange : kPercentRange;
    for (int i = 0; i < 4; ++i) applyRange(*slot(i), generic);
    if (current == HSV) applyRange(*slot(0), kHueRange);
    if (current == Lab) applyRange(*slot(0), kLightnessRange);

    const auto copyInto = [this](const QStringList& components) {
        // Copies as many slots as the model has components; with three, slot "d" keeps its earlier
        // value, which updateFromABCD reads but uses only for CMYK.
        for (qsizetype i = 0; i < components.size(); ++i) setValue(kSlots[i], value(components[i]));
    };
    switch (current) {
    case RGB:
        copyInto({kRed, kGreen, kBlue});
        break;
    case HSV:
        copyInto({kHue, kSaturation, kValue});
        break;
    case CMYK:
        copyInto({kCyan, kMagenta, kYellow, kBlack});
        slot(3)->setSave(true);
        break;
    case Lab:
        copyInto({kLabL, kLabA, kLabB});
        break;
    default:
        setValue(kSlots[0], 0);
        break;
    }
}

void TavColorPresetItem::updateFromABCD()
{
    // Only the delegate is switched off. Observers still hear of the derived values, unless an
    // outer scope has already silenced the notifications.
    const QuietScope quiet(*properties(), false);
    const int current = space();
    const double a = value(kSlots[0]), b = value(kSlots[1]), c = value(kSlots[2]), d = value(kSlots[3]);
    double red = 0, green = 0, blue = 0;
    switch (current) {
    case RGB:
        red = a, green = b, blue = c;
        break;
    case HSV:
        TavHSBToRGB(a, b, c, &red, &green, &blue);
        break;
    case CMYK:
        TavCMYKToRGB(a, b, c, d, &red, &green, &blue);
        break;
    case Lab:
        TavLabToRGB(a, b, c, &red, &green, &blue);
        break;
    default:
        break;
    }
    double hue = a, saturation = b, brightness = c;
    // The source model's own components come straight from the slots and are never converted back
    // from RGB, which would lose information. HSV 0.5, 0, 1 is white; computed back from white the
    // hue would be gone, but here it stays 0.5, so a slider for saturation can be raised again in
    // the same hue.
    if (current != HSV) TavRGBToHSB(red, green, blue, &hue, &saturation, &brightness);
    double cyan = a, magenta = b, yellow = c, black = d;
    if (current != CMYK) TavRGBToCMYK(red, green, blue, &cyan, &magenta, &yellow, &black);
    double lightness = a, labA = b, labB = c;
    if (current != Lab) TavRGBToLab(red, green, blue, &lightness, &labA, &labB);

    const QStringList keys{kRed, kGreen, kBlue, kHue, kSaturation, kValue, kCyan, kMagenta, kYellow, kBlack, kLabL, kLabA, kLabB};
    const double values[] = {red, green, blue, hue, saturation, brightness, cyan, magenta, yellow, black, lightness, labA, labB};
    for (qsizetype i = 0; i < keys.size(); ++i) setValue(keys[i], values[i]);
}

void TavColorPresetItem::propertyChanged(const QString& key)
{
    // The colour is brought up to date before the base class hears of the change, so whatever
    // reacts there sees matching models. An edit of green on an HSV colour makes RGB the source
    // and recomputes the hue. Slot keys match no branch, so writing a slot derives nothing by
    // itself.
    if (key == kRed || key == kGreen || key == kBlue) updateFromSpace(RGB);
    else if (key == kHue || key == kSaturation || key == kValue) updateFromSpace(HSV);
    else if (key == kCyan || key == kMagenta || key == kYellow || key == kBlack) updateFromSpace(CMYK);
    else if (key == kLabL || key == kLabA || key == kLabB) updateFromSpace(Lab);
    TavPresetItem::propertyChanged(key);
}

// ---- Comparison and text ----

bool TavColorPresetItem::isEqual(const TavPresetItem& other) const
{
    if (&other == this) return true;
    const auto* color = dynamic_cast<const TavColorPresetItem*>(&other);
    // Of the receiver's class or a subclass of it.
    if (!color || (typeid(*this) != typeid(TavColorPresetItem) && typeid(*this) != typeid(other))) return false;
    // The space and slots count here, so the same red made from RGB and from HSV is not equal;
    // isEqualToColor compares only the resulting red, green and blue, exactly and without a
    // tolerance.
    if (!properties()->isEqual(*color->properties())) return false;
    return other.name().isNull() || other.name() == name();
}

bool TavColorPresetItem::isEqualToColor(const TavColorPresetItem& other) const
{
    if (&other == this) return true;
    return value(kRed) == other.value(kRed) && value(kGreen) == other.value(kGreen) && value(kBlue) == other.value(kBlue);
}

QString TavColorPresetItem::description() const
{
    const TavColor c = color();
    return QStringLiteral("%1: %2,%3,%4")
        .arg(TavPresetItem::description())
        .arg(c.red(), 0, 'f', 6)
        .arg(c.green(), 0, 'f', 6)
        .arg(c.blue(), 0, 'f', 6);
}

// ---- Images ----

TavBitmapImage TavColorPresetItem::thumbnailWithSize(TavSize size)
{
    const double scale = exif::screenScale();
    // At least one pixel each way, because a QImage with a zero side is null: a width of 0.2 at
    // scale 2 rounds to 0 and becomes 1.
    const QSize pixels(std::max(1, int(std::lround(size.width * scale))), std::max(1, int(std::lround(size.height * scale))));
    QImage image(pixels, QImage::Format_RGBA8888);
    const TavColor c = color();
    image.fill(QColor(channelByte(c.red()), channelByte(c.green()), channelByte(c.blue())));
    return TavBitmapImage(image, scale);
}

void TavColorPresetItem::updateControlImages()
{
    const double red = value(kRed), green = value(kGreen), blue = value(kBlue);
    const double hue = value(kHue), saturation = value(kSaturation), brightness = value(kValue);
    const double cyan = value(kCyan), magenta = value(kMagenta), yellow = value(kYellow), black = value(kBlack);
    const double lightness = value(kLabL), labA = value(kLabA), labB = value(kLabB);
    const auto hueProperty = properties()->propertyForKey(kHue);
    // 360 with the ranges built above. The hue strip steps 1.8 degrees per column, so column 100
    // is 180 degrees and column 199 ends at 358.2, just short of repeating red.
    const double hueTurn = double(hueProperty->conversionFactor()) * double(hueProperty->maximumValue());

    using Gradient = std::function<TavColor(double t, int i)>;
    const auto hsb = [](double h, double s, double v) {
        TavColor c(0, 0, 0, 1);
        TavHSBToRGB(h, s, v, &c.r, &c.g, &c.b);
        return c;
    };
    const auto lab = [](double l, double a, double b) {
        TavColor c(0, 0, 0, 1);
        TavLabToRGB(l, a, b, &c.r, &c.g, &c.b);
        return c;
    };
    const auto cmyk = [](double c0, double m, double y, double k) {
        TavColor c(0, 0, 0, 1);
        TavCMYKToRGB(c0, m, y, k, &c.r, &c.g, &c.b);
        return c;
    };
    // The functions capture the locals above by reference and must not be kept beyond this call.
    // Hue ignores the current saturation and value and is drawn at full strength, so its strip
    // stays colourful for a grey or black colour too.
    const QList<std::pair<QString, Gradient>> gradients{
        {kRed, [&](double t, int) { return TavColor(t, green, blue, 1); }},
        {kGreen, [&](double t, int) { return TavColor(red, t, blue, 1); }},
        {kBlue, [&](double t, int) { return TavColor(red, green, t, 1); }},
        {kHue, [&](double, int i) { return hsb(i * 1.8 / hueTurn, 1, 1); }},
        {kSaturation, [&](double t, int) { return hsb(hue, t, brightness); }},
        {kValue, [&](double t, int) { return hsb(hue, saturation, t); }},
        {kLabL, [&](double t, int) { return lab(t * 100, labA, labB); }},
        {kLabA, [&](double t, int) { return lab(lightness, t * 255 - 128, labB); }},
        {kLabB, [&](double t, int) { return lab(lightness, labA, t * 255 - 128); }},
        {kCyan, [&](double t, int) { return cmyk(t, magenta, yellow, black); }},
        {kMagenta, [&](double t, int) { return cmyk(cyan, t, yellow, black); }},
        {kYellow, [&](double t, int) { return cmyk(cyan, magenta, t, black); }},
        {kBlack, [&](double t, int) { return cmyk(cyan, magenta, yellow, t); }},
    };
    for (const auto& [key, gradient] : gradients) {
        QByteArray bytes(kControlImageWidth * 4, Qt::Uninitialized);
        for (int i = 0; i < kControlImageWidth; ++i) {
            // t runs from exactly 0 to exactly 1, as the divisor is 199 for 200 columns. For a*
            // and b* this gives -128 at the first column and 127 at the last.
            const TavColor c = gradient(i / double(kControlImageWidth - 1), i);
            // channelByte clamps before it scales, so a component outside 0..1 ends at 0 or 255
            // instead of wrapping; 0.5 becomes 128. The four writes per column fill the whole
            // uninitialised buffer.
            bytes[4 * i] = char(channelByte(c.red()));
            bytes[4 * i + 1] = char(channelByte(c.green()));
            bytes[4 * i + 2] = char(channelByte(c.blue()));
            bytes[4 * i + 3] = char(255);
        }
        properties()->propertyForKey(key)->setControlImage(exif::imageWithRawRGBA8DataSize(bytes, QSize(kControlImageWidth, 1)).bitmap());
    }
}
