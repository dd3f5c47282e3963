/*
 * Lays out a sine-shaped stroke from the image's size, samples it into path nodes and paints that
 * path with a brush into the drawable of the image's topmost merger layer. The painting borrows
 * live objects: the brush's own properties and tips are changed for the duration, and the preview
 * tool is shared by successive calls. Guard objects and a saved blending value therefore bring the
 * brush back to its earlier state. Order matters: brush, colour and blending are settled on the
 * tool before its stroke state is built, and that state before the path is painted. A static
 * initialiser installs the entry point.
 */
#include "engine/tools/TavBrushPreviewPainter.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/brushes/TavStrokeDrawing.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavRandom.h"
#include "engine/tools/TavBrushPreviewTool.h"
#include "engine/values/TavColorPresetItem.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int64_t kPreviewNormalBlending = 1;
constexpr int64_t kPreviewClearBlending = 33;
// About 150 steps take t from 0 to 1.
constexpr float kPreviewStep = 0.006666667f;
constexpr float kPreviewRamp = 0.4f;
constexpr double kPreviewLengthFactor = 0.987654321;

// Changes made while it lives reach neither observers nor the delegate; notifications that were
// on come back on.
class PreviewQuietProperties {
public:
    explicit PreviewQuietProperties(TavProperties& properties) : m_properties(properties), m_wasEnabled(properties.areNotificationsEnabled())
    {
        m_properties.disableDelegateAndNotifications();
    }
    ~PreviewQuietProperties()
    {
        // Only what was on is turned on again, so a guard made while notifications were already
        // off does not end that silence early.
        if (m_wasEnabled) m_properties.enableDelegateAndNotifications();
    }
    PreviewQuietProperties(const PreviewQuietProperties&) = delete;
    PreviewQuietProperties& operator=(const PreviewQuietProperties&) = delete;

private:
    TavProperties& m_properties;
    bool m_wasEnabled;
};

// The tip sizes the preview changes, put back when it ends.
class PreviewTipSizes {
public:
    // Shared pointers keep both tips alive, so the destructor restores the very objects measured
    // here; a tip the brush lacks is skipped in both places.
    explicit PreviewTipSizes(const TavBrushPresetItem& brush) : m_stamp(brush.stamp()), m_secondStamp(brush.secondStamp())
    {
        if (m_stamp) {
            m_maxSize = m_stamp->maxSize();
            m_magnification = m_stamp->magnificationMipmapScale();
        }
        if (m_secondStamp) m_secondMaxSize = m_secondStamp->maxSize();
    }
    ~PreviewTipSizes()
    {
        // Undone in the reverse of the order in which shrinkTo() makes the changes.
        if (m_stamp) m_stamp->setMagnificationMipmapScale(m_magnification);
        if (m_secondStamp) m_secondStamp->setMaxSize(m_secondMaxSize);
        if (m_stamp) m_stamp->setMaxSize(m_maxSize);
    }
    PreviewTipSizes(const PreviewTipSizes&) = delete;
    PreviewTipSizes& operator=(const PreviewTipSizes&) = delete;

    // Both tips shrink by the same factor so that the main tip fits the preview.
    void shrinkTo(int tipSize)
    {
        if (!m_stamp) return;
        // Read before the new limit is set, since the ratio below needs the size from before the
        // shrinking.
        const int size = m_stamp->infoSize();
        m_stamp->setMaxSize(tipSize);
        if (m_secondStamp && size > tipSize) {
            // With a main tip of 400, a second tip of 200 and a tipSize of 100, the second gets
            // 200 * 0.25 = 50. A main tip that already fits leaves the second tip's limit as it
            // was.
            m_secondStamp->setMaxSize(int(float(m_secondStamp->infoSize()) * (float(tipSize) / float(size))));
        }
        m_stamp->setMagnificationMipmapScale(1.0f);
    }

private:
    std::shared_ptr<TavStamp> m_stamp;
    std::shared_ptr<TavStamp> m_secondStamp;
    int m_maxSize = 0;
    int m_secondMaxSize = 0;
    float m_magnification = 1;
};

