#pragma once
// A raster layer for the layer-tree tests: its content node loads a buffer the test paints (or
// stands empty), and it records the scale it was last resized by.

#include "tests/engine/graph/GraphTestSupport.h"

#include "engine/layers/TavLayer3.h"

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
