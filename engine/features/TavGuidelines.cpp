#include "engine/features/TavGuidelines.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <cmath>

namespace {
// Documents make their guides through the image floor's factory.
std::shared_ptr<TavImageGuides> guidesForImage(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image)
{
    return dictionary ? TavGuidelines::createWithDictionaryImage(*dictionary, image) : TavGuidelines::createWithImage(image);
}
const bool installed = (TavImageGuides::setFactory(&guidesForImage), true);

const QString kGuidelinesKey = QStringLiteral("guidelines");
constexpr double kNoDistance = TavImageGuides::kNoSnappingDistance.x;

QList<std::shared_ptr<TavGuideline>> guidelinesFromDictionary(const QVariantMap& dictionary)
{
    QList<std::shared_ptr<TavGuideline>> guidelines;
    for (const QVariant& entry : dictionary.value(kGuidelinesKey).toList()) {
        const QVariantMap guide = entry.toMap();
        if (!guide.isEmpty()) guidelines.append(TavGuideline::createWithDictionary(guide));
    }
    return guidelines;
}
}  // namespace

std::function<double()>& TavGuidelines::screenScaleQuery()
{
    static std::function<double()> query;
    return query;
}

double TavGuidelines::screenScale()
{
    const double scale = screenScaleQuery() ? screenScaleQuery()() : 1;
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

std::shared_ptr<TavGuidelines> TavGuidelines::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGuidelines> guidelines(new TavGuidelines);
    guidelines->m_image = image;
    return guidelines;
}

std::shared_ptr<TavGuidelines> TavGuidelines::createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image)
{
    auto guidelines = createWithImage(image);
    guidelines->updateFromDictionaryUndo(dictionary, false);
    return guidelines;
}

QVariantMap TavGuidelines::dictionaryValue() const
{
    QVariantMap dictionary = m_dictionary;
    if (m_guidelines.isEmpty() && !dictionary.contains(kGuidelinesKey)) return dictionary;
    QVariantList entries;
    for (const auto& guideline : m_guidelines) entries.append(guideline->dictionaryValue());
    dictionary.insert(kGuidelinesKey, entries);
    return dictionary;
}

void TavGuidelines::updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo)
{
    (void)undo;
    m_dictionary = dictionary;
    m_guidelines = guidelinesFromDictionary(dictionary);
}

void TavGuidelines::deleteAllGuidelines()
{
    m_dictionary.clear();
    m_guidelines.clear();
}

void TavGuidelines::offsetBy(TavPoint offset)
{
    for (const auto& guideline : std::as_const(m_guidelines))
        guideline->setLocation(std::round(guideline->location() + (guideline->isHorizontal() ? offset.y : offset.x)));
}

void TavGuidelines::addFullUndo() { registerRestoreOf(dictionaryValue()); }

void TavGuidelines::registerRestoreOf(const QVariantMap& dictionary)
{
    const auto image = m_image.lock();
    const auto undoManager = image ? image->undoManager() : nullptr;
    if (!undoManager) return;
    undoManager->registerUndoWithTargetHandler(shared_from_this(), [dictionary](const std::shared_ptr<TavGuidelines>& guides) {
        guides->restoreDictionaryWithUndo(dictionary);
    });
}

void TavGuidelines::restoreDictionaryWithUndo(const QVariantMap& dictionary)
{
    addFullUndo();
    updateFromDictionaryUndo(dictionary, false);
}

// ---- Editing state ------------------------------------------------------------------------------

void TavGuidelines::startMoving()
{
    m_state = kMoving;
    m_snapshot = dictionaryValue();
}

void TavGuidelines::endMoving()
{
    m_state = kNotEditing;
    const auto image = m_image.lock();
    if (!image || !image->undoManager()) return;
    TavUndoStepGuard step(image, "TavGuidelines::endMoving");
    registerRestoreOf(m_snapshot);
    step.finalizeWithTitleAuxData(TavLocalization::tr("Guidelines", "Guidelines"));
    m_snapshot.clear();
}

void TavGuidelines::cancelEditing()
{
    m_state = kNotEditing;
    m_snapshot.clear();
}

