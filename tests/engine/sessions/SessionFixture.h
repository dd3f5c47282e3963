#pragma once
// A document with the tools library of the editing sessions installed: a paint tool standing in
// for the tool the user works with, the host tools, the application controller answering
// progress requests, text layers to type into, two filters of the menus (one with
// a window, one without) and a raster layer that records its renders through a transform preview.

#include "app/shell/TLAppController.h"
#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavAdjustmentTool.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavFeatureTool.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavMoveTool.h"
#include "engine/tools/TavQuickAdjustmentTool.h"
#include "engine/tools/TavTextTool.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavUndoManager.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include <stdexcept>

// The tool the user paints with; it records its deactivations.
class SessionPaintTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    int deactivations = 0;
    qint64 type() const override { return kPaintType; }
    QString iconName() const override { return QStringLiteral("ToolPaint"); }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    void deactivate() override
    {
        ++deactivations;
        TavTool::deactivate();
    }

protected:
    SessionPaintTool() = default;
};

// A filter with a window: one parameter "amount" (recalled from what the last apply remembered)
// and a count of its applies; a given progress type while it applies.
class PreviewFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("PreviewFilter");
    static inline int applies = 0;
    static inline int appliedWithAmount = -1;
    static inline int popup = 0;
    static inline int helpersAdded = 0;
    static Ptr newEmpty() { return Ptr(new PreviewFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Gaussian Blur..."); }
    QString controllerName() const override { return QStringLiteral("TLGaussianBlurController"); }
    int applyPopup() const override { return popup; }
    void addHelpers() override { ++helpersAdded; }
    void finishApply() override
    {
        ++applies;
        appliedWithAmount = properties()->integerForKey(QStringLiteral("amount"));
    }

protected:
    PreviewFilter() = default;
    void buildProperties() override
    {
        addParameter(QStringLiteral("amount"), "Amount", 0, 100, 10, 1);
        properties()->recallValueForKey(QStringLiteral("amount"));
    }
};

// A filter without a window that counts its applies.
class InstantFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("InstantFilter");
    static inline int applies = 0;
    static Ptr newEmpty() { return Ptr(new InstantFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Invert"); }
    QString controllerName() const override { return {}; }
    void finishApply() override { ++applies; }

protected:
    InstantFilter() = default;
};

// A raster layer whose render through its transform preview is seen: each render counts and
// records an undo action, as the previews' renders do, and notes whether the elastify tool was
// repeating the last elastify meanwhile. A failing render throws after the preview has written.
class RenderRecordingLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new RenderRecordingLayer); }
    Ptr makeEmpty() const override { return newEmpty(); }

    int renders = 0;
    bool failRender = false;
    QList<bool> elastifyRepeating;
    std::shared_ptr<TavElastifyTool> elastifyTool;

    void applyTransforming() override
    {
        TavLayer3::applyTransforming();
        ++renders;
        if (elastifyTool) elastifyRepeating.append(elastifyTool->applyingLast());
        image()->undoManager()->registerUndoWithTargetHandler(self(), [](const std::shared_ptr<TavMerger>&) {});
        if (failRender) throw std::runtime_error("render failed");
    }

protected:
    RenderRecordingLayer() = default;
};

class SessionTest : public LayerTreeTest {
protected:
    class ActiveDocument : public TavDocumentControllerInterface {
    public:
        explicit ActiveDocument(std::shared_ptr<TavImage3> image) : m_image(std::move(image)) {}
        std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
        std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }

        std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();

