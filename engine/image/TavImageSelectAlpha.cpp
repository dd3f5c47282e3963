// Alpha to selection: the selection made from a render of the selected layers, of the whole
// picture or of one layer.

#include "engine/image/TavImageSelect.h"

#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"

void TavImageSelect::selectFromStorageModeMask(const std::shared_ptr<TavStorage2>& storage, int mode, bool mask)
{
    if (!storage) return;
    if (const auto layer = selectable()) {
        layer->setCombineMode(mode);
        layer->selectFromRAMStorageMask(*storage, mask);
    }
    storage->cleanup();
}

void TavImageSelect::alphaToSelection(int mode)
{
    const auto owner = image();
    if (!owner) return;
    owner->sessions().updateSelectedLayerSizesIfNecessary();
    // Masks alone select by their grey values; with other layers the alpha counts.
    selectFromStorageModeMask(owner->renders().mergedRAMStorage(false), mode, TavImageRenders::areAllMergersMask(owner->selectedLayers()));
}

void TavImageSelect::mergedAlphaToSelection(int mode)
{
    const auto owner = image();
    if (!owner) return;
    owner->sessions().updateSelectedLayerSizesIfNecessary();
    selectFromStorageModeMask(owner->renders().mergedRAMStorage(true), mode, false);
}

void TavImageSelect::alphaToSelectionForMerger(const std::shared_ptr<TavMerger>& merger)
{
    const auto owner = image();
    if (!owner || !merger) return;
    owner->sessions().updateSelectedLayerSizesIfNecessary();
    selectFromStorageModeMask(owner->renders().mergedRAMStorageForMerger(merger), TavSelectable::kCombineNew, merger->isMask());
}
