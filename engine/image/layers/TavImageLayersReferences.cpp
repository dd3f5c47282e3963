// Marking layers as references, which the fill and magic-wand tools sample. A mark is set
// through the entry's property set, which records no undo for it and only tells the layers panel.

#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>

namespace {

const QString kReferenceKey = QStringLiteral("reference");

void referenceSetMark(const TavImageLayers::MergerList& mergers, bool marked)
{
    for (const auto& merger : mergers) merger->properties()->setBoolForKey(marked, kReferenceKey);
}

bool referenceAnyMarked(const TavImageLayers::MergerList& mergers)
{
    // An empty list answers false, so callers that need a non-empty selection test for that
    // themselves.
    return std::any_of(mergers.begin(), mergers.end(), [](const TavImageLayers::MergerPtr& merger) { return merger->isReference(); });
}

}  // namespace

// While nothing is being typed, a non-empty selection passes exactly one of the two tests. One
// marked entry among several, or inside a selected group, is enough to make the toggle clear marks
// instead of setting them.
bool TavImageLayers::canReferenceSelectedLayers() const
{
    const MergerList selected = selectedLayersInclLayersFromSelectedGroup();
    return !m_image.isTyping() && !selected.isEmpty() && !referenceAnyMarked(selected);
}

bool TavImageLayers::canDereferenceSelectedLayers() const
{
    const MergerList selected = selectedLayersInclLayersFromSelectedGroup();
    return !m_image.isTyping() && !selected.isEmpty() && referenceAnyMarked(selected);
}

void TavImageLayers::referenceOrDereferenceSelectedLayers()
{
    if (canReferenceSelectedLayers())
        referenceSelectedLayers();
    else if (canDereferenceSelectedLayers())
        dereferenceSelectedLayers();
}

// Clears every old mark first, so the new selection replaces the earlier references instead of
// adding to them. Only the selected entries themselves get the mark, not the contents of a
// selected group, whereas dereferencing clears both.
void TavImageLayers::referenceSelectedLayers()
{
    dereferenceAllLayers();
    referenceSetMark(m_image.selectedLayers(), true);
}

void TavImageLayers::dereferenceSelectedLayers() { referenceSetMark(selectedLayersInclLayersFromSelectedGroup(), false); }

void TavImageLayers::dereferenceAllLayers()
{
    if (m_image.rootLayers()) referenceSetMark(allMergers(), false);
}

// Asks the whole tree, selected or not, and answers false without a tree.
bool TavImageLayers::isAnyReferenceLayerSelected() const { return m_image.rootLayers() && referenceAnyMarked(allMergers()); }