// Null without a tools container, without an active tool, or when the active item is not a
// TavTool.
std::shared_ptr<TavTool> activeTool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr;
}

}  // namespace

TavBrushPreviewPainter::Layout TavBrushPreviewPainter::layoutForSize(TavSize size)
{
    const double w = size.width, h = size.height;
    Layout layout;
    // For a 300 x 150 image the tip is 100, the margin int(6 + 50) = 56 and the right end 244,
    // while y runs from 56 to 94. Half the tip in the margin keeps a dab of that size, centred on
    // the path's end, inside the image.
    layout.tipSize = int(2.0 * h / 3.0);
    layout.margin = int(double(int(h / 25.0)) + layout.tipSize * 0.5);
    layout.right = int(w - layout.margin);
    layout.yTop = float(layout.margin);
    layout.yBottom = float(int(h - layout.margin));
    // Derived from the horizontal span, not from the longer arc of the wave: a span of 188 gives
    // about 185.7.
    layout.fullLength = float((layout.right - layout.margin) * kPreviewLengthFactor);
    return layout;
}

std::vector<std::shared_ptr<TavPaintNode>> TavBrushPreviewPainter::sampleStrokeNodes(const Layout& layout)
{
    const float xSpan = float(layout.right - layout.margin);
    const float ySpan = layout.yBottom - layout.yTop;
    // The ramp's end is 1 - 0.4 taken in single precision.
    const double rampDown = 1.0 - double(kPreviewRamp);
    std::vector<std::shared_ptr<TavPaintNode>> nodes;
    for (float t = 0; t <= 1.0f; t += kPreviewStep) {
        // At t = 0.2 the pressure is 0.5, between the ramps it is 1, and at t = 0.9 it is back to
        // about 0.25.
        const float pressure = t < kPreviewRamp ? t / kPreviewRamp : double(t) > rampDown ? (1.0f - t) / kPreviewRamp : 1.0f;
        const float x = t * xSpan + float(layout.margin);
        // Maps the sine from -1..1 to 0..1: the stroke starts at mid-height, reaches yBottom near
        // t = 0.25 and yTop near t = 0.75.
        const float wave = float((std::sin(2.0 * std::numbers::pi * double(t)) + 1.0) * 0.5);
        const float y = wave * ySpan + layout.yTop;
        const TavPrPoint anchor{x, y, pressure, 1.0, std::numbers::pi / 2, 0.0};
        // A node's out point can be set only once the next anchor is known, so the last node gets
        // none here.
        if (!nodes.empty()) nodes.back()->setOutPoint(anchor);
        nodes.push_back(TavPaintNode::createWithAnchorPoint(anchor));
    }
    return nodes;
}

std::shared_ptr<TavBrushPreviewTool> TavBrushPreviewPainter::previewTool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    if (auto tool = tools ? std::dynamic_pointer_cast<TavBrushPreviewTool>(tools->toolByType(TavBrushPreviewTool::kType)) : nullptr) return tool;
    // Built on the first call that finds no such tool in the library, then reused, so whatever a
    // preview sets on it stays until the next one sets it again.
    static const std::shared_ptr<TavBrushPreviewTool> ownTool = TavPresetItem::create<TavBrushPreviewTool>();
    return ownTool;
}

