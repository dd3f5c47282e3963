/*
 * Bundles the adjustment's curves into one item, saves and restores them, and turns their samples
 * into a lookup table on demand. The table is a cache: storage builds it when there is none, and
 * invalidate drops it. Changes reach the cache by two ways, the item's own parameters through
 * propertyChanged, the curves and their points through the observer set up in commonInit. Stored
 * curves are taken as a whole or replaced as a whole by identity curves.
 */
#include "engine/values/TavCurveMultiPresetItem.h"

#include "engine/properties/TavObserver.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavWriter.h"
#include "engine/values/TavValueNumbers.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavNotification.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

TAV_REGISTER_PRESET_ITEM_CLASS(TavCurveMultiPresetItem, false)

namespace {

constexpr int kCurveCount = 5;

// A point dictionary whose x and y are numbers.
bool isReadablePoint(const QVariant& point)
{
    if (point.typeId() != QMetaType::QVariantMap) return false;
    // A missing map turns into an empty one here, whose x and y are no numbers, so the point is
    // refused.
    const QVariantMap properties = point.toMap().value(QStringLiteral("properties")).toMap();
    return valuenumbers::isNumber(properties.value(QStringLiteral("x"))) && valuenumbers::isNumber(properties.value(QStringLiteral("y")));
}

// A curve dictionary with at least one point, every point readable.
bool isReadableCurve(const QVariant& curve)
{
    if (curve.typeId() != QMetaType::QVariantMap) return false;
    const QVariant points = curve.toMap().value(TavCurvePresetItem::kPointsKey);
    if (points.typeId() != QMetaType::QVariantList) return false;
    const QVariantList list = points.toList();
    // all_of is true for an empty list, hence the separate test.
    return !list.isEmpty() && std::all_of(list.cbegin(), list.cend(), isReadablePoint);
}

// Everything that uses the curves counts on exactly five of them, each with its points: the
// channel switch picks curve channel − 1 and the lookup table has one row per curve.
bool isReadableCurveList(const QVariant& curves)
{
    if (curves.typeId() != QMetaType::QVariantList) return false;
    const QVariantList list = curves.toList();
    return list.size() == kCurveCount && std::all_of(list.cbegin(), list.cend(), isReadableCurve);
}

TavCurveMultiPresetItem::Curves identityCurves()
{
    TavCurveMultiPresetItem::Curves curves;
    // A new curve each time: one item put in five times would bend all channels with a single
    // edit.
    for (int i = 0; i < kCurveCount; ++i) curves.append(TavCurvePresetItem::defaultCurve());
    return curves;
}

}  // namespace

// Qualified, since virtual dispatch no longer reaches a subclass in a destructor. cleanup may have
// run already, which its test of the observer allows for.
TavCurveMultiPresetItem::~TavCurveMultiPresetItem() { TavCurveMultiPresetItem::cleanup(); }

// Takes the list as it is, without counting: the caller must give five curves, none null, and goes
// on sharing them with the item.
std::shared_ptr<TavCurveMultiPresetItem> TavCurveMultiPresetItem::createWithCurvesArray(const Curves& curves)
{
    auto item = create<TavCurveMultiPresetItem>();
    item->m_curves = curves;
    return item;
}

std::shared_ptr<TavCurveMultiPresetItem> TavCurveMultiPresetItem::defaultCurveMRGBA() { return createWithCurvesArray(identityCurves()); }

void TavCurveMultiPresetItem::commonInit()
{
    TavPresetItem::commonInit();
    // shared_from_this needs the item to be owned by a shared pointer already, so this cannot move
    // into the constructor.
    m_changeObserver = TavObserver::observeNotificationTargetSelector(
        TavPresetItemDidChange, std::static_pointer_cast<TavCurveMultiPresetItem>(shared_from_this()),
        &TavCurveMultiPresetItem::presetItemChanged);
}

void TavCurveMultiPresetItem::cleanup()
{
    if (m_changeObserver) m_changeObserver->cleanup();
    m_changeObserver.reset();
    invalidate();
    TavPresetItem::cleanup();
}

void TavCurveMultiPresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    m_curves.clear();
    const QVariant curves = dictionary.value(kCurvesKey);
    if (isReadableCurveList(curves)) {
        for (const QVariant& curve : curves.toList())
            if (auto item = TavPresetItem::createWithDictionary<TavCurvePresetItem>(curve.toMap())) m_curves.append(item);
    }
    // Catches both a refused list, which leaves no curve, and a curve that could not be made,
    // which leaves four or fewer.
    if (m_curves.size() == kCurveCount) return;
    TavBreadcrumbs::leave(QStringLiteral("unreadable curves: identity curves instead"));
    m_curves = identityCurves();
}

QVariantMap TavCurveMultiPresetItem::dictionaryValue()
{
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    QVariantList curves;
    for (const auto& curve : std::as_const(m_curves)) curves.append(curve->dictionaryValue());
    dictionary.insert(kCurvesKey, curves);
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavCurveMultiPresetItem::copy() const
{
    auto item = std::static_pointer_cast<TavCurveMultiPresetItem>(TavPresetItem::copy());
    // The active index is not written by dictionaryValue, so it is carried over here.
    item->m_activeCurveIndex = m_activeCurveIndex;
    for (const auto& curve : m_curves) item->m_curves.append(std::static_pointer_cast<TavCurvePresetItem>(curve->copy()));
    return item;
}

QString TavCurveMultiPresetItem::description() const
{
    QString text = QStringLiteral("Curve RGBA: \n");
    for (const auto& curve : m_curves) text += curve->description() + QStringLiteral(" \n");
    return text;
}

void TavCurveMultiPresetItem::setActiveCurveIndex(qint32 index)
{
    if (index < 0 || index >= m_curves.size()) throw std::out_of_range("active curve index outside the curves");
    m_activeCurveIndex = index;
}

TavCurveMultiPresetItem::Curve TavCurveMultiPresetItem::activeCurve() const { return m_curves.value(m_activeCurveIndex); }

TavCurveMultiPresetItem::Curves TavCurveMultiPresetItem::inactiveCurves() const
{
    Curves others = m_curves;
    if (m_activeCurveIndex >= 0 && m_activeCurveIndex < others.size()) others.removeAt(m_activeCurveIndex);
    return others;
}

bool TavCurveMultiPresetItem::containsCurve(const TavPresetItem* curve) const
{
    // Compares addresses: another curve of equal shape does not count.
    return std::any_of(m_curves.cbegin(), m_curves.cend(), [curve](const Curve& c) { return c.get() == curve; });
}

bool TavCurveMultiPresetItem::containsCurvePoint(const TavPresetItem* point) const
{
    return std::any_of(m_curves.cbegin(), m_curves.cend(), [point](const Curve& c) { return c->containsCurvePoint(point); });
}

// Returns a reference to the member, which invalidate empties; whoever uses the table for longer
// must copy the shared pointer.
const std::shared_ptr<TavStorage2>& TavCurveMultiPresetItem::storage()
{
    if (m_storage) return m_storage;
    m_storage = TavStorage2::createWithSizeColorFormat(TavSize(TavCurveSamples::kCount, m_curves.size()), TavColor::clear(), 1);
    m_storage->setName(kStorageName);
    m_storage->allocRAM();
    TavWriter writer(*m_storage);
    for (qsizetype row = 0; row < m_curves.size(); ++row) {
        const TavCurveSamples::Samples& samples = m_curves[row]->flatSamples();
        // Samples must lie in 0..1, as the narrowing to 8 bits wraps: 0.5 becomes 128, but 1.01
        // would become 258 and be stored as 2.
        for (int column = 0; column < TavCurveSamples::kCount; ++column)
            writer.storeAlphaXY(uint8_t(std::lround(255.0 * samples[size_t(column)])), column, int(row));
    }
    m_storage->markNotPlain();
    return m_storage;
}

void TavCurveMultiPresetItem::invalidate()
{
    // Only let go: an operation may still hold the table it was handed, and it must stay whole
    // until the operation is handed the next one. Whoever lets go last frees it.
    m_storage.reset();
}

void TavCurveMultiPresetItem::propertyChanged(const QString& key)
{
    // Dropped before the change is passed on, so that anyone who asks for the table in response
    // gets a new one.
    invalidate();
    TavPresetItem::propertyChanged(key);
}

void TavCurveMultiPresetItem::presetItemChanged(const TavNotification& notification)
{
    // The notice can concern preset items that are not part of this one; without the filter, an
    // unrelated edit would cost a rebuild.
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (item && (containsCurve(item.get()) || containsCurvePoint(item.get()))) invalidate();
}
