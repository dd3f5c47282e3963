/*
 * Holds a colour gradient as two independent lists of stops, one for colour and one for opacity,
 * each with a position and a midpoint. Gradients come from two colours, from explicit stops, from
 * a saved dictionary or from a GRD dictionary, and all these routes pass through replaceStops,
 * which keeps both lists from being empty. Stop edits change the list, drop the derived table
 * through invalidate and then report the key of that list. Changes to a colour item held by a stop
 * arrive separately, through the observer set up in commonInit.
 */
#include "engine/values/TavGradientPresetItem.h"

#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "platform/TavNotification.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>
#include <limits>

TAV_REGISTER_PRESET_ITEM_CLASS(TavGradientPresetItem, false)

namespace {
const QString kDefaultActiveHandleColorItemName = QStringLiteral("defaultActiveHandleColorItem");
constexpr float kDefaultMidPoint = 0.5f;

// The file's unit of offsets and smoothness.
constexpr double kGRDUnits = 4096;
// Midpoints, opacities and ink amounts of the file run from 0 to this.
constexpr double kGRDPercent = 100;
constexpr int kGRDRGBModel = 0;
constexpr int kGRDCMYKModel = 2;
constexpr int kGRDLabModel = 7;

// A finite number of a file dictionary; anything else reads as 0.
double grdNumber(const QVariantMap& dictionary, const QString& key)
{
    // A missing key fails the conversion as text does, so an absent offset means position 0 and an
    // absent opacity means fully transparent.
    bool isNumber = false;
    const double number = dictionary.value(key).toDouble(&isNumber);
    return isNumber && std::isfinite(number) ? number : 0;
}

// A number of a file dictionary toward zero, when that lies in int's range; anything else reads as
// the fallback, which matches no version and no colour model.
int grdWhole(const QVariantMap& dictionary, const QString& key, int fallback)
{
    const double whole = std::trunc(grdNumber(dictionary, key));
    // The range is tested while the value is still a double, because casting one that does not fit
    // in an int is undefined behaviour. A value of 5.9 gives 5.
    return whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max() ? int(whole) : fallback;
}

// A stop value of the file in its unit, as a fraction limited to 0..1.
float grdFraction(const QVariantMap& dictionary, const QString& key, double unit)
{
    // An offset of 2048 over 4096 gives 0.5, while 5000 is limited to 1.
    return float(std::clamp(grdNumber(dictionary, key) / unit, 0.0, 1.0));
}

// The swatch dictionary that the colour item reads a stop's colour from.
QVariantMap grdSwatch(const QVariantMap& stop, int version)
{
    const int model = grdWhole(stop, interchange::kColorModel, -1);
    QString valueType = interchange::kValueTypePercent;
    // Version 3 takes this branch whatever the colour model is. In version 5 the model decides,
    // and models without a branch here keep percent.
    if (model == kGRDRGBModel || version == 3)
        valueType = interchange::kValueTypeInt8;
    else if (model == kGRDLabModel)
        valueType = stop.value(interchange::gradient::kIsFromColorBook).toBool() ? interchange::kValueTypeInt8 : interchange::kValueTypeFloat32;
    QVariantMap swatch{{interchange::kValueType, valueType}, {interchange::kColorModel, stop.value(interchange::kColorModel)}};
    for (const QString& key : {interchange::kW, interchange::kX, interchange::kY, interchange::kZ}) {
        // An absent channel stays absent in the swatch instead of turning into 0.
        if (!stop.contains(key)) continue;
        // The file counts ink the other way round from the swatches.
        swatch.insert(key, version == 5 && model == kGRDCMYKModel ? QVariant(kGRDPercent - grdNumber(stop, key)) : stop.value(key));
    }
    return swatch;
}

// Finds the stop by address, since the list holds a derived pointer type and the caller passes the
// base type. The result is null when the stop is not in the list or the step leads past either
// end. With step 1, the last of three stops gives index 3 and therefore null.
template<class List, class Stop>
typename List::value_type neighbourOf(const List& stops, const Stop& stop, int step)
{
    const auto it = std::find_if(stops.cbegin(), stops.cend(), [&](const auto& candidate) { return candidate.get() == stop.get(); });
    if (it == stops.cend()) return nullptr;
    const qsizetype index = (it - stops.cbegin()) + step;
    return index >= 0 && index < stops.size() ? stops.at(index) : nullptr;
}
}  // namespace

// The class name is spelled out because a destructor no longer dispatches to derived overrides. A
// repeated cleanup finds the observer already null.
TavGradientPresetItem::~TavGradientPresetItem() { TavGradientPresetItem::cleanup(); }

