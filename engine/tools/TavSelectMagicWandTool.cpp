/*
 * Gathers the wand's options and turns one click into one selection. A press stores the combine
 * mode and goes on to the base tool only when it does not start a selection, which is how dragging
 * an existing selection gets through. The release does the work: it checks the sampling source,
 * has the active layer's size brought up to date, and passes the release point and the options to
 * the image's selection. The option keys tie the controls built here to the values read at that
 * moment.
 */
#include "engine/tools/TavSelectMagicWandTool.h"

#include "engine/canvas/TavEvent.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelect.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"
#include "engine/tools/TavPaintingToolOptions.h"
#include "engine/tools/TavReferenceLayerAlert.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavSelectMagicWandTool, false)

namespace {

const QString kTolerance = QStringLiteral("tolerance");
const QString kSample = QStringLiteral("sample");
const QString kBucketFillMode = QStringLiteral("bucketFillMode");
const QString kEdge = QStringLiteral("edge");
constexpr qint64 kReferenceSample = 3;
constexpr qint64 kContiguousFill = 1;
constexpr qint64 kAntialiasEdge = 2;

}  // namespace

void TavSelectMagicWandTool::buildProperties()
{
    TavSelectTool::buildProperties();
    auto& props = *properties();
    const auto tolerance = props.addRangedPropertyWithKey(kTolerance, QStringLiteral("Tolerance"), 0, 255, 0, 1);
    tolerance->setIncrementStep(10);
    tolerance->setUnitProcessor(TavUnitProcessor::createWithType(0));
    tolerance->setDefaultUnit(TavUnitNone);
    tolerance->setDisplayUnit(TavUnitNone);
    auto& presets = TavPresetManager::sharedInstance();
    paintingToolOptions::addChoice(props, kSample, QStringLiteral("Sample"), 4, 1, presets.sampleSourcesContainer());
    paintingToolOptions::addChoice(props, kBucketFillMode, QStringLiteral("Bucket Fill Mode"), 2, int(kContiguousFill),
                                   presets.bucketFillModesContainer());
    paintingToolOptions::addChoice(props, kEdge, QStringLiteral("Edge"), 3, int(kAntialiasEdge), presets.fillEdgesPresetContainer());
}

QString TavSelectMagicWandTool::descriptionAttributedString() const
{
    return addAttributesToDescription(QStringLiteral("⇧⌥ to change combine mode."), {QStringLiteral("⇧"), QStringLiteral("⌥")});
}

void TavSelectMagicWandTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Stored before the press is tested, so the mode is settled at the press even though the
    // selection is made at the release.
    storeCombineMode();
    if (!canSelectWithBeginEvent(event)) TavSelectTool::beginWithEvent(event);
}

void TavSelectMagicWandTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Dragging does nothing of its own: the wand acts where the button is released.
    if (!canSelectWithBeginEvent(nullptr)) TavSelectTool::moveWithEvent(event);
}

void TavSelectMagicWandTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavSelectTool::endWithEvent(event);
    // A null event asks about the gesture already under way. If it was dragging the selection, the
    // base call above has ended it and the wand must not select as well.
    if (!canSelectWithBeginEvent(nullptr)) return;
    const auto image = activeImage();
    if (!image || !image->select()) return;
    const auto& props = *properties();
    const qint64 sample = props.integerForKey(kSample);
    // Sampling from reference layers needs one to be selected. Otherwise the method leaves here,
    // before the layer size or the selection is touched.
    if (sample == kReferenceSample && !image->layers().isAnyReferenceLayerSelected()) {
        tavShowReferenceLayerAlert();
        return;
    }
    image->sessions().updateActiveLayerSizeIfNecessary();
    // Takes the plain location, not the snapped one the polygonal lasso uses, so snapping cannot
    // shift the sampled point away from the pointer.
    image->select()->selectMagicWandAtPoint(event->location(), float(props.integerForKey(kTolerance)),
                                            props.integerForKey(kBucketFillMode) == kContiguousFill, int(props.integerForKey(kEdge)),
                                            int(sample));
    refreshActiveCanvas();
}

void TavSelectMagicWandTool::keyShiftFlagChanged()
{
    if (!gestureStarted()) showCombineInfo();
}

void TavSelectMagicWandTool::keyOptionFlagChanged()
{
    if (!gestureStarted()) showCombineInfo();
}