    private:
        std::shared_ptr<TavImage3> m_image;
    };

    SessionTest()
    {
        // The application's document controller installs itself as the shared one when it is
        // first asked for, which the windows opened here may do: made first, it is replaced.
        TLDocumentController::sharedDocumentController();
        TavDocumentControllerInterface::setSharedDocumentController(document);
        container()->setTools({paintTool, filterTool, featureTool, textTool, transformTool, elastifyTool, adjustmentTool,
                               quickAdjustmentTool, moveTool});
        container()->setActiveTool(paintTool);
        TLAppController::sharedInstance();
        PreviewFilter::applies = 0;
        PreviewFilter::popup = 0;
        PreviewFilter::helpersAdded = 0;
        InstantFilter::applies = 0;
        raster = layer(QStringLiteral("Paint"));
        image->layers().activateMerger(raster);
        endTurn();
        stepsBefore = undoSteps();
    }
    ~SessionTest() override
    {
        container()->setActiveTool(nullptr);
        container()->setTools({});
        TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    }

    static std::shared_ptr<TavToolsPresetContainer> container() { return TavPresetManager::sharedInstance().toolsContainer(); }
    std::shared_ptr<TavPresetTool> activeTool() const { return container()->activeTool(); }
    TavUndoManager& undo() const { return *image->undoManager(); }
    // The undo manager is as a document without a session leaves it.
    void expectUndoSwitchesRestored() const
    {
        EXPECT_TRUE(undo().isUndoRegistrationEnabled());
        EXPECT_TRUE(undo().groupsByEvent());
    }
    // A layer that records its renders, made the active layer.
    std::shared_ptr<RenderRecordingLayer> recordingLayer(const QString& name)
    {
        auto made = TavLoadContentMerger::createWithImageRectColorFormat<RenderRecordingLayer>(image, TavRect(0, 0, 64, 64),
                                                                                               TavColor(0, 0, 0, 0), 5);
        made->setName(name);
        made->elastifyTool = elastifyTool;
        attach(made, nullptr);
        image->layers().activateMerger(made);
        return made;
    }
    // Paints the rect of the layer's pixels fully in the colour.
    static void paint(const std::shared_ptr<TavLoadContentMerger>& layer, const TavRect& rect, const TavColor& color)
    {
        layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(color, rect);
        layer->changed();
    }
    // Selects the rect of the canvas fully.
    void selectRect(const TavRect& rect) const { paint(image->selectable(), rect, TavColor(1, 1, 1, 1)); }
    static double alphaAt(const MergerPtr& layer, TavPoint point)
    {
        return TavImageGeometry::sampleColorInMergerAtPoint(layer, point).value_or(TavColor(0, 0, 0, 0)).alpha();
    }
    // A text layer in black DejaVu Sans at (4, 4), made the active layer.
    static TavAttributedString styled(const QString& text)
    {
        return TavAttributedString(text, {{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans", 12})}});
    }
    std::shared_ptr<TavTextLayer> textLayer(const QString& text)
    {
        auto made = TavTextLayer::createWithImageStringOrigin(image, styled(text), {4, 4});
        made->setName(text);
        attach(made, nullptr);
        image->layers().activateMerger(made);
        return made;
    }

    std::shared_ptr<SessionPaintTool> paintTool = TavPresetItem::create<SessionPaintTool>();
    std::shared_ptr<TavFilterTool> filterTool = TavPresetItem::create<TavFilterTool>();
    std::shared_ptr<TavFeatureTool> featureTool = TavPresetItem::create<TavFeatureTool>();
    std::shared_ptr<TavTextTool> textTool = TavPresetItem::create<TavTextTool>();
    std::shared_ptr<TavFreeTransformTool> transformTool = TavPresetItem::create<TavFreeTransformTool>();
    std::shared_ptr<TavElastifyTool> elastifyTool = TavPresetItem::create<TavElastifyTool>();
    std::shared_ptr<TavAdjustmentTool> adjustmentTool = TavPresetItem::create<TavAdjustmentTool>();
    std::shared_ptr<TavQuickAdjustmentTool> quickAdjustmentTool = TavPresetItem::create<TavQuickAdjustmentTool>();
    std::shared_ptr<TavMoveTool> moveTool = TavPresetItem::create<TavMoveTool>();
    std::shared_ptr<ActiveDocument> document = std::make_shared<ActiveDocument>(image);
    std::shared_ptr<TavLayer3> raster;
    int stepsBefore = 0;
};