// ---- Construction ----

std::shared_ptr<TavGradientPresetItem> TavGradientPresetItem::defaultGradient()
{
    return createWithColor1AndColor2(TavColorPresetItem::blackColor(), TavColorPresetItem::whiteColor());
}

std::shared_ptr<TavGradientPresetItem> TavGradientPresetItem::createWithColor1AndColor2(std::shared_ptr<TavColorPresetItem> color1,
                                                                                        std::shared_ptr<TavColorPresetItem> color2)
{
    // Both opacity stops are fully opaque, so only the colours vary along the gradient.
    return createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, kDefaultMidPoint, 1),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, kDefaultMidPoint, 1)},
        {TavGradientColorStop::createWithPositionMidPointColorItem(0, kDefaultMidPoint, std::move(color1)),
         TavGradientColorStop::createWithPositionMidPointColorItem(1, kDefaultMidPoint, std::move(color2))});
}

std::shared_ptr<TavGradientPresetItem> TavGradientPresetItem::createWithOpacityStopsAndColorStops(const OpacityStops& opacityStops,
                                                                                                  const ColorStops& colorStops)
{
    auto gradient = create<TavGradientPresetItem>();
    // Replaces whatever stops the new object starts with. An empty list is allowed here and
    // receives one fallback stop.
    gradient->replaceStops(opacityStops, colorStops);
    return gradient;
}

// Returns null for a version other than 3 or 5, when either list of stops is absent, or when a
// colour stop has no first channel. Lists that are present but empty are accepted and end up with
// fallback stops. The stops keep the order of the file until something sorts them.
std::shared_ptr<TavGradientPresetItem> TavGradientPresetItem::createWithDictGRD(const QVariantMap& dictionary)
{
    const int version = grdWhole(dictionary, interchange::gradient::kVersion, 0);
    if (version != 3 && version != 5) return nullptr;
    const QString name = dictionary.contains(interchange::kName) ? fixPhotoshopName(dictionary.value(interchange::kName).toString())
                                                                 : QStringLiteral("Gradient");
    // A file without this entry counts as fully smooth. The value ends up as a plain on or off:
    // 4096 gives 1 and turns smoothing on, while 2048 gives exactly 0.5 and leaves it off.
    const double smoothness = dictionary.contains(interchange::gradient::kSmoothness) ? grdNumber(dictionary, interchange::gradient::kSmoothness) / kGRDUnits : 1.0;
    if (!dictionary.contains(kColorStopsKey) || !dictionary.contains(interchange::gradient::kTransparencyStops)) return nullptr;

    OpacityStops opacityStops;
    for (const QVariant& entry : dictionary.value(interchange::gradient::kTransparencyStops).toList()) {
        const QVariantMap stop = entry.toMap();
        opacityStops.append(TavGradientOpacityStop::createWithPositionMidPointOpacity(
            grdFraction(stop, interchange::gradient::kOffset, kGRDUnits), grdFraction(stop, interchange::gradient::kMidPoint, kGRDPercent), grdFraction(stop, interchange::gradient::kOpacity, kGRDPercent)));
    }
    ColorStops colorStops;
    for (const QVariant& entry : dictionary.value(kColorStopsKey).toList()) {
        const QVariantMap stop = entry.toMap();
        // One such stop rejects the whole gradient, not just itself.
        if (!stop.contains(interchange::kW)) return nullptr;
        auto colorItem = TavColorPresetItem::createWithDictACOorASE(grdSwatch(stop, version));
        // A colour model the swatches do not read keeps the stop, in black.
        if (!colorItem) colorItem = TavColorPresetItem::blackColor();
        colorStops.append(TavGradientColorStop::createWithPositionMidPointColorItem(
            grdFraction(stop, interchange::gradient::kOffset, kGRDUnits), grdFraction(stop, interchange::gradient::kMidPoint, kGRDPercent), std::move(colorItem)));
    }
    auto gradient = createWithOpacityStopsAndColorStops(opacityStops, colorStops);
    gradient->properties()->setBoolForKey(smoothness > 0.5, kSmoothKey);
    gradient->setNameQuiet(name);
    return gradient;
}

