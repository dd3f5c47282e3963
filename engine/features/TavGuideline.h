#pragma once
// One guide line of an image in document space: a horizontal line (direction 1, its location a
// y) or a vertical one (direction 2, its location an x). Static guides are the user's; dynamic
// guides follow the edges and centres of the image and of layers while something is dragged;
// grid guides are the lines of the document grid. A guide is drawn along the union of the extent
// of the object it was taken from and its current extent, as a quad one backing pixel wide.

#include "engine/image/TavImageGuidesDrawing.h"
#include "platform/TavGeometry.h"

#include <QString>
#include <QVariantMap>

#include <array>
#include <limits>
#include <memory>
#include <optional>

class TavGuideline {
public:
    static constexpr int kHorizontal = 1;
    static constexpr int kVertical = 2;
    // What a dynamic guide was taken from; static and grid guides are none.
    enum DynamicType { kNotDynamic = 0, kImageBounds = 1, kImageCenter = 2, kLayerBounds = 3, kLayerCenter = 4 };
    using Quad = std::array<TavPoint, 4>;

    TavGuideline() = default;
    // A visible guide at the location, rounded to a whole pixel.
    static std::shared_ptr<TavGuideline> createWithDirectionLocation(int direction, double location);
    // A visible guide from a saved entry, its location kept as stored. None for an entry whose
    // direction is neither horizontal nor vertical or whose location is not a finite number:
    // such a guide could be neither picked nor drawn where it belongs.
    static std::shared_ptr<TavGuideline> createWithDictionary(const QVariantMap& dictionary);
    QVariantMap dictionaryValue() const;
    QString description() const;

    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }
    bool isHorizontal() const { return m_direction == kHorizontal; }
    bool isVertical() const { return m_direction == kVertical; }
    double location() const { return m_location; }
    // Rounded half away from zero while the guide snaps to pixels.
    void setLocation(double location);
    bool snapToPixels() const { return m_snapToPixels; }
    void setSnapToPixels(bool snap) { m_snapToPixels = snap; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool subdivision() const { return m_subdivision; }
    void setSubdivision(bool subdivision) { m_subdivision = subdivision; }
    int dynamicGuidelineType() const { return m_dynamicGuidelineType; }
    void setDynamicGuidelineType(int type) { m_dynamicGuidelineType = type; }
    // The extent along the guide of the object it was taken from, and its current extent.
    double lineStart0() const { return m_lineStart0; }
    double lineEnd0() const { return m_lineEnd0; }
    void setLineStart0(double start) { m_lineStart0 = start; }
    void setLineEnd0(double end) { m_lineEnd0 = end; }
    double lineStart() const { return m_lineStart; }
    double lineEnd() const { return m_lineEnd; }
    void setLineStart(double start) { m_lineStart = start; }
    void setLineEnd(double end) { m_lineEnd = end; }

    // The quad that draws the guide in view points; none without an active canvas.
    std::optional<Quad> screenPoints() const;
    static std::optional<Quad> screenPointsForLocation(double location, int direction, double lStart, double lStart0, double lEnd, double lEnd0);
    // A line of the perspective grid through the point, running along angle + pi/2 (the angle is
    // its normal's), as far as it crosses the image (0, 0) to imageSize: its anchor sits on a whole
    // screen pixel and its quad is two line widths across, a width being one backing pixel for
    // subdivision lines and a quarter for the others. None when it misses the image or without an
    // active canvas.
    static std::optional<TavImageGuidesDrawing::PerspectiveLine> screenPointsForPointAngleImageSizeSubdivisionColor(const TavPoint& point, double angle,
                                                                                                                   const TavSize& imageSize,
                                                                                                                   bool subdivision, int color);

private:
    bool m_selected = false;
    bool m_visible = false;
    bool m_subdivision = false;
    bool m_snapToPixels = true;
    int m_direction = 0;
    int m_dynamicGuidelineType = kNotDynamic;
    double m_location = 0;
    double m_lineStart0 = 0;
    double m_lineEnd0 = 0;
    double m_lineStart = -std::numeric_limits<double>::max();
    double m_lineEnd = std::numeric_limits<double>::max();
};
