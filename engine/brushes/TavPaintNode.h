#pragma once
// One node of a freehand curve: the quadratic segment from its in point through its anchor (the
// control) to its out point, and the anchor a predictor expects next.

#include "util/TavGeomTypes.h"

#include <memory>

class TavPaintNode {
public:
    static std::shared_ptr<TavPaintNode> createWithPoints(const TavPrPoint& inPoint, const TavPrPoint& anchorPoint, const TavPrPoint& outPoint)
    {
        auto node = std::make_shared<TavPaintNode>();
        node->m_inPoint = inPoint;
        node->m_anchorPoint = anchorPoint;
        node->m_outPoint = outPoint;
        return node;
    }

    const TavPrPoint& inPoint() const { return m_inPoint; }
    const TavPrPoint& anchorPoint() const { return m_anchorPoint; }
    const TavPrPoint& predictedAnchorPoint() const { return m_predictedAnchorPoint; }
    const TavPrPoint& outPoint() const { return m_outPoint; }
    void setInPoint(const TavPrPoint& point) { m_inPoint = point; }
    void setAnchorPoint(const TavPrPoint& point) { m_anchorPoint = point; }
    void setPredictedAnchorPoint(const TavPrPoint& point) { m_predictedAnchorPoint = point; }
    void setOutPoint(const TavPrPoint& point) { m_outPoint = point; }

private:
    TavPrPoint m_inPoint, m_anchorPoint, m_predictedAnchorPoint, m_outPoint;
};