void TavGradientPresetItem::commonInit()
{
    TavPresetItem::commonInit();
    // A gradient that nobody fills in runs from opaque black to opaque white.
    replaceStops({TavGradientOpacityStop::createWithPositionMidPointOpacity(0, kDefaultMidPoint, 1),
                  TavGradientOpacityStop::createWithPositionMidPointOpacity(1, kDefaultMidPoint, 1)},
                 {TavGradientColorStop::createWithPositionMidPointColorItem(0, kDefaultMidPoint, TavColorPresetItem::blackColor()),
                  TavGradientColorStop::createWithPositionMidPointColorItem(1, kDefaultMidPoint, TavColorPresetItem::whiteColor())});
    // shared_from_this works only once a shared_ptr owns the object, so this belongs here and not
    // in a constructor.
    m_presetItemDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavPresetItemDidChange, std::static_pointer_cast<TavGradientPresetItem>(shared_from_this()), &TavGradientPresetItem::presetItemChanged);
}

void TavGradientPresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    // This colour is registered under the name that the active handle property gives as its
    // default. Its setter below does nothing, so the item cannot be replaced through the property
    // table.
    m_defaultActiveHandleColorItem = TavColorPresetItem::blackColor();
    properties()->addObjectNamedDefaultObjectNameNilAllowed(kActiveHandleColorItemKey, kDefaultActiveHandleColorItemName, true);
    registerObjectAccessors(
        kActiveHandleColorItemKey, [this] { return std::static_pointer_cast<TavPropertyObject>(m_activeHandleColorItem); },
        [this](const std::shared_ptr<TavPropertyObject>& object) {
            // An object that is not a colour item casts to null and clears the handle colour.
            setActiveHandleColorItem(std::dynamic_pointer_cast<TavColorPresetItem>(object));
        });
    registerObjectAccessors(
        kDefaultActiveHandleColorItemName, [this] { return std::static_pointer_cast<TavPropertyObject>(m_defaultActiveHandleColorItem); },
        [](const std::shared_ptr<TavPropertyObject>&) {});

    TavProperties& table = *properties();
    table.addRangedPropertyWithKey(kSmoothKey, QStringLiteral("Smooth"), 0, 1, 1, 1);
    table.addRangedPropertyWithKey(kPigmentMixingKey, QStringLiteral("Pigment Mixing"), 0, 1, 0, 1);
    // Opacity and position of the active handle share this set-up. Both are shown in percent and
    // marked as not saved, since the lasting values live in the stops.
    const auto handle = [&table](const QString& key, const QString& title, float step) {
        const auto property = table.addRangedPropertyWithKey(key, title, 0, 1, 1, 100);
        property->setIncrementStep(step);
        property->setUnitProcessor(TavUnitProcessor::createWithType(0));
        property->setDefaultUnit(TavUnitPercent);
        property->setDisplayUnit(TavUnitPercent);
        property->setSave(false);
    };
    // The increment is 5 percent for opacity and 1 percent for position.
    handle(kActiveHandleOpacityKey, QStringLiteral("Opacity"), 0.05f);
    handle(kActiveHandlePositionKey, QStringLiteral("Position"), 0.01f);
}

void TavGradientPresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    OpacityStops opacityStops;
    for (const QVariant& entry : dictionary.value(kOpacityStopsKey).toList())
        opacityStops.append(TavGradientOpacityStop::createWithDictionary(entry.toMap()));
    ColorStops colorStops;
    for (const QVariant& entry : dictionary.value(kColorStopsKey).toList())
        colorStops.append(TavGradientColorStop::createWithDictionary(entry.toMap()));
    // Missing keys read as empty lists, and these still replace the black to white stops. A
    // dictionary without stops therefore gives a single black, opaque gradient.
    replaceStops(opacityStops, colorStops);
}

void TavGradientPresetItem::replaceStops(const OpacityStops& opacityStops, const ColorStops& colorStops)
{
    m_opacityStops = opacityStops;
    m_colorStops = colorStops;
    // The remembered stop belonged to the old list. No report is sent from here and nothing is
    // sorted, so callers that need either do it themselves.
    m_recentlyEditedColorStop.reset();
    addFallbackStops();
    invalidate();
}

void TavGradientPresetItem::addFallbackStops()
{
    // One stop is enough to keep the list usable; it sits at position 0 and is opaque.
    if (m_opacityStops.isEmpty()) m_opacityStops.append(TavGradientOpacityStop::createWithPositionMidPointOpacity(0, kDefaultMidPoint, 1));
    if (m_colorStops.isEmpty())
        m_colorStops.append(TavGradientColorStop::createWithPositionMidPointColorItem(0, kDefaultMidPoint, TavColorPresetItem::blackColor()));
}

QVariantMap TavGradientPresetItem::dictionaryValue()
{
    // Reorders the gradient's own lists, which is why this method is not const.
    sortStops();
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    QVariantList opacityStops;
    for (const auto& stop : std::as_const(m_opacityStops)) opacityStops.append(stop->dictionaryValue());
    QVariantList colorStops;
    for (const auto& stop : std::as_const(m_colorStops)) colorStops.append(stop->dictionaryValue());
    dictionary.insert(kOpacityStopsKey, opacityStops);
    dictionary.insert(kColorStopsKey, colorStops);
    return dictionary;
}

