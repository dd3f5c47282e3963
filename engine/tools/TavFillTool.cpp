/*
 * Keeps a fill preview on the active layer in step with the tool's options and colour, and ends it
 * by a commit or a cancel. Activation, property changes, colour changes and the commit all pass
 * through updateParametersOfDrawable, which copies the whole set of options to the drawable and
 * refreshes it. The drawable isn't stored here: each use looks it up in the active image's
 * sessions, so these paths do nothing to the preview when there is none. Both endings finish by
 * making the previous tool active.
 */
#include "engine/tools/TavFillTool.h"

#include "engine/drawables/TavFillDrawable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavInputMapping.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavFillTool, false)

namespace {

// These keys name the properties made in buildProperties; propertyChanged reacts to exactly these
// three.
const QString kLayerFillOpacity = QStringLiteral("opacity");
const QString kLayerFillBlending = QStringLiteral("blending");
const QString kLayerFillLockTransparency = QStringLiteral("lockTransparency");
// Lies outside the 1 to 33 range of the "blending" property, so this mode can come only from
// currentBlendMode, not from the user's choice.
constexpr int kPigmentBlendMode = 0;

std::shared_ptr<TavToolsPresetContainer> fillToolsLibrary() { return TavPresetManager::sharedInstance().toolsContainer(); }

// Only the colour fill tool itself takes the image's one-step fills, not the kinds built on it.
std::shared_ptr<TavImageFillTool> activeFillToolInLibrary()
{
    // The cast also accepts tools derived from TavFillTool, so the type comparison below is what
    // turns those away. No library, no active tool or another kind of tool all give null.
    const auto library = fillToolsLibrary();
    const auto tool = library ? std::dynamic_pointer_cast<TavFillTool>(library->activeTool()) : nullptr;
    return tool && tool->type() == TavFillTool::kType ? tool : nullptr;
}

// The comma expression installs the lookup during static initialisation and yields true; the
// variable exists only to make that call happen.
[[maybe_unused]] const bool fillToolLookupInstalled = (TavImageFillTool::setActiveFillToolLookup(activeFillToolInLibrary), true);

}  // namespace

void TavFillTool::buildProperties()
{
    TavTool::buildProperties();
    // A kind that answers false to needsColor gets no colour slot; objectChanged then listens for
    // "pattern" instead of "color".
    if (needsColor()) addColorSlot();
    const auto& props = properties();
    const auto opacity = props->addRangedPropertyWithKey(kLayerFillOpacity, QStringLiteral("Opacity"), 0, 1, 1, 100);
    // A step of 0.05 crosses the range from 0 to 1 in 20 steps.
    opacity->setIncrementStep(0.05f);
    opacity->setPercentage(true);
    opacity->setSave(false);
    const auto blending = props->addRangedPropertyWithKey(kLayerFillBlending, QStringLiteral("Blend Mode"), 1, 33, 1, 1);
    blending->setToolTipName(QStringLiteral("Blend Mode"));
    blending->setDataObj(TavPresetManager::sharedInstance().brushBlendingsContainer());
    blending->setSave(false);
    props->addRangedPropertyWithKey(kLayerFillLockTransparency, QStringLiteral("Lock Transparency"), 0, 1, 0, 1);
}

std::shared_ptr<TavPresetItem> TavFillTool::colorItem() const { return m_color; }

void TavFillTool::setColorItem(const std::shared_ptr<TavPresetItem>& item)
{
    // An item of another class, or null, leaves the present colour in place.
    if (auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item)) setColor(std::move(color));
}

void TavFillTool::setColor(std::shared_ptr<TavColorPresetItem> color)
{
    replaceColorItem(m_color, std::move(color));
}

QString TavFillTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral(" ↵ to apply.  Esc to cancel."), {QStringLiteral("Esc"), QStringLiteral("↵")});
}

std::shared_ptr<TavFillDrawable> TavFillTool::activeFillDrawable() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? std::dynamic_pointer_cast<TavFillDrawable>(image->sessions().activeDrawable()) : nullptr;
}

void TavFillTool::activate()
{
    // The order matters: the layer size is settled before the base makes the drawable, and the
    // options can be copied only once that drawable exists. The graph is updated last, so it takes
    // in a drawable that already has its options.
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->sessions().updateActiveLayerSizeIfNecessary();
    TavTool::activate();
    if (const auto drawable = activeFillDrawable()) updateParametersOfDrawable(drawable);
    // The drawable takes its place in the graph.
    if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->updateGraph();
}

