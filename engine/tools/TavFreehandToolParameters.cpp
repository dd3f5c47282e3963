// The hand-over of the tool's brush and answers to the drawable before every path: opacity, blend
// mode, hard edges, wet paint, pattern, dual brush and colour dynamics; the stroke's blend mode; the
// flow of a path; and getting the brush tips into video memory before the first dab.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavBrushPropertyTable.h"
#include "engine/brushes/TavStamp.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavFreehandTool.h"

#include <algorithm>

namespace {

constexpr int64_t kPigmentBlendMode = 0;
// Also the fallback for a tool without a brush and for drawables whose tool does not support
// blending.
constexpr int64_t kNormalBlendMode = 1;
constexpr int64_t kBehindBlendMode = 32;
constexpr int64_t kClearBlendMode = 33;
// Blend modes from 3 on can blend each dab on its own.
constexpr int64_t kFirstEachStampBlendMode = 3;
// Values of the brush's auxiliary mode. They exclude one another, so at most one of the drawable's
// dual brush switches is on.
constexpr int kDualBrushSeparate = 1;
constexpr int kDualBrushTexture = 2;
constexpr int kDualBrushStamp = 3;

// Reads the brush's properties by key; a tool without a brush reads zeros.
class BrushValues {
public:
    // The properties pointer stays null without a brush, and each reader below checks it.
    explicit BrushValues(const std::shared_ptr<TavBrushPresetItem>& brush) : m_properties(brush ? brush->properties() : nullptr) {}
    float f(const char* key) const { return m_properties ? m_properties->floatForKey(QLatin1String(key)) : 0; }
    bool b(const char* key) const { return m_properties && m_properties->boolForKey(QLatin1String(key)); }
    int i(const char* key) const { return m_properties ? int(m_properties->integerForKey(QLatin1String(key))) : 0; }
    // −1 when the property stands at its maximum.
    float fOrMinusOneAtMaximum(const char* key) const
    {
        // The property object itself is needed here, since its maximum is not available through
        // the value readers.
        const auto property = m_properties ? m_properties->propertyForKey(QLatin1String(key)) : nullptr;
        if (!property) return 0;
        const float value = f(key);
        // An exact comparison: with a maximum of 100, a value of 100 gives -1 and 99 stays 99.
        return value == property->maximumValue() ? -1 : value;
    }

private:
    std::shared_ptr<TavProperties> m_properties;
};

// Shared by wet paint and paint. The pattern's emboss, storage and brightness/contrast override
// are handed over separately by updateParametersOfDrawable.
void pushPatternGroup(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPaintPatternEnabled(brush.b(TavBrushKeys::kPatternEnabled));
    d.setPaintPatternEachStroke(brush.b(TavBrushKeys::kPatternEachStroke));
    d.setPatternBlending(brush.i(TavBrushKeys::kPatternBlending));
    d.setPatternScale(brush.f(TavBrushKeys::kPatternScale));
    d.setPatternAngle(brush.f(TavBrushKeys::kPatternAngle));
    d.setPatternFiltering(brush.i(TavBrushKeys::kPatternFiltering));
    d.setPatternOpacity(brush.f(TavBrushKeys::kPatternOpacity));
    d.setPatternBrightness(brush.f(TavBrushKeys::kPatternBrightness));
    d.setPatternContrast(brush.f(TavBrushKeys::kPatternContrast));
    d.setPatternInvert(brush.b(TavBrushKeys::kPatternInvert));
    d.setPatternOffsetRandomness(brush.i(TavBrushKeys::kPatternOffsetRandomness));
}

// The pattern emboss, negated once more when the stamp's own emboss does not override it.
void pushPatternEmboss(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPatternEmboss(brush.f(TavBrushKeys::kPatternEmboss));
    // Flips what the drawable holds after the call above, not the brush's value, so the two lines
    // must keep this order.
    if (!brush.b(TavBrushKeys::kPatternOverlayStampEmboss)) d.setPatternEmboss(-d.patternEmboss());
}

// The auxiliary stamp's emboss is not part of this group, because the paint kind alone receives
// it.
void pushSurface(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPaintWet(brush.f(TavBrushKeys::kWet));
    d.setEmboss(brush.f(TavBrushKeys::kEmboss));
    d.setNoise(brush.b(TavBrushKeys::kNoise));
}

void pushAuxStamp(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setAuxStampBlending(brush.i(TavBrushKeys::kAuxBlending));
    d.setAuxStampFlow(brush.f(TavBrushKeys::kAuxFlow));
    d.setAuxJitterCount(brush.i(TavBrushKeys::kAuxJitterCount));
}

// Whether any colour jitter amount or colour dynamic control (the colour groups of the property
// table; their preserve-luminosity switches vary nothing alone) is on.
bool colorsDynamics(const BrushValues& brush)
{
    using Table = TavBrushPropertyTable;
    // Each group has its own master switch: amounts left in the brush count for nothing while
    // their switch is off.
    const bool jitter = brush.b(TavBrushKeys::kJitterEnabled);
    const bool dynamics = brush.b(TavBrushKeys::kDynamicsEnabled);
    return std::ranges::any_of(Table::rows(), [&](const Table::Row& row) {
        if (!Table::isColorGroup(row.group) || row.kind == Table::Kind::Flag) return false;
        // Dynamic controls are integer choices with 0 for none, while the jitter rows below are
        // amounts. A jitter amount of 0.2 counts with jitter on and is ignored with it off.
        if (row.group == Table::Group::DynamicsColor) return dynamics && brush.i(row.key) != 0;
        return jitter && brush.f(row.key) > 0;
    });
}

// True unless dynamics are on, opacity has a fade or a control, and the minimum opacity is below
// 1. A fade of 0.5 with a minimum of 1 leaves opacity no room to vary and still gives true; a
// minimum of 0.3 gives false. Without a brush the result is true.
bool flowPerStrokeDynamics(const BrushValues& brush)
{
    const bool opacityVaries = brush.f(TavBrushKeys::kDynamicsOpacityFade) > 0 || brush.i(TavBrushKeys::kDynamicsOpacityControl) != 0;
    return !(brush.b(TavBrushKeys::kDynamicsEnabled) && opacityVaries && brush.f(TavBrushKeys::kDynamicsMinOpacity) < 1);
}

}  // namespace

void TavFreehandTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable)
{
    // A null drawable, or one that is not a stroke drawing, is passed over silently.
    if (const auto strokeDrawing = std::dynamic_pointer_cast<TavStrokeDrawing>(drawable)) updateParametersOfDrawable(*strokeDrawing);
}

void TavFreehandTool::updateParametersOfDrawable(TavStrokeDrawing& d)
{
    const BrushValues brush(m_brush);
    // The mode last stored by updateStrokeBlendingMode. It is not worked out again here, so a
    // change of brush or active layer takes effect after that method has run.
    const int64_t blendMode = m_strokeBlendingMode;
    // Needs both the brush's switch and a mode of 3 or more: normal (1) and pigment (0) turn it
    // off, behind (32) and clear (33) allow it.
    const bool eachStamp = brush.b(TavBrushKeys::kBlendEachStamp) && blendMode >= kFirstEachStampBlendMode;
    const bool auxStamp = brush.b(TavBrushKeys::kAuxStampEnabled);
    const int auxMode = brush.i(TavBrushKeys::kAuxMode);

    d.setSymmetryAllowed(symmetryAllowed());
    d.setPaintOpacity(brush.f(TavBrushKeys::kOpacity));
    d.setPaintHardEdges(hardEdge());
    // The wet paint case sets its own rate further down; the other kinds keep this 0.
    d.setMixRate(0);

    switch (d.strokeDrawingKind()) {
    // Wet paint takes the stroke's blend mode as it is, without asking supportsBlending() as the
    // clone and paint kinds do.
    case TavStrokeDrawingParameters::Kind::WetPaint:
        d.setPaintLoadAmount(brush.f(TavBrushKeys::kPaintLoadAmount));
        d.setPaintDuration(brush.f(TavBrushKeys::kPaintDuration));
        d.setWetness(brush.f(TavBrushKeys::kWetness));
        d.setPaintAmount(brush.f(TavBrushKeys::kPaintAmount));
        d.setPaintAutoload(brush.b(TavBrushKeys::kPaintAutoload));
        d.setBrushAutoclean(brush.b(TavBrushKeys::kBrushAutoclean));
        d.setBlendTransparencyMode(wetTransparencyMode());
        d.setFlatHotspot(brush.f(TavBrushKeys::kFlatHotspot));
        // A radius at its maximum reaches the drawable as -1 instead of a length.
        d.setWetBlurRadius(brush.fOrMinusOneAtMaximum(TavBrushKeys::kWetBlurRadius));
        d.setPaintBlendMode(blendMode);
        d.setBlendEachStamp(eachStamp);
        pushPatternEmboss(d, brush);
        pushSurface(d, brush);
        d.setGlazing(brush.f(TavBrushKeys::kGlazing));
        pushPatternGroup(d, brush);
        d.setPatternStorage(m_brush ? m_brush->patternStorage() : nullptr);
        d.setPatternOverrideStampBriCon(brush.b(TavBrushKeys::kPatternOverrideStampBriCon));
        pushAuxStamp(d, brush);
        // Wet paint has no separate dual brush: with auxiliary mode 1 all three dual brush
        // switches end up off, and modes 2 and 3 work as for paint.
        d.setPaintDualBrush(false);
        d.setPaintDualBrushEachStamp(auxStamp && auxMode == kDualBrushStamp);
        d.setPaintDualBrushTexture(auxStamp && auxMode == kDualBrushTexture);
        // Replaces the 0 set before the switch, so it has to come after it.
        d.setMixRate(brush.i(TavBrushKeys::kMixRate));
        d.setPigmentBlending(blendMode == kPigmentBlendMode);
        break;
    case TavStrokeDrawingParameters::Kind::Clone:
        d.setCloneBlendMode(supportsBlending() ? blendMode : kNormalBlendMode);
        // Taken from the tool's own properties, not from the brush.
        d.setCloneSample(int(properties()->integerForKey(QStringLiteral("sample"))));
        break;
    case TavStrokeDrawingParameters::Kind::Paint:
        d.setPaintBlendMode(supportsBlending() ? blendMode : kNormalBlendMode);
        // Three conditions must hold: the tool supports blending, the brush asks for it, and the
        // mode is 3 or more. A tool without blending paints in normal mode, dab by dab blending
        // off.
        d.setBlendEachStamp(supportsBlending() && eachStamp);
        pushPatternEmboss(d, brush);
        pushSurface(d, brush);
        d.setAuxEmboss(brush.f(TavBrushKeys::kAuxEmboss));
        d.setGlazing(brush.f(TavBrushKeys::kGlazing));
        d.setPaintDualBrush(auxStamp && auxMode == kDualBrushSeparate);
        d.setPaintDualBrushEachStamp(auxStamp && auxMode == kDualBrushStamp);
        d.setPaintDualBrushTexture(auxStamp && auxMode == kDualBrushTexture);
        pushPatternGroup(d, brush);
        d.setPatternOverrideStampBriCon(brush.b(TavBrushKeys::kPatternOverrideStampBriCon));
        pushAuxStamp(d, brush);
        d.setPaintColorsDynamics(colorsDynamics(brush));
        d.setPaintFlowPerStrokeDynamics(flowPerStrokeDynamics(brush));
        // Without a brush the storage is cleared, so no pattern of an earlier brush stays in the
        // drawable.
        d.setPatternStorage(m_brush ? m_brush->patternStorage() : nullptr);
        break;
    // This kind gets just the common values set before the switch.
    case TavStrokeDrawingParameters::Kind::Stroke:
        break;
    }
}