void TavBrushPreviewPainter::paintBrushPreviewOnImage(TavImage3& image, const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge)
{
    const auto layer = std::dynamic_pointer_cast<TavLoadContentMerger>(image.rootLayers()->topMostMerger());
    const auto drawing = layer ? std::dynamic_pointer_cast<TavStrokeDrawing>(layer->drawable()) : nullptr;
    if (!drawing) return;
    layer->clearDrawableAndRefresh();

    const Layout layout = layoutForSize(image.size());
    const auto nodes = sampleStrokeNodes(layout);
    const auto path = TavPaintPath::create();
    path->setNodes(nodes);
    path->setFullLength(layout.fullLength);
    // The sampling loop yields far more than two nodes, so both exist. Their slope is the
    // direction in which the wave leaves its first point, about 0.57 radians for a 300 x 150
    // image.
    const TavPrPoint& first = nodes[0]->anchorPoint();
    const TavPrPoint& second = nodes[1]->anchorPoint();
    path->setInitialDirection(std::atan2(float(second.y - first.y), float(second.x - first.x)));
    path->setInitialRotatingAngle(0);
    path->setInitialMovement(TavPoint(0, 0));

    auto& brushProperties = *brush->properties();
    // Read before anything below can overwrite it; the same value is written back after painting.
    const int64_t savedBlending = brushProperties.integerForKey(TavBrushKeys::kBlending);
    // Lives to the end of the function, so the tips stay small until the stroke is painted and the
    // graph updated.
    PreviewTipSizes tips(*brush);
    tips.shrinkTo(layout.tipSize);

    const auto tool = previewTool();
    const auto current = activeTool();
    const auto currentFreehand = std::dynamic_pointer_cast<TavFreehandTool>(current);
    {
        const PreviewQuietProperties quietTool(*tool->properties());
        const PreviewQuietProperties quietBrush(brushProperties);
        tool->setBrush(brush);
        // Hard edges need both the caller's permission and an active tool that has them; without
        // an active tool they are off.
        tool->setForceHardEdge(allowHardEdge && current && current->hardEdge());
        tool->setRandomizer(TavRandom(kSeed));
        tool->setRandomizer2(TavRandom(kSeed2));
        // The user's colour is used only if the brush asks for it and the active freehand tool
        // both needs and has one. Otherwise the brush is shown in the fixed grey with normal
        // blending.
        if (brushProperties.boolForKey(TavBrushKeys::kShowColoredPreview) && currentFreehand && currentFreehand->needsColor() && currentFreehand->color()) {
            tool->setColor(currentFreehand->color());
        } else {
            brushProperties.setIntegerForKey(kPreviewNormalBlending, TavBrushKeys::kBlending);
            tool->setColor(TavColorPresetItem::createWithColor(brushPreviewBrushColor()));
        }
        // Matters for the coloured case, which has kept the brush's own blending up to here.
        if (savedBlending == kPreviewClearBlending) brushProperties.setIntegerForKey(kPreviewNormalBlending, TavBrushKeys::kBlending);
        // After the preview's own blending is settled, so that the stroke paints with it.
        tool->updateStrokeBlendingMode();
    }

    // The preview paints as the active tool's next stroke would begin, from a copy of that tool's
    // dab state with the previewed brush and colour; it may come between two events of a user's
    // stroke, whose own state it leaves alone.
    TavPaintStrokeState& previewState = tool->strokeState();
    previewState = currentFreehand ? currentFreehand->strokeState() : TavPaintStrokeState{};
    previewState.updateWithBrush(*brush);
    previewState.updateWithColor(tool->color());
    tool->paintPathOnDrawable(path, drawing);
    {
        // The earlier guard ended with its block, so writing the blending back needs a silence of
        // its own.
        const PreviewQuietProperties quietBrush(brushProperties);
        brushProperties.setIntegerForKey(savedBlending, TavBrushKeys::kBlending);
    }
    image.updateGraphIfNecessary();
    layer->drawable()->contentNode()->dirtyAll();
}

namespace {
// The document floor cannot see brushes or tools: the painter is handed to it at start-up.
const bool brushPreviewPainterInstalled = [] {
    TavImageRenders::setBrushPreviewPainter(&TavBrushPreviewPainter::paintBrushPreviewOnImage);
    return true;
}();
}  // namespace