bool TavFillTool::keyDown(int keyCode)
{
    // True tells the caller that the key was used; other keys return false and change nothing
    // here.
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

int TavFillTool::currentBlendMode() const
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? image->activeLayer() : nullptr;
    // The layer's mode wins over the stored property, which keeps its value. With "blending" at 5,
    // a pigment layer gets 0 and any other layer gets 5; with no image or no active layer the
    // property decides too.
    if (layer && layer->isPigmentMode()) return kPigmentBlendMode;
    return properties()->integerForKey(kLayerFillBlending);
}

void TavFillTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& merger)
{
    // Mergers of other classes, and null, are ignored.
    const auto drawable = std::dynamic_pointer_cast<TavFillDrawable>(merger);
    if (!drawable) return;
    drawable->setFillOpacity(properties()->floatForKey(kLayerFillOpacity));
    drawable->setFillBlendMode(currentBlendMode());
    drawable->setLockTransparency(properties()->boolForKey(kLayerFillLockTransparency));
    // Derived kinds add their own values here, before the single refresh that shows all the
    // changes together.
    updateKindParametersOfDrawable(*drawable);
    drawable->refresh();
}

// A kind that overrides this replaces the colour copy, so it must call this version if it still
// wants the colour.
void TavFillTool::updateKindParametersOfDrawable(TavFillDrawable& drawable) { drawable.setFillColor(m_color); }

void TavFillTool::propertyChanged(const QString& key)
{
    TavTool::propertyChanged(key);
    // An inactive tool only keeps the new value; activate copies it to the drawable later.
    if (!isActive() || !(key == kLayerFillOpacity || key == kLayerFillBlending || key == kLayerFillLockTransparency)) return;
    if (const auto drawable = activeFillDrawable()) updateParametersOfDrawable(drawable);
}

void TavFillTool::objectChanged(const QString& key)
{
    TavTool::objectChanged(key);
    if (!isActive() || key != QLatin1String(needsColor() ? "color" : "pattern")) return;
    if (const auto drawable = activeFillDrawable()) updateParametersOfDrawable(drawable);
}

void TavFillTool::childObjectOrPropertyChanged(const TavNotification&)
{
    // The notification isn't examined: whichever child changed, the full set of options is copied
    // again.
    if (const auto drawable = isActive() ? activeFillDrawable() : nullptr) updateParametersOfDrawable(drawable);
}

void TavFillTool::cancel()
{
    // The preview goes first, so that the canvas shows the layer as it was at once.
    if (const auto drawable = activeFillDrawable())
        if (const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(drawable->merger())) layer->clearDrawableAndRefresh();
    // Runs even when there was no preview to clear, so Escape still leaves the tool.
    if (const auto library = fillToolsLibrary()) library->setActiveToolToPrevious();
}

void TavFillTool::setFillColor(const TavColor& color) { setColor(TavColorPresetItem::colorWithColor(color)); }

void TavFillTool::setFillColorToCurrentColor()
{
    // The colour the user paints with is the paint tool's, which every tool shares.
    const auto library = fillToolsLibrary();
    const auto paint = library ? std::dynamic_pointer_cast<TavFreehandTool>(library->toolByType(kPaintType)) : nullptr;
    // Without a library, a paint tool or a colour in it, the fill colour stays as it was.
    // Otherwise both tools hold the same colour object, not a copy.
    if (paint && paint->color()) setColor(paint->color());
}

// The options are copied once more and the title is set before blit, since the commit uses both.
// The switch to the previous tool comes last, after the drawable has been committed; without a
// drawable nothing is committed, but the switch still happens.
void TavFillTool::doneWithUndoTitle(const QString& title)
{
    if (const auto drawable = activeFillDrawable()) {
        updateParametersOfDrawable(drawable);
        if (const auto layer = drawable->merger()) layer->setBlitReason(title);
        // The commit renders with the options just set, not those of the last display.
        if (const auto image = TavDocumentControllerInterface::currentActiveImage()) image->updateGraphIfNecessary();
        drawable->blit();
    }
    if (const auto library = fillToolsLibrary()) library->setActiveToolToPrevious();
}
