#pragma once
// One node of a freehand curve: the quadratic segment from its in point through its anchor (the
// control) to its out point, and the anchor a predictor expects next. The single-field accessors
// read and write in single precision, the precision the stroke engine works in.

#include "util/TavGeomTypes.h"

#include <QString>

#include <memory>

class TavPaintNode {
public:
    // A degenerate node: one dab location, every point (the predicted anchor too) at the sample.
    static std::shared_ptr<TavPaintNode> createWithAnchorPoint(const TavPrPoint& anchorPoint)
    {
        auto node = createWithPoints(anchorPoint, anchorPoint, anchorPoint);
        node->m_predictedAnchorPoint = anchorPoint;
        return node;
    }
    static std::shared_ptr<TavPaintNode> createWithPoints(const TavPrPoint& inPoint, const TavPrPoint& anchorPoint, const TavPrPoint& outPoint)
    {
        auto node = std::make_shared<TavPaintNode>();
        node->m_inPoint = inPoint;
        node->m_anchorPoint = anchorPoint;
        node->m_outPoint = outPoint;
        return node;
    }
    std::shared_ptr<TavPaintNode> copy() const { return std::make_shared<TavPaintNode>(*this); }

    const TavPrPoint& inPoint() const { return m_inPoint; }
    const TavPrPoint& anchorPoint() const { return m_anchorPoint; }
    const TavPrPoint& predictedAnchorPoint() const { return m_predictedAnchorPoint; }
    const TavPrPoint& outPoint() const { return m_outPoint; }
    void setInPoint(const TavPrPoint& point) { m_inPoint = point; }
    void setAnchorPoint(const TavPrPoint& point) { m_anchorPoint = point; }
    void setPredictedAnchorPoint(const TavPrPoint& point) { m_predictedAnchorPoint = point; }
    void setOutPoint(const TavPrPoint& point) { m_outPoint = point; }

#define TAV_NODE_FIELD(Point, Field, getter, setter)                       \
    float getter() const { return static_cast<float>(m_##Point.Field); }   \
    void setter(float value) { m_##Point.Field = value; }

    TAV_NODE_FIELD(inPoint, pressure, inPressure, setInPressure)
    TAV_NODE_FIELD(anchorPoint, pressure, anchorPressure, setAnchorPressure)
    TAV_NODE_FIELD(outPoint, pressure, outPressure, setOutPressure)
    TAV_NODE_FIELD(inPoint, velocity, inVelocity, setInVelocity)
    TAV_NODE_FIELD(anchorPoint, velocity, anchorVelocity, setAnchorVelocity)
    TAV_NODE_FIELD(outPoint, velocity, outVelocity, setOutVelocity)
    TAV_NODE_FIELD(inPoint, azimuth, inAzimuth, setInAzimuth)
    TAV_NODE_FIELD(anchorPoint, azimuth, anchorAzimuth, setAnchorAzimuth)
    TAV_NODE_FIELD(outPoint, azimuth, outAzimuth, setOutAzimuth)
    TAV_NODE_FIELD(inPoint, azimuthRotation, inAzimuthRotation, setInAzimuthRotation)
    TAV_NODE_FIELD(anchorPoint, azimuthRotation, anchorAzimuthRotation, setAnchorAzimuthRotation)
    TAV_NODE_FIELD(outPoint, azimuthRotation, outAzimuthRotation, setOutAzimuthRotation)

#undef TAV_NODE_FIELD

    QString description() const
    {
        return QString::asprintf("TavPaintNode in: %f,%f anchor: %f,%f out: %f,%f", m_inPoint.x, m_inPoint.y, m_anchorPoint.x, m_anchorPoint.y,
                                 m_outPoint.x, m_outPoint.y);
    }

private:
    TavPrPoint m_inPoint, m_anchorPoint, m_predictedAnchorPoint, m_outPoint;
};