std::shared_ptr<TavGuideline> TavGuidelines::nearestVisibleStaticGuidelineAtLocationInRadius(const TavPoint& location, double radius) const
{
    const auto image = m_image.lock();
    if (!image || !image->drawGuidelines()) return nullptr;
    std::shared_ptr<TavGuideline> nearest;
    double nearestDistance = radius / screenScale();
    // Vertical guides first: on a tie the vertical one stays.
    for (const int direction : {TavGuideline::kVertical, TavGuideline::kHorizontal}) {
        for (const auto& guideline : m_guidelines) {
            if (guideline->direction() != direction) continue;
            const double distance = std::abs((guideline->isHorizontal() ? location.y : location.x) - guideline->location());
            if (distance <= nearestDistance && (!nearest || distance < nearestDistance)) {
                nearest = guideline;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// ---- Dynamic guides -----------------------------------------------------------------------------

void TavGuidelines::configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>&,
                                                                    const QList<std::shared_ptr<TavMerger>>& others)
{
    m_dynamic.clear();
    m_dynamicWasVisible = false;
    const auto image = m_image.lock();
    if (!image) return;
    const auto addEdgesAndCentre = [this](const TavRect& rect, bool edges, bool centre) {
        if (rect.isNull()) return;
        for (const int direction : {TavGuideline::kVertical, TavGuideline::kHorizontal}) {
            const bool vertical = direction == TavGuideline::kVertical;
            if (edges) {
                m_dynamic.append({direction, vertical ? rect.minX() : rect.minY()});
                m_dynamic.append({direction, vertical ? rect.maxX() : rect.maxY()});
            }
            if (centre) m_dynamic.append({direction, vertical ? rect.midX() : rect.midY()});
        }
    };
    addEdgesAndCentre(TavRect(TavPoint::zero(), image->size()), image->snapToImageBounds(), image->snapToImageCenter());
    const bool layerBounds = image->snapToLayerBounds();
    const bool layerCentre = image->snapToLayerCenter();
    if (layerBounds || layerCentre)
        for (const auto& merger : others) addEdgesAndCentre(merger->contentBoundsInDocumentSpace(), layerBounds, layerCentre);
}

void TavGuidelines::updateDynamicWithRect(const TavRect& rect)
{
    const double xs[] = {rect.minX(), rect.midX(), rect.maxX()};
    const double ys[] = {rect.minY(), rect.midY(), rect.maxY()};
    for (DynamicGuideline& guide : m_dynamic) {
        const auto& met = guide.direction == TavGuideline::kVertical ? xs : ys;
        guide.visible = !rect.isNull() && std::any_of(std::begin(met), std::end(met), [&](double at) { return std::abs(at - guide.location) < 0.5; });
    }
}

void TavGuidelines::resetDynamic()
{
    m_dynamic.clear();
    m_dynamicWasVisible = false;
}

bool TavGuidelines::isOrWasAnyDynamicGuidelineVisible()
{
    const bool visible = std::any_of(m_dynamic.begin(), m_dynamic.end(), [](const DynamicGuideline& guide) { return guide.visible; });
    const bool answer = visible || m_dynamicWasVisible;
    m_dynamicWasVisible = visible;
    return answer;
}

// ---- Snapping -----------------------------------------------------------------------------------

QList<TavGuidelines::DynamicGuideline> TavGuidelines::snappingLines() const
{
    const auto image = m_image.lock();
    if (!image || (TavModifierFlags::currentFlags() & TavModifierFlags::kControl)) return {};
    QList<DynamicGuideline> lines;
    const auto tool = TavImageActiveTool::activeTool();
    if (isMoving() || (tool && tool->snapToDynamicGuides())) lines = m_dynamic;
    if (image->snapToGuidelines())
        for (const auto& guideline : m_guidelines) lines.append({guideline->direction(), guideline->location()});
    return lines;
}

const TavGuidelines::DynamicGuideline* TavGuidelines::nearestLine(const QList<DynamicGuideline>& lines, int direction, double coordinate,
                                                                  double reach)
{
    const DynamicGuideline* nearest = nullptr;
    double nearestDistance = reach;
    for (const DynamicGuideline& line : lines) {
        if (line.direction != direction) continue;
        const double distance = std::abs(coordinate - line.location);
        if (distance <= nearestDistance && (!nearest || distance < nearestDistance)) {
            nearest = &line;
            nearestDistance = distance;
        }
    }
    return nearest;
}

TavPoint TavGuidelines::snappedLocation(const TavPoint& location) const
{
    const QList<DynamicGuideline> lines = snappingLines();
    const double reach = kSnappingDistance / screenScale();
    TavPoint snapped = location;
    if (const auto* vertical = nearestLine(lines, TavGuideline::kVertical, location.x, reach)) snapped.x = vertical->location;
    if (const auto* horizontal = nearestLine(lines, TavGuideline::kHorizontal, location.y, reach)) snapped.y = horizontal->location;
    return snapped;
}

TavPoint TavGuidelines::snappingDistance(const TavPoint& location) const
{
    const QList<DynamicGuideline> lines = snappingLines();
    const double reach = kSnappingDistance / screenScale();
    TavPoint distance(kNoDistance, kNoDistance);
    if (const auto* vertical = nearestLine(lines, TavGuideline::kVertical, location.x, reach)) distance.x = std::abs(location.x - vertical->location);
    if (const auto* horizontal = nearestLine(lines, TavGuideline::kHorizontal, location.y, reach))
        distance.y = std::abs(location.y - horizontal->location);
    return distance;
}
