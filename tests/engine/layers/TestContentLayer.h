#pragma once
// A raster layer for the layer-tree tests: its content node loads a buffer the test paints (or
// stands empty), and it records the scale it was last resized by.

#include "tests/engine/graph/GraphTestSupport.h"

#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

class TestContentLayer : public TavLayer3 {
public:
    static Ptr newEmpty() { return Ptr(new TestContentLayer); }
    Ptr makeEmpty() const override { return newEmpty(); }

    std::shared_ptr<TavNode3> contentNode() const override { return m_content; }
    bool canBeTrimmed() const override { return true; }
    void resizeWithScaleInterpolation(TavPoint scale, int interpolation) override
    {
        lastScale = scale;
        TavLayer3::resizeWithScaleInterpolation(scale, interpolation);
    }
    void cleanup() override
    {
        if (const auto& buffer = m_content->mipmapBuffer()) buffer->cleanup();
        TavLayer3::cleanup();
    }

    // Content over rect painted from pixel(x, y) in document coordinates.
    void paint(const TavRect& rect, const std::function<graphtest::Pixel(int, int)>& pixel)
    {
        if (const auto& buffer = m_content->mipmapBuffer()) buffer->cleanup();
        m_content = graphtest::makeLeaf(rect, pixel);
        updateMipmapBufferRect();
    }

    TavPoint lastScale;

private:
    TestContentLayer() = default;
    std::shared_ptr<TavNode3> m_content = TavNode3::createNode();
};

// The factory a merger uses to create an operation of class Op.
template<class Op>
TavMerger::OperationFactory operationClass()
{
    return &TavOperation2::createAsBase<Op>;
}

namespace graphtest {

// The display's pixel at a document point after a rebuild of the tree's graph and a pass over the
// dirty tiles.
inline Pixel renderedDisplayPixel(TavRootLayers& root, TavGraphProcessor& processor, TavPoint point)
{
    root.reconnectNodes();
    const auto display = root.display()->mergeNode();
    display->invalidateMipmapConnections();
    root.updateParametersIfNecessary();
    display->dirtyAll();
    processor.processDirtyTilesInNodeInLevel(display, 1);
    const auto tiles = root.display()->mipmapBuffer()->bufferInLevel(1)->allStorages();
    EXPECT_FALSE(tiles.empty());
    for (const auto& tile : tiles) {
        const TavRect r = tile->rectInDocumentSpace();
        if (!r.containsPoint(point)) continue;
        const auto bytes = readBack(*tile);
        return at(bytes, tile->width(), int(point.x - r.minX()), int(point.y - r.minY()));
    }
    ADD_FAILURE() << "no display tile over the point";
    return {};
}

}  // namespace graphtest
