// Marking layers as references, which the fill and magic-wand tools sample. A mark is set
// through the entry's property set, which records no undo for it and only tells the layers panel.

#include "engine/image/TavImage3.h"

#include "engine/layers/TavMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"

#include <algorithm>

namespace {

// Keeps the reference mark on layers by setting one boolean in the property set of each merger.
// Two queries decide whether the selection can be marked or unmarked, and the toggle command
// follows them.
const QString kReferenceKey = QStringLiteral("reference");

void referenceSetMark(const TavImage3::MergerList& mergers, bool marked)
{
    for (const auto& merger : mergers) merger->properties()->setBoolForKey(marked, kReferenceKey);
}

// An empty list answers false, which is why the two queries below test for an empty selection
// themselves.
bool referenceAnyMarked(const TavImage3::MergerList& mergers)
{
    return std::any_of(mergers.begin(), mergers.end(), [](const TavImage3::MergerPtr& merger) { return merger->isReference(); });
}

}  // namespace

bool TavImage3::canReferenceSelectedLayers() const
{
    const MergerList selected = selectedLayersInclLayersFromSelectedGroup();
    return !isTyping() && !selected.isEmpty() && !referenceAnyMarked(selected);
}

bool TavImage3::canDereferenceSelectedLayers() const
{
    const MergerList selected = selectedLayersInclLayersFromSelectedGroup();
    return !isTyping() && !selected.isEmpty() && referenceAnyMarked(selected);
}

// A mixed selection counts as marked: with one of three layers marked, the first call clears all
// three and the next one marks. While typing, or with nothing selected, neither branch runs.
void TavImage3::referenceOrDereferenceSelectedLayers()
{
    if (canReferenceSelectedLayers())
        referenceSelectedLayers();
    else if (canDereferenceSelectedLayers())
        dereferenceSelectedLayers();
}

void TavImage3::referenceSelectedLayers()
{
    // Old marks go first, across the whole document; clearing after marking would remove the new
    // marks as well.
    dereferenceAllLayers();
    referenceSetMark(selectedLayers(), true);
}

void TavImage3::dereferenceSelectedLayers() { referenceSetMark(selectedLayersInclLayersFromSelectedGroup(), false); }

void TavImage3::dereferenceAllLayers()
{
    if (m_rootLayers) referenceSetMark(allMergers(), false);
}

// Looks at all mergers rather than at the selection, and answers false without root layers.
bool TavImage3::isAnyReferenceLayerSelected() const { return m_rootLayers && referenceAnyMarked(allMergers()); }
