#include "engine/tools/TavFillTool.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavInputMapping.h"

#include <algorithm>

TAV_REGISTER_PRESET_ITEM_CLASS(TavFillTool, false)

namespace {

const QString kFillOpacity = QStringLiteral("opacity");
const QString kFillBlending = QStringLiteral("blending");
const QString kFillLockTransparency = QStringLiteral("lockTransparency");
constexpr int64_t kFillEdgeModeTransparent = 1;

std::shared_ptr<TavToolsPresetContainer> fillToolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

std::shared_ptr<TavImageFillTool> activeFillToolInLibrary()
{
    const auto library = fillToolsLibrary();
    return library ? std::dynamic_pointer_cast<TavFillTool>(library->activeTool()) : nullptr;
}

[[maybe_unused]] const bool fillToolLookupInstalled = (TavImageFillTool::setActiveFillToolLookup(activeFillToolInLibrary), true);

// Layer pixels are premultiplied 8-bit RGBA. Each pixel takes the colour by its weight (opacity,
// the colour's alpha and the selection); under the transparency lock the colour is scaled by the
// pixel's own alpha and the alpha stays.
void fillPixelsWithColor(TavStorage2& pixels, const TavStorage2* mask, const TavColor& color, float opacity, bool lockTransparency)
{
    const float paint[3] = {float(color.red()) * 255, float(color.green()) * 255, float(color.blue()) * 255};
    const float baseWeight = std::clamp(opacity, 0.0f, 1.0f) * float(color.alpha());
    const int step = pixels.bytesPerPixel();
    for (int y = 0; y < pixels.height(); ++y) {
        uint8_t* row = pixels.data8() + qsizetype(y) * pixels.bytesPerRow();
        const uint8_t* maskRow = mask ? mask->data8() + qsizetype(y) * mask->bytesPerRow() : nullptr;
        for (int x = 0; x < pixels.width(); ++x) {
            const float weight = maskRow ? baseWeight * float(maskRow[x * mask->bytesPerPixel()]) / 255 : baseWeight;
            if (weight <= 0) continue;
            uint8_t* pixel = row + x * step;
            const float coverage = lockTransparency ? float(pixel[3]) / 255 : 1;
            for (int c = 0; c < 3; ++c) pixel[c] = uint8_t(std::lround(paint[c] * weight * coverage + pixel[c] * (1 - weight)));
            if (!lockTransparency) pixel[3] = uint8_t(std::lround(255 * weight + pixel[3] * (1 - weight)));
        }
    }
}

}  // namespace

void TavFillTool::buildProperties()
{
    TavTool::buildProperties();
    const auto& props = properties();
    props->addRangedPropertyWithKey(kFillOpacity, QStringLiteral("Opacity"), 0, 1, 1, 100);
    props->addRangedPropertyWithKey(kFillBlending, QStringLiteral("Blend Mode"), 1, 33, 1, 1);
    props->addRangedPropertyWithKey(kFillLockTransparency, QStringLiteral("Lock Transparency"), 0, 1, 0, 1);
}

std::shared_ptr<TavPresetItem> TavFillTool::colorItem() const { return m_color; }

void TavFillTool::setColorItem(const std::shared_ptr<TavPresetItem>& item)
{
    if (auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) m_color = std::move(color);
}

void TavFillTool::activate()
{
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->sessions().updateActiveLayerSizeIfNecessary();
    TavTool::activate();
}

bool TavFillTool::keyDown(int keyCode)
{
    if (keyCode == TavInputMapping::kKeyEscape) {
        cancel();
        return true;
    }
    if (keyCode == TavInputMapping::kKeyReturn) {
        done();
        return true;
    }
    return false;
}

void TavFillTool::cancel()
{
    if (const auto library = fillToolsLibrary()) library->setActiveToolToPrevious();
}

void TavFillTool::setFillColor(const TavColor& color) { m_color = TavColorPresetItem::colorWithColor(color); }

void TavFillTool::setFillColorToCurrentColor()
{
    // The colour the user paints with is the paint tool's, which every tool shares.
    const auto library = fillToolsLibrary();
    const auto paint = library ? std::dynamic_pointer_cast<TavFreehandTool>(library->toolByType(kPaintType)) : nullptr;
    if (paint && paint->color()) m_color = paint->color();
}

void TavFillTool::doneWithUndoTitle(const QString& title)
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? std::dynamic_pointer_cast<TavLoadContentMerger>(image->layers().layerTypeActiveLayer()) : nullptr;
    const auto node = layer ? layer->contentNode() : nullptr;
    const auto tiles = node && node->mipmapBuffer() ? node->mipmapBuffer()->bufferInLevel(1) : nullptr;
    if (tiles && m_color && !layer->isPixelsLockedInSelfOrParent()) {
        const TavRect rect = node->mipmapBuffer()->rectInDocumentSpace();
        const auto selection = image->selectable();
        const auto selectionNode = selection && selection->isAnythingSelected() ? selection->contentNode() : nullptr;
        const auto maskTiles = selectionNode && selectionNode->mipmapBuffer() ? selectionNode->mipmapBuffer()->bufferInLevel(1) : nullptr;
        const auto pixels = tiles->getRAMStorageWithRect(rect);
        const auto mask = maskTiles ? maskTiles->getRAMStorageWithRectEdgeMode(rect, kFillEdgeModeTransparent) : nullptr;
        if (pixels) {
            TavUndoStepGuard step(image);
            layer->addFullUndo();
            fillPixelsWithColor(*pixels, mask.get(), m_color->color(), properties()->floatForKey(kFillOpacity),
                                properties()->boolForKey(kFillLockTransparency));
            tiles->applyRAMStorageWithRect(*pixels, rect);
            step.finalizeWithTitleAuxData(title);
            pixels->cleanup();
            layer->dirtyAllMipmapNodesInRect(TavRect::infinite());
            node->dirtyAll();
            layer->changed();
        }
        if (mask) mask->cleanup();
    }
    if (const auto library = fillToolsLibrary()) library->setActiveToolToPrevious();
}