// The copy holds what survives the trip through dictionaryValue and readDictionary. The recently
// edited stop does not, because replaceStops resets it.
std::shared_ptr<TavPresetItem> TavGradientPresetItem::copy() const
{
    // The dictionary form sorts the source's stops, as saving does; the copy owns new stops and
    // colour items.
    return createWithDictionary<TavGradientPresetItem>(const_cast<TavGradientPresetItem*>(this)->dictionaryValue());
}

QString TavGradientPresetItem::description() const { return QStringLiteral("Gradient ") + TavPresetItem::description(); }

void TavGradientPresetItem::cleanup()
{
    // The observer is shut down before the derived data goes, and each pointer is reset so that
    // the destructor can run this again.
    if (m_presetItemDidChangeObserver) m_presetItemDidChangeObserver->cleanup();
    m_presetItemDidChangeObserver.reset();
    cleanupLut();
    m_storage.reset();
    TavPresetItem::cleanup();
}

// ---- Stops ----

TavGradientPresetItem::ColorStop TavGradientPresetItem::addColorStopAtPositionWithColorItem(float position,
                                                                                          std::shared_ptr<TavColorPresetItem> colorItem)
{
    auto stop = TavGradientColorStop::createWithPositionMidPointColorItem(position, kDefaultMidPoint, std::move(colorItem));
    m_colorStops.append(stop);
    // Sorting follows at once because nextStopAfterStop and previousStopBeforeStop take neighbours
    // from the list order.
    m_colorStops = sortedGradientStops(m_colorStops);
    // Adding drops the table like every other stop edit, whoever adds.
    invalidate();
    objectChanged(kColorStopsKey);
    return stop;
}

TavGradientPresetItem::OpacityStop TavGradientPresetItem::addOpacityStopAtPositionWithOpacity(float position, float opacity)
{
    auto stop = TavGradientOpacityStop::createWithPositionMidPointOpacity(position, kDefaultMidPoint, opacity);
    m_opacityStops.append(stop);
    m_opacityStops = sortedGradientStops(m_opacityStops);
    invalidate();
    // Sent after the table is dropped, so a listener that reads the gradient here does not get old
    // values.
    objectChanged(kOpacityStopsKey);
    return stop;
}

void TavGradientPresetItem::setPositionInStop(float position, const Stop& stop)
{
    // An unchanged position ends here, so a drag that stays in place costs neither a table rebuild
    // nor a report.
    if (!stop || stop->position() == position) return;
    // The position has to be set before the lists are sorted below. A stop dragged past its
    // neighbour changes its index, so callers should hold on to the stop itself.
    stop->setPosition(position);
    invalidate();
    // The kind of stop decides which list is sorted and reported; whatever is not a colour stop is
    // treated as an opacity stop.
    if (std::dynamic_pointer_cast<TavGradientColorStop>(stop)) {
        m_colorStops = sortedGradientStops(m_colorStops);
        objectChanged(kColorStopsKey);
    } else {
        m_opacityStops = sortedGradientStops(m_opacityStops);
        objectChanged(kOpacityStopsKey);
    }
}

void TavGradientPresetItem::setMidPointInStop(float midPoint, const Stop& stop)
{
    // As with the position, an equal value is dropped. No sort follows a real change, because the
    // stop stays where it is.
    if (!stop || stop->midPoint() == midPoint) return;
    stop->setMidPoint(midPoint);
    invalidate();
    objectChanged(std::dynamic_pointer_cast<TavGradientColorStop>(stop) ? kColorStopsKey : kOpacityStopsKey);
}

void TavGradientPresetItem::setOpacityInOpacityStop(float opacity, const Stop& stop)
{
    const auto opacityStop = std::dynamic_pointer_cast<TavGradientOpacityStop>(stop);
    // Null and colour stops both fail the cast and are ignored. Unlike a position, an equal
    // opacity is still written and reported.
    if (!opacityStop) return;
    opacityStop->setOpacity(opacity);
    invalidate();
    objectChanged(kOpacityStopsKey);
}

void TavGradientPresetItem::setColorItemInColorStop(std::shared_ptr<TavColorPresetItem> colorItem, const Stop& stop)
{
    const auto colorStop = std::dynamic_pointer_cast<TavGradientColorStop>(stop);
    if (!colorStop) return;
    // Remembered before the report, so listeners already see which stop was edited.
    // presetItemChanged sets the same field when a colour item changes by itself.
    m_recentlyEditedColorStop = colorStop;
    colorStop->setColorItem(std::move(colorItem));
    invalidate();
    objectChanged(kColorStopsKey);
}

