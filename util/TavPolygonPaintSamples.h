#pragma once
// Evenly spaced samples along a straight-edged outline (a line, rectangle, triangle or polygon),
// each tagged with its position along the outline as a fraction of the length, so that stroke
// dynamics can be laid along it; optionally with the exact corner points inserted where the
// outline turns by more than 5°, so that corners are painted sharp. Pure value functions.

#include "platform/TavGeometry.h"

#include <QList>

#include <span>

struct TavPolygonPaintSample {
    double fraction = 0; // of the outline's length: 0 at the start, 1 at the end
    TavPoint point;
    friend bool operator==(const TavPolygonPaintSample&, const TavPolygonPaintSample&) = default;
};

// sampleCount samples at the fractions k / (sampleCount − 1) (one sample: fraction 0) of the
// polyline, length being its length as TavPathLength measures it. With insertCorners a corner
// sample precedes the first sample past each turn, at the fraction where the turn is.
QList<TavPolygonPaintSample> TavPolygonPaintSamples(std::span<const TavPoint> points, int sampleCount,
                                                    bool insertCorners, double length);
QList<TavPolygonPaintSample> TavPolygonPaintSamplesFromPoints(const QList<TavPoint>& points, int sampleCount,
                                                              bool insertCorners, double length);