int TavFreehandTool::wetTransparencyMode() const { return BrushValues(m_brush).i(TavBrushKeys::kBlendTransparencyMode); }

int64_t TavFreehandTool::brushBlendingMode() const
{
    // Clear wins over behind, and both win over the mode stored in the brush.
    if (useClearBlendingMode()) return kClearBlendMode;
    if (useBehindBlendingMode()) return kBehindBlendMode;
    return m_brush ? m_brush->properties()->integerForKey(TavBrushKeys::kBlending) : kNormalBlendMode;
}

void TavFreehandTool::updateStrokeBlendingMode()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? image->activeLayer() : nullptr;
    // A pigment layer overrides everything else, clear and behind included. Without an image or an
    // active layer the brush's mode is used.
    m_strokeBlendingMode = layer && layer->isPigmentMode() ? kPigmentBlendMode : brushBlendingMode();
}

float TavFreehandTool::pathFlow() const
{
    const auto& props = properties();
    // The tool's own flow comes first, then its strength, then the brush's flow. The test is for
    // presence, not value, so a flow of 0 is returned as 0 and does not fall through to the next
    // source.
    if (props->hasPropertyForKey(QStringLiteral("flow"))) return props->floatForKey(QStringLiteral("flow"));
    if (props->hasPropertyForKey(QStringLiteral("strength"))) return props->floatForKey(QStringLiteral("strength"));
    if (needsBrush() && m_brush) return m_brush->properties()->floatForKey(TavBrushKeys::kFlow);
    // Reached when the tool has neither property and either needs no brush or has none.
    return 1;
}

void TavFreehandTool::prepare()
{
    TavTool::prepare();
    if (m_brush) {
        const auto loadTip = [](const std::shared_ptr<TavStamp>& stamp) {
            // A brush may lack a tip; that one is skipped.
            if (!stamp) return;
            bool smallest = false;
            // Asks for the tip at a tenth of its scale. The flag is there because the call wants
            // it; its answer is not used.
            if (const auto tip = stamp->storageWithScaleIsSmallest({0.1, 0.1}, &smallest)) tip->loadToVRAMForReadingAndWriting();
        };
        loadTip(m_brush->stamp());
        // The second tip is loaded just for brushes that use it, sparing video memory otherwise.
        if (m_brush->properties()->boolForKey(TavBrushKeys::kAuxStampEnabled)) loadTip(m_brush->secondStamp());
    }
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? image->layers().layerTypeActiveLayer() : nullptr;
    // The brush tips are loaded by now; without a layer there is nothing further to prepare.
    if (!layer) return;
    // Layers that are not content mergers skip this step but still go on to the active drawable.
    if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(layer)) content->prepare();
    const auto drawable = image->sessions().activeDrawable();
    if (!drawable) return;
    drawable->prepare();
    // Comes last, after the drawable's own preparation, and hands over the stroke mode as it was
    // last stored.
    updateParametersOfDrawable(drawable);
}
