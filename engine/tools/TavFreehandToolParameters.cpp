// The hand-over of the tool's brush and answers to the drawable before every path: opacity, blend
// mode, hard edges, wet paint, pattern, dual brush and colour dynamics; the stroke's blend mode; the
// flow of a path; and getting the brush tips into video memory before the first dab.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavStamp.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/tools/TavFreehandTool.h"

#include <algorithm>

namespace {

constexpr int64_t kPigmentBlendMode = 0;
constexpr int64_t kNormalBlendMode = 1;
constexpr int64_t kBehindBlendMode = 32;
constexpr int64_t kClearBlendMode = 33;
// Blend modes from 3 on can blend each dab on its own.
constexpr int64_t kFirstEachStampBlendMode = 3;
constexpr int kDualBrushSeparate = 1;
constexpr int kDualBrushTexture = 2;
constexpr int kDualBrushStamp = 3;

const char* const kColorJitterKeys[] = {"jitterHue",        "jitterSaturation",       "jitterLightness",       "jitterWithColor",
                                        "jitterLabL",       "jitterLabA",             "jitterLabB",            "jitterStrokeHue",
                                        "jitterStrokeSaturation", "jitterStrokeLightness", "jitterStrokeWithColor",
                                        "jitterStrokeLabL", "jitterStrokeLabA",       "jitterStrokeLabB"};
const char* const kColorControlKeys[] = {"dynamicsColorControl", "dynamicsHueControl",  "dynamicsSaturationControl", "dynamicsBrightnessControl",
                                         "dynamicsLabLControl",  "dynamicsLabAControl", "dynamicsLabBControl"};

// Reads the brush's properties by key; a tool without a brush reads zeros.
class BrushValues {
public:
    explicit BrushValues(const std::shared_ptr<TavBrushPresetItem>& brush) : m_properties(brush ? brush->properties() : nullptr) {}
    float f(const char* key) const { return m_properties ? m_properties->floatForKey(QLatin1String(key)) : 0; }
    bool b(const char* key) const { return m_properties && m_properties->boolForKey(QLatin1String(key)); }
    int i(const char* key) const { return m_properties ? int(m_properties->integerForKey(QLatin1String(key))) : 0; }
    // −1 when the property stands at its maximum.
    float fOrMinusOneAtMaximum(const char* key) const
    {
        const auto property = m_properties ? m_properties->propertyForKey(QLatin1String(key)) : nullptr;
        if (!property) return 0;
        const float value = f(key);
        return value == property->maximumValue() ? -1 : value;
    }

private:
    std::shared_ptr<TavProperties> m_properties;
};

void pushPatternGroup(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPaintPatternEnabled(brush.b("patternEnabled"));
    d.setPaintPatternEachStroke(brush.b("patternEachStroke"));
    d.setPatternBlending(brush.i("patternBlending"));
    d.setPatternScale(brush.f("patternScale"));
    d.setPatternAngle(brush.f("patternAngle"));
    d.setPatternFiltering(brush.i("patternFiltering"));
    d.setPatternOpacity(brush.f("patternOpacity"));
    d.setPatternBrightness(brush.f("patternBrightness"));
    d.setPatternContrast(brush.f("patternContrast"));
    d.setPatternInvert(brush.b("patternInvert"));
    d.setPatternOffsetRandomness(brush.i("patternOffsetRandomness"));
}

// The pattern emboss, negated once more when the stamp's own emboss does not override it.
void pushPatternEmboss(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPatternEmboss(brush.f("patternEmboss"));
    if (!brush.b("patterOverlayStampEmboss")) d.setPatternEmboss(-d.patternEmboss());
}

void pushSurface(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setPaintWet(brush.f("wet"));
    d.setEmboss(brush.f("emboss"));
    d.setNoise(brush.b("noise"));
}

void pushAuxStamp(TavStrokeDrawing& d, const BrushValues& brush)
{
    d.setAuxStampBlending(brush.i("auxBlending"));
    d.setAuxStampFlow(brush.f("auxFlow"));
    d.setAuxJitterCount(brush.i("auxJitterCount"));
}

bool colorsDynamics(const BrushValues& brush)
{
    const bool jitter = brush.b("jitterEnabled") && std::any_of(std::begin(kColorJitterKeys), std::end(kColorJitterKeys),
                                                                [&](const char* key) { return brush.f(key) > 0; });
    const bool controls = brush.b("dynamicsEnabled") && std::any_of(std::begin(kColorControlKeys), std::end(kColorControlKeys),
                                                                    [&](const char* key) { return brush.i(key) != 0; });
    return jitter || controls;
}

bool flowPerStrokeDynamics(const BrushValues& brush)
{
    const bool opacityVaries = brush.f("dynamicsOpacityFade") > 0 || brush.i("dynamicsOpacityControl") != 0;
    return !(brush.b("dynamicsEnabled") && opacityVaries && brush.f("dynamicsMinOpacity") < 1);
}

}  // namespace

void TavFreehandTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable)
{
    if (const auto strokeDrawing = std::dynamic_pointer_cast<TavStrokeDrawing>(drawable)) updateParametersOfDrawable(*strokeDrawing);
}

