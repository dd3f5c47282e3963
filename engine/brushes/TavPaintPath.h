#pragma once
// Turns one piece of a freehand stroke into evenly spaced dabs. The tool copies the state carried
// from the previous piece in (remainders, last dab locations, length, initial values), generates
// the main brush's dabs and then, for a dual brush, the second brush's, and copies the carried
// state back out. Two airbrush modes place one position at the first node's anchor per call.

#include "engine/brushes/TavPaintNode.h"
#include "engine/brushes/TavPaintStroke.h"
#include "util/TavGeomTypes.h"

#include <memory>
#include <vector>

class TavBrushPresetItem;
class TavColorPresetItem;
class TavRandom;

class TavPaintPath {
public:
    using Dabs = std::vector<std::shared_ptr<TavPaintStroke>>;

    // At most this many positions are placed along one piece, so a bogus jump cannot allocate
    // without bound: the diagonal of the largest canvas plus twice the largest tip, at 1-px steps.
    static constexpr double kLargestCanvasSide = 65536;
    static constexpr double kLargestTipSize = 5000;

    static std::shared_ptr<TavPaintPath> create() { return std::make_shared<TavPaintPath>(); }

    Dabs generateStrokesWithRandomizerSecondBrushPreview(TavRandom& randomizer, bool secondBrush, bool preview);
    void generateStrokesFromPointToPointInArrayWithRandomizerSecondBrushPreview(const TavPrPoint& from, const TavPrPoint& to, Dabs& dabs,
                                                                                TavRandom& randomizer, bool secondBrush, bool preview);
    std::vector<TavPrPoint> flattenedPoints() const;
    static void fixFlattenedPoints(std::vector<TavPrPoint>& points);
    std::shared_ptr<TavPaintStroke> anotherStrokeFromStroke(const TavPaintStroke& stroke) const;

    const std::vector<std::shared_ptr<TavPaintNode>>& nodes() const { return m_nodes; }
    void setNodes(std::vector<std::shared_ptr<TavPaintNode>> nodes) { m_nodes = std::move(nodes); }
    void addNode(std::shared_ptr<TavPaintNode> node) { m_nodes.push_back(std::move(node)); }

#define TAV_PATH_PROPERTY(Type, name, setter, initial)   \
public:                                                   \
    const Type& name() const { return m_##name; }         \
    void setter(const Type& value) { m_##name = value; }  \
                                                          \
private:                                                  \
    Type m_##name = initial;

    TAV_PATH_PROPERTY(std::shared_ptr<TavBrushPresetItem>, brush, setBrush, nullptr)
    // The state of the stroke the path belongs to, which every dab it places shares.
    TAV_PATH_PROPERTY(std::shared_ptr<TavPaintStrokeState>, strokeState, setStrokeState, nullptr)
    TAV_PATH_PROPERTY(std::shared_ptr<TavColorPresetItem>, color, setColor, nullptr)
    TAV_PATH_PROPERTY(float, flow, setFlow, 0)
    TAV_PATH_PROPERTY(int, airbrush, setAirbrush, 0)
    TAV_PATH_PROPERTY(bool, stylus, setStylus, false)
    TAV_PATH_PROPERTY(bool, touch3d, setTouch3d, false)
    TAV_PATH_PROPERTY(bool, useSymmetry, setUseSymmetry, false)
    TAV_PATH_PROPERTY(bool, calculatingFullLength, setCalculatingFullLength, false)
    TAV_PATH_PROPERTY(bool, forceSinglePixelSpacing, setForceSinglePixelSpacing, false)
    TAV_PATH_PROPERTY(bool, forceSingleJitterCount, setForceSingleJitterCount, false)
    TAV_PATH_PROPERTY(float, forcedWetnessDistance, setForcedWetnessDistance, 0)
    TAV_PATH_PROPERTY(float, initialVelocity, setInitialVelocity, 0)
    TAV_PATH_PROPERTY(float, initialDirection, setInitialDirection, 0)
    TAV_PATH_PROPERTY(float, initialRotatingAngle, setInitialRotatingAngle, 0)
    TAV_PATH_PROPERTY(TavPoint, initialMovement, setInitialMovement, {})
    TAV_PATH_PROPERTY(float, remainder, setRemainder, 0)
    TAV_PATH_PROPERTY(float, remainder2, setRemainder2, 0)
    TAV_PATH_PROPERTY(TavPoint, prevLocation, setPrevLocation, {})
    TAV_PATH_PROPERTY(TavPoint, prevLocation2, setPrevLocation2, {})
    TAV_PATH_PROPERTY(TavPoint, movementVector, setMovementVector, {})
    TAV_PATH_PROPERTY(float, length, setLength, 0)
    TAV_PATH_PROPERTY(float, lengthWhenEndingStarted, setLengthWhenEndingStarted, 0)
    TAV_PATH_PROPERTY(float, fullLength, setFullLength, 0)

#undef TAV_PATH_PROPERTY

private:
    void copyPathValuesInto(TavPaintStroke& dab) const;

    std::vector<std::shared_ptr<TavPaintNode>> m_nodes;
};