bool TavGradientPresetItem::deleteOpacityStop(const Stop& stop)
{
    // Every table build reads at least one stop of each kind.
    if (m_opacityStops.size() <= 1) return false;
    // A colour stop casts to null, which is not found among the opacity stops. It is refused below
    // like a stop of another gradient, with no change and no report.
    const qsizetype index = m_opacityStops.indexOf(std::dynamic_pointer_cast<TavGradientOpacityStop>(stop));
    if (!stop || index < 0) return false;
    m_opacityStops.removeAt(index);
    invalidate();
    objectChanged(kOpacityStopsKey);
    return true;
}

bool TavGradientPresetItem::deleteColorStop(const Stop& stop)
{
    if (m_colorStops.size() <= 1) return false;
    const auto colorStop = std::dynamic_pointer_cast<TavGradientColorStop>(stop);
    const qsizetype index = m_colorStops.indexOf(colorStop);
    if (!colorStop || index < 0) return false;
    // Otherwise the field would go on naming a stop that is no longer in the gradient.
    if (m_recentlyEditedColorStop == colorStop) m_recentlyEditedColorStop.reset();
    m_colorStops.removeAt(index);
    invalidate();
    objectChanged(kColorStopsKey);
    return true;
}

TavGradientPresetItem::Stop TavGradientPresetItem::nextStopAfterStop(const Stop& stop) const
{
    // The kind of stop picks the list, so the neighbour is always of the same kind. A null stop
    // fails this cast and returns null below.
    if (std::dynamic_pointer_cast<TavGradientColorStop>(stop)) return neighbourOf(m_colorStops, stop, 1);
    return stop ? Stop(neighbourOf(m_opacityStops, stop, 1)) : nullptr;
}

TavGradientPresetItem::Stop TavGradientPresetItem::previousStopBeforeStop(const Stop& stop) const
{
    if (std::dynamic_pointer_cast<TavGradientColorStop>(stop)) return neighbourOf(m_colorStops, stop, -1);
    return stop ? Stop(neighbourOf(m_opacityStops, stop, -1)) : nullptr;
}

void TavGradientPresetItem::sortStops()
{
    m_opacityStops = sortedGradientStops(m_opacityStops);
    m_colorStops = sortedGradientStops(m_colorStops);
}

bool TavGradientPresetItem::hasColorStopForColorItem(const TavPresetItem* colorItem) const
{
    // Compares addresses, so an equal colour held by some other object does not count.
    return std::any_of(m_colorStops.cbegin(), m_colorStops.cend(), [colorItem](const ColorStop& stop) { return stop->colorItem().get() == colorItem; });
}

void TavGradientPresetItem::setActiveHandleColorItem(std::shared_ptr<TavColorPresetItem> colorItem)
{
    m_activeHandleColorItem = std::move(colorItem);
    objectChanged(kActiveHandleColorItemKey);
}

// ---- Changes ----

void TavGradientPresetItem::invalidate()
{
    // The table is dropped at once, while the texture is only marked as out of date.
    cleanupLut();
    m_invalidateTexture = true;
}

void TavGradientPresetItem::propertyChanged(const QString& key)
{
    // Runs for every key and comes before the base class, so whatever the base call sets off finds
    // the old table gone.
    invalidate();
    TavPresetItem::propertyChanged(key);
}

void TavGradientPresetItem::childObjectOrPropertyChanged()
{
    // Used for changes inside a stop's colour item. The stop lists themselves are the same, so no
    // list key is reported here, but the thumbnails no longer match.
    invalidate();
    invalidateThumbnails();
}

void TavGradientPresetItem::presetItemChanged(const TavNotification& notification)
{
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    const auto colorItem = std::dynamic_pointer_cast<TavColorPresetItem>(item);
    // Changes of unrelated preset items arrive here too. An absent or different item casts to null
    // and ends here, as does a colour that no stop holds.
    if (!colorItem || !hasColorStopForColorItem(colorItem.get())) return;
    // Walks from the last stop and compares by isEqual, so among stops of equal colour the last
    // one is remembered. With red, blue and red, a change that concerns a red item selects the
    // third stop.
    for (auto it = m_colorStops.crbegin(); it != m_colorStops.crend(); ++it)
        if ((*it)->colorItem()->isEqual(*colorItem)) {
            m_recentlyEditedColorStop = *it;
            break;
        }
    childObjectOrPropertyChanged();
}