void TavFreehandTool::updateParametersOfDrawable(TavStrokeDrawing& d)
{
    const BrushValues brush(m_brush);
    const int64_t blendMode = m_strokeBlendingMode;
    const bool eachStamp = brush.b("blendEachStamp") && blendMode >= kFirstEachStampBlendMode;
    const bool auxStamp = brush.b("auxStampEnabled");
    const int auxMode = brush.i("auxMode");

    d.setSymmetryAllowed(symmetryAllowed());
    d.setPaintOpacity(brush.f("opacity"));
    d.setPaintHardEdges(hardEdge());
    d.setMixRate(0);

    switch (d.strokeDrawingKind()) {
    case TavStrokeDrawingParameters::Kind::WetPaint:
        d.setPaintLoadAmount(brush.f("paintLoadAmount"));
        d.setPaintDuration(brush.f("paintDuration"));
        d.setWetness(brush.f("wetness"));
        d.setPaintAmount(brush.f("paintAmount"));
        d.setPaintAutoload(brush.b("paintAutoload"));
        d.setBrushAutoclean(brush.b("brushAutoclean"));
        d.setBlendTransparencyMode(wetTransparencyMode());
        d.setFlatHotspot(brush.f("flatHotspot"));
        d.setWetBlurRadius(brush.fOrMinusOneAtMaximum("wetBlurRadius"));
        d.setPaintBlendMode(blendMode);
        d.setBlendEachStamp(eachStamp);
        pushPatternEmboss(d, brush);
        pushSurface(d, brush);
        d.setGlazing(brush.f("glazing"));
        pushPatternGroup(d, brush);
        d.setPatternStorage(m_brush ? m_brush->patternStorage() : nullptr);
        d.setPatternOverrideStampBriCon(brush.b("patternOverrideStampBriCon"));
        pushAuxStamp(d, brush);
        d.setPaintDualBrush(false);
        d.setPaintDualBrushEachStamp(auxStamp && auxMode == kDualBrushStamp);
        d.setPaintDualBrushTexture(auxStamp && auxMode == kDualBrushTexture);
        d.setMixRate(brush.i("mixRate"));
        d.setPigmentBlending(blendMode == kPigmentBlendMode);
        break;
    case TavStrokeDrawingParameters::Kind::Clone:
        d.setCloneBlendMode(supportsBlending() ? blendMode : kNormalBlendMode);
        d.setCloneSample(int(properties()->integerForKey(QStringLiteral("sample"))));
        break;
    case TavStrokeDrawingParameters::Kind::Paint:
        d.setPaintBlendMode(supportsBlending() ? blendMode : kNormalBlendMode);
        d.setBlendEachStamp(supportsBlending() && eachStamp);
        pushPatternEmboss(d, brush);
        pushSurface(d, brush);
        d.setAuxEmboss(brush.f("auxEmboss"));
        d.setGlazing(brush.f("glazing"));
        d.setPaintDualBrush(auxStamp && auxMode == kDualBrushSeparate);
        d.setPaintDualBrushEachStamp(auxStamp && auxMode == kDualBrushStamp);
        d.setPaintDualBrushTexture(auxStamp && auxMode == kDualBrushTexture);
        pushPatternGroup(d, brush);
        d.setPatternOverrideStampBriCon(brush.b("patternOverrideStampBriCon"));
        pushAuxStamp(d, brush);
        d.setPaintColorsDynamics(colorsDynamics(brush));
        d.setPaintFlowPerStrokeDynamics(flowPerStrokeDynamics(brush));
        d.setPatternStorage(m_brush ? m_brush->patternStorage() : nullptr);
        break;
    case TavStrokeDrawingParameters::Kind::Stroke:
        break;
    }
}

int TavFreehandTool::wetTransparencyMode() const { return BrushValues(m_brush).i("blendTransparencyMode"); }

int64_t TavFreehandTool::brushBlendingMode() const
{
    if (useClearBlendingMode()) return kClearBlendMode;
    if (useBehindBlendingMode()) return kBehindBlendMode;
    return m_brush ? m_brush->properties()->integerForKey(QStringLiteral("blending")) : kNormalBlendMode;
}

void TavFreehandTool::updateStrokeBlendingMode()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? image->activeLayer() : nullptr;
    m_strokeBlendingMode = layer && layer->isPigmentMode() ? kPigmentBlendMode : brushBlendingMode();
}

float TavFreehandTool::pathFlow() const
{
    const auto& props = properties();
    if (props->hasPropertyForKey(QStringLiteral("flow"))) return props->floatForKey(QStringLiteral("flow"));
    if (props->hasPropertyForKey(QStringLiteral("strength"))) return props->floatForKey(QStringLiteral("strength"));
    if (needsBrush() && m_brush) return m_brush->properties()->floatForKey(QStringLiteral("flow"));
    return 1;
}

void TavFreehandTool::prepare()
{
    TavTool::prepare();
    if (m_brush) {
        const auto loadTip = [](const std::shared_ptr<TavStamp>& stamp) {
            if (!stamp) return;
            bool smallest = false;
            if (const auto tip = stamp->storageWithScaleIsSmallest({0.1, 0.1}, &smallest)) tip->loadToVRAMForReadingAndWriting();
        };
        loadTip(m_brush->stamp());
        if (m_brush->properties()->boolForKey(QStringLiteral("auxStampEnabled"))) loadTip(m_brush->secondStamp());
    }
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto layer = image ? image->layers().layerTypeActiveLayer() : nullptr;
    if (!layer) return;
    if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(layer)) content->prepare();
    const auto drawable = image->sessions().activeDrawable();
    if (!drawable) return;
    drawable->prepare();
    updateParametersOfDrawable(drawable);
}
