#pragma once
// A 64 x 64 document with an opaque red raster layer to filter, the active document's notification
// centre (where the canvas requests go), and the test filters: one that paints opaque green
// through a window (with the colour slots "color" and "color3"), one that processes a plain
// rectangle as one RAM buffer without editing preview, and one running the two-phase box blur.

#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/image/geometry/TavImageGeometry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "tests/engine/image/ActiveDocumentStandIn.h"
#include "tests/engine/image/RenderFixture.h"

// Paints every pixel opaque green.
class GreenFilter : public TavFilterable {
public:
    static inline const QString kClassName = QStringLiteral("GreenFilter");
    static inline bool fast = false;
    static inline int parameterUpdates = 0;
    static inline bool applyingAtLastUpdate = false;
    static inline int finishes = 0;
    static Ptr newEmpty() { return Ptr(new GreenFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Green..."); }
    QString controllerName() const override { return QStringLiteral("TLGreenController"); }
    bool isFast() const override { return fast; }
    bool needsColor() const override { return true; }
    bool needsColor3() const override { return true; }
    void updateOperationsParameters() override;
    void finishApply() override { ++finishes; }

protected:
    GreenFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
    void buildProperties() override;
};

// Green outside the selection instead of inside it.
class GreenOutsideFilter : public GreenFilter {
public:
    static Ptr newEmpty() { return Ptr(new GreenOutsideFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    bool invertSelection() const override { return true; }

protected:
    GreenOutsideFilter() = default;
};

// Paints the rectangle (8, 8, 16, 16) opaque blue as one RAM buffer.
class PlainBlueFilter : public TavFilterable {
public:
    static inline const TavRect kRect{8, 8, 16, 16};
    static Ptr newEmpty() { return Ptr(new PlainBlueFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Plain Blue"); }
    QString controllerName() const override { return {}; }
    bool hasEditingPreview() const override { return false; }
    TavRect plainBufferRect() const override { return kRect; }
    // What the operation was given when it ran.
    static inline TavSize outputSize;
    static inline QString outputName;
    static inline bool hadInput = false;

protected:
    PlainBlueFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
};

// The separable box blur over "radius" pixels, without an "edgeMode" of its own.
class TwoPhaseBlurFilter : public TavFilterable {
public:
    static Ptr newEmpty() { return Ptr(new TwoPhaseBlurFilter); }
    Ptr makeEmpty() const override { return newEmpty(); }
    QString description() const override { return QStringLiteral("Blur"); }
    QString controllerName() const override { return {}; }
    void updateOperationsParameters() override;

protected:
    TwoPhaseBlurFilter() = default;
    void initWithImageMerger(const ImagePtr& image, const Ptr& merger) override;
};

class FilterTest : public RenderTest {
protected:
    FilterTest()
    {
        document->image = image;
        TavDocumentControllerInterface::setSharedDocumentController(document);
        raster = solid(QStringLiteral("Paint"), kRed);
        image->layers().activateMerger(raster);
        GreenFilter::fast = false;
        GreenFilter::parameterUpdates = 0;
        endTurn();
    }
    ~FilterTest() override { TavDocumentControllerInterface::setSharedDocumentController(nullptr); }

    // A filter of the class on the raster layer, wired into the document's graph.
    template<class T>
    std::shared_ptr<T> startFilter()
    {
        const auto filter = TavFilterable::createWithImageMerger<T>(image, raster);
        raster->startFilteringWithFilter(filter);
        image->updateGraphIfNecessary();
        return filter;
    }
    void endFilter()
    {
        raster->endFiltering();
        image->updateGraphIfNecessary();
    }
    // Selects the rect of the canvas with the mask value (1 fully).
    void selectRect(const TavRect& rect, double value = 1)
    {
        image->selectable()->contentNode()->mipmapBuffer()->bufferInLevel(1)->fillWithColorInRect(TavColor(value, value, value, value), rect);
        image->selectable()->changed();
        image->invalidateGraph();
    }
    // The layer's own pixel, straight colour in 8-bit units.
    static Pixel pixelOf(const MergerPtr& layer, int x, int y)
    {
        const auto colour = TavImageGeometry::sampleColorInMergerAtPoint(layer, TavPoint(x + 0.5, y + 0.5)).value_or(TavColor(0, 0, 0, 0));
        return {int(std::lround(colour.r * 255)), int(std::lround(colour.g * 255)), int(std::lround(colour.b * 255)),
                int(std::lround(colour.a * 255))};
    }
    static std::shared_ptr<TavTiledBuffer> tilesOf(const std::shared_ptr<TavLoadContentMerger>& layer)
    {
        return layer->contentNode()->mipmapBuffer()->bufferInLevel(1);
    }
    // The names of the node's inputs, in order.
    static QStringList inputNames(const std::shared_ptr<TavNode3>& node)
    {
        QStringList names;
        for (const auto& child : node->childNodes()) names.append(child->name());
        return names;
    }

    std::shared_ptr<ActiveDocumentStandIn> document = std::make_shared<ActiveDocumentStandIn>();
    std::shared_ptr<TavLayer3> raster;
};
